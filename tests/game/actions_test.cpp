#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/play_fixture.h"

namespace {

int SoundCount(const char* path) {
  int n = 0;
  for (const std::string& s : fake.SoundsPlayed()) n += s == path;
  return n;
}

Colours PieceColours() {
  return {g.pieceColours[0], g.pieceColours[1], g.pieceColours[2], g.pieceColours[3]};
}

constexpr const char* turnSound = ".\\sound\\01.wav";
constexpr const char* moveSound = ".\\sound\\02.wav";

// Each turn cycles the colours one place round the square and shows in the
// frame in which it is made; the blocks keep their places.
TEST(Turn, CyclesTheColoursBothWays) {
  struct Row {
    int key;
    Colours after;
  };
  for (const Row& r : {Row{KEY_Z, {2, 0, 4, 1}}, Row{KEY_X, {1, 4, 0, 2}}}) {
    SCOPED_TRACE(r.key);
    StartPlay();
    PlacePiece(3, RowY(5), {0, 1, 2, 4});
    PlayFrame({r.key});
    EXPECT_EQ(PieceColours(), r.after);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.blockSprites[i + 1].srcX, 50 * r.after[i]);
    EXPECT_EQ(PieceX(0), ColumnX(3));
    EXPECT_EQ(PieceY(0), RowY(5));
    EXPECT_EQ(g.phase, PhaseFalling);
    EXPECT_EQ(SoundCount(turnSound), 1);
    EXPECT_EQ(fake.SoundsPlayed().size(), 1u);
  }
}

TEST(Turn, FourTurnsOrATurnAndItsReverseGiveTheColoursBack) {
  const std::vector<std::vector<int>> presses = {
      {KEY_Z, KEY_Z, KEY_Z, KEY_Z}, {KEY_X, KEY_X, KEY_X, KEY_X}, {KEY_Z, KEY_X}, {KEY_X, KEY_Z}};
  for (const auto& keys : presses) {
    StartPlay();
    PlacePiece(3, RowY(5), {0, 1, 2, 4});
    for (int key : keys) {
      PlayFrame({key});
      PlayFrame();
    }
    EXPECT_EQ(PieceColours(), (Colours{0, 1, 2, 4}));
    EXPECT_EQ(SoundCount(turnSound), static_cast<int>(keys.size()));
  }
}

// A turn costs 5 frames of the fall or 10 of the lock, never below 0; a
// hanging piece turns for free.
TEST(Turn, TimerCostByPhase) {
  struct Row {
    int phase, phaseTimer, lockTimer, phaseTimerAfter, lockTimerAfter;
  };
  const Row rows[] = {
      {PhaseFalling, 3, 0, 0, 0},        {PhaseFalling, 12, 0, 7, 0},
      {PhaseFalling, 5, 0, 0, 0},        {PhaseResting, 0, 35, 0, 25},
      {PhaseResting, 0, 7, 0, 0},        {PhaseResting, 4, 10, 4, 0},
      {PhaseRightHanging, 9, 45, 9, 45}, {PhaseLeftHanging, 9, 20, 9, 20},
  };
  for (void (*turn)() : {TurnPieceAnticlockwise, TurnPieceClockwise}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(testing::Message() << "phase " << r.phase << " timers " << r.phaseTimer << "/"
                                      << r.lockTimer);
      StartPlay();
      PlacePiece(3, RowY(5), {0, 1, 2, 4}, r.phase);
      g.phaseTimer = r.phaseTimer;
      g.lockTimer = r.lockTimer;
      turn();
      EXPECT_EQ(g.phaseTimer, r.phaseTimerAfter);
      EXPECT_EQ(g.lockTimer, r.lockTimerAfter);
      EXPECT_EQ(g.phase, r.phase);
      EXPECT_NE(PieceColours(), (Colours{0, 1, 2, 4}));
    }
  }
}

TEST(Turn, RefusedOutsideTheMovingPhases) {
  const int phases[] = {PhaseIntro, PhaseSpawn, PhaseMatch, PhaseClear, PhaseLoosen,
                        PhaseSettle, PhaseAfterLanding, PhaseCheck, PhaseGameOver};
  for (void (*turn)() : {TurnPieceAnticlockwise, TurnPieceClockwise}) {
    for (int phase : phases) {
      SCOPED_TRACE(phase);
      StartPlay();
      PlacePiece(3, RowY(5), {0, 1, 2, 4}, phase);
      g.phaseTimer = 12;
      g.lockTimer = 30;
      turn();
      EXPECT_EQ(PieceColours(), (Colours{0, 1, 2, 4}));
      EXPECT_EQ(g.phaseTimer, 12);
      EXPECT_EQ(g.lockTimer, 30);
      EXPECT_TRUE(fake.SoundsPlayed().empty());
    }
    StartPlay();
    PlacePiece(3, RowY(5), {0, 1, 2, 4});
    g.scene = SceneTitle;
    turn();
    EXPECT_EQ(PieceColours(), (Colours{0, 1, 2, 4}));
    EXPECT_TRUE(fake.SoundsPlayed().empty());
  }
}

