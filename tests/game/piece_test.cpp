#include <gtest/gtest.h>

#include <string>

#include "tests/game/play_fixture.h"

namespace {

// A game whose next piece is spawned by this frame's phase step.
void Spawn(Colours next = {0, 1, 2, 0}, int tickScale = 1) {
  StartPlay(tickScale);
  for (int i = 0; i < 4; ++i) {
    g.pieceSlots[i] = i + 1;
    g.nextColours[i] = next[i];
  }
  g.phase = PhaseSpawn;
  PlayFrame();
}

// Frames until the phase leaves `from` (at most `limit`); returns that count.
int FramesIn(int from, std::initializer_list<int> keys = {}, int limit = 2000) {
  for (int n = 1; n <= limit; ++n) {
    PlayFrame(keys);
    if (g.phase != from) return n;
  }
  return -1;
}

int LockSounds() {
  int n = 0;
  for (const std::string& s : fake.SoundsPlayed()) n += s == ".\\sound\\03.wav";
  return n;
}

TEST(Spawn, PlacesThePieceAndDrawsTheNextOne) {
  StartPlay();
  g.colourRange = 4;
  for (int i = 0; i < 4; ++i) g.pieceSlots[i] = 5 + i;
  const int next[4] = {1, 3, 0, 2};
  for (int i = 0; i < 4; ++i) g.nextColours[i] = next[i];
  fake.randomScript = {4, 0, 2, 1};
  g.phase = PhaseSpawn;
  PlayFrame();

  const int x[4] = {160, 210, 160, 210}, y[4] = {-31, -31, -81, -81};
  const int nextAfter[4] = {4, 0, 2, 1};
  for (int i = 0; i < 4; ++i) {
    const Sprite& b = g.blockSprites[5 + i];
    EXPECT_EQ(g.pieceColours[i], next[i]);
    EXPECT_EQ(b.x, x[i]);
    EXPECT_EQ(b.y, y[i]);
    EXPECT_EQ(b.state, 1);
    EXPECT_EQ(b.srcX, 50 * next[i]);  // coloured by the display tail of the same frame
    EXPECT_EQ(g.nextColours[i], nextAfter[i]);
    EXPECT_EQ(g.uiSprites[nextPreview + i].srcX, 50 * nextAfter[i]);
  }
  const auto draws = fake.Calls("GetRandomUpTo");
  ASSERT_EQ(draws.size(), 4u);
  for (const FakeCall& c : draws) EXPECT_EQ(c.args[0], 4);
  EXPECT_EQ(g.phase, PhaseFalling);
  EXPECT_EQ(g.phaseTimer, 0);
  EXPECT_EQ(g.lockTimer, 0);
}

// Without Down the piece steps 25 pixels every fallInterval x tickScale + 1 frames.
TEST(Falling, StepsAtTheScaledInterval) {
  struct Row {
    int interval, tickScale, stepEvery;
  };
  for (const Row& r : {Row{50, 1, 51}, Row{50, 2, 101}, Row{10, 1, 11}, Row{1, 1, 2}}) {
    SCOPED_TRACE(testing::Message() << r.interval << " x " << r.tickScale);
    Spawn({0, 1, 2, 0}, r.tickScale);
    g.fallInterval = r.interval;
    for (int step = 1; step <= 3; ++step) {
      PlayFrames(r.stepEvery - 1);
      ASSERT_EQ(PieceY(0), -31 + 25 * (step - 1));
      PlayFrame();
      ASSERT_EQ(PieceY(0), -31 + 25 * step);
      EXPECT_EQ(PieceY(2), PieceY(0) - 50);
      EXPECT_EQ(g.phaseTimer, 0);
    }
    EXPECT_EQ(g.score, 0);
  }
}

TEST(Falling, SoftDropFromSpawnToFloor) {
  Spawn();
  int steps = 0;
  for (int f = 1; f <= 36; ++f) {
    const int before = PieceY(0);
    PlayFrame({KEY_DOWN});
    if (PieceY(0) != before) {
      ++steps;
      EXPECT_EQ(f % 2, 0) << "stepped on frame " << f;
    }
  }
  EXPECT_EQ(steps, 18);
  EXPECT_EQ(PieceY(0), 419);
  EXPECT_EQ(g.score, 18);
  // Found resting at the next test, two frames later, and locked 41 frames after.
  PlayFrame({KEY_DOWN});
  EXPECT_EQ(g.phase, PhaseFalling);
  PlayFrame({KEY_DOWN});
  EXPECT_EQ(g.phase, PhaseResting);
  EXPECT_EQ(g.score, 18);
  EXPECT_EQ(FramesIn(PhaseResting, {KEY_DOWN}), 41);
  EXPECT_EQ(g.phase, PhaseMatch);
  EXPECT_EQ(LockSounds(), 1);
  EXPECT_EQ(g.lockTimer, 0);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(g.blockSprites[i].state, 1);
}

// Down pressed once phaseTimer has reached 2 steps in that very frame.
TEST(Falling, DownPressedMidIntervalStepsAtOnce) {
  Spawn();
  PlayFrames(10);
  PlayFrame({KEY_DOWN});
  EXPECT_EQ(PieceY(0), -6);
  EXPECT_EQ(g.score, 1);
  PlayFrame({KEY_DOWN});
  EXPECT_EQ(PieceY(0), -6);
  PlayFrame({KEY_DOWN});
  EXPECT_EQ(PieceY(0), 19);
  EXPECT_EQ(g.score, 2);
}

// Up outranks Down, so Down with Up gives no soft drop; Down outranks Left and
// Right, so Down with either drops and never moves the piece.
TEST(Falling, SoftDropOnlyWhenDownIsTheFramesDirection) {
  struct Row {
    std::initializer_list<int> keys;
    int y;
  };
  for (const Row& r : {Row{{KEY_DOWN}, 19}, Row{{KEY_DOWN, KEY_UP}, -31}, Row{{KEY_DOWN, KEY_LEFT}, 19},
                       Row{{KEY_DOWN, KEY_RIGHT}, 19}}) {
    Spawn();
    PlayFrames(4, r.keys);
    EXPECT_EQ(PieceY(0), r.y);
    EXPECT_EQ(PieceX(0), 160);
    EXPECT_EQ(g.score, r.y == 19 ? 2 : 0);
  }
}

// What the support test finds under the piece's lower blocks (column 3 and 4,
// row 1), run on the frame on which the interval is due.
TEST(Falling, SupportTestOverEveryPoolRecord) {
  struct Block {
    int c, r, state;
  };
  struct Row {
    const char* name;
    int lowerRow;
    std::vector<Block> blocks;
    int phase;
  };
  const Row rows[] = {
      {"floor", 0, {}, PhaseResting},
      {"both", 1, {{3, 0, 1}, {4, 0, 1}}, PhaseResting},
      {"left only", 1, {{3, 0, 1}}, PhaseRightHanging},
      {"right only", 1, {{4, 0, 1}}, PhaseLeftHanging},
      {"nothing under", 1, {{2, 0, 1}, {5, 0, 1}}, PhaseFalling},
      {"any state supports", 1, {{3, 0, BlockClearing}, {4, 0, 0}}, PhaseResting},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StartPlay();
    PlacePiece(3, RowY(row.lowerRow));
    int slot = 10;
    for (const Block& b : row.blocks) {
      PlaceBlock(slot, b.c, b.r, 0);
      g.blockSprites[slot++].state = b.state;
    }
    g.phaseTimer = 50;  // this frame counts 51: the test and the step are due
    PlayFrame();
    EXPECT_EQ(g.phase, row.phase);
    EXPECT_EQ(g.phaseTimer, 0);
    const int y = RowY(row.lowerRow) + (row.phase == PhaseFalling ? 25 : 0);
    EXPECT_EQ(PieceY(0), y);
    EXPECT_EQ(PieceY(1), y);
  }
}

// A column with nothing under it drops on its own from the 41st frame, 25
// pixels a frame, and the piece locks with the sound the frame it lands.
TEST(Hanging, ColumnDropsAfterTheDelayAndLocks) {
  struct Block {
    int c, r;
  };
  struct Row {
    const char* name;
    int lowerRow;
    std::vector<Block> blocks;
    int phase;
    int hangingLower;  // piece index of the dropping column's lower block
    int lockFrame;
    int landedY;
  };
  const Row rows[] = {
      {"right column to the floor", 1, {{3, 0}}, PhaseRightHanging, 1, 42, 419},
      {"left column to the floor", 1, {{4, 0}}, PhaseLeftHanging, 0, 42, 419},
      {"right column onto a block", 3, {{3, 0}, {3, 1}, {3, 2}, {4, 0}}, PhaseRightHanging, 1, 44,
       369},
      {"left column from above the field", 9, {{4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5},
                                               {4, 6}, {4, 7}, {4, 8}},
       PhaseLeftHanging, 0, 58, 419},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StartPlay();
    PlacePiece(3, RowY(row.lowerRow));
    int slot = 10;
    for (const Block& b : row.blocks) PlaceBlock(slot++, b.c, b.r, 0);
    g.phaseTimer = 50;
    PlayFrame();
    ASSERT_EQ(g.phase, row.phase);

    const int other = 1 - row.hangingLower;
    const int start = RowY(row.lowerRow);
    for (int f = 1; f <= 40; ++f) {
      PlayFrame();
      ASSERT_EQ(PieceY(row.hangingLower), start) << f;
    }
    int f = 40;
    while (g.phase == row.phase && f < 100) {
      PlayFrame();
      ++f;
      EXPECT_EQ(PieceY(row.hangingLower), start + 25 * (f - 40));
      EXPECT_EQ(PieceY(row.hangingLower + 2), PieceY(row.hangingLower) - 50);
    }
    EXPECT_EQ(f, row.lockFrame);
    EXPECT_EQ(g.phase, PhaseMatch);
    EXPECT_EQ(PieceY(row.hangingLower), row.landedY);
    EXPECT_EQ(PieceY(other), start);
    EXPECT_EQ(PieceY(other + 2), start - 50);
    EXPECT_EQ(LockSounds(), 1);
    EXPECT_EQ(fake.SoundsPlayed().back(), ".\\sound\\03.wav");
    EXPECT_EQ(g.lockTimer, 0);
  }
}

// A stack up to row 8 under both spawn columns: the new piece rests in rows
// 9 and 10 at its first test and locks 41 frames later, above the field.
TEST(Spawn, OntoFullSpawnColumnsRestsAboveTheField) {
  Spawn();
  Stack(Stack(10, 3, 8), 4, 8);
  EXPECT_EQ(FramesIn(PhaseFalling), 50);
  EXPECT_EQ(g.phase, PhaseResting);
  EXPECT_EQ(PieceY(0), -31);
  EXPECT_EQ(FramesIn(PhaseResting), 41);
  EXPECT_EQ(g.phase, PhaseMatch);
  EXPECT_EQ(PieceY(0), -31);
  EXPECT_EQ(LockSounds(), 1);
}

}  // namespace
