#include "game/game.h"
#include "game/state.h"

// Not built yet.
void SpawnStep() {}
void FallingStep() {}
void RestingStep() {}
void HangingStep() {}
