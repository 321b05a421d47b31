/*
 * Checks what follows a locked piece once nothing is left to clear. The check step ends the game
 * if a block stands above the field in a spawn column or too few records are free; otherwise it
 * picks four records for the next piece, paying a bonus if the field is empty. The after-landing
 * phase then waits out a pause, turns swept blocks back to junk, closes the chain and leads to the
 * spawn. Loops over cases call SetUp again, because counters and recorded calls would otherwise
 * carry over from one case to the next.
 */
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "tests/game/rules_fixture.h"

namespace {

// A block's srcX is 50 times its colour, so junk reads as 150 and a swept block as 250 below.
constexpr int junk = 3;
constexpr int sweep = 5;

using Digits = std::array<int, 8>;

// Copies the digits into an array so that one EXPECT_EQ compares the whole record. Index 7 holds
// the units: 5000 is {0, 0, 0, 0, 5, 0, 0, 0}.
Digits HighScore() {
  Digits d{};
  for (int i = 0; i < 8; ++i) d[i] = g.highScoreDigits[i];
  return d;
}

class Landing : public RulesTest {
 protected:
  // The check comes with pieceSlots still naming the landed piece, 1 to 4.
  void SetUp() override {
    RulesTest::SetUp();
    for (int i = 0; i < 4; ++i) g.pieceSlots[i] = i + 1;
    g.phase = PhaseCheck;
  }
};

TEST_F(Landing, TopOutOnlyInTheSpawnColumns) {
  struct Case {
    int column;
    int row;
    int state;
    bool over;
  };
  const Case cases[] = {
      {3, 9, 1, true},   {4, 9, 1, true},   {3, 10, 1, true}, {4, 10, 1, true},
      {1, 9, 1, false},  {5, 10, 1, false}, {0, 9, 1, false}, {7, 10, 1, false},
      {3, 8, 1, false},  // the top row of the field is not above it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.column << " row " << c.row);
    SetUp();
    Lay({{c.column, 0, 0}, {c.column, 1, 1}});
    // Record 7 is not one of the landed piece's records, 1 to 4, so the check has to search the
    // pool and not just the piece.
    PlaceBlock(7, c.column, c.row, 2);
    CheckStep();
    EXPECT_EQ(g.phase, c.over ? PhaseGameOver : PhaseAfterLanding);
    EXPECT_EQ(g.gamesPlayed, c.over ? 1 : 0);
    EXPECT_EQ(g.blockSprites[7].y, RowY(c.row));  // the block stays where it is
    EXPECT_EQ(g.blockSprites[7].state, 1);
  }
}

// A block cleared from a spawn column leaves its free record at that x and
// y -50, which is above the field but must not end the game.
TEST_F(Landing, FreedRecordInASpawnColumnIsNoTopOut) {
  Lay({{0, 0, 0}});
  // Row 9 lies at y -31, so by position alone this record would count as a top-out. Its state, 0,
  // has to rule it out.
  g.blockSprites[9].x = ColumnX(3);
  g.blockSprites[9].y = -50;
  CheckStep();
  EXPECT_EQ(g.phase, PhaseAfterLanding);
}

TEST_F(Landing, NextPieceTakesTheFourLowestFreeRecords) {
  // Records 1 to 5 and 7 lie in row 0, and record 8 in row 1. Record 6 is a gap in the numbering,
  // so it is taken first, then 9, 10 and 11.
  for (int slot : {1, 2, 3, 4, 5, 7, 8}) PlaceBlock(slot, slot % 8, slot / 8, junk);
  CheckStep();
  EXPECT_EQ(g.pieceSlots[0], 6);
  EXPECT_EQ(g.pieceSlots[1], 9);
  EXPECT_EQ(g.pieceSlots[2], 10);
  EXPECT_EQ(g.pieceSlots[3], 11);
  // Choosing a record does not put it into play; its state stays 0 until the spawn.
  for (int slot : {6, 9, 10, 11}) EXPECT_EQ(g.blockSprites[slot].state, 0);
  EXPECT_EQ(g.allClears, 0);
  EXPECT_EQ(g.uiSprites[allClearBanner].state, 0);
}

TEST_F(Landing, AllClearPaysByLevel) {
  struct Case {
    int level;
    int bonus;
    int messageRow;
  };
  // Levels 49 and 50 are the two sides of the bonus step. No block is laid, so the check finds an
  // empty field.
  for (const Case& c : {Case{49, 100000, 90}, Case{50, 500000, 135}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    SetUp();
    g.level = c.level;
    g.score = 1234;
    // A stale slot number shows that the next piece is still chosen after the bonus is paid.
    g.pieceSlots[0] = 40;
    g.mascotState = 2;
    g.uiSprites[mascotMessage].srcX = 82;
    CheckStep();
    EXPECT_EQ(g.score, 1234 + c.bonus);
    EXPECT_EQ(g.uiSprites[mascotMessage].srcX, 0);
    EXPECT_EQ(g.uiSprites[mascotMessage].srcY, c.messageRow);
    EXPECT_EQ(g.uiSprites[allClearBanner].state, 1);
    EXPECT_EQ(g.mascotQuiet, 1);
    EXPECT_EQ(g.mascotState, -1);
    EXPECT_EQ(g.allClears, 1);
    EXPECT_EQ(g.phase, PhaseAfterLanding);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.pieceSlots[i], i + 1);
  }
}

// 77 blocks in play leave three free records, too few for a piece.
TEST_F(Landing, TooFewFreeRecordsEndTheGame) {
  // Eight columns of nine rows make 72 blocks, and five more in row 9 make 77 of the 80 records.
  // Columns 3 and 4 stay empty in row 9, so the shortage ends the game and not a top-out.
  int slot = 1;
  for (int c = 0; c < 8; ++c)
    for (int r = 0; r <= 8; ++r) PlaceBlock(slot++, c, r, junk);
  for (int c : {0, 1, 2, 5, 6}) PlaceBlock(slot++, c, 9, junk);
  ASSERT_EQ(slot, 78);
  g.score = 5000;
  g.phase = PhaseMatch;  // the piece has just locked; junk forms no line
  RulesFrame();
  ASSERT_EQ(g.phase, PhaseCheck);
  RulesFrame();
  EXPECT_EQ(g.phase, PhaseGameOver);
  EXPECT_EQ(g.gamesPlayed, 1);
  EXPECT_EQ(g.uiSprites[gameOverBanner].state, 241);
  EXPECT_EQ(HighScore(), (Digits{0, 0, 0, 0, 5, 0, 0, 0}));
  EXPECT_EQ(fake.SoundsPlayed(), std::vector<std::string>{".\\sound\\09.wav"});
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g.pieceSlots[i], i + 1);

