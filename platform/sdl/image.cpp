// Image files: decoding by content, loading into handles, releasing them.
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/host_path.h"
#include "platform/sdl/decode.h"
#include "platform/sdl/layer.h"

namespace {

// Handles count up for the whole run and are never given out twice: records of an old
// scene may still hold a released handle, and it must keep drawing nothing. 0 is never a
// handle, since records that were never laid out hold 0.
std::vector<LayerImage> images;  // the live images; images[i] has handle firstHandle + i
ImageHandle firstHandle = 1;

// A decoder sizes its picture from the header alone, so a few bytes of a damaged
// file can ask for gigabytes. While this thread decodes, SDL's allocations (the
// pictures among them) are held to far more than any picture of the game needs.
constexpr size_t DECODE_ALLOCATION_LIMIT = size_t{64} << 20;  // 4096 x 4096 ARGB
thread_local bool decoding = false;
SDL_malloc_func sdlMalloc;
SDL_calloc_func sdlCalloc;
SDL_realloc_func sdlRealloc;
SDL_free_func sdlFree;

bool TooLarge(size_t count, size_t size) {
  return decoding && size != 0 && count > DECODE_ALLOCATION_LIMIT / size;
}
void* LimitedMalloc(size_t size) { return TooLarge(1, size) ? nullptr : sdlMalloc(size); }
void* LimitedCalloc(size_t count, size_t size) { return TooLarge(count, size) ? nullptr : sdlCalloc(count, size); }
void* LimitedRealloc(void* p, size_t size) { return TooLarge(1, size) ? nullptr : sdlRealloc(p, size); }

// Before main, while no thread of SDL's runs; the allocator underneath stays SDL's own.
const bool allocationsLimited = [] {
  SDL_GetMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
  return SDL_SetMemoryFunctions(LimitedMalloc, LimitedCalloc, LimitedRealloc, sdlFree) == 0;
}();

// A progressive JPEG may repeat its scans without end, and libjpeg goes over the whole
// picture for each one: a few bytes a scan cost a full pass. No encoder writes more than
// a few dozen, so a file with more is refused before either decoder sees it. (A marker
// never occurs inside scan data, where 0xFF is always followed by 0.)
constexpr int MOST_JPEG_SCANS = 64;

bool TooManyScans(const unsigned char* data, size_t size) {
  int scans = 0;
  for (size_t i = 0; i + 1 < size; ++i) {
    if (data[i] == 0xFF && data[i + 1] == 0xDA && ++scans > MOST_JPEG_SCANS) return true;
  }
  return false;
}

// The whole file in memory for libjpeg, which then decodes straight to ARGB8888.
SDL_Surface* DecodeJpegFile(SDL_RWops* rw) {
  const Sint64 size = SDL_RWsize(rw);
  if (size <= 0) return nullptr;
  auto* data = static_cast<unsigned char*>(SDL_malloc(static_cast<size_t>(size)));
  if (data == nullptr) return nullptr;
  bool declined = false;
  SDL_Surface* picture = nullptr;
  bool refused = false;
  if (SDL_RWread(rw, data, 1, static_cast<size_t>(size)) != static_cast<size_t>(size)) {
    declined = true;
  } else if (TooManyScans(data, static_cast<size_t>(size))) {
    refused = true;
  } else {
    picture = DecodeJpeg(data, static_cast<size_t>(size), declined);
  }
  SDL_free(data);
  if (refused) return nullptr;
  if (!declined || SDL_RWseek(rw, 0, RW_SEEK_SET) != 0) return picture;
  return IMG_LoadJPG_RW(rw);
}

SDL_Surface* Decode(SDL_RWops* rw) {
  unsigned char sig[4] = {};
  const size_t n = SDL_RWread(rw, sig, 1, sizeof sig);
  if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0) return nullptr;
  if (n >= 2 && sig[0] == 'B' && sig[1] == 'M') return SDL_LoadBMP_RW(rw, 0);
  if (n == 4 && std::memcmp(sig, "\x89PNG", 4) == 0) return IMG_LoadPNG_RW(rw);
  if (n >= 3 && sig[0] == 0xFF && sig[1] == 0xD8 && sig[2] == 0xFF) return DecodeJpegFile(rw);
  // TGA has no signature; its loader rejects headers that make no sense.
  return IMG_LoadTGA_RW(rw);
}

// Without an early exit, so that the compiler takes many pixels at a time.
bool Opaque(const SDL_Surface* picture) {
  uint32_t all = 0xFFFFFFFFu;
  for (int y = 0; y < picture->h; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(picture->pixels) + y * picture->pitch);
    for (int x = 0; x < picture->w; ++x) all &= row[x];
  }
  return (all >> 24) == 0xFF;
}

}  // namespace

SDL_Surface* DecodeImageFile(const char* hostPath) {
  SDL_RWops* rw = SDL_RWFromFile(hostPath, "rb");
  if (rw == nullptr) return nullptr;
  decoding = allocationsLimited;
  SDL_Surface* decoded = Decode(rw);
  SDL_RWclose(rw);
  // A picture without pixels would leave nothing to stretch from.
  if (decoded != nullptr && decoded->w > 0 && decoded->h > 0 && decoded->format->format == SDL_PIXELFORMAT_ARGB8888 &&
      !SDL_HasColorKey(decoded)) {
    decoding = false;
    return decoded;  // already as the layer keeps it
  }
  SDL_Surface* argb = decoded != nullptr && decoded->w > 0 && decoded->h > 0
                          ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0)
                          : nullptr;
  decoding = false;
  SDL_FreeSurface(decoded);
  return argb;
}

const LayerImage* FindImage(ImageHandle image) {
  if (image < firstHandle) return nullptr;
  const auto index = static_cast<size_t>(image - firstHandle);
  return index < images.size() ? &images[index] : nullptr;
}

ImageHandle LoadImageToHandle(const char* path) {
  char hostPath[1024];
  if (LayerBackBuffer() == nullptr || !HostPath(path, hostPath, sizeof hostPath)) return -1;
  if (images.size() >= static_cast<size_t>(std::numeric_limits<ImageHandle>::max() - firstHandle)) return -1;
  SDL_Surface* picture = DecodeImageFile(hostPath);
  if (picture == nullptr) return -1;
  images.push_back({picture, Opaque(picture)});
  return firstHandle + static_cast<ImageHandle>(images.size() - 1);
}

void ReleaseImages() {
  for (const LayerImage& image : images) SDL_FreeSurface(image.pixels);
  firstHandle += static_cast<ImageHandle>(images.size());
  images.clear();
}

int DeleteAllImages(int) {
  ReleaseImages();
  return 0;
}
