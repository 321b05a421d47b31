#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/game/play_fixture.h"

namespace {

// The first frame of the game, then a few frames of the pulse, then the
// Confirm that starts the time line; returns the Confirm's frame number.
int ConfirmAfterPulse(int tickScale) {
  StartPlay(tickScale);
  PlayFrames(5);
  return PlayFrame({KEY_Z});
}

TEST(Intro, FirstFrameSetsUpTheGame) {
  StartPlay();
  g.pieceSlots[0] = 40;
  g.pieceSlots[3] = 7;
  g.backgroundIndex = 3;
  g.mascotState = 2;
  g.mascotTimer = 55;
  PlayFrame();
  EXPECT_EQ(g.phaseTimer, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g.pieceSlots[i], i + 1);
  EXPECT_EQ(g.backgroundIndex, 0);
  EXPECT_EQ(g.mascotState, 0);
  EXPECT_EQ(g.mascotTimer, 0);
  EXPECT_EQ(g.phase, PhaseIntro);
}

// The prompt's pulse in plain frames, whatever tickScale: it shrinks to -7,
// then swings between 9 and -7, drawn at opacity 253 (state 2) while it grows.
TEST(Intro, PromptPulsesUntilConfirmed) {
  struct Row {
    int frame, grow, state;
  };
  const Row rows[] = {{1, -1, 1}, {6, -6, 1}, {7, -7, 2}, {8, -6, 2}, {22, 8, 2}, {23, 9, 1},
                      {24, 8, 1}, {38, -6, 1}, {39, -7, 2}, {55, 9, 1}, {71, -7, 2}};
  for (int k : {1, 2}) {
    SCOPED_TRACE(k);
    StartPlay(k);
    std::map<int, Row> seen;
    int low = 0, high = 0;
    for (int frame = 1; frame <= 600; ++frame) {
      PlayFrame();
      const Sprite& p = g.uiSprites[startPrompt];
      ASSERT_EQ(p.growW, p.growH);
      low = std::min(low, p.growW);
      high = std::max(high, p.growW);
      seen[frame] = {frame, p.growW, p.state};
    }
    for (const Row& r : rows) {
      EXPECT_EQ(seen[r.frame].grow, r.grow) << "frame " << r.frame;
      EXPECT_EQ(seen[r.frame].state, r.state) << "frame " << r.frame;
    }
    for (int frame = 8; frame + 32 <= 600; ++frame)
      ASSERT_EQ(seen[frame].grow, seen[frame + 32].grow) << "frame " << frame;
    // Drawn between 85 x 20 and 101 x 36.
    EXPECT_EQ(92 + low, 85);
    EXPECT_EQ(27 + high, 36);
    // A player who never confirms sees nothing else happen.
    EXPECT_EQ(g.phaseTimer, 1);
    EXPECT_EQ(g.phase, PhaseIntro);
    for (int r = introLetters; r <= introPicture; ++r) EXPECT_EQ(g.uiSprites[r].state, 0);
    EXPECT_TRUE(fake.SoundsPlayed().empty());
    EXPECT_EQ(fake.Count("PlayMusicFile"), 0);
  }
}

struct Timeline {
  int tickScale;
  int letterFrames[5];  // counted from the Confirm as frame 1
  int pictureFirstMove;
  int pictureAtRest;
  int sixthSound;
  int flyAwaySet;
  int firstPiece;
};

// What one intro does, frame by frame from the Confirm.
struct IntroRecord {
  std::map<std::string, int> soundFrame;
  int letterShown[5] = {0, 0, 0, 0, 0};
  int pictureShown = 0, pictureFirstMove = 0, pictureAtRest = 0, flyAwaySet = 0;
  int musicFrame = 0, musicCalls = 0, spawnFrame = 0;
};

IntroRecord RunIntro(int tickScale, std::initializer_list<int> confirmAt = {}) {
  const int start = ConfirmAfterPulse(tickScale) - 1;
  IntroRecord rec;
  auto note = [&](int f) {
    for (const FakeCall& c : fake.CallsInFrame(f + start)) {
      if (c.op == "PlaySoundFromFile") rec.soundFrame[c.text] = f;
      if (c.op == "PlayMusicFile") {
        rec.musicFrame = f;
        ++rec.musicCalls;
        EXPECT_EQ(c.text, ".\\sound\\01.mid");
        EXPECT_EQ(c.args[0], PLAY_REPEATING);
      }
    }
    for (int i = 0; i < 5; ++i)
      if (rec.letterShown[i] == 0 && g.uiSprites[introLetters + i].state == 1) rec.letterShown[i] = f;
    const Sprite& pic = g.uiSprites[introPicture];
    if (rec.pictureShown == 0 && pic.state == 1) rec.pictureShown = f;
    if (rec.pictureFirstMove == 0 && pic.y != -229) rec.pictureFirstMove = f;
    if (rec.pictureAtRest == 0 && pic.y == 56) rec.pictureAtRest = f;
    if (rec.flyAwaySet == 0 && g.uiSprites[introLetters].state == 2) rec.flyAwaySet = f;
    if (rec.spawnFrame == 0 && g.phase != PhaseIntro) rec.spawnFrame = f;
  };
  note(1);
  for (int f = 2; f <= 400; ++f) {
    bool press = false;
    for (int at : confirmAt) press = press || at == f;
    PlayFrame(press ? std::initializer_list<int>{KEY_Z} : std::initializer_list<int>{});
    note(f);
  }
  return rec;
}

TEST(Intro, TimelineFramesAtBothTickScales) {
  const Timeline cases[] = {
      {1, {8, 33, 58, 83, 108}, 109, 127, 133, 163, 177},
      {2, {18, 68, 118, 168, 218}, 219, 237, 268, 328, 342},
  };
  for (const Timeline& t : cases) {
    SCOPED_TRACE(t.tickScale);
    const IntroRecord rec = RunIntro(t.tickScale);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(rec.letterShown[i], t.letterFrames[i]) << "letter " << i + 1;
      const std::string sound = ".\\sound\\intro" + std::to_string(i + 1) + ".wav";
      EXPECT_EQ(rec.soundFrame.at(sound), t.letterFrames[i]) << sound;
    }
    EXPECT_EQ(rec.pictureShown, t.letterFrames[4]);
    EXPECT_EQ(rec.pictureFirstMove, t.pictureFirstMove);
    EXPECT_EQ(rec.pictureAtRest, t.pictureAtRest);
    EXPECT_EQ(rec.soundFrame.at(".\\sound\\intro6.wav"), t.sixthSound);
    EXPECT_EQ(rec.soundFrame.size(), 6u);
    EXPECT_EQ(rec.flyAwaySet, t.flyAwaySet);
    EXPECT_EQ(rec.musicCalls, 1);
    EXPECT_EQ(rec.musicFrame, t.firstPiece);
    EXPECT_EQ(rec.spawnFrame, t.firstPiece);
  }
}

