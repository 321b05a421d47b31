// Pictures for looking at the assets: a contact sheet and mock-ups of each
// screen, put together the way the game draws them.
#pragma once

#include <string>
#include <vector>

#include "pictures.h"

void WritePreviews(const std::vector<Picture>& pictures, const std::string& dir);
