// One frame of sprite records drawn by the game's DrawAllSprites through the real SDL layer
// and its software renderer (SDL's dummy video driver), then shown; the refresh pacing is
// left out, so the figure is what a frame costs the processor.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/game.h"
#include "game/state.h"
#include "platform/sdl/query.h"

namespace {

// A picture with black holes, as sprites have, saved as BMP and loaded through the layer.
ImageHandle Picture(const std::string& name, int w, int h, Uint32 colour) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<unsigned char*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) row[x] = ((x / 8 + y / 8) % 3 == 0) ? 0xFF000000 : colour;
  }
  SDL_SaveBMP(s, name.c_str());
  SDL_FreeSurface(s);
  return LoadImageToHandle(name.c_str());
}

void Place(Sprite& s, ImageHandle image, int x, int y, int w, int h, int state) {
  s = Sprite{};
  s.image = image, s.x = x, s.y = y, s.width = w, s.height = h, s.state = state;
}

// full: every one of the 194 records drawn, the effects translucent (the worst frame);
// otherwise a busy frame of play: the field half full, a few effects. cold: nothing of the
// frame before is reused; otherwise one block moves each frame, as a falling piece does, and
// the layer may start from the backdrop and field frame it composed before.
void Frame(benchmark::State& state, bool full, bool cold) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("plumbrick-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (InitializeSystem() != 0) {
    state.SkipWithError("the SDL layer did not start");
    return;
  }
  SelectDrawTarget(TARGET_BACK_BUFFER);
  g = GameState{};
  const ImageHandle background = Picture("bg.bmp", 640, 480, 0xFF3060A0);
  const ImageHandle frame = Picture("frame.bmp", 640, 480, 0xFFC0C0C0);
  const ImageHandle blocks = Picture("blocks.bmp", 300, 100, 0xFFE04020);
  const ImageHandle digits = Picture("digits.bmp", 200, 23, 0xFFFFFFFF);
  const ImageHandle effects = Picture("effects.bmp", 120, 960, 0xFFFFFF80);
  g.backdrop = {background, 480, 640, 1};
  g.nextBackdrop = {background, 480, 640, full ? 100 : 0};
  Place(g.blockSprites[0], frame, 0, 0, 640, 480, 140);
  const int blockCount = full ? 80 : 40;
  for (int i = 1; i <= blockCount; ++i) {
    Place(g.blockSprites[i], blocks, 10 + 50 * ((i - 1) % 8), 419 - 50 * ((i - 1) / 8), 50, 50, 1);
    g.blockSprites[i].srcX = 50 * (i % 6);
  }
  for (int i = 0; i < 30; ++i) Place(g.uiSprites[i], digits, 440 + 22 * (i % 8), 150 + 30 * (i / 8), 20, 23, 1);
  g.uiSprites[28].growW = g.uiSprites[28].growH = 25;  // one stretched record, as the sweep ring
  const int effectCount = full ? 81 : 8;
  for (int i = 0; i < effectCount; ++i) {
    Place(g.effectSprites[i], effects, -25 + 50 * (i % 8), 394 - 50 * (i / 8 % 9), 120, 120, 200);
    g.effectSprites[i].srcY = 120 * (i % 8);
  }
  int frameNo = 0;
  for (auto _ : state) {
    if (cold) ForgetComposedFrames();
    g.blockSprites[1].x = 10 + (++frameNo % 2);  // never the very frame shown last
    ClearDrawTarget();
    DrawAllSprites();
    ShowBackBuffer();
  }
  TerminateSystem();
  std::filesystem::current_path(dir.parent_path());
  std::filesystem::remove_all(dir);
}

void BM_SdlFrame_All194Records(benchmark::State& state) { Frame(state, true, true); }
void BM_SdlFrame_BusyPlay(benchmark::State& state) { Frame(state, false, true); }
void BM_SdlFrame_BusyPlayMoving(benchmark::State& state) { Frame(state, false, false); }

}  // namespace

BENCHMARK(BM_SdlFrame_All194Records)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlFrame_BusyPlay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlFrame_BusyPlayMoving)->Unit(benchmark::kMillisecond);
