/*
 * Damages a file in place by removing it, cutting it to its first half or overwriting it with
 * repeatable noise, and maps these ways to and from their names.
 */
#include "tests/faults/damage.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace {

// Indexed by the enumerator's value, so the order must match Damage's.
constexpr const char* names[] = {"missing", "half", "random"};

uint32_t NameSeed(const std::string& name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (const unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

std::optional<Damage> DamageNamed(const std::string& name) {
  for (int i = 0; i < 3; ++i)
    if (name == names[i]) return static_cast<Damage>(i);
  return std::nullopt;
}

const char* DamageName(Damage damage) { return names[static_cast<int>(damage)]; }

bool DamageFile(const std::filesystem::path& file, Damage damage) {
  std::error_code error;
  // False also when there was no such file to remove.
  if (damage == Damage::missing) return std::filesystem::remove(file, error);
  std::vector<char> bytes;
  {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (damage == Damage::half) {
    // Rounds down: 5 bytes leave 2, and 1 leaves an empty file.
    bytes.resize(bytes.size() / 2);
  } else {
    const bool masked = bytes.size() >= 2 && bytes[0] == ' ' && bytes[1] == ' ';
    // Seeded by the name without its directory, so a scratch copy gets the same noise on each run.
    std::mt19937 random(NameSeed(file.filename().string()));
    for (size_t i = masked ? 2 : 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(random() & 0xFF);
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}
