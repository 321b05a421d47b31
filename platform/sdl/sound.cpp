// Sounds decoded into memory, sounds played from files, and MIDI music.
#include <SDL2/SDL_mixer.h>

#include <vector>

#include "platform/host_path.h"
#include "platform/sdl/layer.h"

namespace {

// Debian's General MIDI soundfont (timgm6mb-soundfont), for FluidSynth.
constexpr const char* SOUNDFONT = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int FILE_VOICE = 0;  // channel of PlaySoundFromFile; sound handle k plays on channel k

bool mixerOpen = false;
std::vector<Mix_Chunk*> sounds;  // handle k is sounds[k - 1]
Mix_Chunk* fileSound = nullptr;
Mix_Music* music = nullptr;
bool musicRepeats = false;  // PLAY_REPEATING: started again each time it ends

// Mixer loop counts: -1 forever, 0 once; anything else is not a play type.
bool LoopsFor(int playType, int& loops) {
  if (playType == PLAY_BACKGROUND) loops = 0;
  else if (playType == PLAY_REPEATING) loops = -1;
  else return false;
  return true;
}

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

// Music is a standard MIDI file. Told by content, the mixer would play any other
// file as a tracker module, a damaged one as noise.
bool MidiContent(const unsigned char* head, size_t n) { return n >= 4 && SDL_memcmp(head, "MThd", 4) == 0; }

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

// The music reads its file while it plays, so the mixer closes it.
Mix_Music* LoadMidi(const char* host) {
  SDL_RWops* rw = OpenAccepted(host, MidiContent);
  return rw == nullptr ? nullptr : Mix_LoadMUSType_RW(rw, MUS_MID, 1);
}

void FreeMusic() {
  if (music == nullptr) return;
  Mix_HaltMusic();
  Mix_FreeMusic(music);
  music = nullptr;
}

}  // namespace

void StartSound() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MID);
  Mix_SetSoundFonts(SOUNDFONT);
  Mix_AllocateChannels(1);
  mixerOpen = true;
}

void StopSound() {
  if (!mixerOpen) return;
  Mix_HaltChannel(-1);
  FreeMusic();
  for (Mix_Chunk* chunk : sounds) Mix_FreeChunk(chunk);
  sounds.clear();
  if (fileSound != nullptr) Mix_FreeChunk(fileSound);
  fileSound = nullptr;
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  mixerOpen = false;
}

// Repeating music is started again here, never looped by the mixer: FluidSynth
// loops a song without length (an empty or a damaged file) for ever within one
// audio callback, and the game waits on the audio lock with it.
void CloseEndedMusic() {
  if (music == nullptr || Mix_PlayingMusic() != 0) return;
  if (!musicRepeats || Mix_PlayMusic(music, 1) != 0) FreeMusic();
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

int PlayMusicFile(const char* path, int playType) {
  int loops = 0;
  if (!mixerOpen || !LoopsFor(playType, loops)) return -1;
  FreeMusic();
  char host[1024];
  if (!ToHost(path, host)) return -1;
  music = LoadMidi(host);
  if (music == nullptr) return -1;
  // For music the mixer counts plays, not repeats: 1 is once.
  if (Mix_PlayMusic(music, 1) != 0) {
    FreeMusic();
    return -1;
  }
  musicRepeats = loops != 0;
  return 0;
}

int StopMusicFile() {
  if (!mixerOpen) return -1;
  FreeMusic();
  return 0;
}
