// The soak's starting points: new runs on the title, and games set up deep in
// `g` from a game in play, with fields drawn so that the rare states come by
// design rather than by luck.
#include "tests/stress/fields.h"
#include "tests/stress/soak.h"

namespace {

// A fresh run on the title: mostly 60 Hz, some 120 Hz (tickScale 2) and 30 Hz
// displays, a joypad found at start-up in a quarter of the runs.
bool BootRun(std::mt19937_64& rng) {
  static constexpr int64_t presentMicros[] = {16667, 16667, 16667, 8333, 33333};
  const int64_t micros = presentMicros[rng() % 5];
  const int joypads = rng() % 4 == 0 ? 1 : 0;
  return BootQuietly(micros, joypads, static_cast<uint32_t>(rng()));
}

bool StartGame(std::mt19937_64& rng) { return BootRun(rng) && PlayToFirstPiece(); }

int RandomIn(std::mt19937_64& rng, int lo, int hi) {
  return lo + static_cast<int>(rng() % static_cast<uint64_t>(hi - lo + 1));
}

// Puts the game in play at `level` as if it had climbed there: its interval,
// colours and the background changes behind it. With `nearRise` the progress
// lacks one point of the next level, so the first block cleared raises it.
void SetLevel(int level, bool nearRise) {
  g.level = level;
  g.levelProgress = nearRise ? 5 * level * level - 1 : 5 * (level - 1) * (level - 1);
  g.fallInterval = FallIntervalAt(level);
  g.colourRange = level >= 50 ? 4 : 3;
  if (level >= 50) g.level50Reached = 1;
  for (int changeLevel : {20, 40, 60, 80, 90}) {
    if (changeLevel > level) break;
    g.backdrop.image = g.nextBackdrop.image;
    if (g.backgroundIndex < 4) g.nextBackdrop.image = g.backgroundTable[g.backgroundIndex];
    g.backgroundIndex += 1;
  }
}

void SetPiece(const int (&colours)[4]) {
  for (int i = 0; i < 4; ++i) g.pieceColours[i] = colours[i];
}

// A normal colour of the game's range: 0, 1, 2 and from level 50 also 4.
int NormalColour(std::mt19937_64& rng) {
  const int c = RandomIn(rng, 0, g.colourRange - 1);
  return c == 3 ? 4 : c;
}

// A piece of one colour dropped between blocks of it: the whole field clears.
void LayAllClear(std::mt19937_64& rng) {
  const int c = NormalColour(rng);
  char rows[11][9];
  AllClearPicture(static_cast<char>('0' + c), rows);
  LayField(rows);
  SetPiece({c, c, c, c});
}

bool LandingResolved() { return g.phase == PhaseAfterLanding || g.phase == PhaseGameOver; }

bool FifthColourInPlay() {
  for (int i = 1; i < blockRecordCount; ++i)
    if (g.blockSprites[i].state != 0 && g.blockSprites[i].srcX == 200) return true;
  return false;
}

bool FifthChangeMade() { return g.backgroundIndex >= 5; }
bool GameOver() { return g.phase == PhaseGameOver; }

bool SetUpTitle(std::mt19937_64& rng) { return BootRun(rng); }

bool SetUpLevel45(std::mt19937_64& rng) {
  if (!StartGame(rng)) return false;
  SetLevel(RandomIn(rng, 45, 49), true);
  return true;
}

bool SetUpLevel90s(std::mt19937_64& rng) {
  if (!StartGame(rng)) return false;
  SetLevel(RandomIn(rng, 89, 98), true);
  return true;
}

// Level 49 a point short of 50, and an all-clear to cross it; the piece drawn
// after it is of the fifth colour alone, so it comes before any top-out.
bool SetUpLevel50(std::mt19937_64& rng) {
  if (!StartGame(rng)) return false;
  SetLevel(49, true);
  LayAllClear(rng);
  fake.randomScript = {4, 4, 4, 4};
  return true;
}

// Level 89 with four background changes behind it; the clear brings the fifth.
bool SetUpLevel90(std::mt19937_64& rng) {
  if (!StartGame(rng)) return false;
  SetLevel(89, true);
  LayAllClear(rng);
  return true;
}

// Level 98 a point short of 99: the game ends at 99 and leads to the ending.
bool SetUpLevel99(std::mt19937_64& rng) {
  if (!StartGame(rng)) return false;
  SetLevel(98, true);
  LayAllClear(rng);
  return true;
}

bool SetUpAllClear(std::mt19937_64& rng) {
  if (!StartGame(rng)) return false;
  SetLevel(rng() % 2 ? RandomIn(rng, 1, 49) : RandomIn(rng, 50, 98), false);
  LayAllClear(rng);
  return true;
}

bool SetUpChain(std::mt19937_64& rng) {
  if (!StartGame(rng)) return false;
  SetLevel(RandomIn(rng, 1, 48), false);
  LayField(chainField);
  SetPiece(chainPiece);
  return true;
}

// n rows of junk walls, swept into 6n special blocks.
template <int n>
bool SetUpJunkWalls(std::mt19937_64& rng) {
  if (!StartGame(rng)) return false;
  SetLevel(RandomIn(rng, 1, 98), false);
  char rows[11][9];
  JunkWallsPicture(n, rows);
  LayField(rows);
  SetPiece({0, 1, 0, 1});
  return true;
}

// The field full of junk but the piece's landing place, and 5 to 8 blocks
// above it: the landing leaves 3 to 0 records free.
bool SetUpCrowded(std::mt19937_64& rng) {
  if (!StartGame(rng)) return false;
  SetLevel(RandomIn(rng, 1, 98), false);
  char rows[11][9];
  CrowdedPicture(RandomIn(rng, 5, 8), rows);
  LayField(rows);
  return true;
}

// Would colour c at (col, row) of `cells` complete a line of three?
bool MakesLine(const int (&cells)[8][9], int col, int row, int c) {
  static constexpr int axes[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  auto at = [&](int x, int y) { return x < 0 || x > 7 || y < 0 || y > 8 ? -1 : cells[x][y]; };
  for (const auto& a : axes) {
    int run = 1;
    for (int s = 1; s <= 2 && at(col + a[0] * s, row + a[1] * s) == c; ++s) ++run;
    for (int s = 1; s <= 2 && at(col - a[0] * s, row - a[1] * s) == c; ++s) ++run;
    if (run >= 3) return true;
  }
  return false;
}

// A field piled high with random colours and no line, the spawn columns a
// little lower: the game tops out within a few pieces.
bool SetUpNearlyFull(std::mt19937_64& rng) {
  if (!StartGame(rng)) return false;
  SetLevel(RandomIn(rng, 1, 98), rng() % 2 == 0);
  int cells[8][9];
  char rows[11][9];
  for (auto& column : cells)
    for (int& cell : column) cell = -1;
  for (auto& r : rows) std::strcpy(r, "........");
  for (int col = 0; col < 8; ++col) {
    const bool spawn = col == 3 || col == 4;
    const int height = spawn ? RandomIn(rng, 3, 7) : RandomIn(rng, 5, 9);
    for (int row = 0; row < height; ++row) {
      int c = static_cast<int>(rng() % static_cast<uint64_t>(g.colourRange + 1));
      if (c != 3 && MakesLine(cells, col, row, c)) c = 3;
      cells[col][row] = c;
      rows[10 - row][col] = static_cast<char>('0' + c);
    }
  }
  LayField(rows);
  return true;
}

}  // namespace

int FallIntervalAt(int level) {
  static constexpr int rows[][2] = {{5, 45},  {10, 40}, {15, 35}, {20, 30}, {25, 25},
                                    {30, 20}, {35, 15}, {40, 10}, {45, 5},  {50, 25},
                                    {60, 20}, {70, 15}, {80, 10}, {90, 10}};
  int interval = 50;
  for (const auto& row : rows)
    if (row[0] <= level) interval = row[1];
  return interval;
}

const Scenario scenarios[] = {
    {"title", SetUpTitle, nullptr, false, ReachedCount},
    {"level45", SetUpLevel45, nullptr, false, ReachedCount},
    {"level90s", SetUpLevel90s, nullptr, false, FastHighLevels},
    {"level50", SetUpLevel50, FifthColourInPlay, false, Level50Colour},
    {"level90", SetUpLevel90, FifthChangeMade, false, FifthBackground},
    {"level99", SetUpLevel99, GameOver, false, Level99},
    {"allclear", SetUpAllClear, LandingResolved, false, AllClear},
    {"chain", SetUpChain, LandingResolved, false, Chain7},
    {"tier10k", SetUpJunkWalls<2>, LandingResolved, true, Tier10k},
    {"tier50k", SetUpJunkWalls<4>, LandingResolved, true, Tier50k},
    {"tier100k", SetUpJunkWalls<5>, LandingResolved, true, Tier100k},
    {"tier500k", SetUpJunkWalls<7>, LandingResolved, true, Tier500k},
    {"tier1m", SetUpJunkWalls<9>, LandingResolved, true, Tier1M},
    {"crowded", SetUpCrowded, LandingResolved, false, FewFreeRecords},
    {"nearlyfull", SetUpNearlyFull, nullptr, false, ReachedCount},
};
const int scenarioCount = static_cast<int>(sizeof scenarios / sizeof scenarios[0]);
