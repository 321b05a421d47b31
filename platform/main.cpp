// The OS entry point: hands over to the game's WinMain.
#include "platform/platform.h"

int main() { return WinMain(nullptr, nullptr, nullptr, 0); }
