#include "game/game.h"
#include "game/state.h"

// Not built yet.
void OnLeft() {}
void OnRight() {}
void TurnPieceAnticlockwise() {}
void TurnPieceClockwise() {}
