// Fields laid out by hand for the tests of the rules that decide a landing:
// matching, clearing, chain gravity, the landing's end and game over. Frames
// run only the phase step, so nothing but these rules moves the records.
#pragma once

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/harness.h"

struct Cell {
  int c;
  int r;
  int colour;
};

// Records 1, 2, 3 ... in the order of the cells.
inline void Lay(const std::vector<Cell>& cells, int firstSlot = 1) {
  int slot = firstSlot;
  for (const Cell& cell : cells) PlaceBlock(slot++, cell.c, cell.r, cell.colour);
}

inline std::set<int> SlotsInState(int state) {
  std::set<int> slots;
  for (int i = 1; i < blockRecordCount; ++i)
    if (g.blockSprites[i].state == state) slots.insert(i);
  return slots;
}

// The one phase step of a play frame, for the phases after a lock, without
// the mascot and the display around it.
inline void RulesFrame() {
  switch (g.phase) {
    case PhaseMatch:
    case PhaseClear:
    case PhaseLoosen:
    case PhaseSettle:
    case PhaseAfterLanding:
    case PhaseCheck:
    case PhaseGameOver: PhaseStep(); break;
    default: FAIL() << "phase " << g.phase << " is not one of the landing's";
  }
}

// Frames until the phase becomes `until`; returns how many ran (0 if it never
// came within the limit).
inline int RulesFramesUntil(int until, int limit = 2000) {
  for (int n = 1; n <= limit; ++n) {
    RulesFrame();
    if (g.phase == until) return n;
  }
  return 0;
}

class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgram();
    ResetRecords();
    ClearPool();
    g.scene = ScenePlay;
    g.tickScale = 1;
    g.fallInterval = 50;
    g.colourRange = 3;
  }
};
