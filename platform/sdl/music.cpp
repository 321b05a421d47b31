// MIDI music: FluidSynth with Debian's General MIDI soundfont, rendered into the mixer's
// music stream. One synth serves the whole run, so the soundfont is read once, not at
// every song, and on a thread of its own while the title shows: starting the music costs
// the frame nothing. Only the instruments a song selects have their samples in memory.
#include <SDL2/SDL_mixer.h>
#include <fluidsynth.h>

#include <vector>

#include "platform/host_path.h"
#include "platform/sdl/layer.h"

namespace {

constexpr const char* SOUNDFONT = "/usr/share/sounds/sf2/TimGM6mb.sf2";  // timgm6mb-soundfont
constexpr int VOICES = 64;                // far more than a song of ours sounds at once
constexpr long LONGEST_SONG = 1L << 20;   // a standard MIDI file of ours is a few kilobytes
constexpr int SCRATCH_FRAMES = 512;

// Made at start-up; the game thread waits for it before the first song.
SDL_Thread* loader = nullptr;
int mixerRate = 0;

// The audio thread renders while the game thread starts and stops songs: `lock`
// guards everything below it.
SDL_mutex* lock = nullptr;
fluid_settings_t* settings = nullptr;
fluid_synth_t* synth = nullptr;
fluid_player_t* player = nullptr;  // the song; nullptr when none plays
std::vector<char> song;            // its file, kept for playing it again
bool repeats = false;              // PLAY_REPEATING
int outChannels = 2;               // of the mixer's device
int16_t scratch[2 * SCRATCH_FRAMES];

// Called by the mixer on the audio thread, before the sounds are mixed in. A song that
// has ended still renders until its last notes have died away.
void SDLCALL RenderMusic(void*, Uint8* stream, int len) {
  SDL_LockMutex(lock);
  if (synth != nullptr && (player != nullptr || fluid_synth_get_active_voice_count(synth) > 0)) {
    auto* out = reinterpret_cast<int16_t*>(stream);
    int frames = len / (2 * outChannels);
    if (outChannels == 2) {
      fluid_synth_write_s16(synth, frames, out, 0, 2, out, 1, 2);
    } else {
      while (frames > 0) {
        const int n = frames < SCRATCH_FRAMES ? frames : SCRATCH_FRAMES;
        fluid_synth_write_s16(synth, n, scratch, 0, 2, scratch, 1, 2);
        for (int i = 0; i < n; ++i, out += outChannels) {
          const int left = scratch[2 * i], right = scratch[2 * i + 1];
          if (outChannels == 1) {
            out[0] = static_cast<int16_t>((left + right) / 2);
            continue;
          }
          out[0] = static_cast<int16_t>(left);
          out[1] = static_cast<int16_t>(right);
          for (int c = 2; c < outChannels; ++c) out[c] = 0;
        }
        frames -= n;
      }
    }
  }
  SDL_UnlockMutex(lock);
}

// With `lock` held.
void DropPlayer() {
  if (player == nullptr) return;
  fluid_player_stop(player);
  delete_fluid_player(player);
  player = nullptr;
}

// With `lock` held. The player is timed by the samples rendered, so it needs no thread
// of its own and keeps step with what is heard.
bool StartPlayer() {
  player = new_fluid_player(synth);
  if (player == nullptr) return false;
  if (fluid_player_add_mem(player, song.data(), song.size()) != FLUID_OK || fluid_player_play(player) != FLUID_OK) {
    DropPlayer();
    return false;
  }
  return true;
}

// On the loader thread.
int SDLCALL MakeSynth(void*) {
  fluid_settings_t* made = new_fluid_settings();
  if (made == nullptr) return 0;
  fluid_settings_setnum(made, "synth.sample-rate", mixerRate);
  fluid_settings_setint(made, "synth.polyphony", VOICES);
  fluid_settings_setint(made, "synth.dynamic-sample-loading", 1);
  fluid_settings_setint(made, "synth.lock-memory", 0);
  fluid_settings_setint(made, "synth.chorus.active", 0);
  fluid_settings_setstr(made, "player.timing-source", "sample");
  fluid_synth_t* sounding = new_fluid_synth(made);
  if (sounding == nullptr || fluid_synth_sfload(sounding, SOUNDFONT, 1) == FLUID_FAILED) {
    if (sounding != nullptr) delete_fluid_synth(sounding);
    delete_fluid_settings(made);
    return 0;
  }
  SDL_LockMutex(lock);
  settings = made;
  synth = sounding;
  SDL_UnlockMutex(lock);
  return 0;
}

// The synth, once the loader is done with it; false when there is none.
bool SynthReady() {
  if (loader != nullptr) SDL_WaitThread(loader, nullptr);
  loader = nullptr;
  return synth != nullptr;
}

// A standard MIDI file, read whole; false for anything else, which the synth would
// only stumble through.
bool ReadSong(const char* host, std::vector<char>& into) {
  SDL_RWops* rw = SDL_RWFromFile(host, "rb");
  if (rw == nullptr) return false;
  size_t size = 0;
  unsigned char* data = SDL_RWsize(rw) <= LONGEST_SONG ? ReadWhole(rw, size) : nullptr;
  SDL_RWclose(rw);
  const bool midi = data != nullptr && size >= 4 && SDL_memcmp(data, "MThd", 4) == 0;
  if (midi) into.assign(data, data + size);
  SDL_free(data);
  return midi;
}

}  // namespace

