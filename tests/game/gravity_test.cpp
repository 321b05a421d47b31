/*
 * Checks how blocks fall into gaps below them. The loosen step marks blocks as falling, and the
 * settle step then moves them frame by frame until none falls and the match phase follows. Some
 * tests call the two steps directly, while the table cases go through RulesFrame, which runs the
 * current phase. State 0 is a free record, 1 a resting block and 2 a falling one.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/game/rules_fixture.h"

namespace {

class Gravity : public RulesTest {};

TEST_F(Gravity, LoosenSetsAllButTheBottomRowFalling) {
  // Records fill from 1 in list order. Records 2 and 3 have support and must still turn to state
  // 2, because support is judged only while settling.
  Lay({{0, 0, 0}, {0, 1, 1}, {0, 2, 2}, {4, 0, 1}, {6, 9, 2}});
  g.blockSprites[20].x = ColumnX(2);  // a free record keeps its x at y -50
  g.phase = PhaseLoosen;
  LoosenStep();
  EXPECT_EQ(SlotsInState(2), (std::set<int>{2, 3, 5}));
  EXPECT_EQ(SlotsInState(1), (std::set<int>{1, 4}));
  EXPECT_EQ(g.blockSprites[20].state, 0);
  EXPECT_EQ(g.phase, PhaseSettle);
}

TEST_F(Gravity, RowThreeBlockFallsToTheFloorOnFrameSeven) {
  PlaceBlock(1, 2, 3, 0);
  LoosenStep();
  // A row is 50 pixels and a fall 25 a frame, so from 269 the block reaches 419 on frame 6. Frame
  // 7 only registers the landing.
  const int shown[] = {294, 319, 344, 369, 394, 419};
  for (int frame = 1; frame <= 6; ++frame) {
    SettleStep();
    EXPECT_EQ(g.blockSprites[1].y, shown[frame - 1]) << "frame " << frame;
    EXPECT_EQ(g.blockSprites[1].state, 2) << "frame " << frame;
    EXPECT_EQ(g.phase, PhaseSettle);
  }
  SettleStep();
  EXPECT_EQ(g.blockSprites[1].y, RowY(0));
  EXPECT_EQ(g.blockSprites[1].state, 1);
  EXPECT_EQ(g.phase, PhaseMatch);
}

// One column laid out before the loosen: each block's landing frame and row.
struct SettleCase {
  std::string name;
  int column;
  std::vector<int> rows;
  std::vector<int> landFrame;  // 0: never falls
  std::vector<int> landRow;
  int frames;                  // of PhaseSettle until PhaseMatch
};

class Settle : public RulesTest, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(Settle, EachBlockLandsOnItsFrame) {
  const SettleCase& c = GetParam();
  for (size_t i = 0; i < c.rows.size(); ++i) PlaceBlock(static_cast<int>(i) + 1, c.column, c.rows[i], 1);
  g.phase = PhaseLoosen;
  RulesFrame();
  std::map<int, int> landedOn;
  int frames = 0;
  // The cap ends the loop if a block never lands.
  while (g.phase == PhaseSettle && frames < 100) {
    RulesFrame();
    ++frames;
    for (size_t i = 0; i < c.rows.size(); ++i) {
      const Sprite& b = g.blockSprites[i + 1];
      if (b.state == 1 && !landedOn.count(static_cast<int>(i)) && c.landFrame[i] != 0)
        landedOn[static_cast<int>(i)] = frames;
    }
  }
  EXPECT_EQ(frames, c.frames);
  EXPECT_EQ(g.phase, PhaseMatch);
  for (size_t i = 0; i < c.rows.size(); ++i) {
    const Sprite& b = g.blockSprites[i + 1];
    if (c.landFrame[i] != 0) {
      EXPECT_EQ(landedOn[static_cast<int>(i)], c.landFrame[i]) << "block " << i;
    }
    EXPECT_EQ(b.y, RowY(c.landRow[i])) << "block " << i;
    EXPECT_EQ(b.x, ColumnX(c.column));
    EXPECT_EQ(b.state, 1);
  }
}

// A landing takes two frames per row dropped plus one. In GapsCloseFromTheBottomUp row 4 drops to
// row 2, so 2 * 2 + 1 = 5.
const SettleCase settleCases[] = {
    {"EmptyField", 0, {}, {}, {}, 1},
    {"OnlyTheBottomRow", 3, {0}, {0}, {0}, 1},
    {"StackLandsWhole", 1, {2, 3, 4}, {5, 5, 5}, {0, 1, 2}, 5},
    {"GapsCloseFromTheBottomUp", 5, {0, 2, 4}, {0, 3, 5}, {0, 1, 2}, 5},
    {"FullColumnWithRow9Stays", 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
     {0, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 1},
    {"Row9DropsIntoAnEmptyRow8", 7, {0, 1, 2, 3, 4, 5, 6, 7, 9},
     {0, 1, 1, 1, 1, 1, 1, 1, 3}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 3},
    {"Row10OnRow9", 6, {9, 10}, {19, 19}, {0, 1}, 19},
};

INSTANTIATE_TEST_SUITE_P(Columns, Settle, ::testing::ValuesIn(settleCases),
                         [](const auto& info) { return info.param.name; });

// A falling block is held only by what lies under it in its own column.
TEST_F(Gravity, NeighbouringColumnsDoNotHoldEachOtherUp) {
  Lay({{0, 0, 0}, {0, 1, 1}, {1, 2, 2}});
  LoosenStep();
  int frames = 0;
  while (g.phase == PhaseSettle) {
    SettleStep();
    ++frames;
  }
  // Record 3 drops two rows past the occupied cell beside it: four frames, then the landing.
  EXPECT_EQ(frames, 5);
  EXPECT_EQ(g.blockSprites[2].y, RowY(1));
  EXPECT_EQ(g.blockSprites[3].y, RowY(0));
}

}  // namespace
