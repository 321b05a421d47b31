/*
 * Defines the one shared record; static storage zeroes fields without an initializer.
 */
#include "game/state.h"

GameState g;