void StartMusic() {
  Uint16 format = 0;
  if (Mix_QuerySpec(&mixerRate, &format, &outChannels) == 0 || format != AUDIO_S16SYS || outChannels < 1) return;
  lock = SDL_CreateMutex();
  if (lock == nullptr) return;
  Mix_HookMusic(RenderMusic, nullptr);
  loader = SDL_CreateThread(MakeSynth, "soundfont", nullptr);
  if (loader == nullptr) MakeSynth(nullptr);
}

void StopMusic() {
  if (lock == nullptr) return;
  Mix_HookMusic(nullptr, nullptr);  // the mixer's own lock: no render runs after this
  SynthReady();
  DropPlayer();
  if (synth != nullptr) delete_fluid_synth(synth);
  if (settings != nullptr) delete_fluid_settings(settings);
  synth = nullptr;
  settings = nullptr;
  song.clear();
  song.shrink_to_fit();
  SDL_DestroyMutex(lock);
  lock = nullptr;
}

int PlayMusicFile(const char* path, int playType) {
  int loops = 0;
  if (!SoundOpen() || lock == nullptr || !LoopsFor(playType, loops)) return -1;
  StopMusicFile();
  char host[1024];
  std::vector<char> bytes;
  if (!HostPath(path, host, sizeof host) || !ReadSong(host, bytes) || !SynthReady()) return -1;
  SDL_LockMutex(lock);
  song.swap(bytes);
  repeats = loops != 0;
  const bool started = StartPlayer();
  SDL_UnlockMutex(lock);
  return started ? 0 : -1;
}

int StopMusicFile() {
  if (!SoundOpen() || lock == nullptr) return -1;
  SDL_LockMutex(lock);
  DropPlayer();
  if (synth != nullptr) fluid_synth_all_sounds_off(synth, -1);
  SDL_UnlockMutex(lock);
  return 0;
}

// Repeating music is started again here, never looped by the player: FluidSynth loops
// a song without length (an empty or a damaged file) for ever within one render, and
// the game would wait on the lock with it.
void CloseEndedMusic() {
  if (lock == nullptr) return;
  SDL_LockMutex(lock);
  if (player != nullptr && fluid_player_get_status(player) == FLUID_PLAYER_DONE) {
    DropPlayer();
    if (repeats) StartPlayer();
  }
  SDL_UnlockMutex(lock);
}

bool LayerMusicPlaying() {
  if (lock == nullptr) return false;
  SDL_LockMutex(lock);
  const bool playing = player != nullptr && fluid_player_get_status(player) != FLUID_PLAYER_DONE;
  SDL_UnlockMutex(lock);
  return playing;
}

int LayerMusicVoices() {
  if (lock == nullptr) return 0;
  SDL_LockMutex(lock);
  const int voices = synth != nullptr ? fluid_synth_get_active_voice_count(synth) : 0;
  SDL_UnlockMutex(lock);
  return voices;
}
