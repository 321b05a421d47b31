// The frame pacing, the millisecond counter and the random numbers.
#include <chrono>
#include <random>
#include <thread>

#include "platform/sdl/layer.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::duration period = std::chrono::microseconds(16667);
Clock::time_point lastRefresh;
bool paced = false;

// Seeded from the clock as the program starts, so every run draws other pieces.
std::mt19937 engine{static_cast<std::mt19937::result_type>(
    std::chrono::system_clock::now().time_since_epoch().count() ^
    Clock::now().time_since_epoch().count())};

}  // namespace

void StartPacing(int refreshHz) {
  period = std::chrono::nanoseconds(1'000'000'000LL / (refreshHz > 0 ? refreshHz : 60));
  paced = false;
}

// Vsync is no clock here (the software renderer and the dummy driver do not wait, Xvfb
// reports 0 Hz), so presents keep to a grid of refreshes of their own. A present that comes
// late stays on the grid when it is less than a period late, else starts a new one: a stall
// is never caught up with a burst of quick frames.
void WaitForNextRefresh() {
  const Clock::time_point now = Clock::now();
  if (!paced) {
    paced = true;
    lastRefresh = now;
    return;
  }
  const Clock::time_point due = lastRefresh + period;
  if (now < due) {
    std::this_thread::sleep_until(due);
    lastRefresh = due;
  } else {
    lastRefresh = (now - due < period) ? due : now;
  }
}

int GetMillisecondCount(int) { return static_cast<int>(SDL_GetTicks()); }

int GetRandomUpTo(int n) {
  if (n < 0) return -1;
  return std::uniform_int_distribution<int>(0, n)(engine);
}
