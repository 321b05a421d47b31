#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/game/play_fixture.h"

namespace {

TEST(Digits, ScoreAndLevel) {
  struct Row {
    int score;
    const char* shown;
  };
  const Row scores[] = {{0, "00000000"},         {1234567, "01234567"},
                        {10000000, "10000000"},  {99999999, "99999999"},
                        {100000000, "99999999"}, {2147483647, "99999999"}};
  for (const Row& r : scores) {
    StartPlay();
    g.score = r.score;
    DisplayTail();
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(g.uiSprites[scoreDigits + i].srcX, 20 * (r.shown[i] - '0')) << r.score << " digit " << i;
  }
  struct Level {
    int level, tens, units;
  };
  for (const Level& r : {Level{1, 0, 1}, Level{10, 1, 0}, Level{50, 5, 0}, Level{99, 9, 9}}) {
    StartPlay();
    g.level = r.level;
    DisplayTail();
    EXPECT_EQ(g.uiSprites[levelDigits].srcX, 30 * r.tens) << r.level;
    EXPECT_EQ(g.uiSprites[levelDigits + 1].srcX, 30 * r.units) << r.level;
  }
}

// The piece's records are coloured from pieceColours on every frame, whatever
// the phase and wherever the slots point.
TEST(PieceColours, CopiedIntoThePieceRecordsEachFrame) {
  StartPlay();
  const int slots[4] = {7, 9, 3, 12};
  for (int i = 0; i < 4; ++i) g.pieceSlots[i] = slots[i];
  for (int phase : {PhaseIntro, PhaseMatch, PhaseGameOver}) {
    g.phase = phase;
    const int colours[4] = {phase % 5, 3, 1, 4};
    for (int i = 0; i < 4; ++i) g.pieceColours[i] = colours[i];
    DisplayTail();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.blockSprites[slots[i]].srcX, 50 * colours[i]);
  }
}

// The sweep ring from the press (frame 0) to its end, and the junk blocks of
// the pool and the falling piece turning on frame 6; the preview stays junk.
TEST(Sweep, RingGrowsAndJunkTurnsOnTheSeventhFrame) {
  StartPlay();
  PlacePiece(3, RowY(6), {3, 0, 3, 1});
  PlaceBlock(10, 0, 0, 3);
  PlaceBlock(11, 0, 1, 2);
  PlaceBlock(12, 7, 0, 3);
  g.blockSprites[12].state = BlockMatched;
  for (int i = 0; i < 4; ++i) {
    g.nextColours[i] = 3;
    g.uiSprites[nextPreview + i].srcX = junkColour;
  }
  for (int n = 0; n <= 26; ++n) {
    SCOPED_TRACE(n);
    const int frame =
        PlayFrame(n == 0 ? std::initializer_list<int>{KEY_A} : std::initializer_list<int>{});
    const Sprite& ring = g.uiSprites[sweepRing];
    std::vector<FakeCall> ringDraws;
    int opacity = -1;
    for (const FakeCall& c : fake.CallsInFrame(frame)) {
      if (c.op == "SetBlendMode" && c.args[0] == BLEND_ALPHA) opacity = c.args[1];
      if (c.op == "DrawImageStretched" && c.args[4] == ring.image) ringDraws.push_back(c);
      // With no grow left (frame 2) the ring is drawn plain, at its own size.
      if (c.op == "DrawImagePart" && c.args[6] == ring.image) {
        ringDraws.push_back(c);
        ringDraws.back().args = {c.args[0], c.args[1], c.args[0] + c.args[4], c.args[1] + c.args[5]};
      }
    }
    if (n <= 24) {
      EXPECT_EQ(ring.state, 11 + 10 * n);
      EXPECT_EQ(ring.growW, -50 + 25 * n);
      EXPECT_EQ(ring.growH, -50 + 25 * n);
      // A square of 70 + 25n about (210, 220), fading as it grows.
      ASSERT_EQ(ringDraws.size(), 1u);
      const std::vector<int>& a = ringDraws[0].args;
      EXPECT_EQ(a[2] - a[0], 70 + 25 * n);
      EXPECT_EQ(a[3] - a[1], 70 + 25 * n);
      EXPECT_LE(std::abs(a[0] + a[2] - 420), 1);
      EXPECT_LE(std::abs(a[1] + a[3] - 440), 1);
      EXPECT_EQ(opacity, 244 - 10 * n);
    } else {
      EXPECT_EQ(ring.state, 0);
      EXPECT_EQ(ring.growW, -75);
      EXPECT_EQ(ring.growH, -75);
      EXPECT_TRUE(ringDraws.empty());
    }
    const int junkNow = n >= 6 ? sweepColour : junkColour;
    EXPECT_EQ(g.blockSprites[1].srcX, junkNow);
    EXPECT_EQ(g.blockSprites[3].srcX, junkNow);
    EXPECT_EQ(g.blockSprites[10].srcX, junkNow);
    EXPECT_EQ(g.blockSprites[12].srcX, junkNow);
    EXPECT_EQ(g.blockSprites[2].srcX, 0);
    EXPECT_EQ(g.blockSprites[11].srcX, 100);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(g.uiSprites[nextPreview + i].srcX, junkColour);
      EXPECT_EQ(g.nextColours[i], 3);
    }
  }
  EXPECT_EQ(g.pieceColours[0], 5);
  EXPECT_EQ(g.pieceColours[2], 5);
  EXPECT_EQ(g.sweepActive, 1);
  EXPECT_EQ(fake.SoundsPlayed(), std::vector<std::string>{".\\sound\\10.wav"});

  // Once per piece: a second press changes nothing and plays nothing.
  PlayFrame({KEY_A});
  PlayFrames(3);
  EXPECT_EQ(g.uiSprites[sweepRing].state, 0);
  EXPECT_EQ(fake.SoundsPlayed().size(), 1u);
}

