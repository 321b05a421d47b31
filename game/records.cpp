#include "game/game.h"
#include "game/state.h"

// The defaults a fresh run shows: a high score of 1,000 to beat.
void ResetRecords() {
  static constexpr int32_t defaultHighScore[8] = {0, 0, 0, 0, 1, 0, 0, 0};
  g.gamesPlayed = 0;
  for (int32_t i = 0; i < 8; ++i) g.highScoreDigits[i] = defaultHighScore[i];
  g.bestLevel = 1;
  g.longestChain = 2;
  g.mostCleared = 3;
  g.allClears = 0;
  g.level50Reached = 0;
}
