/*
 * Checks what the direction, Confirm and Cancel inputs do in each scene: the title menu, the
 * records screen, play and the ending. The menu tests feed keys or joypad bits through whole
 * frames, while the handler tests set the scene and phase by hand and call OnConfirmButton,
 * OnCancelButton, OnUp or OnDown directly. Results are read from the global state g and from the
 * log of the fake platform, which records calls by frame. An empty log therefore shows that a
 * handler loaded, drew and played nothing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/harness.h"

namespace {

// Returns the one lit menu item, or -1 if none is lit. State 1 means lit and 200 unlit; another
// state, or a second lit item, fails the test that called it.
int Selected() {
  int selected = -1;
  for (int i = 0; i < 4; ++i) {
    const int state = g.uiSprites[menuItems + i].state;
    EXPECT_TRUE(state == 1 || state == 200) << "item " << i;
    if (state == 1) {
      EXPECT_EQ(selected, -1) << "two items lit";
      selected = i;
    }
  }
  return selected;
}

// The help panel's source corner as a pair, so that one comparison covers both coordinates.
std::pair<int, int> HelpFrame() {
  return {g.uiSprites[helpPanel].srcX, g.uiSprites[helpPanel].srcY};
}

// The files played in one frame, in call order. Comparing the whole list also catches an extra
// sound, not just a missing one.
std::vector<std::string> SoundsInFrame(int frame) {
  std::vector<std::string> sounds;
  for (const FakeCall& c : fake.CallsInFrame(frame))
    if (c.op == "PlaySoundFromFile") sounds.push_back(c.text);
  return sounds;
}

const std::vector<std::string> moveSound = {".\\sound\\07.wav"};
const std::vector<std::string> toggleSound = {".\\sound\\08.wav"};
const std::vector<std::string> silence = {};

// Presses one key for a frame, then a frame with nothing held.
int Press(int key) {
  // The number of the pressed frame is returned, not that of the empty one after it, so callers
  // can look up the press's own sounds. The empty frame matters too: without it the next direction
  // press would not move.
  const int frame = Frame({key});
  Frame();
  return frame;
}

TEST(MenuMove, EachPressMovesOneItemWrappingWithItsHelpFrame) {
  const struct {
    int key;
    bool joypad;
    std::vector<int> items;
    // The help frame depends on the item and, for item 2, on the input device: (154, 0) on the
    // keyboard and (154, 98) on the joypad. The other items look the same on both.
    std::vector<std::pair<int, int>> frames;
  } rows[] = {
      {KEY_DOWN, false, {1, 2, 3, 0}, {{0, 98}, {154, 0}, {308, 0}, {0, 0}}},
      {KEY_UP, false, {3, 2, 1, 0}, {{308, 0}, {154, 0}, {0, 98}, {0, 0}}},
      {KEY_DOWN, true, {1, 2, 3, 0}, {{0, 98}, {154, 98}, {308, 0}, {0, 0}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.key) + (r.joypad ? " joypad" : " keyboard"));
    Boot();
    if (r.joypad) {
      g.padInUse = 1;
      fake.joypads = 1;
    }
    const int bit = r.key == KEY_DOWN ? PADBIT_DOWN : PADBIT_UP;
    for (size_t i = 0; i < r.items.size(); ++i) {
      // The joypad row passes no keys at all, so its moves can come only from the pad bit.
      const int frame = r.joypad ? Frame({}, bit) : Frame({r.key});
      Frame();
      EXPECT_EQ(Selected(), r.items[i]);
      EXPECT_EQ(HelpFrame(), r.frames[i]);
      EXPECT_EQ(SoundsInFrame(frame), moveSound);
    }
  }
}

// A direction counts only if the frame before it had no direction held, whichever one it was. Up
// then Down without a gap moves once, from item 0 to 3, and the Down is ignored. With a gap, as in
// the second row, both presses move.
TEST(MenuMove, NoMoveWithoutAFrameFreeOfDirections) {
  const struct {
    const char* what;
    std::vector<std::vector<int>> frames;
    int selected;
    int moves;
  } rows[] = {
      {"Down held", {{KEY_DOWN}, {KEY_DOWN}, {KEY_DOWN}, {KEY_DOWN}}, 1, 1},
      {"Down held, let go, pressed", {{KEY_DOWN}, {KEY_DOWN}, {}, {KEY_DOWN}}, 2, 2},
      {"Up straight to Down", {{KEY_UP}, {KEY_DOWN}, {KEY_DOWN}}, 3, 1},
      {"Down while Left is held", {{KEY_LEFT}, {KEY_LEFT, KEY_DOWN}, {KEY_DOWN}}, 0, 0},
      {"Up while Right is held", {{KEY_RIGHT}, {KEY_UP, KEY_RIGHT}, {KEY_RIGHT}}, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    Boot();
    for (const std::vector<int>& keys : r.frames) {
      // The keys are set directly instead of through Press, which would slip in an empty frame and
      // let each press count.
      fake.keys = std::set<int>(keys.begin(), keys.end());
      RunFrame();
    }
    EXPECT_EQ(Selected(), r.selected);
    // A move plays one sound and nothing else here plays any, so the number of sounds is the
    // number of moves.
    EXPECT_EQ(static_cast<int>(fake.SoundsPlayed().size()), r.moves);
  }
}

// The play scene's digits and the records screen's digits are uiSprites 0-3
// too: Up and Down must leave them and stay silent.
TEST(MenuMove, UpAndDownDoNothingOutsideTheTitle) {
  for (int scene : {ScenePlay, SceneRecords, SceneEnding, SceneBoot, 7}) {
    SCOPED_TRACE(scene);
    ResetProgram();
    g.scene = scene;
    g.phase = PhaseGameOver;
    // All six are given the lit value; a menu move would have to turn some to 200 or shift a
    // source corner, and the checks below would see it.
    for (int i = 0; i < 6; ++i) g.uiSprites[i].state = 1;
    OnDown();
    OnUp();
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(g.uiSprites[i].state, 1);
      EXPECT_EQ(g.uiSprites[i].srcX, 0);
      EXPECT_EQ(g.uiSprites[i].srcY, 0);
    }
    EXPECT_TRUE(fake.log.empty());
  }
}

// The move runs first, so the newly selected item is the one confirmed.
TEST(MenuMove, DownAndConfirmOnOneFrameConfirmTheNewItem) {
  Boot();
  Press(KEY_DOWN);
  Press(KEY_DOWN);
  ASSERT_EQ(Selected(), 2);
  // From item 2 the Down leads to item 3, which opens the records. Had Confirm acted first, it
  // would have met the input toggle and the scene would still be the title.
  Frame({KEY_DOWN, KEY_Z});
  EXPECT_EQ(g.scene, SceneRecords);
}

// ------------------------------------------------------------------ title

TEST(TitleConfirm, ItemZeroStartsAGameInTheSameFrame) {
  Boot();
  // Leftovers of an earlier game, each different from its starting value, so that the checks below
  // show the start really resets them.
  g.backgroundSwapPending = 1;
  g.nextBackdrop.state = 40;  // a change was counting down when the last game ended
  g.phase = PhaseGameOver;
  g.fallInterval = 3;
  g.colourRange = 4;
  const int frame = Frame({KEY_Z});
  EXPECT_EQ(g.scene, ScenePlay);
  EXPECT_EQ(g.phase, PhaseIntro);
  EXPECT_EQ(g.fallInterval, 50);
  EXPECT_EQ(g.colourRange, 3);
  EXPECT_EQ(g.backgroundSwapPending, 0);
  EXPECT_EQ(g.nextBackdrop.state, 0);
  EXPECT_EQ(SoundsInFrame(frame), silence);
  EXPECT_EQ(fake.ImageName(g.backdrop.image), ".\\GRP\\BG-01.gd");
  // The intro's first frame ran, and play was drawn and presented.
  EXPECT_EQ(g.phaseTimer, 1);
  // Looks for a draw that used the play backdrop through a valid image handle. A changed scene
  // number alone would not prove that play was drawn in the frame of the confirm.
  bool playDrawn = false;
  for (const FakeCall& c : fake.CallsInFrame(frame))
    if (c.op == "DrawImagePart" && c.validImage && fake.ImageName(c.args[6]) == ".\\GRP\\BG-01.gd")
      playDrawn = true;
  EXPECT_TRUE(playDrawn);
  EXPECT_EQ(fake.log.back().op, "PresentBackBuffer");
}

// A failed tested load still makes the change; the loop ends afterwards.
TEST(TitleConfirm, GameStartWithAMissingImageStillChangesScene) {
  Boot();
  // Set after Boot, so the title has already been loaded and only the game start meets the
  // failure.
  fake.failImages.insert(".\\GRP\\G-08.gd");
  testing::internal::CaptureStderr();
  const int frame = Frame({KEY_Z});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "plumbrick: cannot load .\\GRP\\G-08.gd\n");
  EXPECT_EQ(g.quitRequested, 1);
  EXPECT_EQ(g.scene, ScenePlay);
  EXPECT_EQ(g.fallInterval, 50);
  EXPECT_EQ(fake.CallsInFrame(frame).back().op, "PresentBackBuffer");
}

TEST(TitleConfirm, ItemOneDoesNothing) {
  // Item 1 stays without effect whether or not level 50 has been reached.
  for (int reached : {0, 1}) {
    SCOPED_TRACE(reached);
    Boot();
    g.level50Reached = reached;
    Press(KEY_DOWN);
    // Marks where the log stood before the confirm, so the loop below judges only the calls of
    // that one frame.
    const size_t calls = fake.log.size();
    const GameState before = g;
    Frame({KEY_Z});
    EXPECT_EQ(std::memcmp(&before.uiSprites, &g.uiSprites, sizeof g.uiSprites), 0);
    EXPECT_EQ(g.scene, SceneTitle);
    EXPECT_EQ(g.padInUse, before.padInUse);
    EXPECT_EQ(fake.SoundsPlayed().size(), 1u);  // the move's only
    // Only drawing, clearing, blending and presenting may appear: a load, a sound or a music call
    // would mean the item did something.
    for (size_t i = calls; i < fake.log.size(); ++i)
      EXPECT_TRUE(fake.log[i].op.rfind("Draw", 0) == 0 || fake.log[i].op == "ClearDrawTarget" ||
                  fake.log[i].op == "PresentBackBuffer" || fake.log[i].op == "SetBlendMode")
          << fake.log[i].op;
  }
}

TEST(TitleConfirm, ItemThreeOpensTheRecordsAndCancelReturnsOnItemZero) {
  Boot();
  Press(KEY_UP);
  ASSERT_EQ(Selected(), 3);
  int frame = Press(KEY_X);  // Cancel does nothing on the title
  EXPECT_EQ(g.scene, SceneTitle);
  // The press frame made as many calls as the idle frame after it, so Cancel added none.
  EXPECT_EQ(fake.CallsInFrame(frame).size(), fake.CallsInFrame(frame + 1).size());

  frame = Press(KEY_Z);
  EXPECT_EQ(g.scene, SceneRecords);
  EXPECT_EQ(SoundsInFrame(frame), silence);
  EXPECT_EQ(fake.ImageName(g.backdrop.image), ".\\GRP\\P-01.gd");

  Press(KEY_Z);  // Confirm does nothing on the records screen
  EXPECT_EQ(g.scene, SceneRecords);
  Press(KEY_DOWN);
  EXPECT_EQ(g.scene, SceneRecords);

  frame = Press(KEY_X);
  EXPECT_EQ(g.scene, SceneTitle);
  EXPECT_EQ(SoundsInFrame(frame), silence);
  // The records were opened from item 3, yet the title comes back with item 0 lit: the selection
  // is not remembered.
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(HelpFrame(), std::make_pair(0, 0));
}

// To the keyboard always; back to the joypad only if one was found at start-up.
TEST(TitleConfirm, InputToggle) {
  Boot();
  fake.joypads = 1;
  g.padInUse = 1;
  Frame({}, PADBIT_DOWN);
  Frame();
  Frame({}, PADBIT_DOWN);
  Frame();
  ASSERT_EQ(Selected(), 2);
  EXPECT_EQ(HelpFrame(), std::make_pair(154, 98));

  Frame({KEY_Z});  // the keys are not read while the joypad is in use
  EXPECT_EQ(g.padInUse, 1);
  // Button 1 confirms and hands the input to the keyboard. The help frame follows in the same
  // step, from (154, 98) to (154, 0).
  int frame = Frame({}, PADBIT_BUTTON1);
  Frame();
  EXPECT_EQ(g.padInUse, 0);
  EXPECT_EQ(SoundsInFrame(frame), toggleSound);
  EXPECT_EQ(HelpFrame(), std::make_pair(154, 0));

  Frame({}, PADBIT_BUTTON3);  // the joypad is no longer read
  Frame();
  EXPECT_EQ(g.padInUse, 0);
  frame = Press(KEY_Z);
  EXPECT_EQ(g.padInUse, 1);
  EXPECT_EQ(SoundsInFrame(frame), toggleSound);
  EXPECT_EQ(HelpFrame(), std::make_pair(154, 98));
  // Button 3 confirms as well, so either button can switch back to the keyboard.
  frame = Frame({}, PADBIT_BUTTON3);
  EXPECT_EQ(g.padInUse, 0);
  EXPECT_EQ(SoundsInFrame(frame), toggleSound);
}

TEST(TitleConfirm, InputToggleWithoutAJoypadChangesNothing) {
  Boot();
  Press(KEY_DOWN);
  Press(KEY_DOWN);
  // With no joypad the toggle is refused silently: the device, the help frame and the selection
  // all stay, and no sound is played.
  const int frame = Press(KEY_Z);
  EXPECT_EQ(g.padInUse, 0);
  EXPECT_EQ(SoundsInFrame(frame), silence);
  EXPECT_EQ(HelpFrame(), std::make_pair(154, 0));
  EXPECT_EQ(fake.Count("CountJoypads"), 1);
  Press(KEY_DOWN);  // still on the keyboard
  EXPECT_EQ(Selected(), 3);
}

TEST(TitleConfirm, JoypadButtonTwoCancelsTheRecordsScreen) {
  Boot();
  fake.joypads = 1;
  g.padInUse = 1;
  Frame({}, PADBIT_UP);
  Frame();
  Frame({}, PADBIT_BUTTON3);
  Frame();
  ASSERT_EQ(g.scene, SceneRecords);
  // While the joypad is in use the Cancel key is not read; only button 2 leaves the records.
  Frame({KEY_X});
  EXPECT_EQ(g.scene, SceneRecords);
  Frame({}, PADBIT_BUTTON2);
  EXPECT_EQ(g.scene, SceneTitle);
}

// -------------------------------------------------------- play and ending

// The handlers alone, in play: the piece phases turn the piece; the intro's
// prompt is the only Confirm of the intro; the rest do nothing.
TEST(PlayHandlers, EachPhaseDispatchesItsBranch) {
  const int moving[] = {PhaseFalling, PhaseResting, PhaseRightHanging, PhaseLeftHanging};
  // The intro belongs here because the timer is 20, and its prompt waits only at 1. PhaseGameOver
  // is in neither list, as Confirm leaves the scene there and has its own test.
  const int still[] = {PhaseIntro, PhaseSpawn, PhaseMatch, PhaseClear, PhaseLoosen,
                       PhaseSettle, PhaseAfterLanding, PhaseCheck, 10, -1};
  // Four different colours, so each position can be followed. Confirm turns 0 1 2 4 into 2 0 4 1
  // and Cancel into 1 4 0 2; the two turns undo each other.
  const std::vector<int> start = {0, 1, 2, 4};
  const std::vector<int> anticlockwise = {2, 0, 4, 1};
  const std::vector<int> clockwise = {1, 4, 0, 2};
  // Runs one handler on a freshly reset game and returns the piece's colours. The rest of g and
  // the log keep that run's results, so the checks after a call refer to the latest run only.
  auto run = [&](int phase, void (*handler)()) {
    ResetProgram();
    g.scene = ScenePlay;
    g.phase = phase;
    g.phaseTimer = 20;
    g.lockTimer = 20;
    for (int i = 0; i < 4; ++i) {
      g.pieceSlots[i] = i + 1;
      g.pieceColours[i] = start[i];
    }
    handler();
    return std::vector<int>(g.pieceColours, g.pieceColours + 4);
  };
  for (int phase : moving) {
    SCOPED_TRACE(phase);
    EXPECT_EQ(run(phase, OnConfirmButton), anticlockwise);
    EXPECT_EQ(run(phase, OnCancelButton), clockwise);
  }
  for (int phase : still) {
    SCOPED_TRACE(phase);
    EXPECT_EQ(run(phase, OnConfirmButton), start);
    EXPECT_EQ(g.phaseTimer, 20);
    EXPECT_EQ(g.uiSprites[startPrompt].state, 0);
    EXPECT_EQ(run(phase, OnCancelButton), start);
    EXPECT_EQ(g.phaseTimer, 20);
    EXPECT_TRUE(fake.log.empty());
  }
}

TEST(PlayHandlers, ConfirmStartsTheIntroOnlyWhileThePromptWaits) {
  for (int timer : {0, 1, 2, 30, -1}) {
    SCOPED_TRACE(timer);
    ResetProgram();
    g.scene = ScenePlay;
    g.phase = PhaseIntro;
    g.phaseTimer = timer;
    g.uiSprites[startPrompt].state = 2;
    OnCancelButton();
    EXPECT_EQ(g.phaseTimer, timer);
    OnConfirmButton();
    // Only a timer of exactly 1 accepts Confirm, which moves it to 2 and hides the prompt. At 0,
    // 2, 30 or -1 both the timer and the prompt's preset state 2 stay.
    EXPECT_EQ(g.phaseTimer, timer == 1 ? 2 : timer);
    EXPECT_EQ(g.uiSprites[startPrompt].state, timer == 1 ? 0 : 2);
    EXPECT_TRUE(fake.log.empty());
  }
}

TEST(PlayHandlers, ConfirmAfterAGameOverLeavesByLevel) {
  const struct {
    int level;
    int scene;
    const char* backdrop;
  } rows[] = {{1, SceneTitle, "T-01.gd"},
              {50, SceneTitle, "T-01.gd"},
              {98, SceneTitle, "T-01.gd"},
              {99, SceneEnding, "E-01.gd"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.level);
    ResetProgram();
    g.scene = ScenePlay;
    g.phase = PhaseGameOver;
    g.level = r.level;
    OnCancelButton();
    EXPECT_EQ(g.scene, ScenePlay);
    EXPECT_TRUE(fake.log.empty());
    OnConfirmButton();
    EXPECT_EQ(g.scene, r.scene);
    EXPECT_EQ(fake.ImageName(g.backdrop.image), std::string(".\\GRP\\") + r.backdrop);
    // The ending alone starts music, and level 99 is the only row that reaches it; 98 still goes
    // to the title.
    EXPECT_EQ(fake.Count("PlayMusicFile"), r.scene == SceneEnding ? 1 : 0);
    EXPECT_EQ(fake.Count("StopMusicFile"), 0);
  }
}

TEST(EndingHandlers, ConfirmLeavesOnlyAfterCountFifty) {
  // 50 and 51 are the two sides of the limit: at 50 Confirm is still ignored, at 51 it leaves.
  for (int count : {0, 50, 51, 400}) {
    SCOPED_TRACE(count);
    ResetProgram();
    g.scene = SceneEnding;
    g.endingCount = count;
    OnCancelButton();
    EXPECT_TRUE(fake.log.empty());
    OnConfirmButton();
    if (count <= 50) {
      EXPECT_EQ(g.scene, SceneEnding);
      EXPECT_TRUE(fake.log.empty());
      continue;
    }
    EXPECT_EQ(g.scene, SceneTitle);
    // Guards the two lookups below, which also fix the order: the music stops first, then the old
    // images are deleted, before anything of the title is loaded.
    ASSERT_GE(fake.log.size(), 2u);
    EXPECT_EQ(fake.log[0].op, "StopMusicFile");
    EXPECT_EQ(fake.log[1].op, "DeleteAllImages");
    EXPECT_EQ(fake.ImageName(g.backdrop.image), ".\\GRP\\T-01.gd");
    EXPECT_EQ(Selected(), 0);
  }
}

TEST(BootHandlers, NothingActsBeforeTheTitle) {
  // After the reset the scene is SceneBoot, where none of the four handlers may change the scene
  // or reach the platform.
  ResetProgram();
  OnConfirmButton();
  OnCancelButton();
  OnUp();
  OnDown();
  EXPECT_EQ(g.scene, SceneBoot);
  EXPECT_TRUE(fake.log.empty());
}

}  // namespace
