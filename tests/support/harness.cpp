/*
 * Puts the program in a known state and drives it frame by frame for tests. A reset enters the
 * scratch directory, then replaces the game's global g and the platform's global fake. The frame
 * helpers write held input into fake and call RunFrame, and the field helpers edit the block
 * records in g directly.
 */
#include "tests/support/harness.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path scratchRunDir;

void RemoveScratchRunDir() {
  // The error_code overload keeps a failed removal from throwing while the process is exiting.
  std::error_code ignored;
  std::filesystem::remove_all(scratchRunDir, ignored);
}

// The game opens its masked images itself before the platform loads them, so
// game tests run in a scratch directory holding a stand-in for each: two
// spaces, as a masked bitmap begins. The fake loads by name, not by content.
void EnterScratchRunDir() {
  // A filled path marks the work as done, so later resets do not change directory again.
  if (!scratchRunDir.empty()) return;
  static const char* const masked[] = {
      "T-01", "M-01", "G-11", "G-12", "B-00",  "G-02", "G-03", "G-15", "G-15B", "G-16", "G-08", "G-09",
      "G-10", "G-13", "G-14", "B-04", "G-06",  "P-01", "P-02", "E-03", "E-04",  "E-05", "E-06"};
  // The process id keeps test processes that run side by side out of each other's directories.
  scratchRunDir = std::filesystem::temp_directory_path() /
                  ("plumbrick-game-tests-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratchRunDir / "GRP");
  for (const char* name : masked)
    std::ofstream(scratchRunDir / "GRP" / (std::string(name) + ".gd"), std::ios::binary) << "  ";
  std::filesystem::current_path(scratchRunDir);
  std::atexit(RemoveScratchRunDir);
}

}  // namespace

const std::filesystem::path& ScratchRunDir() {
  EnterScratchRunDir();
  return scratchRunDir;
}

void ResetProgram() {
  EnterScratchRunDir();
  g = GameState{};
  ResetFake();
}

int Frame(std::initializer_list<int> keys, int pad) {
  fake.keys = std::set<int>(keys.begin(), keys.end());
  fake.pad = pad;
  RunFrame();
  return fake.frame;
}

void Frames(int n, std::initializer_list<int> keys, int pad) {
  for (int i = 0; i < n; ++i) Frame(keys, pad);
}

void Play(const std::vector<FakeInput>& rows) {
  for (const FakeInput& row : rows) {
    for (int i = 0; i < row.passes; ++i) {
      fake.keys = std::set<int>(row.keys.begin(), row.keys.end());
      fake.pad = row.pad;
      RunFrame();
    }
  }
}

void Boot(int64_t presentMicros) {
  ResetProgram();
  // Must follow ResetProgram, which would put the frame time back to its default.
  fake.presentMicros = presentMicros;
  Frame();
}

void PlaceBlock(int slot, int c, int r, int colour) {
  Sprite& s = g.blockSprites[slot];
  s.x = ColumnX(c);
  s.y = RowY(r);
  s.state = 1;
  // The colour picks a 50-pixel cell along the image's top row: colour 3 starts at x = 150.
  s.srcX = 50 * colour;
  s.srcY = 0;
  s.width = 50;
  s.height = 50;
}

void ClearPool() {
  // Starts at 1, so record 0 is left as it was.
  for (int i = 1; i < blockRecordCount; ++i) {
    g.blockSprites[i].state = 0;
    g.blockSprites[i].y = -50;
  }
}
