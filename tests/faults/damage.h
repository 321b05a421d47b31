// The three ways an asset file is damaged in the fault tests.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

enum class Damage { missing, half, random };

std::optional<Damage> DamageNamed(const std::string& name);  // "missing", "half", "random"
const char* DamageName(Damage damage);

// Damages the file in place: removed; cut to half its length; or overwritten
// with as many random bytes, seeded by the file's name so that a run can be
// repeated. A masked picture keeps its two leading spaces, or the loader would
// never hand the bytes to the decoder. False if the file could not be damaged.
bool DamageFile(const std::filesystem::path& file, Damage damage);
