#include <cstdio>

#include "game/game.h"
#include "game/state.h"

static constexpr int32_t bannerRestY = 485;
static constexpr int32_t bannerStopY = 200;
static constexpr int32_t ringRestGrow = -75;
static constexpr int32_t ringSweepGrow = 100;  // the ring's size at which junk turns
static constexpr int32_t junkIndex = junkColour / 50;
static constexpr int32_t sweepIndex = sweepColour / 50;
static constexpr int32_t shownScoreMax = 99999999;  // eight digits

static void BannerStep() {
  Sprite& banner = g.uiSprites[allClearBanner];
  if (banner.state == 1) {
    if (banner.y > bannerStopY) {
      banner.y -= 20;
      if (banner.y < bannerStopY) {
        PlaySoundFromFile(".\\sound\\06.wav", PLAY_BACKGROUND);
        banner.state = 2;
      }
    }
  } else if (banner.state >= 2) {
    banner.state += 10;
    if (banner.state > 255) {
      banner.state = 0;
      banner.y = bannerRestY;
    }
  }
}

// The piece's records take their colours only here, so a turn shows, and
// counts for matching, from the frame it is made.
static void PieceColoursStep() {
  for (int32_t i = 0; i < 4; ++i) g.blockSprites[g.pieceSlots[i]].srcX = 50 * g.pieceColours[i];
}

static void DigitsStep() {
  int32_t shown = g.score > shownScoreMax ? shownScoreMax : g.score;
  for (int32_t i = 7; i >= 0; --i) {
    g.uiSprites[scoreDigits + i].srcX = 20 * (shown % 10);
    shown /= 10;
  }
  g.uiSprites[levelDigits].srcX = 30 * (g.level / 10);
  g.uiSprites[levelDigits + 1].srcX = 30 * (g.level % 10);
}

// The layer fades in over the scene background, then becomes it; each change
// fetches the image of the next. The fifth has nothing left to fetch.
static void BackgroundStep() {
  if (g.backgroundSwapPending != 1) return;
  if (g.nextBackdrop.state != 1) {
    g.nextBackdrop.state -= 1;
    return;
  }
  g.backdrop.image = g.nextBackdrop.image;
  g.nextBackdrop.state = 0;
  g.backgroundSwapPending = 0;
  if (g.backgroundIndex < 4) g.nextBackdrop.image = g.backgroundTable[g.backgroundIndex];
  g.backgroundIndex += 1;
}

static void SweepStep() {
  Sprite& ring = g.uiSprites[sweepRing];
  if (g.sweepActive != 1 || ring.state == 0) return;
  if (ring.state > 250) {
    ring.state = 0;
    ring.growW = ringRestGrow;
    ring.growH = ringRestGrow;
    return;
  }
  ring.state += 10;
  ring.growW += 25;
  ring.growH += 25;
  if (ring.growW != ringSweepGrow) return;
  for (int32_t i = 1; i < blockRecordCount; ++i)
    if (g.blockSprites[i].srcX == junkColour) g.blockSprites[i].srcX = sweepColour;
  for (int32_t i = 0; i < 4; ++i)
    if (g.pieceColours[i] == junkIndex) g.pieceColours[i] = sweepIndex;
}

// Once per clear step, from the first effect to reach its second picture.
static void ChainSound() {
  if (g.chainSoundPlayed != 0) return;
  if (g.chain >= 1 && g.chain <= 6) {
    PlaySoundHandle(g.chainSounds[g.chain - 1], PLAY_BACKGROUND, 1);
  } else if (g.chain >= 7) {
    // Room for steps of up to eight digits; a longer name would be the wrong file.
    char name[24];
    const int n = std::snprintf(name, sizeof name, ".\\sound\\ren%d.wav", static_cast<int>(g.chain));
    if (n > 0 && n < static_cast<int>(sizeof name)) PlaySoundFromFile(name, PLAY_BACKGROUND);
  }
  g.chainSoundPlayed = 1;
}

// The effect's pictures: on reaching `at` with picture srcY, it moves on to the
// next picture and its state skips ahead, so the later pictures stay longer.
struct EffectCue {
  int32_t srcY;
  int32_t at;
  int32_t skip;
};

static constexpr EffectCue effectCues[] = {
    {0, 11, 10}, {120, 22, 10}, {240, 33, 10}, {360, 45, 20},
    {480, 67, 20}, {600, 89, 30}, {720, 121, 30},
};
static constexpr int32_t effectStarted = 255;
static constexpr int32_t effectLastSrcY = 840;
static constexpr int32_t effectEndState = 153;

static void EffectStep(Sprite& e) {
  if (e.state == 0) return;
  if (e.state == effectStarted) {
    e.state = 10;
    return;
  }
  e.state += 1;
  if (e.srcY == effectLastSrcY && e.state == effectEndState) {
    e.state = 0;
    e.srcY = 0;
    e.y = -200;
    g.chainSoundPlayed = 0;
    return;
  }
  for (const EffectCue& cue : effectCues) {
    if (e.srcY != cue.srcY || e.state != cue.at) continue;
    if (cue.srcY == 0) ChainSound();
    e.srcY += 120;
    e.state += cue.skip;
    return;
  }
}

void DisplayTail() {
  BannerStep();
  PieceColoursStep();
  DigitsStep();
  BackgroundStep();
  SweepStep();
  for (Sprite& e : g.effectSprites) EffectStep(e);
}

void OnSweepButton() {
  if (g.scene != ScenePlay || g.phase != PhaseFalling || g.sweepActive != 0) return;
  PlaySoundFromFile(".\\sound\\10.wav", PLAY_BACKGROUND);
  g.uiSprites[sweepRing].state = 1;
  g.sweepActive = 1;
}