// One first-press move attempt, left (-1) or right (+1), against the edges and
// the one window beside the lead block.
TEST(Move, EdgesAndTheBlockingWindow) {
  struct Block {
    int c, r, state;
  };
  struct Row {
    const char* name;
    int column;  // the piece's left column
    int lowerY;
    int dir;
    std::vector<Block> blocks;
    bool moves;
  };
  const Row rows[] = {
      {"left from column 0", 0, RowY(4), -1, {}, false},
      {"right into column 7", 6, RowY(4), +1, {}, false},
      {"left into column 0", 1, RowY(4), -1, {}, true},
      {"right into column 7 from 5", 5, RowY(4), +1, {}, true},
      {"block level with the lower blocks", 3, RowY(2), -1, {{2, 0, 1}, {2, 1, 1}, {2, 2, 1}},
       false},
      {"block right beside, to the right", 3, RowY(2), +1, {{5, 0, 1}, {5, 1, 1}, {5, 2, 1}},
       false},
      {"top block just under the lower blocks", 3, RowY(2), -1, {{2, 0, 1}, {2, 1, 1}}, true},
      {"half row over a stack to y 369", 3, 344, -1, {{2, 0, 1}, {2, 1, 1}}, false},
      {"half row over a block at y 419", 3, 344, -1, {{2, 0, 1}}, true},
      {"half row to the right over y 369", 3, 344, +1, {{5, 0, 1}, {5, 1, 1}}, false},
      {"half row to the right over y 419", 3, 344, +1, {{5, 0, 1}}, true},
      {"row 9 over a stack to row 8", 3, RowY(9), -1,
       {{2, 0, 1}, {2, 1, 1}, {2, 2, 1}, {2, 3, 1}, {2, 4, 1}, {2, 5, 1}, {2, 6, 1}, {2, 7, 1},
        {2, 8, 1}},
       true},
      {"a block of any state blocks", 3, RowY(0), -1, {{2, 0, BlockClearing}}, false},
      {"beside the upper blocks only", 3, RowY(2), -1, {{2, 3, 1}}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StartPlay();
    PlacePiece(row.column, row.lowerY);
    int slot = 10;
    for (const Block& b : row.blocks) {
      PlaceBlock(slot, b.c, b.r, 0);
      g.blockSprites[slot++].state = b.state;
    }
    row.dir < 0 ? OnLeft() : OnRight();
    const int shift = row.moves ? 50 * row.dir : 0;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(PieceX(i), ColumnX(row.column + i % 2) + shift);
      EXPECT_EQ(PieceY(i), row.lowerY - 50 * (i / 2));
    }
    EXPECT_EQ(SoundCount(moveSound), row.moves ? 1 : 0);
    EXPECT_EQ(fake.SoundsPlayed().size(), row.moves ? 1u : 0u);
  }
}

// Moved over a row-8 stack while still in row 9, the piece comes to rest on it.
TEST(Move, RowNinePieceRestsOnARowEightStack) {
  StartPlay();
  PlacePiece(3, RowY(9));
  Stack(Stack(10, 2, 8), 3, 8);
  OnLeft();
  ASSERT_EQ(PieceX(0), ColumnX(2));
  g.phaseTimer = 49;
  PlayFrame();
  EXPECT_EQ(g.phase, PhaseResting);
  EXPECT_EQ(PieceY(0), RowY(9));
}

// A move from a resting or hanging phase is accepted up to lockTimer 40 and
// sends the piece falling again with both timers cleared.
TEST(Move, FromRestingOrHangingUpToTheLockBound) {
  struct Row {
    int phase, lockTimer;
    bool moves;
  };
  const Row rows[] = {
      {PhaseFalling, 0, true},       {PhaseResting, 0, true},       {PhaseResting, 40, true},
      {PhaseRightHanging, 40, true}, {PhaseLeftHanging, 40, true},  {PhaseRightHanging, 41, false},
      {PhaseLeftHanging, 55, false}, {PhaseMatch, 0, false},        {PhaseSpawn, 0, false},
      {PhaseIntro, 0, false},        {PhaseAfterLanding, 0, false}, {PhaseGameOver, 0, false},
  };
  for (void (*move)() : {OnLeft, OnRight}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(testing::Message() << "phase " << r.phase << " lockTimer " << r.lockTimer);
      StartPlay();
      PlacePiece(3, RowY(4), {0, 1, 2, 0}, r.phase);
      g.phaseTimer = 17;
      g.lockTimer = r.lockTimer;
      move();
      EXPECT_EQ(PieceX(0) != ColumnX(3), r.moves);
      if (!r.moves) {
        EXPECT_EQ(g.phase, r.phase);
        EXPECT_EQ(g.lockTimer, r.lockTimer);
        EXPECT_EQ(g.phaseTimer, 17);
        EXPECT_TRUE(fake.SoundsPlayed().empty());
      } else if (r.phase == PhaseFalling) {
        EXPECT_EQ(g.phaseTimer, 17);
      } else {
        EXPECT_EQ(g.phase, PhaseFalling);
        EXPECT_EQ(g.phaseTimer, 0);
        EXPECT_EQ(g.lockTimer, 0);
      }
    }
    StartPlay();
    PlacePiece(3, RowY(4));
    g.scene = SceneTitle;
    move();
    EXPECT_EQ(PieceX(0), ColumnX(3));
  }
}

