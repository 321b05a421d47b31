// Sounds decoded into memory and sounds played from files; the mixer they play through.
#include <SDL2/SDL_mixer.h>

#include <vector>

#include "platform/host_path.h"
#include "platform/sdl/layer.h"

namespace {

// 22.05 kHz: the music synth's work and the decoded sounds' memory are half of
// 44.1 kHz's, for sounds whose partials all lie below 10 kHz.
constexpr int MIXER_RATE = 22050;
constexpr int FILE_VOICE = 0;  // channel of PlaySoundFromFile; sound handle k plays on channel k

bool mixerOpen = false;
std::vector<Mix_Chunk*> sounds;  // handle k is sounds[k - 1]
Mix_Chunk* fileSound = nullptr;

bool ToHost(const char* path, char (&out)[1024]) { return HostPath(path, out, sizeof out); }

// Sound files are WAV, Ogg or MP3, told by content. The mixer would take any
// format it knows, MIDI and tracker modules among them, and decode it whole:
// a few bytes of MIDI can ask for hours of audio.
bool SoundContent(const unsigned char* head, size_t n) {
  if (n >= 12 && SDL_memcmp(head, "RIFF", 4) == 0 && SDL_memcmp(head + 8, "WAVE", 4) == 0) return true;
  if (n >= 4 && SDL_memcmp(head, "OggS", 4) == 0) return true;
  if (n >= 3 && SDL_memcmp(head, "ID3", 3) == 0) return true;
  return n >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;  // an MPEG audio frame
}

// The file opened at its start if its first bytes pass `accepted`, else nullptr.
SDL_RWops* OpenAccepted(const char* host, bool (*accepted)(const unsigned char*, size_t)) {
  SDL_RWops* rw = SDL_RWFromFile(host, "rb");
  if (rw == nullptr) return nullptr;
  unsigned char head[12] = {};
  const size_t n = SDL_RWread(rw, head, 1, sizeof head);
  if (accepted(head, n) && SDL_RWseek(rw, 0, RW_SEEK_SET) == 0) return rw;
  SDL_RWclose(rw);
  return nullptr;
}

// The file is closed here: handed to the mixer to close, a file that its MP3
// decoder refuses is never closed.
Mix_Chunk* LoadChunk(const char* host) {
  SDL_RWops* rw = OpenAccepted(host, SoundContent);
  if (rw == nullptr) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
  SDL_RWclose(rw);
  return chunk;
}

}  // namespace

void StartSound() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  if (Mix_OpenAudio(MIXER_RATE, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(1);
  mixerOpen = true;
  StartMusic();
}

bool SoundOpen() { return mixerOpen; }

// Mixer loop counts: -1 forever, 0 once; anything else is not a play type.
bool LoopsFor(int playType, int& loops) {
  if (playType == PLAY_BACKGROUND) loops = 0;
  else if (playType == PLAY_REPEATING) loops = -1;
  else return false;
  return true;
}

void StopSound() {
  if (!mixerOpen) return;
  Mix_HaltChannel(-1);
  StopMusic();
  for (Mix_Chunk* chunk : sounds) Mix_FreeChunk(chunk);
  sounds.clear();
  if (fileSound != nullptr) Mix_FreeChunk(fileSound);
  fileSound = nullptr;
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  mixerOpen = false;
}

Mix_Chunk* LayerSoundChunk(SoundHandle sound) {
  if (sound < 1 || static_cast<size_t>(sound) > sounds.size()) return nullptr;
  return sounds[static_cast<size_t>(sound) - 1];
}

int LayerSoundVoice(SoundHandle sound) { return LayerSoundChunk(sound) != nullptr ? sound : -1; }
int LayerFileVoice() { return FILE_VOICE; }

SoundHandle LoadSoundToHandle(const char* path) {
  char host[1024];
  if (!mixerOpen || !ToHost(path, host)) return -1;
  // The mixer tells WAV from Ogg Vorbis by content and decodes the whole file.
  Mix_Chunk* chunk = LoadChunk(host);
  if (chunk == nullptr) return -1;
  sounds.push_back(chunk);
  Mix_AllocateChannels(static_cast<int>(sounds.size()) + 1);
  return static_cast<SoundHandle>(sounds.size());
}

int PlaySoundHandle(SoundHandle sound, int playType, int fromStart) {
  Mix_Chunk* chunk = LayerSoundChunk(sound);
  int loops = 0;
  if (!mixerOpen || chunk == nullptr || !LoopsFor(playType, loops)) return -1;
  const int voice = LayerSoundVoice(sound);
  if (fromStart == 0 && Mix_Playing(voice) != 0) return 0;
  return Mix_PlayChannel(voice, chunk, loops) == voice ? 0 : -1;
}

int PlaySoundFromFile(const char* path, int playType) {
  int loops = 0;
  if (!mixerOpen || !LoopsFor(playType, loops)) return -1;
  Mix_HaltChannel(FILE_VOICE);
  if (fileSound != nullptr) Mix_FreeChunk(fileSound);
  fileSound = nullptr;
  char host[1024];
  if (!ToHost(path, host)) return -1;
  fileSound = LoadChunk(host);
  if (fileSound == nullptr) return -1;
  return Mix_PlayChannel(FILE_VOICE, fileSound, loops) == FILE_VOICE ? 0 : -1;
}
