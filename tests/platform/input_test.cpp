// The first joypad, through SDL's virtual joysticks.
#include "layer_fixture.h"

namespace {

// The virtual pad is attached before InitializeSystem, so it is already there when the layer
// starts. A pad attached after that is not counted, as CountedOnceAndZeroWhenUnplugged shows.
struct PadTest : ::testing::Test {
  void SetUp() override {
    UseHeadlessDrivers();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    // Two axes, six buttons and one hat: two buttons more than the layer reports, so that the ones
    // past the fourth can be tested.
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 6, 1);
    ASSERT_GE(device, 0) << SDL_GetError();
    ASSERT_EQ(InitializeSystem(), 0);
    pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  }
  // The layer stops first; the quit then gives back the joystick subsystem reference taken in
  // SetUp.
  void TearDown() override {
    TerminateSystem();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  // Sets the pad as given, lets the layer see it, and reads it back.
  int Read(Uint8 hat, Sint16 x, Sint16 y, std::initializer_list<int> buttons) {
    SDL_Joystick* j = SDL_JoystickOpen(device);
    SDL_JoystickSetVirtualHat(j, 0, hat);
    SDL_JoystickSetVirtualAxis(j, 0, x);
    SDL_JoystickSetVirtualAxis(j, 1, y);
    // Buttons keep their state between calls, so all six are released before the listed ones are
    // pressed.
    for (int b = 0; b < 6; ++b) SDL_JoystickSetVirtualButton(j, b, 0);
    for (const int b : buttons) SDL_JoystickSetVirtualButton(j, b, 1);
    SDL_JoystickClose(j);
    // SDL passes the values set above on at its next joystick update, so the pump has to come
    // before the read.
    PumpWindowMessages();
    return ReadPadButtons(READ_FIRST_PAD);
  }
  int device = -1;
  SDL_Joystick* pad = nullptr;
};

}  // namespace

TEST_F(PadTest, DirectionsAndFourButtons) {
  EXPECT_EQ(CountJoypads(), 1);
  struct Case {
    const char* what;
    Uint8 hat;
    Sint16 x, y;
    std::initializer_list<int> buttons;
    int expected;
  } cases[] = {
      {"nothing", SDL_HAT_CENTERED, 0, 0, {}, 0},
      {"hat up", SDL_HAT_UP, 0, 0, {}, PADBIT_UP},
      {"hat down-left", SDL_HAT_LEFTDOWN, 0, 0, {}, PADBIT_DOWN | PADBIT_LEFT},
      {"hat right", SDL_HAT_RIGHT, 0, 0, {}, PADBIT_RIGHT},
      {"stick left", SDL_HAT_CENTERED, -20000, 0, {}, PADBIT_LEFT},
      {"stick fully down", SDL_HAT_CENTERED, 0, 32767, {}, PADBIT_DOWN},
      {"stick up-right", SDL_HAT_CENTERED, 30000, -32768, {}, PADBIT_UP | PADBIT_RIGHT},
      {"stick inside the dead zone", SDL_HAT_CENTERED, 5000, -5000, {}, 0},
      {"hat and stick together", SDL_HAT_UP, -20000, 0, {}, PADBIT_UP | PADBIT_LEFT},
      {"button 1", SDL_HAT_CENTERED, 0, 0, {0}, PADBIT_BUTTON1},
      {"buttons 2 and 4", SDL_HAT_CENTERED, 0, 0, {1, 3}, PADBIT_BUTTON2 | PADBIT_BUTTON4},
      {"button 3", SDL_HAT_CENTERED, 0, 0, {2}, PADBIT_BUTTON3},
      {"buttons past the fourth", SDL_HAT_CENTERED, 0, 0, {4, 5}, 0},
  };
  // Button numbers count from 0, so {1, 3} must give buttons 2 and 4. A stick at 20000 counts as a
  // direction and one at 5000 does not.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Read(c.hat, c.x, c.y, c.buttons), c.expected);
  }
  EXPECT_EQ(ReadPadButtons(2), 0) << "only the first pad is read";
}

TEST_F(PadTest, CountedOnceAndZeroWhenUnplugged) {
  // A non-zero reading first, so that the 0 after unplugging means something.
  ASSERT_EQ(Read(SDL_HAT_UP, 0, 0, {0}), PADBIT_UP | PADBIT_BUTTON1);
  const int second = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 1);
  PumpWindowMessages();
  EXPECT_EQ(CountJoypads(), 1) << "a pad plugged in later is not counted";
  // The later pad goes first: detaching takes a device index, and removing the earlier one would
  // shift the other down.
  SDL_JoystickDetachVirtual(second);
  SDL_JoystickDetachVirtual(device);
  PumpWindowMessages();
  EXPECT_EQ(ReadPadButtons(READ_FIRST_PAD), 0);
  // The count stays as it was at the start, even with the pad gone.
  EXPECT_EQ(CountJoypads(), 1);
}

TEST(LayerKeyboard, UnknownCodesAreNeverDown) {
  UseHeadlessDrivers();
  ASSERT_EQ(InitializeSystem(), 0);
  for (const int code : {KEY_ESCAPE, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_SPACE, KEY_A, KEY_X, KEY_Z})
    EXPECT_EQ(IsKeyDown(code), 0) << code;
  // Zero, negative and very large codes must give 0 as well.
  for (const int code : {0, -1, 2, 255, 256, 100000}) EXPECT_EQ(IsKeyDown(code), 0) << code;
  EXPECT_EQ(CountJoypads(), 0);
  EXPECT_EQ(ReadPadButtons(READ_FIRST_PAD), 0);
  TerminateSystem();
}
