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

// One axis of a draw: the destination run [dst, dst + len) shows the source run
// [src, src + srcLen), scaled to fit, nearest pixel, and back to front when reversed.
struct Axis {
  int64_t dst, len;
  int src, srcLen;
  bool reversed;
  bool operator==(const Axis&) const = default;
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

// One call of a frame as recorded, composed when the frame is shown or read. The key alone
// tells two calls apart: handles are never reused, so equal keys draw equal pixels.
struct DrawKey {
  ImageHandle image;  // 0 for a clear
  Axis h, v;
  int opacity;
  bool key;
  bool operator==(const DrawKey&) const = default;
};
struct DrawCall {
  DrawKey key;
  SDL_Surface* pixels;  // held by a reference of the call's own until composed
  bool opaque;
  int x0, x1, y0, y1;   // the part of the screen it touches
};

// More calls than any frame of the game makes; past this a frame is composed as it goes.
constexpr int MAX_CALLS = 512;
DrawCall calls[MAX_CALLS];
int callCount = 0;
int composedCount = 0;    // calls[0, composedCount) are already in the back buffer
bool spilled = false;     // part of this frame was composed early: its list is not whole

// The whole list of the frame last shown, and whether the back buffer still holds exactly
// what it composed (nothing has written into it since).
DrawKey shownKeys[MAX_CALLS];
int shownCount = 0;
int shownFrom = -1;  // its last covering call, -1 when none was composed from one
bool shownHeld = false;
int composedFrom = -1;  // the same for the frame being composed

// The screen after the leading calls most frames share (backdrop, field frame), composed
// from a covering call, so it does not depend on what was under it.
uint32_t prefixPixels[SCREEN_W * SCREEN_H];
DrawKey prefixKeys[MAX_CALLS];
int prefixCount = 0;

bool Covers(const DrawCall& c) {
  if (c.key.image == 0) return true;
  return c.x0 == 0 && c.y0 == 0 && c.x1 == SCREEN_W && c.y1 == SCREEN_H && c.opaque && c.key.opacity == 255 &&
         !c.key.key;
}

void ComposeCall(const DrawCall& c) {
  SDL_Surface& back = *LayerTarget();
  if (c.key.image == 0) {
    SDL_FillRect(&back, nullptr, 0xFF000000u);
    return;
  }
  opacity = c.key.opacity;
  const SDL_Surface& pixels = *c.pixels;
  const Axis& h = c.key.h;
  const Axis& v = c.key.v;
  if (!c.opaque) {
    if (c.key.key) ComposeRows<true, true, true>(pixels, h, v, c.x0, c.x1, c.y0, c.y1);
    else ComposeRows<false, true, true>(pixels, h, v, c.x0, c.x1, c.y0, c.y1);
  } else if (c.key.opacity < 255) {
    if (c.key.key) ComposeRows<true, true, false>(pixels, h, v, c.x0, c.x1, c.y0, c.y1);
    else ComposeRows<false, true, false>(pixels, h, v, c.x0, c.x1, c.y0, c.y1);
  } else {
    if (c.key.key) ComposeRows<true, false, false>(pixels, h, v, c.x0, c.x1, c.y0, c.y1);
    else ComposeRows<false, false, false>(pixels, h, v, c.x0, c.x1, c.y0, c.y1);
  }
}

void CopyScreen(uint32_t* to, int toPitch, const uint32_t* from, int fromPitch) {
  for (int y = 0; y < SCREEN_H; ++y) {
    std::memcpy(reinterpret_cast<unsigned char*>(to) + y * toPitch,
                reinterpret_cast<const unsigned char*>(from) + y * fromPitch, SCREEN_W * 4);
  }
}

void Release(int from, int to) {
  for (int i = from; i < to; ++i) SDL_FreeSurface(calls[i].pixels);
}

int CommonRun(const DrawKey* a, int aCount, const DrawKey* b, int bCount) {
  int n = 0;
  while (n < aCount && n < bCount && a[n] == b[n]) ++n;
  return n;
}

// Composes the calls not yet in the back buffer. Whatever comes before the last call that
// covers the whole screen is hidden by it and left out.
void ComposeRest() {
  if (composedCount == callCount) return;
  const int drawOpacity = opacity;
  int start = callCount - 1;
  while (start > composedCount && !Covers(calls[start])) --start;
  const bool fromCover = Covers(calls[start]);
  int next = start;
  if (fromCover && composedCount == 0 && !spilled) {
    static DrawKey keys[MAX_CALLS];
    const int n = callCount - start;
    for (int i = 0; i < n; ++i) keys[i] = calls[start + i].key;
    SDL_Surface& back = *LayerTarget();
    auto* backPixels = static_cast<uint32_t*>(back.pixels);
    if (prefixCount > 0 && CommonRun(keys, n, prefixKeys, prefixCount) == prefixCount) {
      CopyScreen(backPixels, back.pitch, prefixPixels, SCREEN_W * 4);
      next = start + prefixCount;
    }
    composedFrom = start;
    // A longer run shared with the frame shown last is likely shared with the next too.
    const int run = shownFrom < 0 ? 0 : CommonRun(keys, n, shownKeys + shownFrom, shownCount - shownFrom);
    if (run >= 2 && run > next - start) {
      for (; next < start + run; ++next) ComposeCall(calls[next]);
      CopyScreen(prefixPixels, SCREEN_W * 4, backPixels, back.pitch);
      std::memcpy(prefixKeys, keys, sizeof(DrawKey) * static_cast<size_t>(run));
      prefixCount = run;
    }
  } else if (!fromCover) {
    start = composedCount;
    next = start;
  }
  for (; next < callCount; ++next) ComposeCall(calls[next]);
  Release(composedCount, callCount);
  composedCount = callCount;
  opacity = drawOpacity;
}

void Record(ImageHandle handle, const LayerImage& image, const Axis& h, const Axis& v, int transparent) {
  const int x0 = static_cast<int>(std::max<int64_t>(h.dst, 0));
  const int x1 = static_cast<int>(std::min<int64_t>(h.dst + h.len, SCREEN_W));
  const int y0 = static_cast<int>(std::max<int64_t>(v.dst, 0));
  const int y1 = static_cast<int>(std::min<int64_t>(v.dst + v.len, SCREEN_H));
  if (x0 >= x1 || y0 >= y1 || opacity == 0) return;
  if (callCount == MAX_CALLS) {
    ComposeRest();
    callCount = composedCount = 0;
    spilled = true;
  }
  ++image.pixels->refcount;  // a scene may free its pictures before the frame is shown
  calls[callCount++] = {{handle, h, v, opacity, transparent != 0}, image.pixels, image.opaque, x0, x1, y0, y1};
}

}  // namespace

