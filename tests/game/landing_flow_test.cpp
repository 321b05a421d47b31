// Whole landings through the play frame: the piece locks, the rules run their
// phases, and the next piece comes from the records they chose.
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/play_fixture.h"

namespace {

constexpr int junk = 3;
constexpr int sweep = 5;

// Frames until the phase is `until`, noting each phase passed through.
std::vector<int> PhasesUntil(int until, std::initializer_list<int> keys = {}) {
  std::vector<int> seen = {g.phase};
  for (int n = 0; n < 1000 && g.phase != until; ++n) {
    PlayFrame(keys);
    if (g.phase != seen.back()) seen.push_back(g.phase);
  }
  return seen;
}

TEST(LandingFlow, LineClearsAndTheNextPieceTakesTheFreedRecords) {
  StartPlay();
  PlaceBlock(5, 0, 0, 0);
  PlaceBlock(6, 1, 0, 0);
  PlacePiece(2, RowY(1), {0, 1, 2, 1});
  g.nextColours[0] = 2;

  const std::vector<int> phases = PhasesUntil(PhaseSpawn);
  EXPECT_EQ(phases, (std::vector<int>{PhaseFalling, PhaseResting, PhaseMatch, PhaseClear,
                                      PhaseLoosen, PhaseSettle, PhaseMatch, PhaseCheck,
                                      PhaseAfterLanding, PhaseSpawn}));
  EXPECT_EQ(g.score, 300);
  EXPECT_EQ(g.levelProgress, 3);
  EXPECT_EQ(g.chain, 0);
  EXPECT_EQ(g.pieceSlots[0], 1);
  EXPECT_EQ(g.pieceSlots[1], 5);
  EXPECT_EQ(g.pieceSlots[2], 6);
  EXPECT_EQ(g.pieceSlots[3], 7);
  // The piece's top-left block fell into the cleared cell.
  EXPECT_EQ(g.blockSprites[3].y, RowY(0));
  EXPECT_EQ(g.blockSprites[3].x, ColumnX(2));

  PlayFrame();
  EXPECT_EQ(g.phase, PhaseFalling);
  EXPECT_EQ(g.blockSprites[1].x, ColumnX(3));
  EXPECT_EQ(g.blockSprites[1].y, RowY(9));
  EXPECT_EQ(g.blockSprites[1].state, 1);
  EXPECT_EQ(g.blockSprites[1].srcX, 100);
}

// Junk turned by the sweep clears as special; what is left of it fades and
// turns back into junk before the next piece.
TEST(LandingFlow, SweptJunkClearsAsSpecialAndTheRestTurnsBack) {
  StartPlay();
  PlaceBlock(5, 0, 0, junk);
  PlaceBlock(6, 1, 0, junk);
  PlaceBlock(7, 2, 0, junk);
  PlaceBlock(8, 6, 0, junk);
  PlacePiece(3, RowY(1), {0, 1, 2, 0});
  PlayFrame({KEY_A});
  ASSERT_EQ(g.sweepActive, 1);

  PhasesUntil(PhaseClear);
  for (int slot : {5, 6, 7, 8}) EXPECT_EQ(g.blockSprites[slot].srcX, 50 * sweep);
  PhasesUntil(PhaseAfterLanding);
  EXPECT_EQ(g.score, 300);
  // 1 + 3 specials, then 1, which reaches level 2, then 1 + 1.
  EXPECT_EQ(g.levelProgress, 7);
  EXPECT_EQ(g.level, 2);
  EXPECT_EQ(g.blockSprites[8].state, 1);

  PlayFrame();
  EXPECT_EQ(g.blockSprites[8].state, 7);
  PhasesUntil(PhaseSpawn);
  EXPECT_EQ(g.blockSprites[8].state, 1);
  EXPECT_EQ(g.blockSprites[8].srcX, 50 * junk);
  EXPECT_EQ(g.sweepActive, 0);
}

}  // namespace
