/*
 * Runs the ending one frame at a time and checks its clock, walker, pictures and scrolling band
 * against exact frame numbers. The fixture lays the records by hand, so no scene load or input is
 * involved; Step then opens a frame in the fake and runs EndingStep. StepTo repeats that until the
 * fake's frame counter reaches a target, so targets must rise within a test, and only Start takes
 * the count back.
 */
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/play_fixture.h"

namespace {

Sprite& Tile(int i) { return g.uiSprites[bandTiles + i]; }
Sprite& Walker() { return g.uiSprites[walker]; }
// Pictures are numbered from 1, so Picture(1) is the record at endingPicture1 itself.
Sprite& Picture(int n) { return g.uiSprites[endingPicture1 + n - 1]; }

// The ending as its scene load leaves it; Step() runs frame 1, 2, ...
class EndingTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(1); }

  // Tests that need another tick scale call this again; the reset also clears the frame counter
  // and whatever SetUp laid.
  static void Start(int tickScale) {
    ResetProgram();
    g.scene = SceneEnding;
    g.tickScale = tickScale;
    // Four tiles of 250 cover x 0 to 999. The walker starts at minus its own width, just outside
    // the left edge, and the pictures start hidden at state 0.
    for (int i = 0; i < 4; ++i) Lay(Tile(i), 250 * i, 370, 250, 50, 1);
    Lay(Walker(), -150, 201, 150, 170, 1);
    Lay(Picture(1), 130, 100, 153, 134, 0);
    Lay(Picture(2), 231, 120, 178, 110, 0);
    Lay(Picture(3), 410, 440, 216, 25, 0);
  }

  static int Step() {
    // This call is what advances fake.frame; without it StepTo would never end.
    ClearDrawTarget();
    EndingStep();
    return fake.frame;
  }
  static void StepTo(int frame) {
    while (fake.frame < frame) Step();
  }
};

TEST_F(EndingTest, TimeLineAtTickScaleOne) {
  struct Row {
    int frame;
    int count;
    int walkerX;
    int walkerState;
    int picture1;
    int picture2;
    int picture3;
  };
  // The count is the frame divided by 10. The walker sets off at count 40 and moves a pixel a
  // frame, reaching 381 on frame 930, since -149 + 530 = 381; it sets off again at count 461. A
  // picture's state falls from 254 to 1 in 253 frames, so picture 1 goes from frame 1000 to 1253,
  // and picture 3 starts on the frame picture 2 is done.
  const Row rows[] = {
      {1, 0, -150, 1, 0, 0, 0},        {399, 39, -150, 1, 0, 0, 0},
      {400, 40, -149, 2, 0, 0, 0},     {929, 92, 380, 2, 0, 0, 0},
      {930, 93, 381, 1, 0, 0, 0},      {931, 93, 381, 1, 0, 0, 0},
      {999, 99, 381, 1, 0, 0, 0},      {1000, 100, 381, 1, 254, 0, 0},
      {1001, 100, 381, 1, 253, 0, 0},  {1252, 125, 381, 1, 2, 0, 0},
      {1253, 125, 381, 1, 1, 0, 0},    {1599, 159, 381, 1, 1, 0, 0},
      {1600, 160, 381, 1, 2, 0, 0},    {1853, 185, 381, 1, 255, 0, 0},
      {1854, 185, 381, 1, 0, 0, 0},    {1999, 199, 381, 1, 0, 0, 0},
      {2000, 200, 381, 1, 0, 254, 0},  {2252, 225, 381, 1, 0, 2, 0},
      {2253, 225, 381, 1, 0, 1, 254},  {2254, 225, 381, 1, 0, 1, 253},
      {2505, 250, 381, 1, 0, 1, 2},    {2506, 250, 381, 1, 0, 1, 1},
      {4609, 460, 381, 1, 0, 1, 1},    {4610, 461, 382, 1, 0, 1, 1},
      {4878, 487, 650, 1, 0, 1, 1},    {4879, 487, 651, 0, 0, 1, 1},
      {6000, 600, 651, 0, 0, 1, 1},
  };
  for (const Row& row : rows) {
    StepTo(row.frame);
    SCOPED_TRACE("frame " + std::to_string(row.frame));
    EXPECT_EQ(g.endingCount, row.count);
    EXPECT_EQ(Walker().x, row.walkerX);
    EXPECT_EQ(Walker().state, row.walkerState);
    EXPECT_EQ(Picture(1).state, row.picture1);
    EXPECT_EQ(Picture(2).state, row.picture2);
    EXPECT_EQ(Picture(3).state, row.picture3);
  }

  // Once the walker has gone only the band moves, however long it runs.
  const int srcX = Walker().srcX;
  const int timer = g.phaseTimer;
  StepTo(20000);
  EXPECT_EQ(Walker().x, 651);
  EXPECT_EQ(Walker().state, 0);
  EXPECT_EQ(Walker().srcX, srcX);
  EXPECT_EQ(g.phaseTimer, timer);
  EXPECT_EQ(Picture(1).state, 0);
  EXPECT_EQ(Picture(2).state, 1);
  EXPECT_EQ(Picture(3).state, 1);
  // The only logged calls are the ones Step itself makes to open each frame.
  EXPECT_TRUE(fake.log.size() == static_cast<size_t>(fake.Count("ClearDrawTarget")))
      << "the ending's step calls no platform operation";
}

