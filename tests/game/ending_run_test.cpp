#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace {

bool SoundInFrame(const char* path, int frame) {
  for (const FakeCall& c : fake.CallsInFrame(frame))
    if (c.op == "PlaySoundFromFile" && c.text == path) return true;
  return false;
}

int CallsInFrame(const char* op, int frame) {
  int n = 0;
  for (const FakeCall& c : fake.CallsInFrame(frame)) n += c.op == op;
  return n;
}

// Frames with nothing held until `done` holds; false if it never did.
template <typename Done>
bool FramesUntil(Done done, int limit = 5000) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

// The ending entered straight from the title, as a game over at level 99
// leaves it; the next frame is the ending's frame 1.
void EnterEnding() {
  Boot();
  LoadScene(99);
  g.scene = SceneEnding;
}

// Confirm acts only once the clock has passed 50 counts.
TEST(EndingScene, ConfirmLeavesOnlyAfterCountFifty) {
  EnterEnding();
  ASSERT_TRUE(FramesUntil([] { return g.endingCount == 50; }));
  Frame({KEY_Z});
  EXPECT_EQ(g.scene, SceneEnding);
  EXPECT_EQ(fake.Count("StopMusicFile"), 0);

  ASSERT_TRUE(FramesUntil([] { return g.endingCount == 51; }));
  const int frame = Frame({KEY_Z});
  EXPECT_EQ(g.scene, SceneTitle);
  EXPECT_EQ(CallsInFrame("StopMusicFile", frame), 1);
  EXPECT_EQ(fake.ImageName(g.backdrop.image), ".\\GRP\\T-01.gd");
}

// A whole game's end at level 99: the top-out, the banner's second frame,
// the ending and the way back to the title.
TEST(EndingScene, TopOutAtLevelNinetyNineLeadsThroughTheEnding) {
  Boot();
  Frame({KEY_Z});  // item 0: a new game
  ASSERT_EQ(g.scene, ScenePlay);
  ASSERT_TRUE(FramesUntil([] { return g.phaseTimer == 1; }));
  Frame();
  Frame({KEY_Z});  // past the intro's prompt
  ASSERT_TRUE(FramesUntil([] { return g.phase == PhaseFalling; }));

  // Late in a long game: level 99 and the spawn columns filled with junk
  // up to row 7, so the piece comes to rest with its top above the field.
  g.level = 99;
  int slot = 5;
  for (int c : {3, 4})
    for (int r = 0; r <= 7; ++r) PlaceBlock(slot++, c, r, 3);

  ASSERT_TRUE(FramesUntil([] { return g.phase == PhaseGameOver; }));
  const int over = fake.frame;
  EXPECT_TRUE(SoundInFrame(".\\sound\\11.wav", over));
  EXPECT_FALSE(SoundInFrame(".\\sound\\09.wav", over));
  EXPECT_EQ(g.uiSprites[gameOverBanner].srcY, 46);
  Frames(6);
  bool bannerDrawn = false;
  for (const FakeCall& c : fake.CallsInFrame(fake.frame))
    if (c.op == "DrawImagePart" && c.args[0] == 125 && c.args[1] == 200 && c.args[3] == 46 &&
        c.validImage)
      bannerDrawn = true;
  EXPECT_TRUE(bannerDrawn) << "the level-99 frame of the game-over banner";
  EXPECT_EQ(g.bestLevel, 99);

  const int enter = Frame({KEY_Z});
  ASSERT_EQ(g.scene, SceneEnding);
  ASSERT_EQ(CallsInFrame("PlayMusicFile", enter), 1);
  EXPECT_EQ(fake.Calls("PlayMusicFile").back().text, ".\\sound\\02.mid");
  EXPECT_EQ(fake.Calls("PlayMusicFile").back().args[0], PLAY_BACKGROUND);
  EXPECT_EQ(g.endingTick, 1) << "the ending's first step runs in the Confirm's frame";
  EXPECT_EQ(g.uiSprites[bandTiles].x, -1);

  Frames(300);
  Frame({KEY_Z});
  EXPECT_EQ(g.scene, SceneEnding) << "count 30: too early";
  ASSERT_TRUE(FramesUntil([] { return g.endingCount > 50; }));
  const int leave = Frame({KEY_Z});
  EXPECT_EQ(g.scene, SceneTitle);
  EXPECT_EQ(CallsInFrame("StopMusicFile", leave), 1);
  EXPECT_EQ(g.level, 1);
  EXPECT_EQ(g.gamesPlayed, 1);
}

}  // namespace
