#include <string>

#include <gtest/gtest.h>

#include "tests/game/rules_fixture.h"

namespace {

constexpr int junk = 3;
constexpr int sweep = 5;

struct SearchCase {
  std::string name;
  std::vector<Cell> cells;   // records 1, 2, 3 ... in this order
  std::set<int> matched;     // the records found
};

class MatchSearch : public RulesTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(MatchSearch, FindsExactlyTheseRecords) {
  const SearchCase& c = GetParam();
  Lay(c.cells);
  MatchStep();
  EXPECT_EQ(SlotsInState(BlockMatched), c.matched);
  EXPECT_EQ(g.phase, c.matched.empty() ? PhaseCheck : PhaseClear);
  EXPECT_EQ(g.phaseTimer, 0);
  for (int i = 1; i <= static_cast<int>(c.cells.size()); ++i) {
    if (!c.matched.count(i)) {
      EXPECT_EQ(g.blockSprites[i].state, 1) << "record " << i;
    }
  }
}

const SearchCase searchCases[] = {
    // Every axis, with the lowest record at either end of the line.
    {"AcrossFromTheLeft", {{2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, {1, 2, 3}},
    {"AcrossFromTheRight", {{4, 0, 1}, {3, 0, 1}, {2, 0, 1}}, {1, 2, 3}},
    {"DownFromTheBottom", {{0, 0, 2}, {0, 1, 2}, {0, 2, 2}}, {1, 2, 3}},
    {"DownFromTheTop", {{7, 5, 0}, {7, 4, 0}, {7, 3, 0}}, {1, 2, 3}},
    {"FallingDiagonalFromTheTop", {{0, 2, 1}, {1, 1, 1}, {2, 0, 1}}, {1, 2, 3}},
    {"FallingDiagonalFromTheBottom", {{6, 3, 1}, {5, 4, 1}, {4, 5, 1}}, {1, 2, 3}},
    {"RisingDiagonalFromTheBottom", {{0, 0, 2}, {1, 1, 2}, {2, 2, 2}}, {1, 2, 3}},
    {"RisingDiagonalFromTheTop", {{7, 8, 0}, {6, 7, 0}, {5, 6, 0}}, {1, 2, 3}},
    // Above the field: a member may lie there, a middle never.
    {"DownWithMiddleInRow8AndTopInRow9", {{5, 7, 0}, {5, 8, 0}, {5, 9, 0}}, {1, 2, 3}},
    {"DiagonalWithMiddleInRow8AndTopInRow9", {{0, 7, 2}, {1, 8, 2}, {2, 9, 2}}, {1, 2, 3}},
    {"DownWithMiddleInRow9", {{1, 8, 0}, {1, 9, 0}, {1, 10, 0}}, {}},
    {"AcrossWhollyInRow9", {{0, 9, 1}, {1, 9, 1}, {2, 9, 1}}, {}},
    {"DownOfFourFromRow7ToRow10", {{6, 7, 2}, {6, 8, 2}, {6, 9, 2}, {6, 10, 2}}, {1, 2, 3}},
    // Longer lines and shapes.
    {"AcrossOfFour", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 1}}, {1, 2, 3, 4}},
    {"AcrossOfFive",
     {{3, 2, 1}, {4, 2, 1}, {5, 2, 1}, {6, 2, 1}, {7, 2, 1}, {2, 2, 0}},
     {1, 2, 3, 4, 5}},
    {"PlusShape", {{3, 1, 2}, {2, 1, 2}, {4, 1, 2}, {3, 0, 2}, {3, 2, 2}}, {1, 2, 3, 4, 5}},
    {"TwoLinesOfTwoColours",
     {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 0, 1}, {6, 0, 1}, {7, 0, 1}, {4, 0, 0}},
     {1, 2, 3, 4, 5, 6}},
    // What breaks a line.
    {"ColoursDiffer", {{0, 0, 0}, {1, 0, 1}, {2, 0, 0}}, {}},
    {"GapInTheLine", {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, {}},
    {"ThreeJunk", {{0, 0, junk}, {1, 0, junk}, {2, 0, junk}}, {}},
    {"FiveJunkDown", {{0, 0, junk}, {0, 1, junk}, {0, 2, junk}, {0, 3, junk}, {0, 4, junk}}, {}},
    {"JunkBetweenTwoOfAColour", {{0, 0, 1}, {1, 0, junk}, {2, 0, 1}, {3, 0, 1}}, {}},
    // Sweep-colour blocks line up only with each other.
    {"ThreeSweep", {{0, 0, sweep}, {1, 0, sweep}, {2, 0, sweep}}, {1, 2, 3}},
    {"SweepWithJunk", {{0, 0, sweep}, {1, 0, junk}, {2, 0, sweep}}, {}},
    {"SweepWithAColour", {{0, 0, sweep}, {1, 0, 0}, {2, 0, 0}, {3, 0, sweep}}, {}},
};

INSTANTIATE_TEST_SUITE_P(Lines, MatchSearch, ::testing::ValuesIn(searchCases),
                         [](const auto& info) { return info.param.name; });

class MatchRecords : public RulesTest {};

// A freed record keeps its x and colour; lying at y -50 it can neither be a
// middle nor stand in a line's place.
TEST_F(MatchRecords, FreeRecordsTakeNoPart) {
  Lay({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  g.blockSprites[3].state = 0;
  MatchStep();
  EXPECT_TRUE(SlotsInState(BlockMatched).empty());

  // Even a free record left at a field position does not complete a line.
  g.blockSprites[3].y = RowY(0);
  MatchStep();
  EXPECT_TRUE(SlotsInState(BlockMatched).empty());
  EXPECT_EQ(g.phase, PhaseCheck);
}

}  // namespace
