// JPEG decoded by libjpeg straight into the layer's pixel format. SDL_image decodes to
// 24-bit pixels that then take a second pass (and a second picture) to convert; the
// decoder here is the same library with the same settings, so the pixels are the same.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>  // after <cstdio>, which it needs

#include "platform/sdl/decode.h"

namespace {

struct Failure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void Fail(j_common_ptr info) { std::longjmp(reinterpret_cast<Failure*>(info->err)->jump, 1); }
void Quiet(j_common_ptr) {}  // warnings (a truncated file, say) are not the player's business

// Nothing here has a destructor: a failure jumps back over it.
SDL_Surface* DecodeInto(jpeg_decompress_struct& info, Failure& failure, const unsigned char* data,
                        unsigned long size, bool& declined) {
  SDL_Surface* volatile picture = nullptr;
  if (setjmp(failure.jump) != 0) {
    SDL_FreeSurface(picture);
    return nullptr;
  }
  jpeg_mem_src(&info, data, size);
  jpeg_read_header(&info, TRUE);
  // Other colour layouts take SDL_image's own way.
  if (info.num_components != 1 && info.num_components != 3) {
    declined = true;
    return nullptr;
  }
  info.out_color_space = JCS_EXT_BGRA;  // ARGB8888 in memory on a little-endian machine
  info.quantize_colors = FALSE;
  jpeg_calc_output_dimensions(&info);
  picture = NewPicture(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  if (picture == nullptr) return nullptr;
  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = static_cast<unsigned char*>(picture->pixels) + info.output_scanline * picture->pitch;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  return picture;
}

}  // namespace

SDL_Surface* DecodeJpeg(const unsigned char* data, size_t size, bool& declined) {
  declined = false;
  if (SDL_BYTEORDER != SDL_LIL_ENDIAN) {
    declined = true;
    return nullptr;
  }
  jpeg_decompress_struct info{};
  Failure failure{};
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = Fail;
  failure.manager.output_message = Quiet;
  jpeg_create_decompress(&info);
  SDL_Surface* picture = DecodeInto(info, failure, data, static_cast<unsigned long>(size), declined);
  jpeg_destroy_decompress(&info);
  return picture;
}
