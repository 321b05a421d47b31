// Start-up, the window's messages and the pace of presents.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "layer_fixture.h"

namespace {

// Addresses the event to the layer's own window. SDL_PushEvent copies the event, so a local
// variable will do.
void PushWindowEvent(SDL_WindowEventID what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.windowID = SDL_GetWindowID(LayerWindow());
  SDL_PushEvent(&e);
}

void PushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

}  // namespace

TEST_F(LayerTest, WindowIsAFixedCentred640x480WithItsCaption) {
  SDL_Window* window = LayerWindow();
  ASSERT_NE(window, nullptr);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  SDL_GetRendererOutputSize(LayerRenderer(), &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Plumbrick");
  const Uint32 flags = SDL_GetWindowFlags(window);
  EXPECT_TRUE(flags & SDL_WINDOW_SHOWN);
  EXPECT_FALSE(flags & SDL_WINDOW_RESIZABLE);
  EXPECT_FALSE(flags & SDL_WINDOW_FULLSCREEN);
  SDL_Rect display{};
  SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display);
  int x = 0, y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  // The display's own origin is added, as it need not be 0. On a 1024 x 768 display at the origin
  // the window belongs at (192, 144).
  EXPECT_EQ(x, display.x + (display.w - 640) / 2);
  EXPECT_EQ(y, display.y + (display.h - 480) / 2);
  EXPECT_EQ(ChangeWindowMode(0), -1) << "the mode is fixed once started";
}

// Written without the fixture, since LayerTest::SetUp would already have started the layer in a
// window.
TEST(LayerStart, FullScreenStillDraws640x480) {
  UseHeadlessDrivers();
  ASSERT_EQ(ChangeWindowMode(0), 0);
  ASSERT_EQ(InitializeSystem(), 0);
  EXPECT_TRUE(SDL_GetWindowFlags(LayerWindow()) & SDL_WINDOW_FULLSCREEN);
  int w = 0, h = 0;
  // The logical size is checked instead of the output size, which in full screen may be that of
  // the display.
  SDL_RenderGetLogicalSize(LayerRenderer(), &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(LayerBackBuffer()->w, 640);
  EXPECT_EQ(PresentBackBuffer(), 0);
  TerminateSystem();
  // Puts windowed mode back for later tests that start the layer without choosing a mode.
  ChangeWindowMode(1);
}

TEST(LayerStart, FailureSaysWhyInOneLineAndLeavesNothingOpen) {
  UseHeadlessDrivers();
  // Comes after UseHeadlessDrivers, which would otherwise replace the bad name with the dummy
  // driver.
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  testing::internal::CaptureStderr();
  const int result = InitializeSystem();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, -1);
  // rfind with position 0 tests for a prefix only. This check also catches empty output, for which
  // the next comparison would hold.
  EXPECT_EQ(said.rfind("plumbrick: ", 0), 0u) << said;
  // The first line break must be the last character, which means exactly one line.
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
  EXPECT_EQ(LayerWindow(), nullptr);
  EXPECT_EQ(PumpWindowMessages(), -1);
  EXPECT_EQ(PresentBackBuffer(), -1);

  UseHeadlessDrivers();  // and a later start still works
  ASSERT_EQ(InitializeSystem(), 0);
  EXPECT_EQ(TerminateSystem(), 0);
}

TEST_F(LayerTest, CloseEndsPumpingForGood) {
  for (const bool byQuit : {true, false}) {
    SCOPED_TRACE(byQuit ? "quit" : "window close");
    ASSERT_EQ(PumpWindowMessages(), 0);
    if (byQuit) PushQuit();
    else PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(PumpWindowMessages(), -1);
    // Asked twice more without a new event: the close must be remembered, not reported once.
    EXPECT_EQ(PumpWindowMessages(), -1);
    EXPECT_EQ(PumpWindowMessages(), -1);
    TerminateSystem();
    // A fresh start must forget the close, or the next round's first pump would fail. It also
    // leaves a running layer for TearDown to end.
    ASSERT_EQ(InitializeSystem(), 0);
  }
}

TEST_F(LayerTest, PumpingWaitsWhileTheWindowIsInactive) {
  struct Case {
    const char* what;
    bool closeWhileInactive;
    int expected;
  } cases[] = {{"focus regained", false, 0}, {"closed while inactive", true, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(PumpWindowMessages(), 0);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // Atomic because the other thread writes it while this one reads it.
    std::atomic<bool> released{false};
    std::thread other([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      // Set before the event is pushed, so a pump that returns because of that event is sure to
      // find it true.
      released = true;
      if (c.closeWhileInactive) PushQuit();
      else PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    });
    const int result = PumpWindowMessages();
    EXPECT_TRUE(released) << "returned while the window was inactive";
    EXPECT_EQ(result, c.expected);
    // The thread refers to locals of this round, so it has to end before they go. The checks above
    // are EXPECTs because an ASSERT would return with the thread still joinable, which ends the
    // program.
    other.join();
  }
}

// The dummy driver's presents do not wait at all: the layer alone keeps the pace.
TEST_F(LayerTest, PresentsComeAboutSixtyTimesASecond) {
  // One present before the clock starts keeps the first one's cost out of the measurement.
  PresentBackBuffer();
  const Uint64 start = SDL_GetTicks64();
  constexpr int PRESENTS = 60;
  for (int i = 0; i < PRESENTS; ++i) {
    ClearDrawTarget();
    PresentBackBuffer();
  }
  const double seconds = static_cast<double>(SDL_GetTicks64() - start) / 1000.0;
  // Sixty presents should take about one second; the bounds accept roughly 0.86 to 1.2 seconds.
  const double rate = PRESENTS / seconds;
  EXPECT_GE(rate, 50.0);
  EXPECT_LE(rate, 70.0);
}

TEST_F(LayerTest, AStallIsNotCaughtUpWithQuickPresents) {
  PresentBackBuffer();
  PresentBackBuffer();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const Uint64 start = SDL_GetTicks64();
  // The first of the four may come at once after the stall, but the other three must each wait a
  // refresh: about 50 ms at sixty a second, with some slack down to 45.
  for (int i = 0; i < 4; ++i) PresentBackBuffer();
  EXPECT_GE(SDL_GetTicks64() - start, 45u) << "four presents after a stall span at least three refreshes";
}

TEST(LayerRandom, UniformOverZeroToN) {
  // A negative limit gives -1, and a limit of 0 leaves only 0. No layer is started for any of
  // this.
  EXPECT_EQ(GetRandomUpTo(-1), -1);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(GetRandomUpTo(0), 0);
  for (const int n : {1, 3, 4, 13}) {
    SCOPED_TRACE(n);
    // Sized so that each value is expected 2000 times: n = 3 has four values and takes 8000 draws.
    const int draws = 2000 * (n + 1);
    std::vector<int> counts(static_cast<size_t>(n) + 1);
    for (int i = 0; i < draws; ++i) {
      const int r = GetRandomUpTo(n);
      ASSERT_GE(r, 0);
      ASSERT_LE(r, n);
      ++counts[static_cast<size_t>(r)];
    }
    // Chi-square against uniform; the bound is far beyond what chance gives at these sizes.
    double chi = 0;
    for (const int count : counts) chi += (count - 2000.0) * (count - 2000.0) / 2000.0;
    // The bound grows with the number of values: 36 for n = 1 and 72 for n = 13.
    EXPECT_LT(chi, 3.0 * (n + 1) + 30.0);
  }
  // The largest limit, where computing n + 1 in 32 bits would overflow.
  const int big = GetRandomUpTo(INT32_MAX);
  EXPECT_GE(big, 0);
}
