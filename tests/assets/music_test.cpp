// The two MIDI tunes parse as standard MIDI files, last long enough, and load
// with SDL_mixer, as do the sound effects.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <map>

#include "asset_files.h"

namespace {

struct Midi {
  int format = -1, division = 0;
  size_t tracks = 0;
  std::vector<uint32_t> trackEnds;  // the tick of each track's end-of-track
  double seconds = 0;
  int noteOns = 0, unmatchedNotes = 0, programs = 0;
  std::string error;
};

// Reads a whole standard MIDI file: header, every track chunk, running status,
// meta and system events; every track must close with end-of-track.
Midi ParseMidi(const std::vector<uint8_t>& b) {
  Midi m;
  auto be = [&b](size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + i];
    return v;
  };
  if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd" || be(4, 4) != 6) {
    m.error = "no MThd header";
    return m;
  }
  m.format = static_cast<int>(be(8, 2));
  const uint32_t declared = be(10, 2);
  m.division = static_cast<int>(be(12, 2));
  std::map<uint32_t, uint32_t> tempo = {{0, 500000}};  // tick -> microseconds a beat
  uint32_t lastTick = 0;
  size_t at = 14;
  while (at + 8 <= b.size()) {
    if (std::string(b.begin() + at, b.begin() + at + 4) != "MTrk") {
      m.error = "expected MTrk";
      return m;
    }
    const size_t end = at + 8 + be(at + 4, 4);
    if (end > b.size()) {
      m.error = "track runs past the end";
      return m;
    }
    size_t p = at + 8;
    uint32_t tick = 0;
    uint8_t status = 0;
    bool ended = false;
    std::map<int, int> sounding;
    auto varLen = [&]() {
      uint32_t v = 0;
      for (int i = 0; i < 4 && p < end; ++i) {
        const uint8_t c = b[p++];
        v = (v << 7) | (c & 0x7f);
        if ((c & 0x80) == 0) break;
      }
      return v;
    };
    while (p < end && !ended) {
      tick += varLen();
      if (b[p] & 0x80) status = b[p++];
      if (status == 0) {
        m.error = "data byte without status";
        return m;
      }
      if (status == 0xff) {
        const uint8_t type = b[p++];
        const uint32_t len = varLen();
        if (type == 0x2f) {
          ended = true;
          if (p + len != end) m.error = "end-of-track is not the track's last event";
        }
        if (type == 0x51 && len == 3) tempo[tick] = be(p, 3);
        p += len;
      } else if (status == 0xf0 || status == 0xf7) {
        p += varLen();
      } else {
        const int kind = status & 0xf0, channel = status & 0x0f;
        const int data = (kind == 0xc0 || kind == 0xd0) ? 1 : 2;
        const int key = b[p], velocity = data == 2 ? b[p + 1] : 0;
        p += data;
        if (kind == 0x90 && velocity > 0) {
          ++m.noteOns;
          ++sounding[channel * 128 + key];
        } else if (kind == 0x80 || kind == 0x90) {
          --sounding[channel * 128 + key];
        } else if (kind == 0xc0) {
          ++m.programs;
        }
      }
    }
    if (!ended) {
      m.error = "track without end-of-track";
      return m;
    }
    for (const auto& [note, count] : sounding) m.unmatchedNotes += count != 0;
    m.trackEnds.push_back(tick);
    lastTick = std::max(lastTick, tick);
    ++m.tracks;
    at = end;
  }
  if (m.tracks != declared) m.error = "track count differs from the header";
  // Seconds up to the last tick, through the tempo changes.
  uint32_t from = 0, us = 500000;
  for (const auto& [t, value] : tempo) {
    if (t > lastTick) break;
    m.seconds += (t - from) * (us / 1e6) / m.division;
    from = t;
    us = value;
  }
  m.seconds += (lastTick - from) * (us / 1e6) / m.division;
  return m;
}

TEST(Music, BothTunesAreWellFormed) {
  for (const char* name : {"01.mid", "02.mid"}) {
    const Midi m = ParseMidi(ReadBytes(RunPath(std::string("sound/") + name)));
    ASSERT_EQ(m.error, "") << name;
    EXPECT_TRUE(m.format == 0 || m.format == 1) << name;
    EXPECT_GT(m.division, 0) << name;
    EXPECT_GE(m.tracks, 2u) << name;
    EXPECT_GT(m.noteOns, 200) << name;
    EXPECT_GE(m.programs, 3) << name << ": General MIDI instruments are chosen";
    EXPECT_EQ(m.unmatchedNotes, 0) << name << ": every note is released";
  }
}

// The play music loops: it lasts at least a minute, and every track ends on
// the same whole bar, so the repeat comes in time.
TEST(Music, PlayMusicLoopsAfterAMinuteOnABar) {
  const Midi m = ParseMidi(ReadBytes(RunPath("sound/01.mid")));
  ASSERT_EQ(m.error, "");
  EXPECT_GE(m.seconds, 60.0);
  ASSERT_FALSE(m.trackEnds.empty());
  for (uint32_t end : m.trackEnds) {
    EXPECT_EQ(end, m.trackEnds[0]);
    EXPECT_EQ(end % (4 * m.division), 0u);
  }
}

TEST(Music, EndingMusicCoversTheEnding) {
  const Midi m = ParseMidi(ReadBytes(RunPath("sound/02.mid")));
  ASSERT_EQ(m.error, "");
  EXPECT_GE(m.seconds, 40.0);
  EXPECT_LE(m.seconds, 180.0);
}

// Loads everything with SDL_mixer on the dummy audio driver; skipped when no
// audio device can be opened at all.
class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);  // headless unless told otherwise
    if (SDL_Init(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "no audio: " << SDL_GetError();
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
      SDL_Quit();
      GTEST_SKIP() << "no audio device: " << Mix_GetError();
    }
    opened_ = true;
    Mix_SetSoundFonts("/usr/share/sounds/sf2/TimGM6mb.sf2");
  }
  void TearDown() override {
    if (!opened_) return;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }
  bool opened_ = false;
};

TEST_F(MixerTest, MusicLoads) {
  for (const char* name : {"01.mid", "02.mid"}) {
    Mix_Music* music = Mix_LoadMUS(RunPath(std::string("sound/") + name).c_str());
    EXPECT_NE(music, nullptr) << name << ": " << Mix_GetError();
    if (music != nullptr) Mix_FreeMusic(music);
  }
}

TEST_F(MixerTest, SoundsLoad) {
  for (const std::string& name : SoundFiles()) {
    Mix_Chunk* chunk = Mix_LoadWAV(RunPath("sound/" + name).c_str());
    EXPECT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
    if (chunk != nullptr) Mix_FreeChunk(chunk);
  }
}

}  // namespace
