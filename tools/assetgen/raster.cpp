/*
 * Encodes an in-memory RGB Image as a keyed BMP, a PNG or a JPEG, and turns one into a Cairo
 * surface for drawing. The three encoders build the whole file in memory and only then pass it to
 * WriteFileBytes, so the output path is not opened until encoding is complete. They keep no state
 * between calls and can run in any order.
 */
#include "raster.h"

#include <cairo.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

// Copies row by row because the two pictures may differ in width. Nothing is clipped: src must
// fit, with x + src.w within w and y + src.h within h. It must also be another picture, since
// memcpy does not allow overlap.
void Image::Paste(const Image& src, int x, int y) {
  for (int row = 0; row < src.h; ++row) {
    std::memcpy(At(x, y + row), src.At(0, row), static_cast<size_t>(src.w) * 3);
  }
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) throw std::runtime_error("cannot write " + path);
  const size_t n = std::fwrite(bytes.data(), 1, bytes.size(), f);
  // fclose comes first in the test so that the file is closed even after a short write; it also
  // reports buffered bytes that could not be written.
  if (std::fclose(f) != 0 || n != bytes.size()) throw std::runtime_error("short write " + path);
}

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// Low half first, so 0x12345678 goes out as 78 56 34 12.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

}  // namespace

void WriteMaskedBmp(const std::string& path, const Image& img) {
  // BMP rows are padded to a multiple of four bytes: a width of 174 gives 522 bytes, rounded up to
  // 524.
  const uint32_t stride = (static_cast<uint32_t>(img.w) * 3 + 3) & ~3u;
  const uint32_t pixelBytes = stride * static_cast<uint32_t>(img.h);
  const uint32_t offset = 14 + 40;
  std::vector<uint8_t> out;
  out.reserve(offset + pixelBytes);
  out.push_back(' ');  // where "BM" would stand; the game's loader swaps it in and out
  out.push_back(' ');
  Put32(out, offset + pixelBytes);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(img.w));
  Put32(out, static_cast<uint32_t>(img.h));  // positive: rows stored bottom-up
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);  // BI_RGB
  Put32(out, pixelBytes);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = img.h - 1; y >= 0; --y) {
    for (int x = 0; x < img.w; ++x) {
      const uint8_t* p = img.At(x, y);
      out.push_back(p[2]);
      out.push_back(p[1]);
      out.push_back(p[0]);
    }
    for (uint32_t pad = static_cast<uint32_t>(img.w) * 3; pad < stride; ++pad) out.push_back(0);
  }
  WriteFileBytes(path, out);
}

// The caller owns the surface and must destroy it. Only exact black is keyed, so a dark pixel such
// as (0, 0, 1) stays opaque.
cairo_surface_t* ToSurface(const Image& img, bool keyed) {
  cairo_surface_t* s = cairo_image_surface_create(keyed ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, img.w, img.h);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < img.h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < img.w; ++x) {
      const uint8_t* p = img.At(x, y);
      // ARGB32 holds premultiplied colour, so a see-through pixel must be all zero; the others are
      // fully opaque and need no scaling.
      row[x] = (keyed && img.IsKey(x, y)) ? 0u
                                           : 0xff000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

namespace {

void AppendPng(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

}  // namespace

void WritePng(const std::string& path, const Image& img) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  std::vector<uint8_t> bytes;
  // libpng reports errors by jumping back here, where the structs are freed and the failure
  // becomes an exception. The null test comes first so that setjmp is not reached without a png
  // struct.
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("cannot encode " + path);
  }
  png_set_write_fn(png, &bytes, AppendPng, nullptr);
  // RGB without an alpha channel, so black stays the only see-through colour. The rows
  // are left unfiltered: the game decodes them in half the time, for files a little larger.
  png_set_IHDR(png, info, static_cast<png_uint_32>(img.w), static_cast<png_uint_32>(img.h), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = 0; y < img.h; ++y) png_write_row(png, img.At(0, y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  WriteFileBytes(path, bytes);
}

void WriteJpeg(const std::string& path, const Image& img, int quality) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(img.w);
  cinfo.image_height = static_cast<JDIMENSION>(img.h);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Must follow the colour space setting, from which the defaults are chosen, and come before the
  // quality and the transform, which it would reset.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.dct_method = JDCT_ISLOW;  // exact integer transform: the same bytes on every machine
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(img.At(0, static_cast<int>(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // The library allocated buffer and leaves it to the caller, so the bytes are copied out before
  // it is freed.
  std::vector<uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  WriteFileBytes(path, bytes);
}
