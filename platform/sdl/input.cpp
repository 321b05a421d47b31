// The keyboard and the first joypad.
#include <algorithm>

#include "platform/sdl/layer.h"

namespace {

// The game's DirectInput codes name physical keys, as SDL's scancodes do.
struct KeyName {
  int code;
  SDL_Scancode scancode;
};
constexpr KeyName KEYS[] = {
    {KEY_ESCAPE, SDL_SCANCODE_ESCAPE}, {KEY_UP, SDL_SCANCODE_UP},       {KEY_DOWN, SDL_SCANCODE_DOWN},
    {KEY_LEFT, SDL_SCANCODE_LEFT},     {KEY_RIGHT, SDL_SCANCODE_RIGHT}, {KEY_SPACE, SDL_SCANCODE_SPACE},
    {KEY_A, SDL_SCANCODE_A},           {KEY_X, SDL_SCANCODE_X},         {KEY_Z, SDL_SCANCODE_Z},
};

// A stick counts as pushed past about a third of its travel.
constexpr int DEAD_ZONE = 12000;

bool inputStarted = false;
int joypadsAtStart = 0;
SDL_Joystick* firstPad = nullptr;

}  // namespace

void StartInput() {
  joypadsAtStart = 0;
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
  inputStarted = true;
  joypadsAtStart = std::max(SDL_NumJoysticks(), 0);
  if (joypadsAtStart > 0) firstPad = SDL_JoystickOpen(0);
}

void StopInput() {
  if (firstPad != nullptr) SDL_JoystickClose(firstPad);
  firstPad = nullptr;
  joypadsAtStart = 0;
  if (inputStarted) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  inputStarted = false;
}

int IsKeyDown(int keyCode) {
  for (const KeyName& key : KEYS) {
    if (key.code == keyCode) return SDL_GetKeyboardState(nullptr)[key.scancode] != 0 ? 1 : 0;
  }
  return 0;
}

int CountJoypads() { return joypadsAtStart; }

int ReadPadButtons(int pad) {
  if (pad != READ_FIRST_PAD || firstPad == nullptr || !SDL_JoystickGetAttached(firstPad)) return 0;
  int bits = 0;
  if (SDL_JoystickNumHats(firstPad) > 0) {
    const Uint8 hat = SDL_JoystickGetHat(firstPad, 0);
    if (hat & SDL_HAT_DOWN) bits |= PADBIT_DOWN;
    if (hat & SDL_HAT_LEFT) bits |= PADBIT_LEFT;
    if (hat & SDL_HAT_RIGHT) bits |= PADBIT_RIGHT;
    if (hat & SDL_HAT_UP) bits |= PADBIT_UP;
  }
  if (SDL_JoystickNumAxes(firstPad) >= 2) {
    const int x = SDL_JoystickGetAxis(firstPad, 0);
    const int y = SDL_JoystickGetAxis(firstPad, 1);
    if (y > DEAD_ZONE) bits |= PADBIT_DOWN;
    if (x < -DEAD_ZONE) bits |= PADBIT_LEFT;
    if (x > DEAD_ZONE) bits |= PADBIT_RIGHT;
    if (y < -DEAD_ZONE) bits |= PADBIT_UP;
  }
  const int buttons = std::min(SDL_JoystickNumButtons(firstPad), 4);
  for (int i = 0; i < buttons; ++i) {
    if (SDL_JoystickGetButton(firstPad, i)) bits |= PADBIT_BUTTON1 << i;
  }
  return bits;
}