TEST(Sweep, StartsOnlyWhileThePieceFallsFreely) {
  struct Row {
    int scene, phase, sweepActive;
    bool starts;
  };
  const Row rows[] = {
      {ScenePlay, PhaseFalling, 0, true},       {ScenePlay, PhaseFalling, 1, false},
      {ScenePlay, PhaseIntro, 0, false},        {ScenePlay, PhaseSpawn, 0, false},
      {ScenePlay, PhaseResting, 0, false},      {ScenePlay, PhaseRightHanging, 0, false},
      {ScenePlay, PhaseLeftHanging, 0, false},  {ScenePlay, PhaseClear, 0, false},
      {ScenePlay, PhaseAfterLanding, 0, false}, {ScenePlay, PhaseGameOver, 0, false},
      {SceneTitle, PhaseFalling, 0, false},     {SceneEnding, PhaseFalling, 0, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "scene " << r.scene << " phase " << r.phase);
    StartPlay();
    g.scene = r.scene;
    g.phase = r.phase;
    g.sweepActive = r.sweepActive;
    OnSweepButton();
    EXPECT_EQ(g.uiSprites[sweepRing].state, r.starts ? 1 : 0);
    EXPECT_EQ(g.sweepActive, r.starts ? 1 : r.sweepActive);
    EXPECT_EQ(fake.SoundsPlayed().size(), r.starts ? 1u : 0u);
  }
}

// One clear step's effects, all started in the same frame (frame 0).
struct EffectFrame {
  int state, srcY;
};
constexpr EffectFrame effectTimeline[] = {
    {10, 0},    {21, 120},  {32, 240},  {43, 360},  {44, 360},  {65, 480},  {66, 480},
    {87, 600},  {88, 600},  {119, 720}, {120, 720}, {151, 840}, {152, 840}, {0, 0},
};

void StartEffects(std::initializer_list<int> records) {
  for (int r : records) {
    g.effectSprites[r].state = 255;
    g.effectSprites[r].y = 100;
  }
}

TEST(Effects, TimelineAndOneChainSoundPerStep) {
  StartPlay();
  for (int i = 0; i < 6; ++i) g.chainSounds[i] = 101 + i;
  g.chain = 2;
  const std::initializer_list<int> records = {0, 4, 33, 80};
  StartEffects(records);
  for (int f = 0; f <= 13; ++f) {
    SCOPED_TRACE(f);
    DisplayTail();
    for (int r : records) {
      EXPECT_EQ(g.effectSprites[r].state, effectTimeline[f].state);
      EXPECT_EQ(g.effectSprites[r].srcY, effectTimeline[f].srcY);
    }
    const auto calls = fake.Calls("PlaySoundHandle");
    EXPECT_EQ(calls.size(), f >= 1 ? 1u : 0u);
    EXPECT_EQ(g.chainSoundPlayed, f >= 1 && f < 13 ? 1 : 0);
  }
  for (int r : records) EXPECT_EQ(g.effectSprites[r].y, -200);
  const FakeCall sound = fake.Calls("PlaySoundHandle").at(0);
  EXPECT_EQ(sound.args, (std::vector<int>{102, PLAY_BACKGROUND, 1}));

  // The next step of the landing plays its own sound.
  g.chain = 3;
  StartEffects({5, 6});
  for (int f = 0; f <= 13; ++f) DisplayTail();
  const auto calls = fake.Calls("PlaySoundHandle");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].args[0], 103);
  EXPECT_TRUE(fake.SoundsPlayed().empty());
}

