/*
 * Dirties fields of g and the fake's frame, then checks ResetProgram restores them, level to 1.
 */
#include <gtest/gtest.h>

#include "tests/support/harness.h"

TEST(ProgramState, ResetPutsEverythingBackToStart) {
  g.score = 5;
  g.level = 40;
  g.blockSprites[3].state = 1;
  fake.frame = 9;
  ResetProgram();
  EXPECT_EQ(g.score, 0);
  EXPECT_EQ(g.level, 1);
  EXPECT_EQ(g.blockSprites[3].state, 0);
  EXPECT_EQ(fake.frame, 0);
}