TEST(Intro, PictureComesToRestOnTheLetters) {
  ConfirmAfterPulse(1);
  int moves = 0;
  int lastY = g.uiSprites[introPicture].y;
  while (g.uiSprites[introLetters].state != 2) {
    PlayFrame();
    const int y = g.uiSprites[introPicture].y;
    if (y != lastY) {
      ++moves;
      EXPECT_EQ(y - lastY, 15);
    }
    lastY = y;
  }
  EXPECT_EQ(moves, 19);
  EXPECT_EQ(lastY, 56);
}

// The intro cannot be shortened: Confirms while the time line or the fly-away
// runs change no frame of it.
TEST(Intro, LateConfirmsChangeNothing) {
  const IntroRecord plain = RunIntro(1);
  const IntroRecord pressed = RunIntro(1, {3, 9, 50, 120, 164, 170, 176});
  EXPECT_EQ(pressed.soundFrame, plain.soundFrame);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(pressed.letterShown[i], plain.letterShown[i]);
  EXPECT_EQ(pressed.pictureAtRest, plain.pictureAtRest);
  EXPECT_EQ(pressed.flyAwaySet, plain.flyAwaySet);
  EXPECT_EQ(pressed.spawnFrame, plain.spawnFrame);
  EXPECT_EQ(fake.Count("PlaySoundFromFile"), 6);  // no turn sound either
}

// A Confirm held from the game's first frame does not start the intro; only
// a new press while the prompt pulses does.
TEST(Intro, EarlyConfirmDoesNothing) {
  StartPlay();
  PlayFrames(30, {KEY_Z});
  EXPECT_EQ(g.phaseTimer, 1);
  EXPECT_NE(g.uiSprites[startPrompt].state, 0);
  PlayFrame();
  PlayFrame({KEY_Z});
  EXPECT_EQ(g.phaseTimer, 3);
  EXPECT_EQ(g.uiSprites[startPrompt].state, 0);
}

