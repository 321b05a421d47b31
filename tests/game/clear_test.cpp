/*
 * Checks the clear phase frame by frame, from the matched blocks to the hand-over to PhaseLoosen.
 * Blocks are laid into slots counted from 1, MatchStep marks the lines, and ClearStep or
 * RulesFramesUntil moves the phase on. Everything is read from the global g, so tests that loop
 * over cases call SetUp again for each. Without a bonus, a first step of n blocks is expected to
 * score n * (n + 7) * 10, so three blocks give 300.
 */
#include <gtest/gtest.h>

#include "tests/game/rules_fixture.h"

namespace {

// The colour that the special count and its bonus go by.
constexpr int sweep = 5;
// A filler colour that props up other blocks without joining their lines.
constexpr int junk = 3;

// The parameter is the tick scale.
class ClearTimeLine : public RulesTest, public ::testing::WithParamInterface<int> {};

TEST_P(ClearTimeLine, LightsShowsRemovesAndHandsOn) {
  const int scale = GetParam();
  g.tickScale = scale;
  g.level = 3;
  g.mostCleared = 2;
  // Slots follow the order of this list: 1 to 3 are the line, and slot 4 is a bystander on top
  // that must survive.
  Lay({{2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {4, 1, 1}});
  MatchStep();
  ASSERT_EQ(g.phase, PhaseClear);

  const std::set<int> line = {1, 2, 3};
  for (int t = 1; t <= 40 * scale; ++t) {
    ClearStep();
    SCOPED_TRACE(testing::Message() << "frame " << t);
    // Removal and hand-over stretch with the tick scale, but the lighting at frame 15 does not: at
    // scale 2 the frames are 15, 60 and 80.
    if (t < 30 * scale) {
      EXPECT_EQ(SlotsInState(BlockClearing), line);
      EXPECT_EQ(g.blockSprites[1].srcY, t < 15 ? 0 : 50);
      EXPECT_EQ(g.stepCleared, t < 15 ? 0 : 3);
      EXPECT_EQ(g.score, 0);
      EXPECT_EQ(g.effectSprites[0].state, 0);
    } else {
      EXPECT_TRUE(SlotsInState(BlockClearing).empty());
      EXPECT_EQ(g.score, 300);
      // Three blocks at level 3 add 3 each.
      EXPECT_EQ(g.levelProgress, 9);
    }
    EXPECT_EQ(g.chain, 1);
    EXPECT_EQ(g.phase, t < 40 * scale ? PhaseClear : PhaseLoosen);
  }

  EXPECT_EQ(g.phaseTimer, 0);
  EXPECT_EQ(g.stepCleared, 0);
  EXPECT_EQ(g.mostCleared, 3);
  for (int j : line) {
    const Sprite& b = g.blockSprites[j];
    EXPECT_EQ(b.state, 0);
    EXPECT_EQ(b.y, -50);
    EXPECT_EQ(b.srcY, 0);
    EXPECT_EQ(b.x, ColumnX(j + 1));  // x and colour stay with the freed record
    EXPECT_EQ(b.srcX, 0);
    // The block in slot j uses effect j - 1, offset 35 pixels up and to the left of where the
    // block stood.
    const Sprite& effect = g.effectSprites[j - 1];
    EXPECT_EQ(effect.state, 255);
    EXPECT_EQ(effect.x, ColumnX(j + 1) - 35);
    EXPECT_EQ(effect.y, RowY(0) - 35);
  }
  EXPECT_EQ(g.blockSprites[4].state, 1);
  EXPECT_EQ(g.effectSprites[3].state, 0);
}

INSTANTIATE_TEST_SUITE_P(TickScales, ClearTimeLine, ::testing::Values(1, 2));

class Clearing : public RulesTest {};

// A three across, cleared, whose fall completes a four down the middle column.
TEST_F(Clearing, TwoStepLandingScores1180And25Progress) {
  g.level = 3;
  // With row 2 gone, the upper two of column 2 drop from rows 3 and 4 to rows 2 and 3 and join
  // those in rows 0 and 1. The filler holds up the ends of the three.
  Lay({
      {2, 0, 1}, {2, 1, 1}, {2, 3, 1}, {2, 4, 1},  // the four, parted by the three
      {1, 2, 0}, {2, 2, 0}, {3, 2, 0},             // the three across
      {1, 0, junk}, {1, 1, junk}, {3, 0, junk}, {3, 1, junk},
  });
  g.phase = PhaseMatch;
  ASSERT_GT(RulesFramesUntil(PhaseLoosen), 0);
  EXPECT_EQ(g.chain, 1);
  EXPECT_EQ(g.score, 300);
  EXPECT_EQ(g.levelProgress, 9);

  // The phase is already PhaseLoosen here, so this has to run through the fall and a second clear
  // to the next one.
  ASSERT_GT(RulesFramesUntil(PhaseLoosen), 0);
  EXPECT_EQ(g.chain, 2);
  // The four score 4 * 11 * 10 = 440, doubled by chain 2 to 880, on top of the first 300.
  EXPECT_EQ(g.score, 1180);
  // The second step adds 16, 4 for each block, where the first added 3 for each.
  EXPECT_EQ(g.levelProgress, 25);
  EXPECT_EQ(g.level, 3);
  EXPECT_GE(g.mostCleared, 4);

  ASSERT_GT(RulesFramesUntil(PhaseCheck), 0);
  EXPECT_EQ(g.chain, 2);  // the next search found nothing
  // Of eleven blocks, three and then four are cleared, which leaves the filler.
  EXPECT_EQ(SlotsInState(1).size(), 4u);
}

TEST_F(Clearing, TwelveSpecialsScore12280And161Progress) {
  g.level = 12;
  g.sweepActive = 1;
  g.uiSprites[mascotMessage].srcX = 164;
  g.uiSprites[mascotMessage].srcY = 90;
  // Four columns by three rows of one colour, so every block lies in a line.
  for (int i = 0; i < 12; ++i) PlaceBlock(i + 1, i % 4, i / 4, sweep);
  MatchStep();
  ASSERT_EQ(SlotsInState(BlockMatched).size(), 12u);

  ClearStep();
  // Twelve specials and an add-on of 5, which the tier from 10 to 19 brings.
  EXPECT_EQ(g.specialCount, 17);
  EXPECT_EQ(g.specialBonus, 10000);
  EXPECT_EQ(g.uiSprites[mascotMessage].srcX, 0);
  EXPECT_EQ(g.uiSprites[mascotMessage].srcY, 0);
  EXPECT_EQ(g.mascotState, -1);

  while (g.phaseTimer < 30) ClearStep();
  // 12 * 19 * 10 = 2280 for the blocks and 10000 for the bonus.
  EXPECT_EQ(g.score, 12280);
  // 12 blocks at level 12 give 144, and the special count adds its 17 once.
  EXPECT_EQ(g.levelProgress, 161);
  EXPECT_EQ(g.specialCount, 0);
  EXPECT_EQ(g.specialBonus, 0);
}

// n sweep-colour blocks and one of a plain colour cleared at level 60, where
// no level is gained: the bonus and add-on go with the first block only.
TEST_F(Clearing, SpecialTiers) {
  struct Tier {
    int specials;
    int bonus;
    int count;       // specialCount after the first frame
    int messageRow;  // -1: no message
  };
  // Rows sit on both sides of the tier bounds: 9 specials earn nothing, 10 to 19 add 5 to the
  // count, 20 adds 10, 30 adds 15, 40 to 49 add 20, and from 50 on it is 25.
  const Tier tiers[] = {
      {0, 0, 0, -1},           {9, 0, 9, -1},           {10, 10000, 15, 0},
      {19, 10000, 24, 0},      {20, 50000, 30, 45},     {30, 100000, 45, 90},
      {40, 500000, 60, 135},   {49, 500000, 69, 135},   {50, 1000000, 75, 180},
      {60, 1000000, 85, 180},
  };
  for (const Tier& tier : tiers) {
    SCOPED_TRACE(testing::Message() << tier.specials << " specials");
    SetUp();
    g.level = 60;
    // Values that no message sets, so that a tier without one can be seen to leave them alone.
    g.mascotState = 2;
    g.uiSprites[mascotMessage].srcX = 82;
    g.uiSprites[mascotMessage].srcY = 45;
    const int n = tier.specials + 1;
    for (int i = 0; i < n; ++i) {
      PlaceBlock(i + 1, i % 8, i / 8, i == n - 1 ? 1 : sweep);
      // Marked by hand, as the search would not match the single plain block, which comes last.
      g.blockSprites[i + 1].state = BlockMatched;
    }
    g.phase = PhaseClear;

    ClearStep();
    EXPECT_EQ(g.specialCount, tier.count);
    EXPECT_EQ(g.specialBonus, tier.bonus);
    EXPECT_EQ(g.mascotState, tier.messageRow < 0 ? 2 : -1);
    EXPECT_EQ(g.uiSprites[mascotMessage].srcX, tier.messageRow < 0 ? 82 : 0);
    EXPECT_EQ(g.uiSprites[mascotMessage].srcY, tier.messageRow < 0 ? 45 : tier.messageRow);

    while (g.phaseTimer < 30) ClearStep();
    // For 10 specials n is 11: 10000 + 11 * 18 * 10 = 11980, and the progress is 11 * 60 + 15 =
    // 675.
    EXPECT_EQ(g.score, tier.bonus + n * (n + 7) * 10);
    EXPECT_EQ(g.levelProgress, n * 60 + tier.count);
    EXPECT_EQ(g.level, 60);
  }
}

TEST_F(Clearing, PlusShapeCountsItsSharedMiddleOnce) {
  // A row and a column of three cross at column 3, row 1: 3 + 3 - 1 = 5 blocks.
  Lay({{3, 1, 2}, {2, 1, 2}, {4, 1, 2}, {3, 0, 2}, {3, 2, 2}});
  MatchStep();
  while (g.phaseTimer < 15) ClearStep();
  EXPECT_EQ(g.stepCleared, 5);
}

TEST_F(Clearing, TwoLinesFoundTogetherAreOneStep) {
  Lay({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 0, 1}, {6, 0, 1}, {7, 0, 1}});
  g.phase = PhaseMatch;
  ASSERT_GT(RulesFramesUntil(PhaseLoosen), 0);
  EXPECT_EQ(g.chain, 1);
  EXPECT_EQ(g.mostCleared, 6);
  // Scored as six blocks at once, 780, and not as two threes, which would make 600.
  EXPECT_EQ(g.score, 6 * 13 * 10);
}

// Each block's progress counts with the level the block before it left.
TEST_F(Clearing, LevelsGainedDuringTheRemoval) {
  struct Case {
    int progressBefore;
    int level;
    int progress;
  };
  const Case cases[] = {
      {0, 1, 3},    // no rise: 1 + 1 + 1
      {4, 2, 9},    // the first block reaches 5: the others add 2 each
      {19, 3, 25},  // 20 then 22: up one level on each of the first two
  };
  for (const Case& c : cases) {
    SetUp();
    // Only the starting progress differs between cases; the level is the one SetUp leaves, at
    // which the first block adds 1.
    g.levelProgress = c.progressBefore;
    Lay({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    MatchStep();
    while (g.phaseTimer < 30) ClearStep();
    EXPECT_EQ(g.level, c.level) << "from progress " << c.progressBefore;
    EXPECT_EQ(g.levelProgress, c.progress) << "from progress " << c.progressBefore;
  }
}

TEST_F(Clearing, AtLevel99BlocksScoreButTheLevelStays) {
  g.level = 99;
  g.levelProgress = 100000;
  g.fallInterval = 77;  // a call of CheckLevelUp would set 10
  Lay({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  MatchStep();
  while (g.phaseTimer < 30) ClearStep();
  EXPECT_EQ(g.level, 99);
  EXPECT_EQ(g.fallInterval, 77);
  EXPECT_EQ(g.score, 300);
  // Progress still grows by 99 a block, to 100297.
  EXPECT_EQ(g.levelProgress, 100000 + 3 * 99);
}

TEST_F(Clearing, MostClearedRisesOnlyWhenBeaten) {
  // Above the four cleared below, so the record has to stay.
  g.mostCleared = 5;
  Lay({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  g.phase = PhaseMatch;
  ASSERT_GT(RulesFramesUntil(PhaseLoosen), 0);
  EXPECT_EQ(g.mostCleared, 5);
}

}  // namespace
