// Where the generated files lie, and reading them.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string RunPath(const std::string& relative) { return std::string(PLUMBRICK_RUN_DIR) + "/" + relative; }

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every sound effect: the game's effects, the intro's six and the chain steps.
inline std::vector<std::string> SoundFiles() {
  std::vector<std::string> out;
  for (const char* n : {"01", "02", "03", "06", "07", "08", "09", "10", "11"}) out.push_back(std::string(n) + ".wav");
  for (int i = 1; i <= 6; ++i) out.push_back("intro" + std::to_string(i) + ".wav");
  for (int i = 1; i <= 30; ++i) out.push_back("ren" + std::to_string(i) + ".wav");
  return out;
}
