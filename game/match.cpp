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

// The opposite member k of a line through the middle whose first outer member
// lies at (dx, dy) from it.
static bool FindOpposite(const Sprite& middle, int32_t dx, int32_t dy, int32_t* found) {
  for (int32_t k = poolFirst; k < poolEnd; ++k) {
    if (IsOuterMember(g.blockSprites[k], middle.srcX, middle.x - dx, middle.y - dy)) {
      *found = k;
      return true;
    }
  }
  return false;
}

static bool IsNeighbourOffset(int32_t d) { return d == -50 || d == 0 || d == 50; }

// Every record j is tried as an outer member; where it lies from the middle
// names the one line it can belong to (across, down or a diagonal), so only
// that line's opposite cell is searched.
static void MarkLinesThrough(int32_t i) {
  Sprite& middle = g.blockSprites[i];
  for (int32_t j = poolFirst; j < poolEnd; ++j) {
    const Sprite& outer = g.blockSprites[j];
    const int32_t dx = outer.x - middle.x;
    const int32_t dy = outer.y - middle.y;
    if (!IsNeighbourOffset(dx) || !IsNeighbourOffset(dy) || (dx == 0 && dy == 0)) continue;
    if (!IsOuterMember(outer, middle.srcX, outer.x, outer.y)) continue;
    int32_t k = 0;
    if (!FindOpposite(middle, dx, dy, &k)) continue;
    middle.state = BlockMatched;
    g.blockSprites[j].state = BlockMatched;
    g.blockSprites[k].state = BlockMatched;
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
