// The game's own cost per frame, against the scripted platform with drawing
// logged off, in the heaviest frames play can bring: the match search over a
// full pool, 77 blocks settling at once, 80 clear effects running. A frame
// lasts 16,700 us at 60 Hz; the game's own work must stay under 200 us.
#include <benchmark/benchmark.h>

#include "tests/stress/fields.h"

namespace {

// Fills the pool, lowest records first, with blocks at rest on the cells that
// `cell(col, row)` takes, coloured by `colour(col, row)`; the rest stay free.
template <typename Cell, typename Colour>
void FillPool(Cell cell, Colour colour) {
  int slot = 1;
  for (int row = 0; row <= 10; ++row)
    for (int col = 0; col < 8; ++col)
      if (cell(col, row) && slot < blockRecordCount) PlaceBlock(slot++, col, row, colour(col, row));
  for (; slot < blockRecordCount; ++slot) {
    g.blockSprites[slot].state = 0;
    g.blockSprites[slot].y = -50;
  }
}

// All 80 records: the whole field, then rows 9 and 10 beside the spawn columns.
bool FullPoolCell(int col, int row) { return row < 9 || (col != 3 && col != 4); }

// Colours 0, 1, 2 and 4 laid so that no three of one colour stand in a line.
int NoLineColour(int col, int row) {
  static constexpr int colours[4] = {0, 1, 2, 4};
  return colours[(col / 2 + 2 * (row / 2) + (row % 2) * 2 * (col % 2)) % 4];
}

int OneColour(int, int) { return 0; }

// A game in play with its first piece falling: where every case starts.
void InPlay() {
  BootQuietly();
  PlayToFirstPiece();
}

void MatchOneColour() {
  InPlay();
  FillPool(FullPoolCell, OneColour);
  g.phase = PhaseMatch;
}

void MatchNoLine() {
  InPlay();
  FillPool(FullPoolCell, NoLineColour);
  g.phase = PhaseMatch;
}

// Up to the frame of the clear step that removes every matched block of a
// one-coloured full pool, each removal calling the level check.
void RemoveAllMatched() {
  MatchOneColour();
  for (int i = 0; i < 1000 && !(g.phase == PhaseClear && g.phaseTimer == 30 * g.tickScale - 1); ++i) Frame();
}

// 77 blocks over an empty bottom row, all falling at once; `frames` of the
// fall run before the one measured.
void Settle77(int frames) {
  InPlay();
  FillPool([](int col, int row) { return row >= 1 && (row < 9 || col != 4) && (row < 10 || col != 3); },
           NoLineColour);
  for (int i = 1; i < blockRecordCount; ++i)
    if (g.blockSprites[i].state == 1) g.blockSprites[i].state = 2;
  g.phase = PhaseSettle;
  for (int i = 0; i < frames; ++i) Frame();
}

// 80 clear effects just started over an emptied field; `frames` of their run
// go before the one measured (the next plays the chain sound).
void Effects80(int frames) {
  InPlay();
  FillPool([](int, int) { return false; }, OneColour);
  for (int j = 0; j < 80; ++j) {
    Sprite& e = g.effectSprites[j];
    e.state = 255;
    e.x = ColumnX(j % 8) - 35;
    e.y = RowY(j / 8 % 9) - 35;
  }
  g.chain = 3;
  g.phase = PhaseAfterLanding;
  for (int i = 0; i < frames; ++i) Frame();
}

// One call of `step` from the state that `setUp` leaves, put back before each call.
template <typename SetUp, typename Step>
void FromState(benchmark::State& state, SetUp setUp, Step step) {
  setUp();
  const GameState start = g;
  for (auto _ : state) {
    state.PauseTiming();
    g = start;
    fake.log.clear();
    state.ResumeTiming();
    step();
  }
}

void BM_RunFrame_Falling(benchmark::State& s) { FromState(s, InPlay, RunFrame); }
void BM_RunFrame_MatchFullPoolOneColour(benchmark::State& s) { FromState(s, MatchOneColour, RunFrame); }
void BM_RunFrame_MatchFullPoolNoLine(benchmark::State& s) { FromState(s, MatchNoLine, RunFrame); }
void BM_MatchSearch_FullPoolOneColour(benchmark::State& s) { FromState(s, MatchOneColour, MatchStep); }
void BM_MatchSearch_FullPoolNoLine(benchmark::State& s) { FromState(s, MatchNoLine, MatchStep); }
void BM_RunFrame_RemoveAllMatched(benchmark::State& s) { FromState(s, RemoveAllMatched, RunFrame); }
void BM_RunFrame_Settle77(benchmark::State& s) {
  const int frames = static_cast<int>(s.range(0));
  FromState(s, [frames] { Settle77(frames); }, RunFrame);
}
void BM_RunFrame_Effects80(benchmark::State& s) {
  const int frames = static_cast<int>(s.range(0));
  FromState(s, [frames] { Effects80(frames); }, RunFrame);
}

}  // namespace

BENCHMARK(BM_RunFrame_Falling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunFrame_MatchFullPoolOneColour)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunFrame_MatchFullPoolNoLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchSearch_FullPoolOneColour)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchSearch_FullPoolNoLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunFrame_RemoveAllMatched)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunFrame_Settle77)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunFrame_Effects80)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
