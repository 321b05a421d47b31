#include "game/game.h"
#include "game/state.h"

// What a level changes when it is reached; levels without a row change nothing.
struct LevelRow {
  int32_t level;
  int32_t fallInterval;
  int32_t freshLayer;  // nextBackdrop.state 255: restarts a change under way
  int32_t startSwap;   // backgroundSwapPending 1: starts the change
};

static constexpr LevelRow levelRows[] = {
    {5, 45, 0, 0},  {10, 40, 1, 0}, {15, 35, 0, 0}, {20, 30, 1, 1}, {25, 25, 0, 0},
    {30, 20, 1, 0}, {35, 15, 0, 0}, {40, 10, 1, 1}, {45, 5, 0, 0},  {50, 25, 1, 0},
    {60, 20, 1, 1}, {70, 15, 1, 0}, {80, 10, 1, 1}, {90, 10, 1, 1},
};

static constexpr int32_t fifthColourLevel = 50;
static constexpr int32_t fastestLevel = 90;

static void ApplyLevelRow() {
  for (const LevelRow& row : levelRows) {
    if (row.level != g.level) continue;
    g.fallInterval = row.fallInterval;
    if (row.freshLayer) g.nextBackdrop.state = 255;
    if (row.startSwap) g.backgroundSwapPending = 1;
    if (g.level == fifthColourLevel) g.level50Reached = 1;
  }
}

void CheckLevelUp() {
  if (g.levelProgress >= 5 * g.level * g.level) {
    g.level += 1;
    ApplyLevelRow();
  }
  if (g.level >= fastestLevel) g.fallInterval = 10;
  g.colourRange = g.level >= fifthColourLevel ? 4 : 3;
}