  // One more free record is enough: the last four are the piece.
  SetUp();
  slot = 1;
  for (int c = 0; c < 8; ++c)
    for (int r = 0; r <= 8; ++r) PlaceBlock(slot++, c, r, junk);
  for (int c : {0, 1, 2, 5}) PlaceBlock(slot++, c, 9, junk);
  CheckStep();
  EXPECT_EQ(g.phase, PhaseAfterLanding);
  // With 76 blocks placed, records 77 to 80 are the free ones.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g.pieceSlots[i], 77 + i);
}

class GameOver : public Landing {
 protected:
  // A block left in row 9 of column 3 ends the game at this score and level.
  void EndAt(int score, int level = 7) {
    // Only the pool is cleared, so the high score, best level and gamesPlayed build up over
    // several calls in one test.
    ClearPool();
    PlaceBlock(1, 3, 9, 0);
    g.score = score;
    g.level = level;
    g.phase = PhaseCheck;
    CheckStep();
    ASSERT_EQ(g.phase, PhaseGameOver);
  }
};

TEST_F(GameOver, HighScoreDigits) {
  EXPECT_EQ(HighScore(), (Digits{0, 0, 0, 0, 1, 0, 0, 0}));
  EndAt(1000);
  EXPECT_EQ(HighScore(), (Digits{0, 0, 0, 0, 1, 0, 0, 0}));
  EndAt(1010);
  EXPECT_EQ(HighScore(), (Digits{0, 0, 0, 0, 1, 0, 1, 0}));
  EndAt(999);
  EXPECT_EQ(HighScore(), (Digits{0, 0, 0, 0, 1, 0, 1, 0}));
  EndAt(123456789);
  // The first entry is the score divided by 10000000 and may exceed 9: 123456789 gives 12, and the
  // remaining 3456789 fills the other seven.
  EXPECT_EQ(HighScore(), (Digits{12, 3, 4, 5, 6, 7, 8, 9}));
  EndAt(99999999);  // read with the undivided first digit, the record is higher
  EXPECT_EQ(HighScore(), (Digits{12, 3, 4, 5, 6, 7, 8, 9}));
  EndAt(123456789);
  EXPECT_EQ(HighScore(), (Digits{12, 3, 4, 5, 6, 7, 8, 9}));
  EndAt(123456790);
  EXPECT_EQ(HighScore(), (Digits{12, 3, 4, 5, 6, 7, 9, 0}));
  EXPECT_EQ(g.gamesPlayed, 7);
}

