// The search skips cells that cannot hold a line member; it must still mark
// exactly what the plain scan over all eight line cases marks, also for pools
// the rules never make (shared cells, half rows, stray positions).
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>

#include "tests/support/harness.h"

namespace {

struct Offset {
  int dx, dy;
};
constexpr Offset kCases[8] = {{-50, 0}, {50, 0}, {0, -50}, {0, 50}, {-50, -50}, {50, 50}, {50, -50}, {-50, 50}};

bool Member(const Sprite& s, int colour, int x, int y) {
  return s.state >= 1 && s.srcX == colour && s.x == x && s.y == y;
}

// The search as the rules state it, marking in place as it goes: every
// middle, every j, every case, every k.
void ReferenceSearch(Sprite pool[blockRecordCount]) {
  for (int i = 1; i < blockRecordCount; ++i) {
    const Sprite& m = pool[i];
    if (m.y <= 0 || m.srcX == junkColour) continue;
    for (int j = 1; j < blockRecordCount; ++j)
      for (const Offset& c : kCases) {
        if (!Member(pool[j], m.srcX, m.x + c.dx, m.y + c.dy)) continue;
        for (int k = 1; k < blockRecordCount; ++k) {
          if (!Member(pool[k], m.srcX, m.x - c.dx, m.y - c.dy)) continue;
          pool[i].state = pool[j].state = pool[k].state = BlockMatched;
          break;
        }
      }
  }
}

TEST(MatchSearch, MarksExactlyWhatThePlainScanMarks) {
  std::mt19937 random(20261219);
  for (int pool = 0; pool < 3000; ++pool) {
    ResetProgram();
    const int blocks = 1 + static_cast<int>(random() % 80);
    for (int slot = 1; slot <= blocks; ++slot) {
      PlaceBlock(slot, static_cast<int>(random() % 8), static_cast<int>(random() % 11),
                 static_cast<int>(random() % 6));
      if (random() % 10 == 0) g.blockSprites[slot].y += 25;  // a half row
      if (random() % 20 == 0) g.blockSprites[slot].state = 0;
    }
    Sprite expected[blockRecordCount];
    std::copy(std::begin(g.blockSprites), std::end(g.blockSprites), expected);
    ReferenceSearch(expected);
    g.phase = PhaseMatch;
    MatchStep();
    for (int i = 1; i < blockRecordCount; ++i)
      ASSERT_EQ(g.blockSprites[i].state, expected[i].state) << "pool " << pool << ", record " << i;
  }
}

}  // namespace
