// Games set up for the soak and the benchmarks: a fresh run started on the
// scripted platform, and fields drawn as text for states that random play
// reaches only by luck: long chains, special tiers, the all-clear, a pool
// with no records to spare.
#pragma once

#include <cstdint>
#include <cstring>

#include "tests/support/harness.h"

// A fresh run on the title, drawing calls counted but not logged.
inline bool BootQuietly(int64_t presentMicros = 16667, int joypads = 0, uint32_t randomSeed = 12345) {
  ResetProgram();
  fake.logDraws = false;
  fake.presentMicros = presentMicros;
  fake.joypads = joypads;
  fake.random.seed(randomSeed);
  Frame();
  fake.log.clear();
  return g.scene == SceneTitle;
}

// From the title: a game started and its intro played to the first piece.
inline bool PlayToFirstPiece() {
  Frame({KEY_Z});
  Frame();
  Frame({KEY_Z});
  for (int i = 0; i < 2000 && g.phase != PhaseFalling; ++i) Frame();
  fake.log.clear();
  return g.scene == ScenePlay && g.phase == PhaseFalling;
}

// Eleven rows, row 10 (above the field) first and row 0 last; each row holds
// eight characters, one per column: '0'-'5' a block of that colour index
// (3 junk, 5 the sweep colour), '.' no block.
using FieldPicture = const char* const[11];

inline bool IsPieceSlot(int slot) {
  for (int s : g.pieceSlots)
    if (s == slot) return true;
  return false;
}

// Frees every pool record but the piece's, then lays the picture out with the
// lowest free records; returns how many blocks it placed.
inline int LayField(FieldPicture rows) {
  for (int i = 1; i < blockRecordCount; ++i) {
    if (IsPieceSlot(i)) continue;
    g.blockSprites[i].state = 0;
    g.blockSprites[i].y = -50;
    g.blockSprites[i].srcY = 0;
  }
  int slot = 1;
  int placed = 0;
  for (int line = 0; line < 11; ++line) {
    const int row = 10 - line;
    for (int c = 0; c < 8 && rows[line][c] != '\0'; ++c) {
      const char ch = rows[line][c];
      if (ch < '0' || ch > '5') continue;
      while (slot < blockRecordCount && (IsPieceSlot(slot) || g.blockSprites[slot].state != 0)) ++slot;
      if (slot >= blockRecordCount) return placed;
      PlaceBlock(slot, c, row, ch - '0');
      ++placed;
    }
  }
  return placed;
}

// A landing of the piece coloured {2, 3, 3, 3} (bottom-left first) dropped
// straight down sets off a chain of eleven steps: each step's removal lowers
// the blocks that complete the next step's line. Built backwards, one line
// slid under a member of the next, and checked by playing it.
inline constexpr FieldPicture chainField = {
    "3.......",  //
    "1.3.....",  //
    "2.0.....",  //
    "1.2.....",  //
    "011.....",  //
    "122.....",  //
    "0202....",  //
    "0010....",  //
    "1211..3.",  //
    "1220220.",  //
    "2010112.",  //
};
inline constexpr int chainPiece[4] = {2, 3, 3, 3};
inline constexpr int chainSteps = 11;

// Blocks of colour c beside both spawn columns in rows 0 and 1: a piece of
// four c dropped between them clears the whole field.
inline void AllClearPicture(char c, char (&rows)[11][9]) {
  for (auto& r : rows) std::strcpy(r, "........");
  for (int line : {9, 10})
    for (int col : {1, 2, 5, 6}) rows[line][col] = c;
}

// Junk in rows 0 to n-1 of columns 0-2 and 5-7: swept, they clear as 6n
// special blocks in one step, while the piece falls between them.
inline void JunkWallsPicture(int n, char (&rows)[11][9]) {
  for (int line = 0; line < 11; ++line) {
    std::strcpy(rows[line], "........");
    if (10 - line >= n) continue;
    for (int col : {0, 1, 2, 5, 6, 7}) rows[line][col] = '3';
  }
}

// Every cell junk but the piece's landing place (rows 7 and 8 of the spawn
// columns) and rows 9 and 10 of the spawn columns, plus `above` junk blocks
// in rows 9 and 10 of the other columns: after the landing the pool holds
// 72 + above blocks, so with above 5 or more fewer than four records are free.
inline void CrowdedPicture(int above, char (&rows)[11][9]) {
  for (int line = 0; line < 11; ++line) std::strcpy(rows[line], line < 2 ? "........" : "333..333");
  for (int line = 2; line < 4; ++line) rows[line][3] = rows[line][4] = '.';
  for (int line = 4; line < 11; ++line) rows[line][3] = rows[line][4] = '3';
  static constexpr int cells[12][2] = {{1, 0}, {1, 1}, {1, 2}, {1, 5}, {1, 6}, {1, 7},
                                       {0, 0}, {0, 1}, {0, 2}, {0, 5}, {0, 6}, {0, 7}};
  for (int i = 0; i < above && i < 12; ++i) rows[cells[i][0]][cells[i][1]] = '3';
}

inline int LayField(const char (&rows)[11][9]) {
  const char* lines[11];
  for (int i = 0; i < 11; ++i) lines[i] = rows[i];
  return LayField(lines);
}
