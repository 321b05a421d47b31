#include "game/game.h"
#include "game/state.h"

// Not built yet.
void OnUp() {}
void OnDown() {}
void OnConfirmButton() {}
void OnCancelButton() {}
