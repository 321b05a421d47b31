#include "game/game.h"
#include "game/state.h"

static constexpr int32_t poolFirst = 1;
static constexpr int32_t poolEnd = blockRecordCount;
static constexpr int32_t blockFalling = 2;
static constexpr int32_t floorY = 419;
static constexpr int32_t fallStep = 25;
static constexpr int32_t topLandingY = -81;  // row 10, the highest a block can rest

void LoosenStep() {
  for (int32_t i = poolFirst; i < poolEnd; ++i) {
    Sprite& s = g.blockSprites[i];
    if (s.state == 1 && s.y != floorY) s.state = blockFalling;
  }
  g.phase = PhaseSettle;
}

static bool AnyRecordAt(int32_t x, int32_t y) {
  for (int32_t i = poolFirst; i < poolEnd; ++i) {
    if (g.blockSprites[i].x == x && g.blockSprites[i].y == y) return true;
  }
  return false;
}

// Bottom row first, so a gapless falling stack lands whole in one frame: each
// block landed here holds up the one above in the next pass.
static void LandingPasses() {
  for (int32_t landY = floorY - 50; landY >= topLandingY; landY -= 50) {
    const int32_t testY = landY + fallStep;
    for (int32_t i = poolFirst; i < poolEnd; ++i) {
      Sprite& s = g.blockSprites[i];
      if (s.state != blockFalling || s.y != testY) continue;
      if (!AnyRecordAt(s.x, testY + fallStep)) continue;
      s.y = landY;
      s.state = 1;
    }
  }
}

void SettleStep() {
  for (int32_t i = poolFirst; i < poolEnd; ++i) {
    Sprite& s = g.blockSprites[i];
    if (s.state != blockFalling) continue;
    s.y += fallStep;
    if (s.y == floorY + fallStep) {
      s.y = floorY;
      s.state = 1;
    }
  }
  LandingPasses();
  for (int32_t i = poolFirst; i < poolEnd; ++i) {
    if (g.blockSprites[i].state == blockFalling) return;
  }
  g.phase = PhaseMatch;
}
