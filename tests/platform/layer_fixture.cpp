/*
 * Puts the layer into a known state for each test and gives the tests pictures to load and pixels
 * to read. ScratchDir makes a temporary directory the working directory, so relative names used by
 * tests and layer land there. LayerTest picks the dummy drivers, starts the layer and clears the
 * back buffer; pictures then travel from a colour function through a BMP to an image handle, and
 * ReadBack copies out what was drawn.
 */
#include "layer_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

// SDL reads these variables when it starts, so this must run before InitializeSystem. The 1
// overwrites a value left by the environment or by an earlier test.
void UseHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("SDL_RENDER_DRIVER");
}

ScratchDir::ScratchDir() : previous_(std::filesystem::current_path()) {
  std::random_device seed;
  // Process id plus a random number keeps test processes running side by side out of each other's
  // directories.
  dir_ = std::filesystem::temp_directory_path() /
         ("plumbrick-layer-" + std::to_string(getpid()) + "-" + std::to_string(seed()));
  std::filesystem::create_directories(dir_);
  std::filesystem::current_path(dir_);
}

ScratchDir::~ScratchDir() {
  // The working directory is put back before its removal. The error_code overload keeps a failed
  // removal from throwing out of the destructor.
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void ScratchDir::Write(const std::string& name, const std::string& bytes) const {
  const std::filesystem::path file = dir_ / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

SDL_Surface* MakePicture(int w, int h, const std::function<Pixel(int, int)>& colour) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y) {
    // Rows are found through pitch, which may be larger than w * 4 bytes.
    auto* row = reinterpret_cast<Pixel*>(static_cast<unsigned char*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) row[x] = colour(x, y);
  }
  return s;
}

void LayerTest::SetUp() {
  UseHeadlessDrivers();
  SetWindowCaption("Plumbrick");
  // The mode has to be chosen before the start, because ChangeWindowMode fails afterwards.
  ChangeWindowMode(1);
  ASSERT_EQ(InitializeSystem(), 0) << SDL_GetError();
  started_ = true;
  ASSERT_EQ(SelectDrawTarget(TARGET_BACK_BUFFER), 0);
  ClearDrawTarget();
}

void LayerTest::TearDown() {
  // TearDown runs even when an assertion in SetUp failed, so only a layer that did start is ended.
  if (started_) TerminateSystem();
}

ImageHandle LayerTest::LoadPicture(const std::string& name, int w, int h,
                                   const std::function<Pixel(int, int)>& colour) {
  SDL_Surface* s = MakePicture(w, h, colour);
  // 24-bit BMP, as an image editor writes it.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
  SDL_SaveBMP(rgb, name.c_str());
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(s);
  return LoadImageToHandle(name.c_str());
}

ImageHandle LayerTest::LoadFilled(const std::string& name, int w, int h, Pixel colour) {
  return LoadPicture(name, w, h, [colour](int, int) { return colour; });
}

std::vector<Pixel> LayerTest::ReadBack() {
  const SDL_Surface* back = LayerBackBuffer();
  std::vector<Pixel> pixels(640 * 480);
  for (int y = 0; y < 480; ++y) {
    std::memcpy(&pixels[static_cast<size_t>(y * 640)], static_cast<const unsigned char*>(back->pixels) + y * back->pitch,
                640 * sizeof(Pixel));
  }
  return pixels;
}

// Copies the whole buffer for one pixel. x must stay within 0 to 639: x 640 in row 0 would read
// the first pixel of row 1.
Pixel LayerTest::At(int x, int y) { return ReadBack()[static_cast<size_t>(y * 640 + x)]; }

void LayerTest::PaintWhite() { SDL_FillRect(LayerBackBuffer(), nullptr, WHITE); }

std::string Hex(Pixel p) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", p);
  return text;
}

bool Near(Pixel a, Pixel b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    // The channels are subtracted as signed ints, so the difference can go below zero: 0xFD
    // against 0xFF gives -2, which passes with tolerance 2.
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}