// Steps 1 to 6 play the preloaded sounds; from 7 on a file named by the step.
TEST(Effects, ChainSoundByStep) {
  for (int chain : {1, 6, 7, 12, 99999999}) {
    SCOPED_TRACE(chain);
    StartPlay();
    for (int i = 0; i < 6; ++i) g.chainSounds[i] = 101 + i;
    g.chain = chain;
    StartEffects({0, 1});
    DisplayTail();
    DisplayTail();
    if (chain <= 6) {
      ASSERT_EQ(fake.Count("PlaySoundHandle"), 1);
      EXPECT_EQ(fake.Calls("PlaySoundHandle")[0].args[0], 100 + chain);
      EXPECT_TRUE(fake.SoundsPlayed().empty());
    } else {
      EXPECT_EQ(fake.Count("PlaySoundHandle"), 0);
      EXPECT_EQ(fake.SoundsPlayed(),
                std::vector<std::string>{".\\sound\\ren" + std::to_string(chain) + ".wav"});
    }
  }
}

// The all-clear banner: 15 frames rising, the sound on the 15th, 25 frames
// fading, idle again on the 41st.
TEST(Banner, RisesSoundsFadesInFortyOneFrames) {
  StartPlay();
  g.uiSprites[allClearBanner].state = 1;
  for (int f = 0; f <= 40; ++f) {
    SCOPED_TRACE(f);
    DisplayTail();
    const Sprite& b = g.uiSprites[allClearBanner];
    if (f < 14) {
      EXPECT_EQ(b.state, 1);
      EXPECT_EQ(b.y, 465 - 20 * f);
    } else if (f < 40) {
      EXPECT_EQ(b.state, 2 + 10 * (f - 14));
      EXPECT_EQ(b.y, 185);
    } else {
      EXPECT_EQ(b.state, 0);
      EXPECT_EQ(b.y, 485);
    }
    EXPECT_EQ(fake.SoundsPlayed().size(), f >= 14 ? 1u : 0u);
  }
  EXPECT_EQ(fake.SoundsPlayed()[0], ".\\sound\\06.wav");
}

// Five changes in a game: each fades in over 254 frames the image fetched by
// the change before, then makes it the background; the fifth fetches nothing.
TEST(Background, FadeSwapAndTheTableOfImages) {
  StartPlay();
  g.backdrop.image = 10;
  g.nextBackdrop.image = 20;
  const int table[4] = {30, 40, 50, 60};
  for (int i = 0; i < 4; ++i) g.backgroundTable[i] = table[i];
  struct Change {
    int shown, layerAfter;
  };
  const Change changes[] = {{20, 30}, {30, 40}, {40, 50}, {50, 60}, {60, 60}};
  int index = 0;
  for (const Change& c : changes) {
    SCOPED_TRACE(index);
    const int before = g.backdrop.image;
    g.nextBackdrop.state = 255;
    g.backgroundSwapPending = 1;
    for (int f = 0; f <= 253; ++f) {
      DisplayTail();
      ASSERT_EQ(g.nextBackdrop.state, 254 - f) << f;
      ASSERT_EQ(g.backdrop.image, before) << f;
    }
    DisplayTail();  // frame 254: the swap
    EXPECT_EQ(g.backdrop.image, c.shown);
    EXPECT_EQ(g.nextBackdrop.state, 0);
    EXPECT_EQ(g.backgroundSwapPending, 0);
    EXPECT_EQ(g.nextBackdrop.image, c.layerAfter);
    EXPECT_EQ(g.backgroundIndex, ++index);
    for (int f = 0; f < 10; ++f) DisplayTail();
    EXPECT_EQ(g.backdrop.image, c.shown);
  }
}

// A level that raises the layer without a change pending shows nothing; a
// change under way that is raised again starts its count over.
TEST(Background, RaisedLayerWithoutAChangeOrAgainMidway) {
  StartPlay();
  g.backdrop.image = 10;
  g.nextBackdrop.image = 20;
  g.nextBackdrop.state = 255;
  for (int f = 0; f < 300; ++f) DisplayTail();
  EXPECT_EQ(g.nextBackdrop.state, 255);
  EXPECT_EQ(g.backdrop.image, 10);

  g.backgroundSwapPending = 1;
  for (int f = 0; f < 100; ++f) DisplayTail();
  g.nextBackdrop.state = 255;
  for (int f = 0; f < 254; ++f) DisplayTail();
  EXPECT_EQ(g.backdrop.image, 10);
  DisplayTail();
  EXPECT_EQ(g.backdrop.image, 20);
}

}  // namespace
