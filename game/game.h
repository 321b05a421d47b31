// The game's functions, by the file that defines them. All take and return
// nothing unless noted; they work on the program-wide state in game/state.h.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// main_loop.cpp: the entry point, one frame, the scene dispatch, the boot step.
void RunFrame();     // called by the main loop once per pass
void UpdateScene();  // called by RunFrame after the handlers
void SceneIdle();    // the step of the title and the records screen

// draw.cpp
void DrawAllSprites();  // called by RunFrame after UpdateScene, before the present

// records.cpp
void ResetRecords();  // called once per run by the boot step

// scenes.cpp
ImageHandle LoadMaskedBitmap(const char* path);  // a BMP stored with two spaces for "BM"
void LoadScene(int32_t layout);                  // at every scene change: 0, 1, 10, 99

// menu.cpp: the handlers of the title and the scene changes; the two action
// handlers hand the piece phases on to actions.cpp.
void OnUp();
void OnDown();
void OnConfirmButton();
void OnCancelButton();

// actions.cpp: the piece's sideways moves and turns.
void OnLeft();
void OnRight();
void TurnPieceAnticlockwise();  // Confirm in a moving phase
void TurnPieceClockwise();      // Cancel in a moving phase

// play.cpp: one frame of play in its fixed order.
void PlayStep();
void PhaseStep();  // the step of the phase `phase` holds

// intro.cpp
void IntroStep();    // the step of PhaseIntro
void FlyAwayStep();  // every play frame, before the phase step

// piece.cpp
void SpawnStep();
void FallingStep();
void RestingStep();
void HangingStep();  // PhaseRightHanging and PhaseLeftHanging

// match.cpp
void MatchStep();
void ClearStep();

// gravity.cpp
void LoosenStep();
void SettleStep();

// landing.cpp
void CheckStep();
void AfterLandingStep();
void GameOverStep();

// display.cpp
void DisplayTail();    // every play frame, after the phase step
void OnSweepButton();  // the sweep action

// mascot.cpp
void MascotStep();  // every play frame, first

// ending.cpp
void EndingStep();  // the step of SceneEnding

// levels.cpp
void CheckLevelUp();  // after each removed block below level 99
