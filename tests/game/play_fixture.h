// A game on the play scene for the tests of the intro, the piece and the play
// display: the play layout, frames driven with held keys, and a piece placed
// anywhere on the field.
#pragma once

#include <array>
#include <initializer_list>

#include "tests/support/harness.h"

using Colours = std::array<int, 4>;  // bottom-left, bottom-right, top-left, top-right

// Lays a record out at a place and size with a state, every other field 0.
inline void Lay(Sprite& s, int x, int y, int width, int height, int state) {
  s = Sprite{};
  s.x = x;
  s.y = y;
  s.width = width;
  s.height = height;
  s.state = state;
}

// A fresh program in the play scene as the title's Confirm leaves it, before
// the intro's first frame; the fake's log starts empty.
inline void StartPlay(int tickScale = 1) {
  ResetProgram();
  g.tickScale = tickScale;
  LoadScene(1);
  g.scene = ScenePlay;
  g.phase = PhaseIntro;
  g.fallInterval = 50;
  g.colourRange = 3;
  fake.log.clear();
}

// One frame with these keys held.
inline int PlayFrame(std::initializer_list<int> keys = {}) { return Frame(keys); }

inline void PlayFrames(int n, std::initializer_list<int> keys = {}) {
  for (int i = 0; i < n; ++i) PlayFrame(keys);
}

// The piece in records 1-4, its lower blocks at column c and c + 1 at height y,
// in the given phase with both timers 0.
inline void PlacePiece(int c, int y, Colours colours = {0, 1, 2, 0}, int phase = PhaseFalling) {
  for (int i = 0; i < 4; ++i) {
    g.pieceSlots[i] = i + 1;
    g.pieceColours[i] = colours[i];
    Sprite& b = g.blockSprites[i + 1];
    b.x = ColumnX(c + i % 2);
    b.y = y - 50 * (i / 2);
    b.state = 1;
    b.srcX = 50 * colours[i];
  }
  g.phase = phase;
  g.phaseTimer = 0;
  g.lockTimer = 0;
}

// Stacks blocks in column c from row 0 up to row top, from pool record slot on.
inline int Stack(int slot, int c, int top, int colour = 2) {
  for (int r = 0; r <= top; ++r) PlaceBlock(slot++, c, r, colour);
  return slot;
}

inline int PieceY(int i) { return g.blockSprites[g.pieceSlots[i]].y; }
inline int PieceX(int i) { return g.blockSprites[g.pieceSlots[i]].x; }
