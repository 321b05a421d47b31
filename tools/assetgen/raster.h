// Finished pictures as plain RGB and the three file forms the game reads.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

struct Image {
  int w = 0;
  int h = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows top to bottom

  Image() = default;
  Image(int width, int height) : w(width), h(height), rgb(static_cast<size_t>(width) * height * 3, 0) {}
  uint8_t* At(int x, int y) { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
  bool IsKey(int x, int y) const {
    const uint8_t* p = At(x, y);
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
  }
  // Copies src into this picture with its top-left corner at (x, y).
  void Paste(const Image& src, int x, int y);
};

// The picture as a new Cairo surface: with keyed, black is made see-through
// (ARGB); without, it stays opaque (RGB, and written so to PNG).
cairo_surface_t* ToSurface(const Image& img, bool keyed);

// A 24-bit Windows BMP whose signature is replaced by two spaces.
void WriteMaskedBmp(const std::string& path, const Image& img);
void WritePng(const std::string& path, const Image& img);
void WriteJpeg(const std::string& path, const Image& img, int quality);

// Writes bytes to path, failing loudly; every writer ends here.
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