// The clock and the picture cycle are scaled; the walk and the fades are not.
TEST_F(EndingTest, TickScaleTwoStretchesOnlyTheScaledCounts) {
  // A count now takes 20 frames, so count 40 falls on frame 800 and count 100 on frame 2000. The
  // walk still takes 530 frames, ending on 1330, and the fade still 253.
  Start(2);
  StepTo(799);
  EXPECT_EQ(Walker().state, 1);
  EXPECT_EQ(Walker().x, -150);
  Step();
  EXPECT_EQ(Walker().state, 2);
  EXPECT_EQ(Walker().x, -149);
  StepTo(1329);
  EXPECT_EQ(Walker().state, 2);
  StepTo(1330);
  EXPECT_EQ(Walker().state, 1);
  EXPECT_EQ(Walker().x, 381);

  StepTo(1999);
  EXPECT_EQ(Picture(1).state, 0);
  StepTo(2000);
  EXPECT_EQ(Picture(1).state, 254);
  StepTo(2253);
  EXPECT_EQ(Picture(1).state, 1);
}

TEST_F(EndingTest, WalkerPicturesCycleFromTheFirstFrame) {
  for (int tickScale : {1, 2}) {
    Start(tickScale);
    SCOPED_TRACE("tickScale " + std::to_string(tickScale));
    const int period = 6 * tickScale;
    int last = 0;
    int changes = 0;
    // Fourteen periods go twice round the six pictures, srcX 0 to 750 in steps of 150, and two
    // further. Even at scale two that is 168 frames, well before the walk begins at frame 800.
    for (int frame = 1; frame <= 14 * period; ++frame) {
      Step();
      if (Walker().srcX == last) continue;
      EXPECT_EQ(frame % period, 0) << "changed on frame " << frame;
      EXPECT_EQ(Walker().srcX, last == 750 ? 0 : last + 150);
      last = Walker().srcX;
      ++changes;
    }
    EXPECT_EQ(changes, 14);
    EXPECT_EQ(Walker().x, -150) << "all of it while still off-screen";
  }
}

TEST_F(EndingTest, BandWrapsWithoutAGap) {
  std::array<std::vector<int>, 4> wraps;
  for (int frame = 1; frame <= 2100; ++frame) {
    std::array<int, 4> before;
    for (int i = 0; i < 4; ++i) before[i] = Tile(i).x;
    Step();
    std::array<int, 4> xs;
    for (int i = 0; i < 4; ++i) {
      xs[i] = Tile(i).x;
      // A tile either moves one pixel left or wraps. From -250, the next step would be -251, and
      // adding the band's 1000 pixels gives 749.
      if (xs[i] != before[i] - 1) {
        EXPECT_EQ(before[i], -250) << "tile " << i << " on frame " << frame;
        EXPECT_EQ(xs[i], 749) << "tile " << i << " on frame " << frame;
        wraps[i].push_back(frame);
      }
    }
    std::sort(xs.begin(), xs.end());
    ASSERT_GE(xs[0], -250) << "frame " << frame;
    ASSERT_LE(xs[0], 0) << "frame " << frame;
    // Sorted, the tiles must stand exactly 250 apart. With the leftmost between -250 and 0, the
    // band then reaches at least to x 750.
    for (int i = 1; i < 4; ++i) ASSERT_EQ(xs[i], xs[i - 1] + 250) << "frame " << frame;
  }
  // The band repeats every 1,000 frames.
  EXPECT_EQ(wraps[0], (std::vector<int>{251, 1251}));
  // Each tile starts 250 pixels further right than the one before, so it wraps 250 frames later.
  EXPECT_EQ(wraps[1], (std::vector<int>{501, 1501}));
  EXPECT_EQ(wraps[2], (std::vector<int>{751, 1751}));
  EXPECT_EQ(wraps[3], (std::vector<int>{1001, 2001}));
}

}  // namespace
