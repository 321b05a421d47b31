// Helpers for game tests: put the program back to its start, run frames with
// chosen input, and lay out a field of blocks by column and row.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <vector>

#include "game/game.h"
#include "game/state.h"
#include "tests/support/fake_platform.h"

// The whole program and the fake back to their start. The first call moves
// the process into a scratch run directory with stand-ins of the masked images.
void ResetProgram();
// That directory, for a test that leaves it and must come back.
const std::filesystem::path& ScratchRunDir();

// One frame with these keys (and pad bits) held; returns the frame's number.
int Frame(std::initializer_list<int> keys = {}, int pad = 0);
// n frames with the same input held.
void Frames(int n, std::initializer_list<int> keys = {}, int pad = 0);
// Run frames from a table of held inputs.
void Play(const std::vector<FakeInput>& rows);

// Reset, then run the boot frame: the title is on screen afterwards.
void Boot(int64_t presentMicros = 16667);

// Field geometry.
constexpr int ColumnX(int c) { return 10 + 50 * c; }
constexpr int RowY(int r) { return 419 - 50 * r; }

// Puts pool record `slot` (1..80) in play at column c, row r with a colour index.
void PlaceBlock(int slot, int c, int r, int colour);
// Frees every pool record (state 0, y -50), as the play layout leaves them.
void ClearPool();
