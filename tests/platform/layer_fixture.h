// A started layer on SDL's headless drivers, in a scratch working directory of its own.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/query.h"

// SDL's dummy video and audio drivers: no display, no sound card needed.
void UseHeadlessDrivers();

// A scratch directory that becomes the working directory for the life of the object.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  const std::filesystem::path& path() const { return dir_; }
  void Write(const std::string& name, const std::string& bytes) const;

 private:
  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

using Pixel = uint32_t;  // 0xAARRGGBB
constexpr Pixel BLACK = 0xFF000000;
constexpr Pixel WHITE = 0xFFFFFFFF;
constexpr Pixel RED = 0xFFFF0000;
constexpr Pixel GREEN = 0xFF00FF00;
constexpr Pixel BLUE = 0xFF0000FF;

// A w x h picture whose pixel (x, y) is colour(x, y).
SDL_Surface* MakePicture(int w, int h, const std::function<Pixel(int, int)>& colour);

class LayerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Saves a picture as a BMP in the scratch directory and loads it through the layer.
  ImageHandle LoadPicture(const std::string& name, int w, int h, const std::function<Pixel(int, int)>& colour);
  ImageHandle LoadFilled(const std::string& name, int w, int h, Pixel colour);
  // The back buffer as drawn so far, row by row (0xAARRGGBB).
  std::vector<Pixel> ReadBack();
  Pixel At(int x, int y);
  // Covers the back buffer with white, so that what a draw leaves out shows.
  void PaintWhite();

  ScratchDir scratch_;
  bool started_ = false;
};

std::string Hex(Pixel p);
// Every channel within tolerance: blending may round either way.
bool Near(Pixel a, Pixel b, int tolerance);
