#include "game/game.h"
#include "game/state.h"

namespace {

constexpr int32_t mascotIdle = 0;
constexpr int32_t mascotRising = 1;
constexpr int32_t mascotShown = 2;
constexpr int32_t mascotSinking = 3;

constexpr int32_t mascotTopY = 393;     // lower edge on the screen's bottom edge
constexpr int32_t mascotBottomY = 483;  // wholly below the screen
constexpr int32_t mascotSpeed = 10;
constexpr int32_t mascotShowFrames = 100;  // the showing ends once the timer passes this

// A request only starts the mascot from idle; a busy mascot drops it for good.
void TakeRequest() {
  if (g.mascotTrigger != 1) return;
  if (g.mascotState == mascotIdle) {
    g.mascotState = mascotRising;
    g.uiSprites[mascot].state = 1;
    int32_t r = GetRandomUpTo(13);
    // Columns 82, 164 and 246 of the sheet hold the random messages.
    g.uiSprites[mascotMessage].srcX = 82 + 82 * (r / 5);
    g.uiSprites[mascotMessage].srcY = 45 * (r % 5);
  }
  g.mascotTrigger = 0;
}

void Rise() {
  Sprite& body = g.uiSprites[mascot];
  if (body.y != mascotTopY) {
    body.y -= mascotSpeed;
    return;
  }
  g.uiSprites[mascotBubble].state = 1;
  g.uiSprites[mascotMessage].state = 1;
  // Only bonus messages (column 0) cheer aloud; the all-clear banner plays
  // the same sound itself.
  if (g.uiSprites[mascotMessage].srcX == 0 && g.mascotQuiet != 1)
    PlaySoundFromFile(".\\sound\\06.wav", PLAY_BACKGROUND);
  g.mascotState = mascotShown;
  g.mascotQuiet = 0;
}

void Show() {
  g.mascotTimer += 1;
  if (g.mascotTimer <= mascotShowFrames) return;
  g.uiSprites[mascotBubble].state = 0;
  g.uiSprites[mascotMessage].state = 0;
  g.uiSprites[mascotMessage].srcX = 0;
  g.mascotTimer = 0;
  g.mascotState = mascotSinking;
}

void Sink() {
  Sprite& body = g.uiSprites[mascot];
  if (body.y != mascotBottomY) {
    body.y += mascotSpeed;
    return;
  }
  body.state = 0;
  g.mascotState = mascotIdle;
}

}  // namespace

void MascotStep() {
  TakeRequest();
  switch (g.mascotState) {
    case mascotRising: Rise(); break;
    case mascotShown: Show(); break;
    case mascotSinking: Sink(); break;
    default: break;  // idle, or pending until the landing is over
  }
}
