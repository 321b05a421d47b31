// The image path of the game on arbitrary bytes: LoadImageToHandle on the input
// as it is, and the masked-bitmap loader on the input behind two spaces (the
// form of the game's masked files) and behind "BM" (a file left by a run that
// stopped while loading it).
#include <cstdint>
#include <string>

#include "game/game.h"
#include "platform/sdl/layer.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr const char* plainName = ".\\GRP\\plain.gd";
constexpr const char* plainHost = "GRP/plain.gd";
constexpr const char* maskedName = ".\\GRP\\masked.gd";
constexpr const char* maskedHost = "GRP/masked.gd";
constexpr const char* repairName = ".\\GRP\\repair.gd";
constexpr const char* repairHost = "GRP/repair.gd";

// A loaded image is drawn as the game draws its records: a part, keyed and
// translucent, and stretched.
void DrawLoaded(ImageHandle image) {
  if (image == -1) return;
  const LayerImage* loaded = FindImage(image);
  if (loaded == nullptr) Finding("handle", "a handle that succeeded finds no image");
  const SDL_Surface* pixels = loaded->pixels;
  if (pixels->w <= 0 || pixels->h <= 0) Finding("handle", "an image without pixels");
  // Far beyond any picture of the game: a damaged header, which must not cost gigabytes.
  if (static_cast<int64_t>(pixels->w) * pixels->h > int64_t{4096} * 4096) Finding("handle", "a giant image");
  DrawImagePart(0, 0, 0, 0, pixels->w, pixels->h, image, 1, 0);
  SetBlendMode(BLEND_ALPHA, 115);
  DrawImagePart(-7, -7, pixels->w / 2, pixels->h / 2, 50, 50, image, 1, 0);
  SetBlendMode(BLEND_NONE, 0);
  DrawImageStretched(10, 10, 10 + pixels->w / 3 + 1, 10 + pixels->h / 3 + 1, image, 1);
}

// The loader decodes what LoadImageToHandle decodes on "BM" + input.
void ExpectSameDecode(ImageHandle masked, ImageHandle direct, const char* which) {
  if ((masked == -1) != (direct == -1)) Finding("masked loader", which);
  if (masked == -1) return;
  const LayerImage* a = FindImage(masked);
  const LayerImage* b = FindImage(direct);
  if (a == nullptr || b == nullptr || a->pixels->w != b->pixels->w || a->pixels->h != b->pixels->h)
    Finding("masked loader", which);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartLayerOnce();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteInput(plainHost, "", data, size);
  const ImageHandle plain = LoadImageToHandle(plainName);
  ExpectFileHolds(plainHost, "", data, size, "LoadImageToHandle wrote into its file");
  DrawLoaded(plain);

  WriteInput(repairHost, "BM", data, size);
  const ImageHandle direct = LoadImageToHandle(repairName);
  DrawLoaded(direct);
  const ImageHandle repaired = LoadMaskedBitmap(repairName);
  ExpectFileHolds(repairHost, "  ", data, size, "a file found with BM is not stored with two spaces");
  ExpectSameDecode(repaired, direct, "a file found with BM decodes otherwise");

  WriteInput(maskedHost, "  ", data, size);
  const ImageHandle masked = LoadMaskedBitmap(maskedName);
  ExpectFileHolds(maskedHost, "  ", data, size, "the masked file changed");
  ExpectSameDecode(masked, direct, "the masked file decodes otherwise");
  DrawLoaded(masked);

  DeleteAllImages(0);
  return 0;
}
