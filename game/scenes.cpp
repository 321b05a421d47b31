#include "game/game.h"
#include "game/state.h"

// Not built yet.
ImageHandle LoadMaskedBitmap(const char*) { return -1; }
void LoadScene(int32_t) {}
