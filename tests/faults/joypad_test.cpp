// A joypad pulled out while the game uses it: the real game's frames over the
// real layer, with one of SDL's virtual joysticks as the pad found at start-up.
// From the unplug on, the pad reads as nothing held and the game runs on.
#include <cstdlib>
#include <filesystem>

#include "game/game.h"
#include "game/state.h"
#include "tests/platform/layer_fixture.h"

namespace fs = std::filesystem;

namespace {

class UnpluggedPad : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* run = std::getenv("PLUMBRICK_RUN_DIR");
    if (run == nullptr || !fs::is_directory(fs::path(run) / "GRP")) GTEST_SKIP() << "no generated assets";
    fs::copy(fs::path(run) / "GRP", scratch_.path() / "GRP");
    fs::copy(fs::path(run) / "sound", scratch_.path() / "sound");
    UseHeadlessDrivers();
    g = GameState{};
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 6, 1);
    ASSERT_GE(device_, 0) << SDL_GetError();
    // The start-up of the game's entry point.
    EnableLogFile(0);
    SetWindowCaption("Plumbrick");
    ChangeWindowMode(1);
    ASSERT_EQ(InitializeSystem(), 0);
    started_ = true;
    SelectDrawTarget(TARGET_BACK_BUFFER);
    g.padInUse = CountJoypads();
    ASSERT_EQ(g.padInUse, 1);
  }
  void TearDown() override {
    if (started_) TerminateSystem();
    if (device_ >= 0 && plugged_) SDL_JoystickDetachVirtual(device_);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

  // Holds these pad inputs (nothing else) for n passes of the main loop.
  void Hold(int n, Uint8 hat = SDL_HAT_CENTERED, std::initializer_list<int> buttons = {}) {
    if (plugged_) {
      SDL_Joystick* pad = SDL_JoystickOpen(device_);
      SDL_JoystickSetVirtualHat(pad, 0, hat);
      for (int b = 0; b < 6; ++b) SDL_JoystickSetVirtualButton(pad, b, 0);
      for (const int b : buttons) SDL_JoystickSetVirtualButton(pad, b, 1);
      SDL_JoystickClose(pad);
    }
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ(PumpWindowMessages(), 0);
      ASSERT_EQ(g.quitRequested, 0) << "a picture of the game failed to load";
      RunFrame();
    }
  }

  void Unplug() {
    ASSERT_EQ(SDL_JoystickDetachVirtual(device_), 0) << SDL_GetError();
    plugged_ = false;
  }

  // Nothing is read from the pad any more, and the game goes on without it.
  void ExpectRunsWithoutThePad(int32_t scene) {
    Hold(10);
    EXPECT_EQ(ReadPadButtons(READ_FIRST_PAD), 0);
    EXPECT_EQ(g.heldDirection, 0);
    EXPECT_EQ(g.buttonHeld, 0);
    EXPECT_EQ(g.scene, scene);
    EXPECT_EQ(CountJoypads(), 1) << "the pads are counted once, at start-up";
  }

  ScratchDir scratch_;
  int device_ = -1;
  bool plugged_ = true;
  bool started_ = false;
};

constexpr int confirm = 0;  // button 1
constexpr int sweep = 3;    // button 4

}  // namespace

TEST_F(UnpluggedPad, OnTheTitleWhileMovingTheSelection) {
  Hold(1);  // the boot frame
  ASSERT_EQ(g.scene, SceneTitle);
  Hold(3, SDL_HAT_DOWN);
  ASSERT_EQ(g.heldDirection, 2) << "the pad's Down is not seen";
  Unplug();
  ExpectRunsWithoutThePad(SceneTitle);
}

TEST_F(UnpluggedPad, InPlayWhileAPieceIsSteeredAndSwept) {
  Hold(1);
  Hold(1, SDL_HAT_CENTERED, {confirm});  // START: play
  Hold(1);
  Hold(1, SDL_HAT_CENTERED, {confirm});  // the prompt: the intro runs to the first piece
  ASSERT_EQ(g.scene, ScenePlay);
  for (int i = 0; i < 400 && g.phase != PhaseFalling; ++i) Hold(1);
  ASSERT_EQ(g.phase, PhaseFalling);
  Hold(3, SDL_HAT_LEFT, {sweep});
  ASSERT_EQ(g.buttonHeld, 1) << "the pad's button 4 is not seen";
  Unplug();
  ExpectRunsWithoutThePad(ScenePlay);
}
