#include "game/game.h"
#include "game/state.h"

namespace {

constexpr int32_t walkerStopX = 380;  // it halts one pixel past this
constexpr int32_t walkerGoneX = 650;
constexpr int32_t walkerLastPicture = 750;
constexpr int32_t bandTileWidth = 250;
constexpr int32_t bandTileCount = 4;

// False on the count that starts the first picture: its fade waits a frame.
bool TickClock() {
  g.endingTick += 1;
  if (g.endingTick < 10 * g.tickScale) return true;
  g.endingTick = 0;
  g.endingCount += 1;
  switch (g.endingCount) {
    case 40: g.uiSprites[walker].state = 2; break;
    case 100: g.uiSprites[endingPicture1].state = 254; return false;
    case 200: g.uiSprites[endingPicture2].state = 255; break;
    default: break;
  }
  return true;
}

// A picture's state is its opacity: it counts down while fading in and up
// while fading out.
void FadeFirstPicture() {
  Sprite& picture = g.uiSprites[endingPicture1];
  if (picture.state > 1 && g.endingCount < 160) {
    picture.state -= 1;
  } else if (picture.state != 0 && g.endingCount >= 160) {
    picture.state += 1;
    if (picture.state == 256) picture.state = 0;
  }
}

// The third picture begins once the second is fully shown.
void FadeLaterPictures() {
  Sprite& second = g.uiSprites[endingPicture2];
  Sprite& third = g.uiSprites[endingPicture3];
  if (second.state > 1) {
    second.state -= 1;
    if (second.state == 1) {
      third.state = 254;
      return;
    }
  }
  if (third.state > 1) third.state -= 1;
}

// A tile that has left on the left goes behind the tile before it in the
// cycle, measured after that tile's move, so no gap ever opens.
void ScrollBand() {
  for (int i = 0; i < bandTileCount; ++i) g.uiSprites[bandTiles + i].x -= 1;
  for (int i = 0; i < bandTileCount; ++i) {
    Sprite& tile = g.uiSprites[bandTiles + i];
    if (tile.x < -bandTileWidth)
      tile.x = g.uiSprites[bandTiles + (i + bandTileCount - 1) % bandTileCount].x + bandTileWidth;
  }
}

void StepWalker() {
  Sprite& figure = g.uiSprites[walker];
  if (figure.state < 1) return;
  g.phaseTimer += 1;
  if (g.phaseTimer >= 6 * g.tickScale) {
    figure.srcX = figure.srcX >= walkerLastPicture ? 0 : figure.srcX + 150;
    g.phaseTimer = 0;
  }
  if (figure.state == 2) {
    figure.x += 1;
    if (figure.x > walkerStopX) figure.state = 1;
  } else if (g.endingCount > 460) {
    figure.x += 1;
    if (figure.x > walkerGoneX) figure.state = 0;
  }
}

}  // namespace

void EndingStep() {
  if (TickClock()) FadeFirstPicture();
  FadeLaterPictures();
  ScrollBand();
  StepWalker();
}
