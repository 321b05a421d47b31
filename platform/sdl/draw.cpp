// Drawing into the back buffer: a 640 x 480 ARGB8888 surface that PresentBackBuffer shows.
// The layer composes it itself. SDL's blitters take a slow path for colour-keyed, faded
// images (several milliseconds for one full-screen layer), and its renderer stretches
// what is left of a source rectangle that runs off the image.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/sdl/layer.h"

namespace {

int opacity = 255;  // 255 while blending is off

// One axis of a draw: the destination run [dst, dst + len) shows the source run
// [src, src + srcLen), scaled to fit, nearest pixel, and back to front when reversed.
struct Axis {
  int64_t dst, len;
  int src, srcLen;
  bool reversed;
};

int SourceAt(const Axis& a, int64_t k) {
  int64_t i = (2 * k + 1) * a.srcLen / (2 * a.len);  // the source pixel under the centre of k
  if (a.reversed) i = a.srcLen - 1 - i;
  return a.src + static_cast<int>(i);
}

// (s * a + d * (255 - a)) / 255, rounded, for one 8-bit channel and a in 0..255; in 16 bits,
// which lets the compiler mix eight channels at a time.
uint8_t MixChannel(uint16_t s, uint16_t d, uint16_t a) {
  const auto x = static_cast<uint16_t>(s * a + d * (255 - a) + 128);
  return static_cast<uint8_t>((x + (x >> 8)) >> 8);
}

// The kernels below work on whole rows without branches, so that the compiler does
// several pixels at a time.

// out = s mixed over d with opacity a, channel by channel, over n pixels.
void MixRow(uint32_t* out, const uint32_t* s, const uint32_t* d, int n, uint32_t a) {
  const auto* sb = reinterpret_cast<const uint8_t*>(s);
  const auto* db = reinterpret_cast<const uint8_t*>(d);
  auto* ob = reinterpret_cast<uint8_t*>(out);
  for (int j = 0; j < n * 4; ++j) ob[j] = MixChannel(sb[j], db[j], static_cast<uint16_t>(a));
}

// d = s wherever the source pixel counts: everywhere, or where it is not black.
template <bool KEY>
void PutRow(uint32_t* d, const uint32_t* s, const uint32_t* source, int n) {
  for (int i = 0; i < n; ++i) d[i] = !KEY || (source[i] & 0x00FFFFFFu) != 0 ? s[i] | 0xFF000000u : d[i];
}

// Pictures with translucent pixels of their own, pixel by pixel.
template <bool KEY>
void MixRowByAlpha(uint32_t* d, const uint32_t* s, int n, uint32_t fade) {
  for (int i = 0; i < n; ++i) {
    auto a = static_cast<uint16_t>((fade * (s[i] >> 24) + 127) / 255);
    if (KEY && (s[i] & 0x00FFFFFFu) == 0) a = 0;
    uint32_t mixed = 0xFF000000u;
    for (const int shift : {0, 8, 16}) {
      mixed |= uint32_t{MixChannel((s[i] >> shift) & 0xFF, (d[i] >> shift) & 0xFF, a)} << shift;
    }
    d[i] = mixed;
  }
}

template <bool KEY, bool BLEND, bool PIXEL_ALPHA>
void ComposeRows(const SDL_Surface& image, const Axis& h, const Axis& v, int x0, int x1, int y0, int y1) {
  static int columns[SCREEN_W];
  static uint32_t gathered[SCREEN_W];
  static uint32_t mixed[SCREEN_W];
  const int n = x1 - x0;
  for (int x = x0; x < x1; ++x) columns[x - x0] = SourceAt(h, x - h.dst);
  const bool straight = h.len == h.srcLen && !h.reversed;
  const auto fade = static_cast<uint32_t>(opacity);
  SDL_Surface& back = *LayerBackBuffer();
  for (int y = y0; y < y1; ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(image.pixels) +
                                                        SourceAt(v, y - v.dst) * image.pitch);
    auto* dst = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(back.pixels) + y * back.pitch) + x0;
    const uint32_t* run = src + columns[0];
    if (!straight) {
      for (int i = 0; i < n; ++i) gathered[i] = src[columns[i]];
      run = gathered;
    }
    if constexpr (PIXEL_ALPHA) {
      MixRowByAlpha<KEY>(dst, run, n, fade);
    } else if constexpr (BLEND) {
      MixRow(mixed, run, dst, n, fade);
      PutRow<KEY>(dst, mixed, run, n);
    } else if constexpr (KEY) {
      PutRow<true>(dst, run, run, n);
    } else {
      std::memcpy(dst, run, static_cast<size_t>(n) * 4);
    }
  }
}

