// The sound path of the game on arbitrary bytes: LoadSoundToHandle, as the
// chain sounds are loaded, and PlaySoundFromFile, as every other effect plays.
#include <sanitizer/lsan_interface.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/layer.h"
#include "tests/fuzz/fuzz_support.h"

// Present only in builds with LeakSanitizer.
#pragma weak __lsan_do_recoverable_leak_check

namespace {

constexpr const char* soundName = ".\\sound\\in.wav";
constexpr const char* soundHost = "sound/in.wav";

// Handles are never released one by one: a restart of the mixer frees them
// all, and as it waits for the audio to drain it comes after many loads. The
// inputs since the last restart are kept, to be saved if a leak shows.
constexpr SoundHandle restartAfter = 64;
std::vector<std::string> sinceRestart;

// Every sample of a decoded sound is read, so that a length beyond its buffer shows.
void ReadAllSamples(SoundHandle sound) {
  const Mix_Chunk* chunk = LayerSoundChunk(sound);
  if (chunk == nullptr) Finding("handle", "a handle that succeeded finds no sound");
  volatile Uint8 sum = 0;
  for (Uint32 i = 0; i < chunk->alen; ++i) sum = static_cast<Uint8>(sum + chunk->abuf[i]);
}

// libFuzzer's own leak check runs after an input that kept memory, which every
// loaded sound does; run-fuzz.sh turns it off, and the check runs here instead.
void RestartMixer() {
  StopSound();
  StartSound();
  if (&__lsan_do_recoverable_leak_check != nullptr && __lsan_do_recoverable_leak_check() != 0) {
    const char* dir = std::getenv("PLUMBRICK_FUZZ_FINDINGS");
    for (size_t i = 0; dir != nullptr && i < sinceRestart.size(); ++i) {
      const std::string name = std::string(dir) + "/leak-suspect-" + std::to_string(i);
      if (FILE* f = std::fopen(name.c_str(), "wb")) {
        std::fwrite(sinceRestart[i].data(), 1, sinceRestart[i].size(), f);
        std::fclose(f);
      }
    }
    Finding("leak", "in one of the inputs since the last restart (leak-suspect-*)");
  }
  sinceRestart.clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartLayerOnce();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sinceRestart.emplace_back(reinterpret_cast<const char*>(data), size);
  WriteInput(soundHost, "", data, size);
  const SoundHandle sound = LoadSoundToHandle(soundName);
  ExpectFileHolds(soundHost, "", data, size, "a sound load wrote into its file");
  if (sound != -1) {
    ReadAllSamples(sound);
    // The same decoder and the same mixer behind both: a sound without a whole
    // sample frame, say, plays neither way.
    const int fromHandle = PlaySoundHandle(sound, PLAY_BACKGROUND, 1);
    if (PlaySoundFromFile(soundName, PLAY_BACKGROUND) != fromHandle)
      Finding("sound", "plays one way and not the other");
  }
  if (sound >= restartAfter || sinceRestart.size() >= 4 * restartAfter) RestartMixer();
  return 0;
}
