#include "game/game.h"
#include "game/state.h"

namespace {

struct DirectionInput {
  int key;
  int padBit;
  void (*handler)();
};

// Priority order: the first one held is taken.
constexpr DirectionInput directionInputs[4] = {
    {KEY_UP, PADBIT_UP, OnUp},
    {KEY_DOWN, PADBIT_DOWN, OnDown},
    {KEY_LEFT, PADBIT_LEFT, OnLeft},
    {KEY_RIGHT, PADBIT_RIGHT, OnRight},
};
constexpr int32_t directionLeft = 3;

// The keyboard and the joypad map the same four slots to different actions.
// Space has no action: it only masks the others while held.
struct ActionInput {
  int key;
  void (*keyHandler)();
  int padBit;
  void (*padHandler)();
};

constexpr ActionInput actionInputs[4] = {
    {KEY_SPACE, nullptr, PADBIT_BUTTON1, OnConfirmButton},
    {KEY_A, OnSweepButton, PADBIT_BUTTON2, OnCancelButton},
    {KEY_X, OnCancelButton, PADBIT_BUTTON3, OnConfirmButton},
    {KEY_Z, OnConfirmButton, PADBIT_BUTTON4, OnSweepButton},
};

constexpr int32_t calibrationPresents = 30;

// One input source per frame: the joypad's bits when one is in use, else the keys.
struct InputSource {
  bool pad;
  int padBits;
};

bool Held(const InputSource& source, int key, int padBit) {
  if (source.pad) return (source.padBits & padBit) != 0;
  return IsKeyDown(key) != 0;
}

// The handler runs before the update, so it sees the previous frame's direction.
void DirectionStep(const InputSource& source) {
  for (int32_t i = 0; i < 4; ++i) {
    const DirectionInput& d = directionInputs[i];
    if (!Held(source, d.key, d.padBit)) continue;
    d.handler();
    g.heldDirection = i + 1;
    if (g.heldDirection >= directionLeft) g.holdFrames += 1;
    return;
  }
  g.heldDirection = 0;
  g.holdFrames = 0;
}

// An action acts only on a frame after one with no action input held.
void ActionStep(const InputSource& source) {
  for (const ActionInput& a : actionInputs) {
    if (!Held(source, a.key, a.padBit)) continue;
    void (*handler)() = source.pad ? a.padHandler : a.keyHandler;
    if (g.buttonHeld == 0 && handler != nullptr) handler();
    g.buttonHeld = 1;
    return;
  }
  g.buttonHeld = 0;
}

// Times 30 presents to learn the display's frame length. The clock's
// differences are taken modulo 2^32, so a wrap of the counter does no harm.
void BootStep() {
  PresentBackBuffer();
  uint32_t t = static_cast<uint32_t>(GetMillisecondCount(0));
  uint32_t total = 0;
  for (int32_t i = 0; i < calibrationPresents; ++i) {
    PresentBackBuffer();
    const uint32_t n = static_cast<uint32_t>(GetMillisecondCount(0));
    total += n - t;
    t = n;
  }
  g.frameMs = static_cast<int32_t>(total / calibrationPresents);
  // Presents that do not wait for the display leave no frame length to divide
  // by; such a display is taken for 60 Hz.
  if (g.frameMs < 1) g.frameMs = 16;
  g.tickScale = 16 / g.frameMs;
  if (16 % g.frameMs >= 5) g.tickScale += 1;
  ResetRecords();
  LoadScene(0);
  g.scene = SceneTitle;
}

}  // namespace

void SceneIdle() {}

void UpdateScene() {
  switch (g.scene) {
    case SceneBoot: BootStep(); break;
    case SceneTitle:
    case SceneRecords: SceneIdle(); break;
    case ScenePlay: PlayStep(); break;
    case SceneEnding: EndingStep(); break;
    default: break;
  }
}

void RunFrame() {
  ClearDrawTarget();
  InputSource source{g.padInUse != 0, 0};
  if (source.pad) source.padBits = ReadPadButtons(READ_FIRST_PAD);
  DirectionStep(source);
  ActionStep(source);
  UpdateScene();
  DrawAllSprites();
  PresentBackBuffer();
}

int WinMain(void*, void*, char*, int) {
  EnableLogFile(0);
  SetWindowCaption("Plumbrick");
  ChangeWindowMode(1);
  if (InitializeSystem() == -1) return -1;
  SelectDrawTarget(TARGET_BACK_BUFFER);
  g.padInUse = CountJoypads();
  for (;;) {
    if (PumpWindowMessages() != 0) break;
    if (IsKeyDown(KEY_ESCAPE) != 0 || g.quitRequested != 0) break;
    RunFrame();
  }
  TerminateSystem();
  // A missing image ends the run early; that must not look like success.
  return g.quitRequested != 0 ? 1 : 0;
}
