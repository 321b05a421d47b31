#include "game/game.h"
#include "game/state.h"

// Not built yet.
void IntroStep() {}
void FlyAwayStep() {}