int Compose(const LayerImage& image, const Axis& h, const Axis& v, int transparent) {
  const int x0 = static_cast<int>(std::max<int64_t>(h.dst, 0));
  const int x1 = static_cast<int>(std::min<int64_t>(h.dst + h.len, SCREEN_W));
  const int y0 = static_cast<int>(std::max<int64_t>(v.dst, 0));
  const int y1 = static_cast<int>(std::min<int64_t>(v.dst + v.len, SCREEN_H));
  if (x0 >= x1 || y0 >= y1 || opacity == 0) return 0;
  const SDL_Surface& pixels = *image.pixels;
  const bool key = transparent != 0;
  if (!image.opaque) {
    if (key) ComposeRows<true, true, true>(pixels, h, v, x0, x1, y0, y1);
    else ComposeRows<false, true, true>(pixels, h, v, x0, x1, y0, y1);
  } else if (opacity < 255) {
    if (key) ComposeRows<true, true, false>(pixels, h, v, x0, x1, y0, y1);
    else ComposeRows<false, true, false>(pixels, h, v, x0, x1, y0, y1);
  } else {
    if (key) ComposeRows<true, false, false>(pixels, h, v, x0, x1, y0, y1);
    else ComposeRows<false, false, false>(pixels, h, v, x0, x1, y0, y1);
  }
  return 0;
}

}  // namespace

void ResetDrawing() { opacity = 255; }

int SelectDrawTarget(int target) {
  return target == TARGET_BACK_BUFFER && LayerBackBuffer() != nullptr ? 0 : -1;
}

int ClearDrawTarget() {
  SDL_Surface* back = LayerBackBuffer();
  if (back == nullptr) return -1;
  return SDL_FillRect(back, nullptr, 0xFF000000u) == 0 ? 0 : -1;
}

int DrawImagePart(int x, int y, int srcX, int srcY, int w, int h, ImageHandle image, int transparent,
                  int mirrored) {
  const LayerImage* picture = FindImage(image);
  if (picture == nullptr || LayerBackBuffer() == nullptr) return -1;
  if (w <= 0 || h <= 0) return 0;
  // Only the part of the source rectangle inside the image is drawn, each pixel where it
  // would have gone.
  const int64_t left = std::max<int64_t>(srcX, 0);
  const int64_t top = std::max<int64_t>(srcY, 0);
  const int64_t right = std::min<int64_t>(int64_t{srcX} + w, picture->pixels->w);
  const int64_t bottom = std::min<int64_t>(int64_t{srcY} + h, picture->pixels->h);
  if (left >= right || top >= bottom) return 0;
  const int64_t dstX = mirrored != 0 ? int64_t{x} + (int64_t{srcX} + w - right) : int64_t{x} + (left - srcX);
  const int64_t dstY = int64_t{y} + (top - srcY);
  const Axis across{dstX, right - left, static_cast<int>(left), static_cast<int>(right - left), mirrored != 0};
  const Axis down{dstY, bottom - top, static_cast<int>(top), static_cast<int>(bottom - top), false};
  return Compose(*picture, across, down, transparent);
}

int DrawImageStretched(int x1, int y1, int x2, int y2, ImageHandle image, int transparent) {
  const LayerImage* picture = FindImage(image);
  if (picture == nullptr || LayerBackBuffer() == nullptr) return -1;
  if (x2 <= x1 || y2 <= y1) return 0;
  const Axis across{x1, int64_t{x2} - x1, 0, picture->pixels->w, false};
  const Axis down{y1, int64_t{y2} - y1, 0, picture->pixels->h, false};
  return Compose(*picture, across, down, transparent);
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
