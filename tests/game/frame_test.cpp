/*
 * Runs whole frames, and the program's main loop, against a fake platform that logs each call.
 * Most tests set the fake's keys or joypad bits, run a frame, and then read the game state or the
 * calls logged under that frame's number. Boot gives a program already on the title, while
 * ResetProgram leaves the first frame still to come, with its timing measurement and title load.
 * The WinMain tests script input by loop pass instead, because there the loop itself decides
 * whether a frame runs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {

std::vector<std::string> OpsInFrame(int frame) {
  std::vector<std::string> ops;
  for (const FakeCall& c : fake.CallsInFrame(frame)) ops.push_back(c.op);
  return ops;
}

// The log keeps earlier frames too, so the search is limited to one frame to tell a new sound from
// an old one.
bool SoundInFrame(const char* path, int frame) {
  for (const FakeCall& c : fake.CallsInFrame(frame))
    if (c.op == "PlaySoundFromFile" && c.text == path) return true;
  return false;
}

// ---------------------------------------------------------------- directions

struct DirectionStep {
  std::vector<int> keys;
  // 0 is none, 1 Up, 2 Down, 3 Left and 4 Right.
  int heldDirection;
  // Counts frames in which Left or Right was taken. Changing between those two does not restart
  // it, Up and Down leave it as it is, and a frame with no direction sets it to 0.
  int holdFrames;
  bool menuMoves;  // OnUp or OnDown acted (the title's move sound)
};

struct DirectionCase {
  const char* name;
  std::vector<DirectionStep> steps;
};

// On the title, where Up and Down show whether their handler acted: it acts
// only when the frame before took no direction, so it also shows that the
// handler ran before heldDirection was updated.
TEST(FrameInput, DirectionsTakeTheFirstHeldAndCount) {
  // Precedence is Up, Down, Left, Right, whatever order the keys are listed in. In
  // UpStraightToDown the second frame takes Down but moves nothing, because the frame before still
  // had a direction; after an empty frame the same key moves the menu.
  const int U = KEY_UP, D = KEY_DOWN, L = KEY_LEFT, R = KEY_RIGHT;
  const DirectionCase cases[] = {
      {"UpBeatsLeft",
       {{{U, L}, 1, 0, true}, {{U, L}, 1, 0, false}, {{L}, 3, 1, false}, {{}, 0, 0, false}}},
      {"LeftBeatsRight", {{{L, R}, 3, 1, false}, {{R, L}, 3, 2, false}, {{R}, 4, 3, false}}},
      {"DownBeatsLeftAndRight", {{{D, L, R}, 2, 0, true}, {{L}, 3, 1, false}}},
      {"LeftToRightWithoutAGap",
       {{{L}, 3, 1, false}, {{R}, 4, 2, false}, {{L}, 3, 3, false}, {{}, 0, 0, false},
        {{R}, 4, 1, false}}},
      {"UpDuringLeftKeepsTheCount",
       {{{L}, 3, 1, false}, {{L}, 3, 2, false}, {{L, U}, 1, 2, false}, {{L, U}, 1, 2, false},
        {{L}, 3, 3, false}}},
      {"DownDuringRight", {{{R}, 4, 1, false}, {{R, D}, 2, 1, false}, {{R}, 4, 2, false}}},
      {"HeldDownMovesOnce",
       {{{D}, 2, 0, true}, {{D}, 2, 0, false}, {{D}, 2, 0, false}, {{}, 0, 0, false},
        {{D}, 2, 0, true}}},
      {"UpStraightToDown", {{{U}, 1, 0, true}, {{D}, 2, 0, false}, {{}, 0, 0, false}, {{D}, 2, 0, true}}},
  };
  for (const DirectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh title, so no held direction or count is left from the case
    // before.
    Boot();
    int step = 0;
    for (const DirectionStep& s : c.steps) {
      SCOPED_TRACE(step++);
      fake.keys = std::set<int>(s.keys.begin(), s.keys.end());
      RunFrame();
      EXPECT_EQ(g.heldDirection, s.heldDirection);
      EXPECT_EQ(g.holdFrames, s.holdFrames);
      EXPECT_EQ(SoundInFrame(".\\sound\\07.wav", fake.frame), s.menuMoves);
    }
  }
}

TEST(FrameInput, JoypadDirectionsReplaceTheArrowKeys) {
  Boot();
  // Set after Boot, so from here on the arrow keys must have no effect: the next frame holds Down
  // and Left, yet the first menu item stays selected.
  g.padInUse = 1;
  fake.joypads = 1;
  Frame({KEY_DOWN, KEY_LEFT});
  EXPECT_EQ(g.heldDirection, 0);
  EXPECT_EQ(g.uiSprites[menuItems].state, 1);
  Frame({}, PADBIT_LEFT | PADBIT_RIGHT);
  EXPECT_EQ(g.heldDirection, 3);
  Frame({}, PADBIT_UP | PADBIT_DOWN);
  EXPECT_EQ(g.heldDirection, 1);
  EXPECT_EQ(g.holdFrames, 1);
  // An empty frame is needed before Down, which would otherwise follow Up directly and not move
  // the menu.
  Frame();
  Frame({}, PADBIT_DOWN);
  EXPECT_EQ(g.heldDirection, 2);
  EXPECT_EQ(g.uiSprites[menuItems + 1].state, 1);
  Frame({}, PADBIT_RIGHT);
  EXPECT_EQ(g.heldDirection, 4);
}

// ------------------------------------------------------------------- actions

// The first piece of a game from the title, falling, with four colours that
// no sweep changes.
void ReachFallingPiece() {
  Boot();
  Frame({KEY_Z});
  ASSERT_EQ(g.scene, ScenePlay);
  // Waits for the intro to reach its prompt. The limit makes a stuck phase fail the assertion
  // below instead of hanging the run.
  for (int i = 0; i < 1000 && g.phaseTimer != 1; ++i) Frame();
  // A frame with nothing held, so that the Confirm after it counts as a new press.
  Frame();
  Frame({KEY_Z});
  for (int i = 0; i < 1000 && g.phase != PhaseFalling; ++i) Frame();
  ASSERT_EQ(g.phase, PhaseFalling);
  Frame();  // nothing held: the next press is new
  // Four different values, so the order after a turn shows which way the piece turned and how
  // often.
  g.pieceColours[0] = 0;
  g.pieceColours[1] = 1;
  g.pieceColours[2] = 2;
  g.pieceColours[3] = 4;
}

struct ActionInputRow {
  std::vector<int> keys;
  int pad = 0;
};

struct ActionCase {
  const char* name;
  bool joypad;
  std::vector<ActionInputRow> frames;
  std::vector<int> colours;  // after the frames; {0, 1, 2, 4} unturned
  int sweeps;
};

const std::vector<int> unturned = {0, 1, 2, 4};
// Slot by slot, this takes old entries 2, 0, 3 and 1. Applying the same step again to {2, 0, 4, 1}
// gives {4, 2, 1, 0}, the expected result of two turns.
const std::vector<int> anticlockwise = {2, 0, 4, 1};
const std::vector<int> clockwise = {1, 4, 0, 2};
const std::vector<int> twiceAnticlockwise = {4, 2, 1, 0};

TEST(FrameInput, ActionsActOncePerPressInTheirOrder) {
  // An action needs a frame before it with no action input held. Space does nothing itself but
  // counts as held, so in SpaceMasksZ the Z that outlasts it never acts. Of keys pressed together
  // one acts: A before Z, and X before Z. On the joypad, button 1 wins over button 2, so there the
  // anticlockwise turn comes first.
  const int Z = KEY_Z, X = KEY_X, A = KEY_A, S = KEY_SPACE;
  const ActionCase cases[] = {
      {"ZTurnsAnticlockwise", false, {{{Z}}}, anticlockwise, 0},
      {"XTurnsClockwise", false, {{{X}}}, clockwise, 0},
      {"ASweeps", false, {{{A}}}, unturned, 1},
      {"HeldZActsOnce", false, {{{Z}}, {{Z}}, {{Z}}}, anticlockwise, 0},
      {"ZAgainAfterARelease", false, {{{Z}}, {{}}, {{Z}}}, twiceAnticlockwise, 0},
      {"SpaceMasksZ", false, {{{S}}, {{S, Z}}, {{Z}}, {{Z}}}, unturned, 0},
      {"ZActsAgainOnlyAfterAllAreLetGo", false, {{{S}}, {{S, Z}}, {{Z}}, {{}}, {{Z}}}, anticlockwise, 0},
      {"AAndZTogetherSweepOnly", false, {{{A, Z}}}, unturned, 1},
      {"XThenZWithoutAGap", false, {{{X}}, {{Z}}}, clockwise, 0},
      {"XBeatsZ", false, {{{Z, X}}}, clockwise, 0},
      {"PadButton1Confirms", true, {{{}, PADBIT_BUTTON1}}, anticlockwise, 0},
      {"PadButton2Cancels", true, {{{}, PADBIT_BUTTON2}}, clockwise, 0},
      {"PadButton3Confirms", true, {{{}, PADBIT_BUTTON3}}, anticlockwise, 0},
      {"PadButton4Sweeps", true, {{{}, PADBIT_BUTTON4}}, unturned, 1},
      {"PadButtons1And2TogetherConfirmOnly", true, {{{}, PADBIT_BUTTON1 | PADBIT_BUTTON2}},
       anticlockwise, 0},
      {"PadIgnoresTheKeys", true, {{{Z}}, {{}}, {{X}}, {{}}, {{A}}}, unturned, 0},
      {"KeysIgnoreThePad", false, {{{}, PADBIT_BUTTON1}, {{}, 0}, {{}, PADBIT_BUTTON4}}, unturned, 0},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReachFallingPiece();
    // Switched only now, because reaching the falling piece takes the Z key, which is ignored
    // while a joypad is in use. A joypad is connected in every case, so padInUse alone decides
    // which device is read.
    g.padInUse = c.joypad ? 1 : 0;
    fake.joypads = 1;
    for (const ActionInputRow& row : c.frames) {
      fake.keys = std::set<int>(row.keys.begin(), row.keys.end());
      fake.pad = row.pad;
      RunFrame();
    }
    EXPECT_EQ(std::vector<int>(g.pieceColours, g.pieceColours + 4), c.colours);
    EXPECT_EQ(g.sweepActive, c.sweeps);
  }
}

TEST(FrameInput, ButtonHeldFollowsEveryActionInputSpaceIncluded) {
  Boot();
  const struct {
    std::vector<int> keys;
    // Arrows and Escape are not action inputs, so they leave this at 0; X held together with Left
    // still gives 1.
    int held;
  } rows[] = {{{KEY_SPACE}, 1}, {{}, 0}, {{KEY_A}, 1}, {{KEY_UP}, 0}, {{KEY_X, KEY_LEFT}, 1}, {{KEY_ESCAPE}, 0}};
  for (const auto& r : rows) {
    fake.keys = std::set<int>(r.keys.begin(), r.keys.end());
    RunFrame();
    EXPECT_EQ(g.buttonHeld, r.held);
  }
}

// OnRight sees the previous frame's Left: no first-press move.
TEST(FrameInput, RightStraightAfterLeftIsNoNewPress) {
  ReachFallingPiece();
  const int x = g.blockSprites[g.pieceSlots[0]].x;
  Frame({KEY_LEFT});
  // A new press moves the piece one column, 50 pixels.
  EXPECT_EQ(g.blockSprites[g.pieceSlots[0]].x, x - 50);
  // The direction changes with no empty frame between, so the piece stays. After the empty frame
  // below, the same key brings it back to x.
  Frame({KEY_RIGHT});
  EXPECT_EQ(g.blockSprites[g.pieceSlots[0]].x, x - 50);
  Frame();
  Frame({KEY_RIGHT});
  EXPECT_EQ(g.blockSprites[g.pieceSlots[0]].x, x);
}

// -------------------------------------------------------------- scene steps

// Scenes without a step of their own leave every value as it was; the frame
// still clears, draws and presents.
TEST(FrameScenes, OnlyPlayAndTheEndingHaveSteps) {
  for (int scene : {SceneTitle, SceneRecords, 3, 5, 98, 100, -1, 1000}) {
    SCOPED_TRACE(scene);
    ResetProgram();
    // Setting a scene by hand also keeps the frame from doing the first-frame measurement, so
    // exactly one present is expected below.
    g.scene = scene;
    // One visible record gives the frame something to draw, which shows that drawing still happens
    // between the clear and the present.
    g.uiSprites[3].state = 1;
    g.uiSprites[3].image = 7;
    const GameState before = g;
    const int frame = Frame();
    EXPECT_EQ(std::memcmp(&before, &g, sizeof g), 0);
    const std::vector<std::string> ops = {"ClearDrawTarget", "DrawImagePart", "PresentBackBuffer"};
    EXPECT_EQ(OpsInFrame(frame), ops);
  }
}

TEST(FrameScenes, PlayAndEndingRunTheirSteps) {
  ResetProgram();
  g.scene = SceneEnding;
  // No measurement runs here, so the scale has to be given by hand.
  g.tickScale = 1;
  Frame();
  EXPECT_NE(g.endingTick, 0);

  ResetProgram();
  g.scene = ScenePlay;
  g.phase = PhaseIntro;
  Frame();
  EXPECT_EQ(g.phaseTimer, 1);  // the intro's first frame
  EXPECT_EQ(g.pieceSlots[3], 4);
}

// ------------------------------------------------------------------- boot

TEST(Boot, CalibrationByFrameLength) {
  // frame length in ms -> tickScale
  const int expected[21] = {0, 16, 8, 5, 4, 3, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  for (int ms = 1; ms <= 20; ++ms) {
    SCOPED_TRACE(ms);
    // Boot takes the time of one present in microseconds.
    Boot(ms * 1000);
    EXPECT_EQ(g.frameMs, ms);
    EXPECT_EQ(g.tickScale, expected[ms]);
  }
}

TEST(Boot, CalibrationOfTypicalDisplays) {
  const struct {
    int hz, frameMs, tickScale;
  } rows[] = {{50, 20, 1}, {60, 16, 1}, {75, 13, 1},  {85, 11, 2},
              {100, 10, 2}, {120, 8, 2}, {144, 6, 2}, {240, 4, 4}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.hz);
    // The length of one refresh in microseconds, rounded to the nearest: 60 Hz gives 16667. The
    // measured length drops the fraction, hence 16 ms.
    Boot((1000000 + r.hz / 2) / r.hz);
    EXPECT_EQ(g.frameMs, r.frameMs);
    EXPECT_EQ(g.tickScale, r.tickScale);
  }
}

// Presents that do not wait leave no frame length; the game runs as at 60 Hz.
TEST(Boot, PresentsFasterThanAMillisecondCountAsSixtyHertz) {
  // 960 lies just below a millisecond and still gets the 60 Hz values, whereas the 1000 used in
  // the calibration test counts as 1 ms and gives scale 16.
  for (int micros : {0, 400, 960}) {
    SCOPED_TRACE(micros);
    Boot(micros);
    EXPECT_EQ(g.frameMs, 16);
    EXPECT_EQ(g.tickScale, 1);
    EXPECT_EQ(g.scene, SceneTitle);
  }
}

TEST(Boot, SlowPresentsGiveTickScaleOne) {
  Boot(250000);
  EXPECT_EQ(g.frameMs, 250);
  // The scale must not fall below 1, although 16 / 250 in whole numbers is 0.
  EXPECT_EQ(g.tickScale, 1);
}

TEST(Boot, MillisecondCounterWrapDoesNoHarm) {
  ResetProgram();
  fake.presentMicros = 16667;
  // Starts the clock 200 ms before the 32-bit millisecond count returns to zero. Twelve presents
  // of 16.667 ms take just over 200 ms, so the wrap falls inside the measurement. It is set by
  // hand because it must be in place before the first frame.
  fake.clockMicros = (int64_t{1} << 32) * 1000 - 200000;  // wraps after 12 presents
  Frame();
  EXPECT_EQ(g.frameMs, 16);
  EXPECT_EQ(g.tickScale, 1);
}

// The first frame: 31 presents on a black screen, then the title drawn and
// presented; the records take their defaults and the calibration never recurs.
TEST(Boot, FirstFrameMeasuresThenShowsTheTitle) {
  ResetProgram();
  // Values unlike the defaults, so the checks below show that the first frame writes the defaults
  // itself.
  g.highScoreDigits[4] = 7;
  g.bestLevel = 40;
  const int frame = Frame();
  const std::vector<FakeCall> calls = fake.CallsInFrame(frame);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().op, "ClearDrawTarget");
  EXPECT_EQ(calls.back().op, "PresentBackBuffer");
  int presents = 0, clocks = 0;
  size_t firstDraw = calls.size(), lastBootPresent = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    // Every present is counted, but the position is kept only for the first 31, the measuring
    // ones; the 32nd shows the title.
    if (calls[i].op == "PresentBackBuffer" && presents++ < 31) lastBootPresent = i;
    if (calls[i].op == "GetMillisecondCount") {
      ++clocks;
      // A clock reading must directly follow a present, or the measured time would include other
      // work.
      EXPECT_EQ(calls[i - 1].op, "PresentBackBuffer");
    }
    // Matches names that begin with Draw, so ClearDrawTarget does not count. A value of
    // calls.size() means nothing has been found yet.
    if (calls[i].op.rfind("Draw", 0) == 0 && firstDraw == calls.size()) firstDraw = i;
  }
  EXPECT_EQ(presents, 32);
  EXPECT_EQ(clocks, 31);
  EXPECT_LT(lastBootPresent, firstDraw);
  EXPECT_EQ(fake.ImageName(calls[firstDraw].args[6]), ".\\GRP\\T-01.gd");
  EXPECT_EQ(g.scene, SceneTitle);
  EXPECT_EQ(g.highScoreDigits[4], 1);
  EXPECT_EQ(g.bestLevel, 1);

  const int next = Frame();
  int nextPresents = 0;
  for (const FakeCall& c : fake.CallsInFrame(next)) nextPresents += c.op == "PresentBackBuffer";
  EXPECT_EQ(nextPresents, 1);
  // The count covers the whole log, so 31 means the second frame read the clock no more.
  EXPECT_EQ(fake.Count("GetMillisecondCount"), 31);
}

// ---------------------------------------------------------------- WinMain

int RunWinMain() {
  // A test that sets no closing pass, or -1, gets pass 50, so a loop that misses its intended end
  // still stops and fails on its frame count.
  if (fake.closeOnPass < 1) fake.closeOnPass = 50;  // never loop for ever
  return WinMain(nullptr, nullptr, nullptr, 0);
}

TEST(WinMain, StartsThePlatformInOrder) {
  ResetProgram();
  // The close arrives on the first pass, so the loop ends before any frame and the log holds only
  // the start and the shutdown.
  fake.closeOnPass = 1;
  EXPECT_EQ(RunWinMain(), 0);
  const std::vector<std::string> ops = {"EnableLogFile",  "SetWindowCaption", "ChangeWindowMode",
                                        "InitializeSystem", "SelectDrawTarget", "CountJoypads",
                                        "PumpWindowMessages", "TerminateSystem"};
  std::vector<std::string> seen;
  for (const FakeCall& c : fake.log) seen.push_back(c.op);
  EXPECT_EQ(seen, ops);
  EXPECT_EQ(fake.log[0].args, std::vector<int>{0});
  EXPECT_EQ(fake.log[1].text, "Plumbrick");
  EXPECT_EQ(fake.log[2].args, std::vector<int>{1});
  EXPECT_EQ(fake.log[4].args, std::vector<int>{TARGET_BACK_BUFFER});
}

TEST(WinMain, FailedStartEndsAtOnceWithMinusOne) {
  ResetProgram();
  fake.initializeResult = -1;
  EXPECT_EQ(RunWinMain(), -1);
  std::vector<std::string> seen;
  for (const FakeCall& c : fake.log) seen.push_back(c.op);
  const std::vector<std::string> ops = {"EnableLogFile", "SetWindowCaption", "ChangeWindowMode",
                                        "InitializeSystem"};
  // After a failed start the loop is not entered, and TerminateSystem is not called either.
  EXPECT_EQ(seen, ops);
}

TEST(WinMain, JoypadFoundAtStartIsUsed) {
  ResetProgram();
  fake.joypads = 2;
  fake.closeOnPass = 1;
  RunWinMain();
  // padInUse takes the number of joypads found, not just 0 or 1.
  EXPECT_EQ(g.padInUse, 2);
}

struct EndCase {
  const char* name;
  int joypads;
  // Each entry gives a number of passes and the keys and joypad bits held during them. For
  // example, two empty passes followed by one with Escape end the program on pass 3, after 2
  // frames.
  std::vector<FakeInput> script;
  int closeOnPass;
  const char* failImage;
  int frames;  // frames run
  int exitCode;
};

// Escape and a close end the loop before the frame of their pass; a failed
// tested load lets its frame finish and ends the next pass, with exit code 1.
TEST(WinMain, EndsByEscapeCloseOrFailedLoad) {
  const int Esc = KEY_ESCAPE;
  // A failed load decides the exit code even if the window closes on the following pass:
  // TitleImageMissingAndClosed still gives 1. Escape ends the loop with a joypad in use too,
  // although the other keys are then ignored.
  const EndCase cases[] = {
      {"EscapeOnPassThree", 0, {{2, {}, 0}, {1, {Esc}, 0}}, -1, nullptr, 2, 0},
      {"EscapeWithAJoypadInUse", 1, {{3, {}, PADBIT_BUTTON1}, {1, {Esc}, 0}}, -1, nullptr, 3, 0},
      {"EscapeOnTheFirstPass", 0, {{1, {Esc}, 0}}, -1, nullptr, 0, 0},
      {"CloseOnPassFour", 0, {}, 4, nullptr, 3, 0},
      {"CloseAndEscapeOnOnePass", 0, {{2, {}, 0}, {1, {Esc}, 0}}, 3, nullptr, 2, 0},
      {"TitleImageMissing", 0, {}, -1, ".\\GRP\\T-01.gd", 1, 1},
      {"TitleImageMissingAndClosed", 0, {}, 2, ".\\GRP\\T-01.gd", 1, 1},
      // Up selects the records item, Z opens the records screen on pass 4.
      {"RecordsImageMissing", 0, {{1, {}, 0}, {1, {KEY_UP}, 0}, {1, {}, 0}, {1, {KEY_Z}, 0}}, -1,
       ".\\GRP\\P-02.gd", 4, 1},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProgram();
    fake.joypads = c.joypads;
    fake.passScript = c.script;
    fake.closeOnPass = c.closeOnPass;
    if (c.failImage != nullptr) fake.failImages.insert(c.failImage);
    // Captured anew for each case, so a load error can be compared exactly and a normal end shown
    // to print nothing.
    testing::internal::CaptureStderr();
    const int code = RunWinMain();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.exitCode);
    EXPECT_EQ(fake.frame, c.frames);
    EXPECT_EQ(fake.log.back().op, "TerminateSystem");
    EXPECT_EQ(fake.Count("TerminateSystem"), 1);
    // Every frame that started ran to its present.
    if (c.frames > 0) {
      // The last present carries the number of the last frame, so that frame was not cut short.
      // The guard is there because a run without frames has no present to look at.
      EXPECT_EQ(fake.Calls("PresentBackBuffer").back().frame, c.frames);
    }
    if (c.failImage != nullptr) {
      EXPECT_EQ(err, std::string("plumbrick: cannot load ") + c.failImage + "\n");
      // One pass more than frames: the pass after the failed load still pumps messages, then ends
      // the loop without running a frame.
      EXPECT_EQ(fake.Count("PumpWindowMessages"), c.frames + 1);
    } else {
      EXPECT_EQ(err, "");
    }
  }
}

}  // namespace
