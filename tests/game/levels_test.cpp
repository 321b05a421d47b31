/*
 * Drives CheckLevelUp with a hand-set level and progress in the shared state g and checks the
 * settings it leaves behind. Level n rises by one once progress has reached 5 * n * n, and
 * arriving at certain levels changes the fall interval and the backdrop. The cases of a test share
 * g, so the loops write level and progress again before each call.
 */
#include <gtest/gtest.h>

#include "tests/game/rules_fixture.h"

namespace {

class Levels : public RulesTest {};

TEST_F(Levels, RisesAtFiveTimesTheLevelSquaredAndOnlyByOne) {
  struct Case {
    int level;
    int progress;
    int expected;
  };
  // The pairs sit on both sides of a threshold: level 4 needs 5 * 4 * 4 = 80, so 79 stays and 80
  // rises.
  const Case cases[] = {
      {1, 4, 1},     {1, 5, 2},      {4, 79, 4},         {4, 80, 5},
      {10, 499, 10}, {10, 500, 11},  {98, 48019, 98},    {98, 48020, 99},
      {1, 100000, 2},  // far past several thresholds: still one level per call
  };
  for (const Case& c : cases) {
    g.level = c.level;
    g.levelProgress = c.progress;
    CheckLevelUp();
    EXPECT_EQ(g.level, c.expected) << "level " << c.level << " progress " << c.progress;
    EXPECT_EQ(g.levelProgress, c.progress);
  }
}

TEST_F(Levels, EachRowOfTheTableAppliesOnTheLevelItNames) {
  struct Row {
    int level;
    int fallInterval;
    int layerState;  // nextBackdrop.state afterwards, from 7
    int swap;
  };
  const Row rows[] = {
      {5, 45, 7, 0},    {10, 40, 255, 0}, {15, 35, 7, 0},   {20, 30, 255, 1}, {25, 25, 7, 0},
      {30, 20, 255, 0}, {35, 15, 7, 0},   {40, 10, 255, 1}, {45, 5, 7, 0},    {50, 25, 255, 0},
      {60, 20, 255, 1}, {70, 15, 255, 0}, {80, 10, 255, 1}, {90, 10, 255, 1},
      // levels without a row keep what they had
      {6, 77, 7, 0},    {11, 77, 7, 0},   {51, 77, 7, 0},   {89, 77, 7, 0},
  };
  for (const Row& row : rows) {
    g.level = row.level - 1;
    // Exactly the threshold of the level below, so one call arrives at the row's level; for row 50
    // it is 5 * 49 * 49 = 12005.
    g.levelProgress = 5 * g.level * g.level;
    // 77 is a marker that no row sets: where it survives, the call left the interval alone.
    g.fallInterval = 77;
    g.nextBackdrop.state = 7;
    g.backgroundSwapPending = 0;
    CheckLevelUp();
    ASSERT_EQ(g.level, row.level);
    EXPECT_EQ(g.fallInterval, row.fallInterval) << "level " << row.level;
    EXPECT_EQ(g.nextBackdrop.state, row.layerState) << "level " << row.level;
    EXPECT_EQ(g.backgroundSwapPending, row.swap) << "level " << row.level;
    // Not reset between rows, so row 6, coming after row 90, also shows the range going back from
    // 4 to 3.
    EXPECT_EQ(g.colourRange, row.level >= 50 ? 4 : 3) << "level " << row.level;
  }
}

TEST_F(Levels, LevelFiftySlowsTheFallAndBringsTheFifthColourForTheRun) {
  g.level = 49;
  g.levelProgress = 5 * 49 * 49;
  g.fallInterval = 5;
  CheckLevelUp();
  EXPECT_EQ(g.level, 50);
  EXPECT_EQ(g.fallInterval, 25);
  EXPECT_EQ(g.colourRange, 4);
  EXPECT_EQ(g.level50Reached, 1);

  // A later game back at the low levels keeps the flag.
  g.level = 3;
  g.levelProgress = 45;
  CheckLevelUp();
  EXPECT_EQ(g.level, 4);
  EXPECT_EQ(g.colourRange, 3);
  EXPECT_EQ(g.level50Reached, 1);
}

TEST_F(Levels, ACallWithoutARiseStillSetsTheLevelsSettings) {
  struct Case {
    int level;
    int fallIntervalBefore;
    int colourRangeBefore;
    int fallInterval;
    int colourRange;
  };
  const Case cases[] = {
      {12, 40, 4, 40, 3},  // below 50: three colours, fall untouched
      {60, 20, 3, 20, 4},  // from 50: the fifth colour
      {90, 33, 3, 10, 4},  // from 90 the fastest fall, whatever was set
      {99, 33, 3, 10, 4},
  };
  for (const Case& c : cases) {
    g.level = c.level;
    // Zero is below the threshold of each level here, so no change can come from a rise.
    g.levelProgress = 0;
    g.fallInterval = c.fallIntervalBefore;
    g.colourRange = c.colourRangeBefore;
    CheckLevelUp();
    EXPECT_EQ(g.level, c.level);
    EXPECT_EQ(g.fallInterval, c.fallInterval) << "level " << c.level;
    EXPECT_EQ(g.colourRange, c.colourRange) << "level " << c.level;
  }
}

}  // namespace
