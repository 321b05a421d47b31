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

// `opaque` is set when libjpeg made the picture: JPEG has no alpha. What SDL_image makes
// of the layouts it is left is another matter.
SDL_Surface* DecodeJpegFile(SDL_RWops* rw, bool& opaque) {
  opaque = false;
  size_t size = 0;
  unsigned char* data = ReadWhole(rw, size);
  if (data == nullptr) return nullptr;
  bool declined = false;
  SDL_Surface* picture = TooManyScans(data, size) ? nullptr : DecodeJpeg(data, size, declined);
  SDL_free(data);
  opaque = picture != nullptr;
  if (!declined || SDL_RWseek(rw, 0, RW_SEEK_SET) != 0) return picture;
  return IMG_LoadJPG_RW(rw);
}

SDL_Surface* DecodePngFile(SDL_RWops* rw, bool& opaque) {
  size_t size = 0;
  unsigned char* data = ReadWhole(rw, size);
  if (data == nullptr) return nullptr;
  SDL_Surface* picture = DecodePng(data, size, opaque);
  SDL_free(data);
  return picture;
}

// `known` is set when the decoder can tell from the file whether the picture is opaque.
SDL_Surface* Decode(SDL_RWops* rw, bool& known, bool& opaque) {
  unsigned char sig[4] = {};
  const size_t n = SDL_RWread(rw, sig, 1, sizeof sig);
  if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0) return nullptr;
  known = false;
  if (n == 4 && std::memcmp(sig, "\x89PNG", 4) == 0) {
    known = true;
    return DecodePngFile(rw, opaque);
  }
  if (n >= 3 && sig[0] == 0xFF && sig[1] == 0xD8 && sig[2] == 0xFF) {
    SDL_Surface* picture = DecodeJpegFile(rw, opaque);
    known = opaque;
    return picture;
  }
  if (n >= 2 && sig[0] == 'B' && sig[1] == 'M') return SDL_LoadBMP_RW(rw, 0);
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

// The picture as the layer keeps it, and whether it is opaque.
SDL_Surface* DecodeFile(const char* hostPath, bool& opaque) {
  SDL_RWops* rw = SDL_RWFromFile(hostPath, "rb");
  if (rw == nullptr) return nullptr;
  decoding = allocationsLimited;
  bool known = false;
  SDL_Surface* decoded = Decode(rw, known, opaque);
  SDL_RWclose(rw);
  // A picture without pixels would leave nothing to stretch from.
  SDL_Surface* argb = decoded;
  if (decoded != nullptr && (decoded->w <= 0 || decoded->h <= 0)) {
    argb = nullptr;
  } else if (decoded != nullptr && (decoded->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_HasColorKey(decoded))) {
    // Without alpha or a key in the file, the converted picture is opaque throughout.
    known = decoded->format->Amask == 0 && !SDL_HasColorKey(decoded);
    opaque = known;
    argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
  }
  decoding = false;
  if (argb != decoded) SDL_FreeSurface(decoded);
  if (argb != nullptr && !known) opaque = Opaque(argb);
  return argb;
}

}  // namespace

// libjpeg and libpng take the file from memory, and decode straight to ARGB8888.
unsigned char* ReadWhole(SDL_RWops* rw, size_t& size) {
  const Sint64 length = SDL_RWsize(rw);
  if (length <= 0) return nullptr;
  size = static_cast<size_t>(length);
  auto* data = static_cast<unsigned char*>(SDL_malloc(size));
  if (data != nullptr && SDL_RWread(rw, data, 1, size) == size) return data;
  SDL_free(data);
  return nullptr;
}

SDL_Surface* NewPicture(int w, int h) {
  if (w <= 0 || h <= 0 || w > SDL_MAX_SINT32 / 4 / h) return nullptr;
  void* pixels = SDL_malloc(static_cast<size_t>(w) * 4 * static_cast<size_t>(h));
  if (pixels == nullptr) return nullptr;
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  if (picture == nullptr) {
    SDL_free(pixels);
    return nullptr;
  }
  picture->flags &= ~SDL_PREALLOC;  // the pixels are the picture's own: SDL_FreeSurface frees them
  return picture;
}

SDL_Surface* DecodeImageFile(const char* hostPath) {
  bool opaque = false;
  return DecodeFile(hostPath, opaque);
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
  bool opaque = false;
  SDL_Surface* picture = DecodeFile(hostPath, opaque);
  if (picture == nullptr) return -1;
  images.push_back({picture, opaque});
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