TEST_F(GameOver, StepsCloseTheLandingAndTheGame) {
  struct Case {
    int level;
    int bannerRow;
    const char* sound;
  };
  // Level 99 ends with a different banner row and sound from level 7.
  for (const Case& c : {Case{7, 0, ".\\sound\\09.wav"}, Case{99, 46, ".\\sound\\11.wav"}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    SetUp();
    g.chain = 3;
    g.sweepActive = 1;
    g.mascotState = -1;
    PlaceBlock(2, 0, 0, sweep);
    EndAt(5000, c.level);
    EXPECT_EQ(g.gamesPlayed, 1);
    EXPECT_EQ(g.uiSprites[gameOverBanner].state, 241);
    EXPECT_EQ(g.uiSprites[gameOverBanner].srcY, c.bannerRow);
    EXPECT_EQ(g.bestLevel, c.level);
    EXPECT_EQ(g.longestChain, 3);
    EXPECT_EQ(g.chain, 0);
    EXPECT_EQ(g.sweepActive, 0);
    EXPECT_EQ(fake.Count("StopMusicFile"), 1);
    EXPECT_EQ(fake.SoundsPlayed(), std::vector<std::string>{c.sound});
    // The field stays as it was, swept blocks included; the mascot waits.
    EXPECT_EQ(g.blockSprites[1].y, RowY(9));
    EXPECT_EQ(g.blockSprites[2].srcX, 250);
    EXPECT_EQ(g.mascotState, -1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.pieceSlots[i], i + 1);
  }
}

TEST_F(GameOver, BestLevelAndGamesOverSeveralGames) {
  // The lower level in the second game must not pull the best level down: it goes 7, 7, 12.
  for (int level : {7, 3, 12}) EndAt(0, level);
  EXPECT_EQ(g.gamesPlayed, 3);
  EXPECT_EQ(g.bestLevel, 12);
}

TEST_F(GameOver, BannerFadesInOverSixFrames) {
  EndAt(0);
  // The banner starts at 241 and loses 40 a frame, so 241 - 6 * 40 = 1 on the sixth frame, and
  // there it stays.
  const int states[] = {201, 161, 121, 81, 41, 1, 1, 1};
  for (int s : states) {
    RulesFrame();
    EXPECT_EQ(g.uiSprites[gameOverBanner].state, s);
    EXPECT_EQ(g.phase, PhaseGameOver);
  }
}

class AfterLanding : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    g.phase = PhaseAfterLanding;
  }
};