// Moved off its rest on a flat floor, the piece falls again, is found resting
// at the next test and locks 41 frames after that.
TEST(Move, OutOfRestingStartsTheDelayOver) {
  StartPlay();
  PlacePiece(3, RowY(0), {0, 1, 2, 0}, PhaseResting);
  PlayFrames(30);
  PlayFrame({KEY_LEFT});
  EXPECT_EQ(g.phase, PhaseFalling);
  PlayFrames(48);
  EXPECT_EQ(g.phase, PhaseFalling);
  PlayFrame();  // frame 50 of the fall: the support test
  EXPECT_EQ(g.phase, PhaseResting);
  PlayFrames(40);
  EXPECT_EQ(g.phase, PhaseResting);
  PlayFrame();
  EXPECT_EQ(g.phase, PhaseMatch);
  EXPECT_EQ(PieceX(0), ColumnX(2));
}

// Once the hanging column has begun to drop, moves are refused while turns
// still cycle the colours of the two separated columns.
TEST(Move, RefusedOnceAHangingColumnDrops) {
  StartPlay();
  PlacePiece(3, RowY(6), {0, 1, 2, 4});
  Stack(10, 3, 5);
  g.phaseTimer = 50;
  PlayFrame();
  ASSERT_EQ(g.phase, PhaseRightHanging);
  PlayFrames(41);
  ASSERT_EQ(PieceY(1), RowY(6) + 25);
  PlayFrame({KEY_LEFT});
  PlayFrame();
  PlayFrame({KEY_RIGHT});
  EXPECT_EQ(PieceX(0), ColumnX(3));
  EXPECT_EQ(PieceX(1), ColumnX(4));
  EXPECT_EQ(SoundCount(moveSound), 0);
  PlayFrame();
  PlayFrame({KEY_Z});
  EXPECT_EQ(PieceColours(), (Colours{2, 0, 4, 1}));
  EXPECT_EQ(g.phase, PhaseRightHanging);
}

// Held from a frame with no direction, a move is tried on the first frame and
// from frame 12 x tickScale + 2 on every frame, until the edge refuses.
TEST(Move, AutoRepeatFrames) {
  struct Row {
    int tickScale;
    std::vector<int> moveFrames;
  };
  for (const Row& r : {Row{1, {1, 14, 15, 16, 17, 18}}, Row{2, {1, 26, 27, 28, 29, 30}}}) {
    SCOPED_TRACE(r.tickScale);
    StartPlay(r.tickScale);
    PlacePiece(6, RowY(6));
    std::vector<int> moved;
    for (int f = 1; f <= 40; ++f) {
      const int x = PieceX(0);
      PlayFrame({KEY_LEFT});
      if (PieceX(0) != x) moved.push_back(f);
    }
    EXPECT_EQ(moved, r.moveFrames);
    EXPECT_EQ(PieceX(0), ColumnX(0));
    EXPECT_EQ(SoundCount(moveSound), 6);
  }
}

// Left changing straight to Right is no new press: Right moves only once the
// count carried over from Left passes the delay.
TEST(Move, DirectChangeFromLeftToRightKeepsCounting) {
  struct Row {
    int leftFrames;
    std::vector<int> rightMoves;  // frames of the Right hold on which the piece moves
  };
  for (const Row& r : {Row{13, {1, 2, 3}}, Row{5, {9, 10, 11}}, Row{12, {2, 3, 4}}}) {
    SCOPED_TRACE(r.leftFrames);
    StartPlay();
    PlacePiece(3, RowY(6));
    PlayFrames(r.leftFrames, {KEY_LEFT});
    ASSERT_EQ(PieceX(0), ColumnX(2));
    std::vector<int> moved;
    for (int f = 1; f <= static_cast<int>(r.rightMoves.back()); ++f) {
      const int x = PieceX(0);
      PlayFrame({KEY_RIGHT});
      if (PieceX(0) != x) moved.push_back(f);
    }
    EXPECT_EQ(moved, r.rightMoves);
  }
}

// A first press spent while no piece is in hand leaves only the auto-repeat.
TEST(Move, FirstPressSpentDuringSpawn) {
  StartPlay();
  for (int i = 0; i < 4; ++i) g.pieceSlots[i] = i + 1;
  g.phase = PhaseSpawn;
  std::vector<int> moved;
  for (int f = 1; f <= 15; ++f) {
    const int x = PieceX(0);
    PlayFrame({KEY_LEFT});
    if (f > 1 && PieceX(0) != x) moved.push_back(f);
  }
  EXPECT_EQ(moved, (std::vector<int>{14, 15}));
}

}  // namespace
