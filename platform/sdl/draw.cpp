// Drawing into the back buffer: a 640 x 480 ARGB8888 surface that PresentBackBuffer shows.
// The layer composes it itself. SDL's blitters take a slow path for colour-keyed, faded
// images (several milliseconds for one full-screen layer), and its renderer stretches
// what is left of a source rectangle that runs off the image.
#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

#include "platform/sdl/layer.h"

namespace {

int opacity = 255;  // 255 while blending is off
// A clear is put off until something needs the black: a frame that starts with an opaque
// full-screen picture, as most do, never fills the buffer only to cover it.
bool clearOwed = false;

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

// The kernels below work on whole rows; with SSE2 (the x86-64 baseline) four pixels at a
// time, in the same arithmetic as MixChannel.

#if defined(__SSE2__)
inline __m128i MixHalf(__m128i s, __m128i d, __m128i a, __m128i inverse) {
  const __m128i x = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, inverse)),
                                  _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Four pixels of s mixed over d; where KEY, black source pixels leave d as it is.
template <bool KEY>
inline __m128i MixFour(__m128i s, __m128i d, __m128i a, __m128i inverse) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = MixHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), a, inverse);
  const __m128i hi = MixHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), a, inverse);
  const __m128i mixed = _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
  if constexpr (!KEY) return mixed;
  const __m128i black = _mm_cmpeq_epi32(_mm_and_si128(s, _mm_set1_epi32(0x00FFFFFF)), zero);
  return _mm_or_si128(_mm_and_si128(black, d), _mm_andnot_si128(black, mixed));
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define PLUMBRICK_AVX2 1
// Eight pixels at a time where the processor has AVX2; the same arithmetic again.
template <bool KEY>
__attribute__((target("avx2"))) int MixRowAvx2(uint32_t* d, const uint32_t* s, int n, uint32_t a) {
  const __m256i alpha = _mm256_set1_epi16(static_cast<short>(a));
  const __m256i inverse = _mm256_set1_epi16(static_cast<short>(255 - a));
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i half = _mm256_set1_epi16(128);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i black = _mm256_cmpeq_epi32(_mm256_and_si256(sv, rgb), zero);
    if (KEY && _mm256_movemask_epi8(black) == -1) continue;
    auto* dp = reinterpret_cast<__m256i*>(d + i);
    const __m256i dv = _mm256_loadu_si256(dp);
    __m256i x = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sv, zero), alpha),
                                                  _mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, zero), inverse)),
                                 half);
    const __m256i lo = _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
    x = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sv, zero), alpha),
                                          _mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, zero), inverse)),
                         half);
    const __m256i hi = _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
    const __m256i mixed = _mm256_or_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
    _mm256_storeu_si256(dp, KEY ? _mm256_blendv_epi8(mixed, dv, black) : mixed);
  }
  return i;
}
const bool hasAvx2 = [] {
  __builtin_cpu_init();  // this may run before the library's own constructors
  return __builtin_cpu_supports("avx2") != 0;
}();
#endif

// d = s mixed over d with opacity a, channel by channel, over n pixels; where KEY, black
// source pixels are skipped.
template <bool KEY>
void MixRow(uint32_t* d, const uint32_t* s, int n, uint32_t a) {
  int i = 0;
#if defined(PLUMBRICK_AVX2)
  if (hasAvx2) i = MixRowAvx2<KEY>(d, s, n, a);
#endif
#if defined(__SSE2__)
  const __m128i alpha = _mm_set1_epi16(static_cast<short>(a));
  const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - a));
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    // Runs of black, as the insides of frames have, cost a test and nothing else.
    if (KEY && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, rgb), _mm_setzero_si128())) == 0xFFFF) continue;
    auto* dp = reinterpret_cast<__m128i*>(d + i);
    _mm_storeu_si128(dp, MixFour<KEY>(sv, _mm_loadu_si128(dp), alpha, inverse));
  }
#endif
  for (; i < n; ++i) {
    if (KEY && (s[i] & 0x00FFFFFFu) == 0) continue;
    uint32_t mixed = 0xFF000000u;
    for (const int shift : {0, 8, 16}) {
      mixed |= uint32_t{MixChannel((s[i] >> shift) & 0xFF, (d[i] >> shift) & 0xFF, static_cast<uint16_t>(a))}
               << shift;
    }
    d[i] = mixed;
  }
}

// d = s (opaque) wherever the source pixel is not black.
void PutKeyedRow(uint32_t* d, const uint32_t* s, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i black = _mm_cmpeq_epi32(_mm_and_si128(sv, rgb), _mm_setzero_si128());
    const int skipped = _mm_movemask_epi8(black);
    if (skipped == 0xFFFF) continue;
    auto* dp = reinterpret_cast<__m128i*>(d + i);
    const __m128i put = _mm_or_si128(sv, opaque);
    _mm_storeu_si128(dp, skipped == 0 ? put : _mm_or_si128(_mm_and_si128(black, _mm_loadu_si128(dp)),
                                                            _mm_andnot_si128(black, put)));
  }
#endif
  for (; i < n; ++i) {
    if ((s[i] & 0x00FFFFFFu) != 0) d[i] = s[i] | 0xFF000000u;
  }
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
  const int n = x1 - x0;
  // Unscaled axes need no division per pixel.
  const bool straight = h.len == h.srcLen && !h.reversed;
  const bool straightDown = v.len == v.srcLen;
  if (straight) {
    columns[0] = SourceAt(h, x0 - h.dst);
  } else {
    for (int x = x0; x < x1; ++x) columns[x - x0] = SourceAt(h, x - h.dst);
  }
  const auto fade = static_cast<uint32_t>(opacity);
  SDL_Surface& back = *LayerTarget();
  for (int y = y0; y < y1; ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(image.pixels) +
                                                        (straightDown ? v.src + static_cast<int>(y - v.dst) : SourceAt(v, y - v.dst)) * image.pitch);
    auto* dst = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(back.pixels) + y * back.pitch) + x0;
    const uint32_t* run = src + columns[0];
    if (!straight) {
      for (int i = 0; i < n; ++i) gathered[i] = src[columns[i]];
      run = gathered;
    }
    if constexpr (PIXEL_ALPHA) {
      MixRowByAlpha<KEY>(dst, run, n, fade);
    } else if constexpr (BLEND) {
      MixRow<KEY>(dst, run, n, fade);
    } else if constexpr (KEY) {
      PutKeyedRow(dst, run, n);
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
  const bool coversAll = x0 == 0 && y0 == 0 && x1 == SCREEN_W && y1 == SCREEN_H;
  if (clearOwed && !(coversAll && image.opaque && opacity == 255 && !key)) FinishClear();
  clearOwed = false;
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

void ResetDrawing() {
  opacity = 255;
  clearOwed = false;
}

void FinishClear() {
  if (!clearOwed) return;
  clearOwed = false;
  if (SDL_Surface* back = LayerTarget()) SDL_FillRect(back, nullptr, 0xFF000000u);
}

int SelectDrawTarget(int target) {
  return target == TARGET_BACK_BUFFER && LayerTarget() != nullptr ? 0 : -1;
}

int ClearDrawTarget() {
  if (LayerTarget() == nullptr) return -1;
  clearOwed = true;
  return 0;
}

int DrawImagePart(int x, int y, int srcX, int srcY, int w, int h, ImageHandle image, int transparent,
                  int mirrored) {
  const LayerImage* picture = FindImage(image);
  if (picture == nullptr || LayerTarget() == nullptr) return -1;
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
  if (picture == nullptr || LayerTarget() == nullptr) return -1;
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