TEST_F(AfterLanding, SweptBlocksFadeThenTurnBackToJunk) {
  g.sweepActive = 1;
  Lay({{0, 0, sweep}, {1, 0, sweep}, {2, 0, 1}});
  g.blockSprites[9].srcX = 250;  // a free record of the sweep colour stays free
  for (int frame = 1; frame <= 19; ++frame) {
    RulesFrame();
    // The state is 1 + 6 * frame, which makes the opacity 248 on frame 1 and 140 on frame 19.
    // Frame 20 ends the pause and restores the blocks instead of fading them further.
    EXPECT_EQ(255 - g.blockSprites[1].state, 254 - 6 * frame) << "frame " << frame;
    EXPECT_EQ(g.blockSprites[2].state, g.blockSprites[1].state);
    EXPECT_EQ(g.blockSprites[3].state, 1);
  }
  EXPECT_EQ(255 - g.blockSprites[1].state, 140);
  RulesFrame();
  for (int slot : {1, 2}) {
    EXPECT_EQ(g.blockSprites[slot].state, 1);
    EXPECT_EQ(g.blockSprites[slot].srcX, 150);
  }
  EXPECT_EQ(g.blockSprites[3].srcX, 50);
  EXPECT_EQ(g.blockSprites[9].state, 0);
  EXPECT_EQ(g.sweepActive, 0);
  EXPECT_EQ(g.phase, PhaseSpawn);
}

TEST_F(AfterLanding, EndsTheLandingAfterTheScaledPause) {
  struct Case {
    int scale;
    int chain;
    int trigger;
    int longest;
  };
  // The longest chain is already 2 when a case begins, so only the chain of 3 raises it. The
  // mascot trigger is set from a chain of 2 upwards.
  const Case cases[] = {{1, 0, 0, 2}, {1, 1, 0, 2}, {1, 2, 1, 2}, {2, 3, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tickScale " << c.scale << " chain " << c.chain);
    SetUp();
    g.tickScale = c.scale;
    g.chain = c.chain;
    g.mascotState = -1;
    // Stops one frame short of the pause, after 19 frames at scale 1 or 39 at scale 2, so that the
    // next frame must end it.
    for (int frame = 1; frame < 20 * c.scale; ++frame) RulesFrame();
    EXPECT_EQ(g.phase, PhaseAfterLanding);
    EXPECT_EQ(g.chain, c.chain);
    RulesFrame();
    EXPECT_EQ(g.phase, PhaseSpawn);
    EXPECT_EQ(g.phaseTimer, 0);
    EXPECT_EQ(g.chain, 0);
    EXPECT_EQ(g.mascotTrigger, c.trigger);
    EXPECT_EQ(g.longestChain, c.longest);
    EXPECT_EQ(g.mascotState, 1);  // a waiting mascot goes on rising
    EXPECT_EQ(g.uiSprites[mascot].state, 1);
  }
}

TEST_F(AfterLanding, WaitsInStepsOfTheWholePauseWhileTheBannerShows) {
  g.chain = 2;
  g.mascotState = -1;
  g.uiSprites[allClearBanner].state = 1;
  for (int frame = 1; frame <= 60; ++frame) {
    // The banner is looked at only when a pause runs out, on frames 20, 40 and 60. Hiding it on
    // frame 50 therefore has no effect until 60.
    if (frame == 50) g.uiSprites[allClearBanner].state = 0;  // its fade has ended
    RulesFrame();
    // The chain is closed by the first pause even though the mascot and the spawn still wait for
    // the banner.
    if (frame == 20) {
      EXPECT_EQ(g.mascotTrigger, 1);
      EXPECT_EQ(g.chain, 0);
    }
    EXPECT_EQ(g.phase, frame < 60 ? PhaseAfterLanding : PhaseSpawn) << "frame " << frame;
    EXPECT_EQ(g.mascotState, frame < 60 ? -1 : 1) << "frame " << frame;
  }
}

// From the lock to the next piece when nothing clears: one frame of the
// search, one of the check, the pause, then the piece.
TEST_F(Landing, LandingWithoutALineTakesTwentyTwoFrames) {
  Lay({{0, 0, 0}, {1, 0, 1}, {0, 1, 2}});
  g.phase = PhaseMatch;
  // Three different colours form no line, so the count is 1 + 1 + 20.
  EXPECT_EQ(RulesFramesUntil(PhaseSpawn), 22);
  EXPECT_EQ(g.chain, 0);
  EXPECT_EQ(g.pieceSlots[0], 4);
}

}  // namespace
