/*
 * Gives a fuzz target its surroundings and its checks. StartLayerOnce must run first, as it makes
 * the scratch directory current; WriteInput and ExpectFileHolds then resolve relative names such
 * as GRP/plain.gd inside it. Any failure, in set-up or in a check, ends in Finding, which aborts.
 */
#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/platform.h"

namespace {

std::string ReadWhole(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Removed at exit; the abort of a finding leaves it (run-fuzz.sh gives the
// target a temporary directory of its own).
std::filesystem::path scratch;
// The error code overload keeps a failed removal from throwing during exit.
void RemoveScratch() {
  std::error_code ignored;
  if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
}

}  // namespace

void Finding(const char* what, const char* detail) {
  std::fprintf(stderr, "FINDING: %s: %s\n", what, detail);
  std::abort();
}

void StartLayerOnce() {
  static bool started = false;
  if (started) return;
  // Set before the work, so a second call returns at once.
  started = true;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string dir = std::filesystem::temp_directory_path() / "plumbrick-fuzz-XXXXXX";
  // mkdtemp writes the chosen name over the X's, hence a modifiable string and not a path.
  if (mkdtemp(dir.data()) == nullptr) Finding("set-up", "no scratch directory");
  scratch = dir;
  // Exit handlers run in reverse order: registered before TerminateSystem, this one runs after it,
  // when the layer has shut down.
  std::atexit(RemoveScratch);
  std::filesystem::create_directories(scratch / "GRP");
  std::filesystem::create_directories(scratch / "sound");
  std::filesystem::current_path(scratch);
  EnableLogFile(0);
  SetWindowCaption("Plumbrick");
  ChangeWindowMode(1);
  if (InitializeSystem() != 0) Finding("set-up", "InitializeSystem failed");
  // As the game ends: whatever the layer still holds is released, not left to look leaked.
  std::atexit([] { TerminateSystem(); });
  SelectDrawTarget(TARGET_BACK_BUFFER);
}

void WriteInput(const char* name, const std::string& head, const uint8_t* data, size_t size) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(head.data(), static_cast<std::streamsize>(head.size()));
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) Finding("set-up", name);
}

void ExpectFileHolds(const char* name, const std::string& head, const uint8_t* data, size_t size,
                     const char* after) {
  const std::string held = ReadWhole(name);
  // The length is compared first, which keeps memcmp inside held; an empty input skips memcmp, as
  // its data may be null.
  const bool same = held.size() == head.size() + size && held.compare(0, head.size(), head) == 0 &&
                    (size == 0 || std::memcmp(held.data() + head.size(), data, size) == 0);
  if (!same) Finding("file changed", after);
}
