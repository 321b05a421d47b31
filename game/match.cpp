#include "game/game.h"
#include "game/state.h"

static constexpr int32_t poolFirst = 1;
static constexpr int32_t poolEnd = blockRecordCount;
static constexpr int32_t lastLevel = 99;

// A line member other than the middle: any block in play, also one above the
// field, of the middle's colour at exactly that place.
static bool IsOuterMember(const Sprite& s, int32_t colour, int32_t x, int32_t y) {
  return s.state >= 1 && s.srcX == colour && s.x == x && s.y == y;
}

// Where the first outer member lies from the middle; the second lies opposite.
struct LineCase {
  int32_t dx;
  int32_t dy;
};

static constexpr LineCase lineCases[8] = {
    {-50, 0},   {50, 0},    // across
    {0, -50},   {0, 50},    // down
    {-50, -50}, {50, 50},   // falling to the right
    {50, -50},  {-50, 50},  // rising to the right
};

static void MarkLinesThrough(int32_t i) {
  Sprite& middle = g.blockSprites[i];
  for (int32_t j = poolFirst; j < poolEnd; ++j) {
    for (const LineCase& c : lineCases) {
      if (!IsOuterMember(g.blockSprites[j], middle.srcX, middle.x + c.dx, middle.y + c.dy)) continue;
      for (int32_t k = poolFirst; k < poolEnd; ++k) {
        if (!IsOuterMember(g.blockSprites[k], middle.srcX, middle.x - c.dx, middle.y - c.dy)) continue;
        middle.state = BlockMatched;
        g.blockSprites[j].state = BlockMatched;
        g.blockSprites[k].state = BlockMatched;
      }
    }
  }
}

void MatchStep() {
  // Only a middle on the field makes a line, so a line wholly above it stays.
  for (int32_t i = poolFirst; i < poolEnd; ++i) {
    const Sprite& s = g.blockSprites[i];
    if (s.y > 0 && s.srcX != junkColour) MarkLinesThrough(i);
  }
  g.phase = PhaseCheck;
  for (int32_t i = poolFirst; i < poolEnd; ++i) {
    if (g.blockSprites[i].state == BlockMatched) g.phase = PhaseClear;
  }
}

struct SpecialTier {
  int32_t atLeast;
  int32_t bonus;
  int32_t addOn;
  int32_t messageRow;
};

static constexpr SpecialTier specialTiers[] = {
    {50, 1000000, 25, 180}, {40, 500000, 20, 135}, {30, 100000, 15, 90},
    {20, 50000, 10, 45},    {10, 10000, 5, 0},
};

static void StartClearing() {
  for (int32_t i = poolFirst; i < poolEnd; ++i) {
    Sprite& s = g.blockSprites[i];
    if (s.state != BlockMatched) continue;
    s.state = BlockClearing;
    if (s.srcX == sweepColour) g.specialCount += 1;
  }
  for (const SpecialTier& tier : specialTiers) {
    if (g.specialCount < tier.atLeast) continue;
    g.specialBonus = tier.bonus;
    g.specialCount += tier.addOn;
    g.uiSprites[mascotMessage].srcX = 0;
    g.uiSprites[mascotMessage].srcY = tier.messageRow;
    g.mascotState = -1;
    break;
  }
  g.chain += 1;
}

static void ShowVanishing() {
  for (int32_t i = poolFirst; i < poolEnd; ++i) {
    Sprite& s = g.blockSprites[i];
    if (s.state != BlockClearing) continue;
    s.srcY = 50;
    g.stepCleared += 1;
  }
}

// The special bonus and count go with the lowest-numbered block only.
static void RemoveClearing() {
  for (int32_t j = poolFirst; j < poolEnd; ++j) {
    Sprite& s = g.blockSprites[j];
    if (s.state != BlockClearing) continue;
    Sprite& effect = g.effectSprites[j - 1];
    effect.state = 255;
    effect.x = s.x - 35;
    effect.y = s.y - 35;
    s.state = 0;
    s.y = -50;
    s.srcY = 0;
    g.score += g.specialBonus + (g.stepCleared + 7) * g.chain * 10;
    g.levelProgress += g.chain + g.specialCount + g.level - 1;
    if (g.specialCount != 0) {
      g.specialCount = 0;
      g.specialBonus = 0;
    }
    if (g.level < lastLevel) CheckLevelUp();
  }
}

static void EndClearStep() {
  if (g.stepCleared > g.mostCleared) g.mostCleared = g.stepCleared;
  g.phase = PhaseLoosen;
  g.stepCleared = 0;
  g.phaseTimer = 0;
}

void ClearStep() {
  g.phaseTimer += 1;
  const int32_t t = g.phaseTimer;
  if (t == 1) {
    StartClearing();
  } else if (t == 15) {
    ShowVanishing();
  } else if (t == 30 * g.tickScale) {
    RemoveClearing();
  } else if (t == 40 * g.tickScale) {
    EndClearStep();
  }
}
