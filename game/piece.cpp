#include "game/game.h"
#include "game/state.h"

static constexpr int32_t bottomRowY = 419;
static constexpr int32_t lockDelay = 40;  // the lock comes on the frame lockTimer passes it
static constexpr int32_t fallStep = 25;
static constexpr int32_t heldDown = 2;     // heldDirection

static Sprite& PieceBlock(int32_t i) { return g.blockSprites[g.pieceSlots[i]]; }

// The pool has no grid: a block rests when some record lies exactly one row
// below it, whatever that record's state (free records lie at y -50, where
// nothing ever looks).
static bool BlockUnder(const Sprite& b) {
  for (int32_t i = 1; i < blockRecordCount; ++i) {
    const Sprite& s = g.blockSprites[i];
    if (s.x == b.x && s.y == b.y + 50) return true;
  }
  return false;
}

static void Lock() {
  PlaySoundFromFile(".\\sound\\03.wav", PLAY_BACKGROUND);
  g.lockTimer = 0;
  g.phase = PhaseMatch;
}

void SpawnStep() {
  static constexpr int32_t spawnX[4] = {160, 210, 160, 210};
  static constexpr int32_t spawnY[4] = {-31, -31, -81, -81};
  for (int32_t i = 0; i < 4; ++i) {
    g.pieceColours[i] = g.nextColours[i];
    PieceBlock(i).x = spawnX[i];
    PieceBlock(i).y = spawnY[i];
  }
  for (int32_t i = 0; i < 4; ++i) g.nextColours[i] = GetRandomUpTo(g.colourRange);
  for (int32_t i = 0; i < 4; ++i) g.uiSprites[nextPreview + i].srcX = 50 * g.nextColours[i];
  for (int32_t i = 0; i < 4; ++i) PieceBlock(i).state = 1;
  g.phase = PhaseFalling;
}

// Which phase the piece enters where it stands; PhaseFalling while neither
// lower block is supported.
static int32_t RestingPhase() {
  if (PieceBlock(0).y >= bottomRowY) return PhaseResting;
  const bool left = BlockUnder(PieceBlock(0));
  const bool right = BlockUnder(PieceBlock(1));
  if (left && right) return PhaseResting;
  if (left) return PhaseRightHanging;
  if (right) return PhaseLeftHanging;
  return PhaseFalling;
}

void FallingStep() {
  const int32_t interval = g.fallInterval * g.tickScale;
  const bool down = g.heldDirection == heldDown;
  g.phaseTimer += 1;
  const bool softDue = down && g.phaseTimer >= 2;

  if (g.phaseTimer >= interval || softDue) {
    const int32_t next = RestingPhase();
    if (next != PhaseFalling) {
      g.phase = next;
      g.phaseTimer = 0;
      return;
    }
  }
  if (g.phaseTimer > interval || softDue) {
    g.phaseTimer = 0;
    for (int32_t i = 0; i < 4; ++i) PieceBlock(i).y += fallStep;
    if (down) g.score += 1;
  }
}

void RestingStep() {
  g.lockTimer += 1;
  if (g.lockTimer > lockDelay) Lock();
}

// After the delay the unsupported column drops on its own, a half row per
// frame, and the piece locks as soon as it lands.
void HangingStep() {
  const bool rightHangs = g.phase == PhaseRightHanging;
  Sprite& lower = PieceBlock(rightHangs ? 1 : 0);
  Sprite& upper = PieceBlock(rightHangs ? 3 : 2);
  g.lockTimer += 1;
  if (g.lockTimer <= lockDelay) return;
  lower.y += fallStep;
  upper.y += fallStep;
  if (BlockUnder(lower) || lower.y == bottomRowY) Lock();
}
