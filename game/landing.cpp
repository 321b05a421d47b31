#include "game/game.h"
#include "game/state.h"

static constexpr int32_t poolFirst = 1;
static constexpr int32_t poolEnd = blockRecordCount;
static constexpr int32_t lastLevel = 99;
static constexpr int32_t pauseFrames = 20;  // x tickScale

// Row 9 or 10 of column 3 or 4: where the next piece would appear.
static bool BlocksSpawn(const Sprite& s) {
  return s.state != 0 && s.y <= -31 && (s.x == 160 || s.x == 210);
}

static bool ToppedOut() {
  for (int32_t i = poolFirst; i < poolEnd; ++i) {
    if (BlocksSpawn(g.blockSprites[i])) return true;
  }
  return false;
}

// The four lowest-numbered free records, in order; false when fewer are free.
static bool FindFreeRecords(int32_t slots[4]) {
  int32_t found = 0;
  for (int32_t i = poolFirst; i < poolEnd && found < 4; ++i) {
    if (g.blockSprites[i].state == 0) slots[found++] = i;
  }
  return found == 4;
}

static bool PoolEmpty() {
  for (int32_t i = poolFirst; i < poolEnd; ++i) {
    if (g.blockSprites[i].state != 0) return false;
  }
  return true;
}

static void RecordChain() {
  if (g.chain > g.longestChain) g.longestChain = g.chain;
}

// The score is stored undivided in the first digit, so the eight values always
// hold all of it.
static int32_t HighScore() {
  int32_t h = 0;
  for (int32_t d : g.highScoreDigits) h = h * 10 + d;
  return h;
}

static void RecordHighScore() {
  if (g.score <= HighScore()) return;
  int32_t rest = g.score;
  for (int32_t i = 7; i >= 1; --i) {
    g.highScoreDigits[i] = rest % 10;
    rest /= 10;
  }
  g.highScoreDigits[0] = rest;
}

static void EndGame() {
  g.gamesPlayed += 1;
  g.uiSprites[gameOverBanner].state = 241;
  if (g.level > g.bestLevel) g.bestLevel = g.level;
  RecordHighScore();
  RecordChain();
  g.chain = 0;
  g.sweepActive = 0;
  StopMusicFile();
  if (g.level == lastLevel) {
    g.uiSprites[gameOverBanner].srcY = 46;
    PlaySoundFromFile(".\\sound\\11.wav", PLAY_BACKGROUND);
  } else {
    PlaySoundFromFile(".\\sound\\09.wav", PLAY_BACKGROUND);
  }
  g.phase = PhaseGameOver;
}

static void PayAllClear() {
  Sprite& message = g.uiSprites[mascotMessage];
  message.srcX = 0;
  if (g.level < 50) {
    g.score += 100000;
    message.srcY = 90;
  } else {
    g.score += 500000;
    message.srcY = 135;
  }
  g.uiSprites[allClearBanner].state = 1;
  g.mascotQuiet = 1;  // the banner plays its own arrival sound
  g.mascotState = -1;
  g.allClears += 1;
}

void CheckStep() {
  // With fewer than four records free the next piece has nowhere to come
  // from: that ends the game just as a blocked spawn column does.
  int32_t slots[4] = {0, 0, 0, 0};
  if (ToppedOut() || !FindFreeRecords(slots)) {
    EndGame();
    return;
  }
  for (int32_t i = 0; i < 4; ++i) g.pieceSlots[i] = slots[i];
  if (PoolEmpty()) PayAllClear();
  g.phase = PhaseAfterLanding;
}

static bool IsSweptBlock(const Sprite& s) { return s.state != 0 && s.srcX == sweepColour; }

static void EndLanding() {
  RecordChain();
  if (g.sweepActive == 1) {
    for (int32_t i = poolFirst; i < poolEnd; ++i) {
      Sprite& s = g.blockSprites[i];
      if (!IsSweptBlock(s)) continue;
      s.state = 1;
      s.srcX = junkColour;
    }
    g.sweepActive = 0;
  }
  if (g.chain >= 2) g.mascotTrigger = 1;
  g.chain = 0;
  g.phaseTimer = 0;
  // The next piece waits while the all-clear banner shows.
  if (g.uiSprites[allClearBanner].state != 0) return;
  if (g.mascotState == -1) {
    g.mascotState = 1;
    g.uiSprites[mascot].state = 1;
  }
  g.phase = PhaseSpawn;
}

void AfterLandingStep() {
  g.phaseTimer += 1;
  if (g.sweepActive == 1) {
    for (int32_t i = poolFirst; i < poolEnd; ++i) {
      Sprite& s = g.blockSprites[i];
      if (IsSweptBlock(s)) s.state += 6;
    }
  }
  if (g.phaseTimer >= pauseFrames * g.tickScale) EndLanding();
}

void GameOverStep() {
  Sprite& banner = g.uiSprites[gameOverBanner];
  if (banner.state > 1) banner.state -= 40;
}
