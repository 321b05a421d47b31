// Drawing into the back buffer.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/sdl/layer.h"

namespace {

int opacity = 255;  // 255 while blending is off

// src nullptr: the whole image.
int Blit(const LayerImage& image, int transparent, const SDL_Rect* src, const SDL_Rect& dst, bool mirrored) {
  if (opacity == 0) return 0;
  SDL_Texture* texture = transparent != 0 ? image.keyed : image.plain;
  if (texture == image.plain) {
    // A straight copy is much faster than a blend that changes nothing.
    const bool blend = !image.opaque || opacity < 255;
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  }
  SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(opacity));
  const int result = mirrored ? SDL_RenderCopyEx(LayerRenderer(), texture, src, &dst, 0.0, nullptr, SDL_FLIP_HORIZONTAL)
                              : SDL_RenderCopy(LayerRenderer(), texture, src, &dst);
  return result == 0 ? 0 : -1;
}

}  // namespace

void ResetDrawing() { opacity = 255; }

int SelectDrawTarget(int target) {
  if (target != TARGET_BACK_BUFFER || LayerRenderer() == nullptr) return -1;
  return SDL_SetRenderTarget(LayerRenderer(), nullptr) == 0 ? 0 : -1;
}

int ClearDrawTarget() {
  SDL_Renderer* renderer = LayerRenderer();
  if (renderer == nullptr) return -1;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  return SDL_RenderClear(renderer) == 0 ? 0 : -1;
}

int DrawImagePart(int x, int y, int srcX, int srcY, int w, int h, ImageHandle image, int transparent,
                  int mirrored) {
  const LayerImage* picture = FindImage(image);
  if (picture == nullptr || LayerRenderer() == nullptr) return -1;
  if (w <= 0 || h <= 0) return 0;
  // Only the part of the source rectangle inside the image is drawn, each pixel where it
  // would have gone: SDL would instead stretch what is left over the whole rectangle.
  const int64_t left = std::max<int64_t>(srcX, 0);
  const int64_t top = std::max<int64_t>(srcY, 0);
  const int64_t right = std::min<int64_t>(int64_t{srcX} + w, picture->w);
  const int64_t bottom = std::min<int64_t>(int64_t{srcY} + h, picture->h);
  if (left >= right || top >= bottom) return 0;
  const int64_t dstX = mirrored != 0 ? int64_t{x} + (int64_t{srcX} + w - right) : int64_t{x} + (left - srcX);
  const int64_t dstY = int64_t{y} + (top - srcY);
  if (dstX >= SCREEN_W || dstY >= SCREEN_H || dstX + (right - left) <= 0 || dstY + (bottom - top) <= 0) return 0;
  const SDL_Rect src{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                     static_cast<int>(bottom - top)};
  const SDL_Rect dst{static_cast<int>(dstX), static_cast<int>(dstY), src.w, src.h};
  return Blit(*picture, transparent, &src, dst, mirrored != 0);
}

int DrawImageStretched(int x1, int y1, int x2, int y2, ImageHandle image, int transparent) {
  const LayerImage* picture = FindImage(image);
  if (picture == nullptr || LayerRenderer() == nullptr) return -1;
  if (x2 <= x1 || y2 <= y1) return 0;
  if (x1 >= SCREEN_W || y1 >= SCREEN_H || x2 <= 0 || y2 <= 0) return 0;
  const int64_t w = int64_t{x2} - x1;
  const int64_t h = int64_t{y2} - y1;
  if (w > std::numeric_limits<int>::max() || h > std::numeric_limits<int>::max()) return -1;
  const SDL_Rect dst{x1, y1, static_cast<int>(w), static_cast<int>(h)};
  return Blit(*picture, transparent, nullptr, dst, false);
}

int SetBlendMode(int mode, int newOpacity) {
  if (mode == BLEND_NONE) {
    opacity = 255;
  } else if (mode == BLEND_ALPHA) {
    opacity = std::clamp(newOpacity, 0, 255);
  } else {
    return -1;
  }
  return 0;
}
