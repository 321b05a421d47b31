#include "game/game.h"
#include "game/state.h"

namespace {

constexpr int32_t itemStart = 0;
constexpr int32_t itemUnused = 1;
constexpr int32_t itemInput = 2;
constexpr int32_t itemRecords = 3;
constexpr int32_t itemDimmed = 200;
constexpr int32_t endingLeaveAfter = 50;

// The selection lives only in the items' states; -1 if none is lit.
int32_t SelectedItem() {
  for (int32_t i = 0; i < 4; ++i)
    if (g.uiSprites[menuItems + i].state == 1) return i;
  return -1;
}

// The input item's frame tells which source is in use.
void ShowHelpFrame(int32_t item) {
  static constexpr int32_t frameX[4] = {0, 0, 154, 308};
  Sprite& panel = g.uiSprites[helpPanel];
  panel.srcX = frameX[item];
  panel.srcY = 0;
  if (item == itemUnused) panel.srcY = 98;
  if (item == itemInput && g.padInUse != 0) panel.srcY = panel.height;
}

// step +1 moves down, +3 (that is -1, wrapped) moves up.
void MoveSelection(int32_t step) {
  if (g.heldDirection != 0 || g.scene != SceneTitle) return;
  PlaySoundFromFile(".\\sound\\07.wav", PLAY_BACKGROUND);
  const int32_t item = (SelectedItem() + step) % 4;
  for (int32_t i = 0; i < 4; ++i) g.uiSprites[menuItems + i].state = i == item ? 1 : itemDimmed;
  ShowHelpFrame(item);
}

void ChangeScene(int32_t layout, int32_t scene) {
  LoadScene(layout);
  g.scene = scene;
}

void StartGame() {
  ChangeScene(1, ScenePlay);
  g.phase = PhaseIntro;
  g.fallInterval = 50;
  g.colourRange = 3;
  g.backgroundSwapPending = 0;
  g.nextBackdrop.state = 0;
}

// Back to the keyboard always works; to the joypad only if one was found at start-up.
void ToggleInput() {
  Sprite& panel = g.uiSprites[helpPanel];
  if (g.padInUse != 0) {
    g.padInUse = 0;
    PlaySoundFromFile(".\\sound\\08.wav", PLAY_BACKGROUND);
    panel.srcY = 0;
    return;
  }
  g.padInUse = CountJoypads();
  if (g.padInUse == 0) return;
  PlaySoundFromFile(".\\sound\\08.wav", PLAY_BACKGROUND);
  panel.srcY = panel.height;
}

void ConfirmTitle() {
  switch (SelectedItem()) {
    case itemStart: StartGame(); break;
    case itemInput: ToggleInput(); break;
    case itemRecords: ChangeScene(10, SceneRecords); break;
    default: break;  // the unused item has no action
  }
}

bool PieceMoving() {
  return g.phase == PhaseFalling || g.phase == PhaseResting || g.phase == PhaseRightHanging ||
         g.phase == PhaseLeftHanging;
}

void ConfirmInPlay() {
  if (PieceMoving()) {
    TurnPieceAnticlockwise();
  } else if (g.phase == PhaseIntro) {
    // Only while the prompt waits; the intro itself cannot be cut short.
    if (g.phaseTimer != 1) return;
    g.uiSprites[startPrompt].state = 0;
    g.phaseTimer = 2;
  } else if (g.phase == PhaseGameOver) {
    if (g.level == 99)
      ChangeScene(99, SceneEnding);
    else
      ChangeScene(0, SceneTitle);
  }
}

}  // namespace

void OnUp() { MoveSelection(3); }
void OnDown() { MoveSelection(1); }

void OnConfirmButton() {
  switch (g.scene) {
    case SceneTitle: ConfirmTitle(); break;
    case ScenePlay: ConfirmInPlay(); break;
    case SceneEnding:
      if (g.endingCount <= endingLeaveAfter) return;
      StopMusicFile();
      ChangeScene(0, SceneTitle);
      break;
    default: break;
  }
}

void OnCancelButton() {
  switch (g.scene) {
    case ScenePlay:
      if (PieceMoving()) TurnPieceClockwise();
      break;
    case SceneRecords: ChangeScene(0, SceneTitle); break;
    default: break;
  }
}
