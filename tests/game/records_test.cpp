/*
 * Checks that resetting the records restores fixed defaults, and that the records screen shows
 * them as digits with a ceiling. Loading scene 10 sets the srcX of each digit sprite; Digits turns
 * those offsets back into text, and Shown gathers the six fields for one comparison. The tests
 * share the global g, so each one resets or boots the program first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/harness.h"

namespace {

// The whole GameState is compared byte for byte with a copy in which only the record fields
// differ. score, level and chain hold unusual values so that a reset reaching into the current
// game would show.
TEST(Records, ResetGivesTheDefaultsAndTouchesNothingElse) {
  ResetProgram();
  g.gamesPlayed = 12;
  for (int& d : g.highScoreDigits) d = 7;
  g.bestLevel = 60;
  g.longestChain = 9;
  g.mostCleared = 30;
  g.allClears = 4;
  g.level50Reached = 1;
  g.score = 4321;
  g.level = 60;
  g.chain = 3;
  GameState expected = g;
  expected.gamesPlayed = 0;
  // Most significant digit first: a high score of 1000.
  const int digits[8] = {0, 0, 0, 0, 1, 0, 0, 0};
  for (int i = 0; i < 8; ++i) expected.highScoreDigits[i] = digits[i];
  expected.bestLevel = 1;
  expected.longestChain = 2;
  expected.mostCleared = 3;
  expected.allClears = 0;
  expected.level50Reached = 0;
  ResetRecords();
  EXPECT_EQ(std::memcmp(&expected, &g, sizeof g), 0);
}

// What the records screen shows, as the digits of its six fields.
struct Shown {
  std::string games, highScore, bestLevel, chain, cleared, allClears;
  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << s.games << " " << s.highScore << " " << s.bestLevel << " " << s.chain << " "
            << s.cleared << " " << s.allClears;
}

std::string Digits(int first, int count) {
  std::string out;
  for (int i = first; i < first + count; ++i) {
    // A digit is 19 pixels wide on the strip, so srcX 133 reads as 7.
    const int srcX = g.uiSprites[recordDigits + i].srcX;
    EXPECT_EQ(srcX % 19, 0);
    EXPECT_GE(srcX, 0);
    EXPECT_LE(srcX, 9 * 19) << "past the digit strip";
    out += static_cast<char>('0' + srcX / 19);
  }
  return out;
}

Shown ShownOnRecordsScreen() {
  LoadScene(10);
  return {Digits(0, 2), Digits(2, 8), Digits(10, 2), Digits(12, 2), Digits(14, 2), Digits(16, 2)};
}

TEST(RecordsScreen, ShowsEachRecordInItsDigits) {
  struct Row {
    const char* what;
    int games;
    int high[8];
    int best, chain, cleared, allClears;
    Shown shown;
  };
  // The first high score element may exceed 9, as it carries everything from ten million up: 214
  // followed by 7483647 is 2147483647. From 10 on, all eight places show 9.
  const Row rows[] = {
      {"defaults", 0, {0, 0, 0, 0, 1, 0, 0, 0}, 1, 2, 3, 0,
       {"00", "00001000", "01", "02", "03", "00"}},
      {"one digit", 7, {0, 1, 2, 3, 4, 5, 6, 7}, 7, 7, 7, 7,
       {"07", "01234567", "07", "07", "07", "07"}},
      {"the largest shown", 99, {9, 9, 9, 9, 9, 9, 9, 9}, 99, 99, 99, 99,
       {"99", "99999999", "99", "99", "99", "99"}},
      {"past two digits", 100, {0, 0, 0, 0, 1, 0, 0, 0}, 1, 2, 3, 2500,
       {"99", "00001000", "01", "02", "03", "99"}},
      {"a hundred million", 3, {10, 0, 0, 0, 0, 0, 0, 0}, 42, 12, 80, 0,
       {"03", "99999999", "42", "12", "80", "00"}},
      {"the largest score", 0, {214, 7, 4, 8, 3, 6, 4, 7}, 1, 2, 3, 0,
       {"00", "99999999", "01", "02", "03", "00"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ResetProgram();
    g.gamesPlayed = r.games;
    for (int i = 0; i < 8; ++i) g.highScoreDigits[i] = r.high[i];
    g.bestLevel = r.best;
    g.longestChain = r.chain;
    g.mostCleared = r.cleared;
    g.allClears = r.allClears;
    EXPECT_EQ(ShownOnRecordsScreen(), r.shown);
  }
}

// The screen reads the records; it never changes them.
TEST(RecordsScreen, LeavesTheRecordsAsTheyAre) {
  // Both values are above what the screen can show, so a ceiling applied to the stored record
  // would be caught.
  ResetProgram();
  g.gamesPlayed = 150;
  g.highScoreDigits[0] = 12;
  ShownOnRecordsScreen();
  EXPECT_EQ(g.gamesPlayed, 150);
  EXPECT_EQ(g.highScoreDigits[0], 12);
}

TEST(RecordsScreen, FreshRunShowsTheDefaults) {
  // Reaches the screen through the menu, so the digits are read without calling LoadScene here.
  Boot();
  Frame({KEY_UP});  // the records item
  Frame({KEY_Z});
  ASSERT_EQ(g.scene, SceneRecords);
  EXPECT_EQ((Shown{Digits(0, 2), Digits(2, 8), Digits(10, 2), Digits(12, 2), Digits(14, 2),
                   Digits(16, 2)}),
            (Shown{"00", "00001000", "01", "02", "03", "00"}));
}

}  // namespace
