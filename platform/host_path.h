// The game names its files Windows-style, relative to the working directory
// (".\GRP\T-01.gd"); both platforms and the game's own file streams open them
// through this one mapping ("GRP/T-01.gd").
#pragma once

#include <cstddef>

// Writes the host path of gamePath into out (size bytes). Returns false, with
// out empty, when the name does not fit or would leave the working directory
// (an absolute path or a ".." part).
bool HostPath(const char* gamePath, char* out, std::size_t size);
