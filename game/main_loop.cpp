#include "game/game.h"
#include "game/state.h"

// Not built yet.
void RunFrame() {}
void UpdateScene() {}
void SceneIdle() {}
int WinMain(void*, void*, char*, int) { return 0; }
