#include "game/game.h"
#include "game/state.h"

namespace {

// Black is drawn only by an opaque backdrop; translucent ones skip it like sprites.
void DrawBackdrop(const Backdrop& b) {
  if (b.state <= 0) return;
  if (b.state == 1) {
    DrawImagePart(0, 0, 0, 0, b.width, b.height, b.image, 0, 0);
    return;
  }
  SetBlendMode(BLEND_ALPHA, 255 - b.state);
  DrawImagePart(0, 0, 0, 0, b.width, b.height, b.image, 1, 0);
  SetBlendMode(BLEND_NONE, 0);
}

// A grow stretches the whole image about the plain rectangle's centre; an odd
// pixel goes to the right or bottom edge.
void DrawSprite(const Sprite& s) {
  if (s.state <= 0) return;
  if (s.state >= 2) SetBlendMode(BLEND_ALPHA, 255 - s.state);
  if (s.growW != 0 || s.growH != 0) {
    const int32_t hw = s.growW / 2;
    const int32_t hh = s.growH / 2;
    DrawImageStretched(s.x - hw, s.y - hh, s.x + s.width + s.growW - hw,
                       s.y + s.height + s.growH - hh, s.image, 1);
  } else {
    DrawImagePart(s.x, s.y, s.srcX, s.srcY, s.width, s.height, s.image, 1, 0);
  }
  if (s.state >= 2) SetBlendMode(BLEND_NONE, 0);
}

}  // namespace

void DrawAllSprites() {
  DrawBackdrop(g.backdrop);
  DrawBackdrop(g.nextBackdrop);
  for (const Sprite& s : g.blockSprites) DrawSprite(s);
  for (const Sprite& s : g.uiSprites) DrawSprite(s);
  for (const Sprite& s : g.effectSprites) DrawSprite(s);
}
