#include "game/game.h"
#include "game/state.h"

// phaseTimer in the intro: 0 set-up, 1 waiting for Confirm, 2.. the time line,
// -1 the fly-away (nothing timed).
static constexpr int32_t introWaiting = 1;
static constexpr int32_t introFlying = -1;
static constexpr int32_t introFlyState = 2;
static constexpr int32_t pictureRestY = 56;

// One row of the time line; its count is scaled by tickScale.
struct IntroCue {
  int32_t at;
  const char* sound;
  int32_t firstShown;  // uiSprites record
  int32_t shownCount;
};

static constexpr IntroCue introCues[] = {
    {10, ".\\sound\\intro1.wav", introLetters + 0, 1},
    {35, ".\\sound\\intro2.wav", introLetters + 1, 1},
    {60, ".\\sound\\intro3.wav", introLetters + 2, 1},
    {85, ".\\sound\\intro4.wav", introLetters + 3, 1},
    {110, ".\\sound\\intro5.wav", introLetters + 4, 2},  // letter 5 and the picture
    {135, ".\\sound\\intro6.wav", 0, 0},
};
static constexpr int32_t flyAwayAt = 165;

static void PulsePrompt() {
  Sprite& prompt = g.uiSprites[startPrompt];
  if (prompt.state == 1) {
    prompt.growW -= 1;
    prompt.growH -= 1;
    if (prompt.growW < -6) prompt.state = 2;
  } else if (prompt.state == 2) {
    prompt.growW += 1;
    prompt.growH += 1;
    if (prompt.growW > 8) prompt.state = 1;
  }
}

void IntroStep() {
  const int32_t k = g.tickScale;
  if (g.phaseTimer >= 2) g.phaseTimer += 1;

  Sprite& picture = g.uiSprites[introPicture];
  if (g.phaseTimer > 110 * k && g.phaseTimer <= 135 * k && picture.y < pictureRestY) picture.y += 15;

  if (g.phaseTimer == 0) {
    for (int32_t i = 0; i < 4; ++i) g.pieceSlots[i] = i + 1;
    g.backgroundIndex = 0;
    g.mascotState = 0;
    g.mascotTimer = 0;
    g.phaseTimer = introWaiting;
  }
  if (g.phaseTimer == introWaiting) {
    PulsePrompt();
    return;
  }

  for (const IntroCue& cue : introCues) {
    if (g.phaseTimer != cue.at * k) continue;
    PlaySoundFromFile(cue.sound, PLAY_BACKGROUND);
    for (int32_t i = 0; i < cue.shownCount; ++i) g.uiSprites[cue.firstShown + i].state = 1;
    return;
  }
  if (g.phaseTimer == flyAwayAt * k) {
    for (int32_t r = introLetters; r <= introPicture; ++r) g.uiSprites[r].state = introFlyState;
    g.phaseTimer = introFlying;
  }
}

// Each record flies off in its own direction and is hidden past its bound.
struct FlyAway {
  int32_t dx;
  int32_t dy;
  bool alongY;    // the bound is on y, else on x
  bool pastHigh;  // past when above the bound, else below it
  int32_t bound;
};

static constexpr FlyAway flyAways[] = {
    {-30, 0, false, false, -50},  // letter 1
    {-20, -20, false, false, -50},  // letter 2
    {0, -30, true, false, -60},  // letter 3
    {20, -20, true, false, -65},  // letter 4: its leaving ends the intro
    {30, 0, false, true, 650},  // letter 5
    {0, -20, true, false, -60},  // the picture
};
static constexpr int32_t lastToLeave = introLetters + 3;

void FlyAwayStep() {
  for (int32_t i = 0; i < 6; ++i) {
    Sprite& s = g.uiSprites[introLetters + i];
    if (s.state != introFlyState) continue;
    const FlyAway& f = flyAways[i];
    s.x += f.dx;
    s.y += f.dy;
    const int32_t v = f.alongY ? s.y : s.x;
    if (f.pastHigh ? v <= f.bound : v >= f.bound) continue;
    s.state = 0;
    if (introLetters + i == lastToLeave) {
      PlayMusicFile(".\\sound\\01.mid", PLAY_REPEATING);
      g.phaseTimer = 0;
      g.phase = PhaseSpawn;
    }
  }
}
