// The soak is only as good as its checks: each broken state below, made by
// hand after a good frame, must be caught and named.
#include <gtest/gtest.h>

#include <cctype>

#include "tests/stress/fields.h"
#include "tests/stress/soak.h"

namespace {

// Each table entry damages the global game state in one way and names text that the resulting
// complaint must contain. The parameterized test boots a fresh game for each entry, lays a known
// field, and confirms that an ordinary frame passes. It then applies the damage and calls
// CheckFrame again with the same watch. No frame runs in between, so the damage is the only change
// the second check can report.
struct Breakage {
  const char* name;
  void (*breakIt)();
  const char* named;  // part of the message the check must give
};

// Scans upward from record 1, skipping the piece's four records, so a breakage hits a resting
// block; if none has state 1, it falls back to record 1.
Sprite& FirstFieldBlock() {
  for (int i = 1; i < blockRecordCount; ++i)
    if (g.blockSprites[i].state == 1 && !IsPieceSlot(i)) return g.blockSprites[i];
  return g.blockSprites[1];
}

const Breakage breakages[] = {
    {"block off its row", [] { FirstFieldBlock().y -= 25; }, "off the row positions"},
    {"block off the columns", [] { FirstFieldBlock().x += 1; }, "off the columns"},
    {"two blocks at one place",
     [] {
       Sprite& a = FirstFieldBlock();
       // Moving a piece record onto the field block makes the overlap without disturbing the
       // field's own layout.
       g.blockSprites[g.pieceSlots[0]].x = a.x;
       g.blockSprites[g.pieceSlots[0]].y = a.y;
     },
     "two blocks at"},
    {"floating block", [] { FirstFieldBlock().y = 19; }, "floats"},
    {"illegal block state", [] { FirstFieldBlock().state = 7; }, "has state 7"},
    {"clearing outside the clear", [] { FirstFieldBlock().state = BlockClearing; }, "has state 100"},
    {"free record astray", [] { g.blockSprites[80].y = 100; }, "free record 80"},
    {"piece record twice", [] { g.pieceSlots[3] = g.pieceSlots[0]; }, "are both record"},
    {"piece outside the pool", [] { g.pieceSlots[2] = 81; }, "outside the pool"},
    {"piece record free", [] { g.blockSprites[g.pieceSlots[1]].state = 0; }, "piece record"},
    {"score falls", [] { g.score -= 1; }, "score fell"},
    {"level out of range", [] { g.level = 100; }, "outside 1-99"},
    {"record falls", [] { g.longestChain -= 1; }, "longestChain"},
    {"fall interval off the table", [] { g.fallInterval = 7; }, "fallInterval 7"},
    {"background index past the table", [] { g.backgroundIndex = 6; }, "backgroundIndex 6"},
    {"effect out of step", [] { g.effectSprites[5].state = 44; }, "effect 5"},
    {"draw of a never-loaded image", [] { g.uiSprites[27].state = 1; }, "uiSprites[27]"},
    {"fifth colour too early", [] { FirstFieldBlock().srcX = 200; }, "fifth colour"},
    {"sweep colour without a sweep", [] { FirstFieldBlock().srcX = sweepColour; }, "sweep colour"},
};

void PrintTo(const Breakage& b, std::ostream* out) { *out << b.name; }

class SoakChecks : public testing::TestWithParam<Breakage> {};

TEST_P(SoakChecks, CatchBrokenState) {
  ASSERT_TRUE(BootQuietly());
  ASSERT_TRUE(PlayToFirstPiece());
  char rows[11][9];
  // Three rows give 6 * 3 = 18 junk blocks; LayField works from the top row down, so row 2, column
  // 0 gets the lowest free record.
  JunkWallsPicture(3, rows);
  LayField(rows);
  // Set before StartWatch so that the baseline already includes it.
  g.score = 500;
  Watch watch;
  Coverage seen;
  StartWatch(watch);
  RunFrame();
  ASSERT_EQ(CheckFrame(watch, seen), "") << "the good state must pass";

  GetParam().breakIt();
  const std::string found = CheckFrame(watch, seen);
  EXPECT_NE(found.find(GetParam().named), std::string::npos) << "got: \"" << found << "\"";
}

INSTANTIATE_TEST_SUITE_P(Breakages, SoakChecks, testing::ValuesIn(breakages),
                         [](const testing::TestParamInfo<Breakage>& info) {
                           std::string name = info.param.name;
                           // GoogleTest allows only letters, digits and underscores here, so
                           // "fifth colour too early" becomes "fifth_colour_too_early"; names must
                           // stay distinct after this.
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
