#include "game/game.h"
#include "game/state.h"

static constexpr int32_t repeatDelay = 12;  // frames held, times tickScale, before the auto-repeat
static constexpr int32_t moveLockBound = 40;

// The phases in which the piece is the player's to move and turn.
static bool PieceInHand() {
  return g.scene == ScenePlay && (g.phase == PhaseFalling || g.phase == PhaseResting ||
                                  g.phase == PhaseRightHanging || g.phase == PhaseLeftHanging);
}

static Sprite& PieceBlock(int32_t i) { return g.blockSprites[g.pieceSlots[i]]; }

// Only the window beside the lead block is looked at: landed blocks stand in
// gapless columns, so any block beside the piece has one there.
static bool NeighbourBlocks(const Sprite& lead, int32_t x) {
  for (int32_t i = 0; i < blockRecordCount; ++i) {
    const Sprite& s = g.blockSprites[i];
    if (s.x == x && s.y >= lead.y && s.y < lead.y + 50) return true;
  }
  return false;
}

// dx is -50 or +50; the lead block is the lower block on the side of the move.
static void Shift(int32_t dx) {
  const bool attempt = g.heldDirection == 0 || g.holdFrames > repeatDelay * g.tickScale;
  if (!attempt || !PieceInHand()) return;
  if (g.phase != PhaseFalling && g.lockTimer > moveLockBound) return;
  const Sprite& lead = PieceBlock(dx < 0 ? 0 : 1);
  if (dx < 0 ? lead.x <= 59 : lead.x >= 359) return;
  if (NeighbourBlocks(lead, lead.x + dx)) return;

  PlaySoundFromFile(".\\sound\\02.wav", PLAY_BACKGROUND);
  for (int32_t i = 0; i < 4; ++i) PieceBlock(i).x += dx;
  if (g.phase != PhaseFalling) {
    g.phaseTimer = 0;
    g.lockTimer = 0;
    g.phase = PhaseFalling;
  }
}

void OnLeft() { Shift(-50); }
void OnRight() { Shift(50); }

// from[i]: the slot whose old colour slot i takes.
static void Turn(const int32_t (&from)[4]) {
  if (!PieceInHand()) return;
  PlaySoundFromFile(".\\sound\\01.wav", PLAY_BACKGROUND);
  int32_t old[4];
  for (int32_t i = 0; i < 4; ++i) old[i] = g.pieceColours[i];
  for (int32_t i = 0; i < 4; ++i) g.pieceColours[i] = old[from[i]];

  // A turn buys time: it delays the next fall step, or the lock.
  if (g.phase == PhaseFalling) {
    g.phaseTimer -= 5;
    if (g.phaseTimer < 0) g.phaseTimer = 0;
  } else if (g.phase == PhaseResting) {
    g.lockTimer -= 10;
    if (g.lockTimer < 0) g.lockTimer = 0;
  }
}

void TurnPieceAnticlockwise() {
  static constexpr int32_t from[4] = {2, 0, 3, 1};
  Turn(from);
}

void TurnPieceClockwise() {
  static constexpr int32_t from[4] = {1, 3, 0, 2};
  Turn(from);
}
