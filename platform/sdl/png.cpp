// PNG decoded by libpng straight into the layer's pixel format. SDL_image decodes to the
// file's own layout, which then takes a second pass (and a second picture) to convert.
#include <png.h>

#include "platform/sdl/decode.h"

SDL_Surface* DecodePng(const unsigned char* data, size_t size, bool& opaque) {
  if (SDL_BYTEORDER != SDL_LIL_ENDIAN) return nullptr;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, data, size) == 0) return nullptr;
  opaque = (image.format & PNG_FORMAT_FLAG_ALPHA) == 0;  // neither alpha nor a transparent colour
  image.format = PNG_FORMAT_BGRA;                        // ARGB8888 in memory on a little-endian machine
  // The size comes from the header: the picture is made through SDL, whose allocations
  // the loader holds to a sane size.
  SDL_Surface* picture = image.width <= 0x7FFFFFFF && image.height <= 0x7FFFFFFF
                             ? NewPicture(static_cast<int>(image.width), static_cast<int>(image.height))
                             : nullptr;
  if (picture == nullptr) {
    png_image_free(&image);
    return nullptr;
  }
  if (png_image_finish_read(&image, nullptr, picture->pixels, picture->pitch, nullptr) == 0) {
    png_image_free(&image);
    SDL_FreeSurface(picture);
    return nullptr;
  }
  return picture;
}
