// Scene loads with the generated assets through the real SDL layer, and the
// time from start-up to the first title frame. Runs in the build's run
// directory; with no display, on SDL's dummy video driver.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "game/game.h"
#include "game/state.h"

namespace {

using Clock = std::chrono::steady_clock;

// The boot step's 31 presents: the first starts the pacing, the other 30 each
// wait one 60 Hz refresh.
constexpr double bootPresentsMs = 30 * 1000.0 / 60;

void EnterRunDir() {
  if (chdir(PLUMBRICK_RUN_DIR) != 0) std::abort();
  if (std::getenv("DISPLAY") == nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr)
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (std::getenv("SDL_AUDIODRIVER") == nullptr) setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Start-up as the entry point makes it, up to the main loop.
bool StartUp() {
  g = GameState{};
  EnableLogFile(0);
  SetWindowCaption("Plumbrick");
  ChangeWindowMode(1);
  if (InitializeSystem() == -1) return false;
  SelectDrawTarget(TARGET_BACK_BUFFER);
  g.padInUse = CountJoypads();
  return true;
}

// The first scene load of a layout loads more (the chain sounds, once per
// run); the one measured is every later one, as each game's start makes it.
void SceneLoad(benchmark::State& state, int32_t layout) {
  EnterRunDir();
  if (!StartUp()) {
    state.SkipWithError("the SDL layer did not start");
    return;
  }
  RunFrame();  // the boot frame: the title is loaded
  LoadScene(layout);
  for (auto _ : state) LoadScene(layout);
  if (g.quitRequested != 0) state.SkipWithError("a scene image failed to load: are the assets made?");
  TerminateSystem();
}

void BM_LoadScene_Play(benchmark::State& state) { SceneLoad(state, 1); }
void BM_LoadScene_Title(benchmark::State& state) { SceneLoad(state, 0); }

// From start-up to the first title frame presented; `beyond_presents_ms` is
// what it takes on top of the boot step's paced presents.
void BM_StartToFirstTitleFrame(benchmark::State& state) {
  EnterRunDir();
  double beyond = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    if (!StartUp()) {
      state.SkipWithError("the SDL layer did not start");
      return;
    }
    RunFrame();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    state.SetIterationTime(ms / 1000);
    beyond += ms - bootPresentsMs;
    if (g.scene != SceneTitle || g.quitRequested != 0) state.SkipWithError("the title did not load");
    TerminateSystem();
  }
  state.counters["beyond_presents_ms"] = beyond / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_LoadScene_Play)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadScene_Title)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstTitleFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
