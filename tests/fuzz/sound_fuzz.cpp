// The sound path of the game on arbitrary bytes: LoadSoundToHandle, as the
// chain sounds are loaded, and PlaySoundFromFile, as every other effect plays.
#include <string>

#include "platform/sdl/layer.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr const char* soundName = ".\\sound\\in.wav";
constexpr const char* soundHost = "sound/in.wav";

// Every sample of a decoded sound is read, so that a length beyond its buffer shows.
void ReadAllSamples(SoundHandle sound) {
  const Mix_Chunk* chunk = LayerSoundChunk(sound);
  if (chunk == nullptr) Finding("handle", "a handle that succeeded finds no sound");
  volatile Uint8 sum = 0;
  for (Uint32 i = 0; i < chunk->alen; ++i) sum = static_cast<Uint8>(sum + chunk->abuf[i]);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartLayerOnce();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteInput(soundHost, "", data, size);
  const SoundHandle sound = LoadSoundToHandle(soundName);
  if (sound != -1) {
    ReadAllSamples(sound);
    PlaySoundHandle(sound, PLAY_BACKGROUND, 1);
  }
  PlaySoundFromFile(soundName, PLAY_BACKGROUND);
  ExpectFileHolds(soundHost, "", data, size, "a sound load wrote into its file");
  // Handles are never released one by one; a restart of the mixer frees them all.
  StopSound();
  StartSound();
  return 0;
}