TEST(Intro, FlyAwayMovesEachRecordOffItsOwnWay) {
  struct Row {
    int record, framesToLeave, x, y;  // x, y: where it was hidden
  };
  const Row rows[] = {
      {introLetters + 0, 5, -57, 195},  {introLetters + 1, 10, -60, -5},
      {introLetters + 2, 9, 187, -75},  {introLetters + 3, 14, 514, -85},
      {introLetters + 4, 13, 671, 195}, {introPicture, 6, 160, -64},
  };
  StartPlay();
  PlayFrame();
  for (int r = introLetters; r <= introPicture; ++r) g.uiSprites[r].state = 2;
  g.uiSprites[introPicture].y = 56;
  g.phaseTimer = -1;
  std::map<int, int> hiddenOn;
  for (int f = 1; f <= 14; ++f) {
    PlayFrame();
    for (const Row& r : rows)
      if (hiddenOn.count(r.record) == 0 && g.uiSprites[r.record].state == 0) hiddenOn[r.record] = f;
    if (f < 14) {
      EXPECT_EQ(g.phase, PhaseIntro) << f;
      EXPECT_EQ(fake.Count("PlayMusicFile"), 0) << f;
    }
  }
  for (const Row& r : rows) {
    EXPECT_EQ(hiddenOn[r.record], r.framesToLeave) << "record " << r.record;
    EXPECT_EQ(g.uiSprites[r.record].x, r.x) << "record " << r.record;
    EXPECT_EQ(g.uiSprites[r.record].y, r.y) << "record " << r.record;
  }
  // The hand-over runs before the phase step: the first piece is already placed.
  EXPECT_EQ(g.phase, PhaseFalling);
  EXPECT_EQ(g.phaseTimer, 0);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(g.blockSprites[i].state, 1);
  EXPECT_EQ(fake.Count("PlayMusicFile"), 1);
  PlayFrames(20);
  EXPECT_EQ(fake.Count("PlayMusicFile"), 1);
}

// From the title: Confirm on the first item starts the game, and a new
// Confirm at the prompt (frame 1) starts the intro; the music and the first
// piece come on frame 177, or 342 on a display that doubles the counts.
TEST(Intro, FromTheTitleToTheFirstPiece) {
  struct Row {
    int64_t presentMicros;
    int tickScale, firstPiece;
  };
  for (const Row& r : {Row{16667, 1, 177}, Row{11765, 2, 342}}) {
    SCOPED_TRACE(r.tickScale);
    Boot(r.presentMicros);
    ASSERT_EQ(g.tickScale, r.tickScale);
    Frame({KEY_Z});
    ASSERT_EQ(g.scene, ScenePlay);
    EXPECT_EQ(g.phaseTimer, 1);  // the game's first frame ran in the Confirm's frame
    Frames(3);
    const int confirm = Frame({KEY_Z});
    int frame = 1;
    while (g.phase == PhaseIntro && frame < 1000) {
      Frame();
      ++frame;
    }
    EXPECT_EQ(frame, r.firstPiece);
    const auto music = fake.Calls("PlayMusicFile");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].frame, confirm + r.firstPiece - 1);
    // The piece is placed, coloured and drawn in that same frame.
    const int x[4] = {160, 210, 160, 210}, y[4] = {-31, -31, -81, -81};
    for (int i = 0; i < 4; ++i) {
      const Sprite& b = g.blockSprites[i + 1];
      bool drawn = false;
      for (const FakeCall& c : fake.CallsInFrame(fake.frame))
        drawn = drawn || (c.op == "DrawImagePart" && c.args[0] == x[i] && c.args[1] == y[i] &&
                          c.args[2] == b.srcX && c.args[6] == b.image);
      EXPECT_TRUE(drawn) << "block " << i;
    }
  }
}

// The prompt is drawn stretched about its rectangle, between 85 x 20 and
// 101 x 36, translucent while it grows.
TEST(Intro, PromptDrawnPulsing) {
  Boot();
  Frame({KEY_Z});
  const int prompt = g.uiSprites[startPrompt].image;
  int minW = 1000, maxW = 0, minH = 1000, maxH = 0;
  for (int f = 0; f < 64; ++f) {
    const int frame = Frame();
    const auto calls = fake.CallsInFrame(frame);
    for (size_t i = 0; i < calls.size(); ++i) {
      const FakeCall& c = calls[i];
      if (c.op != "DrawImageStretched" || c.args[4] != prompt) continue;
      const int w = c.args[2] - c.args[0], h = c.args[3] - c.args[1];
      EXPECT_EQ(w - 92, h - 27);
      EXPECT_EQ(c.args[0] + c.args[2], 2 * 164 + 92 + (w - 92) % 2);  // centred
      minW = std::min(minW, w), maxW = std::max(maxW, w);
      minH = std::min(minH, h), maxH = std::max(maxH, h);
      const bool translucent = i > 0 && calls[i - 1].op == "SetBlendMode";
      EXPECT_EQ(translucent, g.uiSprites[startPrompt].state == 2);
      if (translucent) {
        EXPECT_EQ(calls[i - 1].args, (std::vector<int>{BLEND_ALPHA, 253}));
      }
    }
  }
  EXPECT_EQ(minW, 85);
  EXPECT_EQ(maxW, 101);
  EXPECT_EQ(minH, 20);
  EXPECT_EQ(maxH, 36);
}

}  // namespace
