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

SDL_Surface* Decode(SDL_RWops* rw) {
  unsigned char sig[4] = {};
  const size_t n = SDL_RWread(rw, sig, 1, sizeof sig);
  if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0) return nullptr;
  if (n >= 2 && sig[0] == 'B' && sig[1] == 'M') return SDL_LoadBMP_RW(rw, 0);
  if (n == 4 && std::memcmp(sig, "\x89PNG", 4) == 0) return IMG_LoadPNG_RW(rw);
  if (n >= 3 && sig[0] == 0xFF && sig[1] == 0xD8 && sig[2] == 0xFF) return IMG_LoadJPG_RW(rw);
  // TGA has no signature; its loader rejects headers that make no sense.
  return IMG_LoadTGA_RW(rw);
}

bool Opaque(const SDL_Surface* picture) {
  for (int y = 0; y < picture->h; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(picture->pixels) + y * picture->pitch);
    for (int x = 0; x < picture->w; ++x) {
      if ((row[x] >> 24) != 0xFF) return false;
    }
  }
  return true;
}

}  // namespace

SDL_Surface* DecodeImageFile(const char* hostPath) {
  SDL_RWops* rw = SDL_RWFromFile(hostPath, "rb");
  if (rw == nullptr) return nullptr;
  SDL_Surface* decoded = Decode(rw);
  SDL_RWclose(rw);
  if (decoded == nullptr) return nullptr;
  // A picture without pixels would leave nothing to stretch from.
  SDL_Surface* argb = decoded->w > 0 && decoded->h > 0 ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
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