void ResetDrawing() {
  DropDrawing();
  opacity = 255;
}

void DropDrawing() {
  Release(composedCount, callCount);
  callCount = composedCount = 0;
  spilled = false;
  shownCount = 0;
  shownFrom = composedFrom = -1;
  shownHeld = false;
  prefixCount = 0;
}

void ComposeDraws() {
  if (LayerTarget() == nullptr) return;
  ComposeRest();
  shownHeld = false;  // the caller may write into the back buffer
}

void ForgetComposedFrames() {
  shownHeld = false;
  prefixCount = 0;
}

bool ComposeFrame(bool mustShow) {
  const bool whole = composedCount == 0 && !spilled;
  bool same = whole && shownHeld && callCount == shownCount;
  for (int i = 0; same && i < callCount; ++i) same = calls[i].key == shownKeys[i];
  // Calls that build on what was there before would not give the same pixels again.
  bool fromScratch = callCount == 0;
  for (int i = 0; !fromScratch && i < callCount; ++i) fromScratch = Covers(calls[i]);
  if (same && fromScratch) {
    Release(0, callCount);
    callCount = 0;
    return mustShow;
  }
  ComposeRest();
  for (int i = 0; whole && i < callCount; ++i) shownKeys[i] = calls[i].key;
  shownCount = whole ? callCount : 0;
  shownFrom = whole ? composedFrom : -1;
  shownHeld = whole;
  composedFrom = -1;
  callCount = composedCount = 0;
  spilled = false;
  return true;
}

int SelectDrawTarget(int target) {
  return target == TARGET_BACK_BUFFER && LayerTarget() != nullptr ? 0 : -1;
}

int ClearDrawTarget() {
  if (LayerTarget() == nullptr) return -1;
  if (callCount == MAX_CALLS) {
    ComposeRest();
    callCount = composedCount = 0;
    spilled = true;
  }
  calls[callCount++] = DrawCall{};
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
  Record(image, *picture, across, down, transparent);
  return 0;
}
int DrawImageStretched(int x1, int y1, int x2, int y2, ImageHandle image, int transparent) {
  const LayerImage* picture = FindImage(image);
  if (picture == nullptr || LayerTarget() == nullptr) return -1;
  if (x2 <= x1 || y2 <= y1) return 0;
  const Axis across{x1, int64_t{x2} - x1, 0, picture->pixels->w, false};
  const Axis down{y1, int64_t{y2} - y1, 0, picture->pixels->h, false};
  Record(image, *picture, across, down, transparent);
  return 0;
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
