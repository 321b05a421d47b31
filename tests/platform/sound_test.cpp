// Sounds and music through the mixer, on SDL's dummy audio driver.
#include <SDL2/SDL_mixer.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "layer_fixture.h"

namespace {

// Low byte first, as WAV wants it. Negative values come out in two's complement: -8000 is 0xE0C0
// and is written as C0 E0.
void Put16(std::string& out, int v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, static_cast<int>(v & 0xFFFF));
  Put16(out, static_cast<int>(v >> 16));
}

// A mono 16-bit PCM WAV of a square wave.
std::string Wav(int rate, double seconds) {
  const auto samples = static_cast<uint32_t>(rate * seconds);
  std::string out = "RIFF";
  // The RIFF size counts what follows this field: 36 bytes of headers plus two per sample. For
  // 22050 Hz and 0.25 s that is 5512 samples and 11060 bytes.
  Put32(out, 36 + samples * 2);
  out += "WAVEfmt ";
  Put32(out, 16);
  // Format 1 is PCM, with one channel. The later fields must agree with it: rate * 2 bytes a
  // second, 2 bytes a frame, 16 bits a sample.
  Put16(out, 1), Put16(out, 1);
  Put32(out, static_cast<uint32_t>(rate)), Put32(out, static_cast<uint32_t>(rate * 2));
  Put16(out, 2), Put16(out, 16);
  out += "data";
  Put32(out, samples * 2);
  // Fifty samples low, then fifty high: a period of 100 samples, or 220.5 Hz at a rate of 22050.
  for (uint32_t i = 0; i < samples; ++i) Put16(out, (i / 50) % 2 ? 8000 : -8000);
  return out;
}

// A format-0 MIDI file lasting the given number of beats at 120 a minute: one middle C,
// or a rest, which ends without the long release of a note.
std::string Midi(int beats, bool note) {
  // 96 ticks to the beat matches the 0x60 at the end of the header below. No tempo is set, so
  // MIDI's default of 120 beats a minute holds and one beat lasts half a second.
  const int ticks = 96 * beats;
  std::string track;
  // The length is passed explicitly because the bytes begin with a zero, which would otherwise end
  // the string at once.
  if (note) track += std::string("\x00\x90\x3C\x60", 4);
  // The delay before the next event, as a two-byte variable-length number of seven bits each, the
  // first byte marked as continued. One beat, 96 ticks, becomes 80 60; two bytes reach up to 16383
  // ticks.
  track += static_cast<char>(0x80 | (ticks >> 7)), track += static_cast<char>(ticks & 0x7F);
  track += note ? std::string("\x80\x3C\x40", 3) : std::string("\xFF\x01\x00", 3);  // note off, or an empty text
  track += std::string("\x00\xFF\x2F\x00", 4);                                             // end of track
  std::string out = "MThd";
  out += std::string("\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 10);
  out += "MTrk";
  // The track length is four bytes, high byte first. Only the last one is filled, so a track must
  // stay under 256 bytes; these take 13 with the note and 9 with the rest.
  out += std::string(3, '\0') + static_cast<char>(track.size());
  return out + track;
}

// The mixer's device format: 22.05 kHz, 16-bit, stereo.
constexpr double BYTES_PER_SECOND = 22050.0 * 2 * 2;

// Returns true as soon as the music is in the wanted state, and false when the time runs out.
// Callers also use the false result to show that a state lasted.
bool PlayingUntil(bool playing, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    PumpWindowMessages();
    if (LayerMusicPlaying() == playing) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Like PlayingUntil, but it watches the synthesiser's voices and does not pump, so what it sees
// changes without the window's messages.
bool SoundingUntil(bool sounding, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if ((LayerMusicVoices() > 0) == sounding) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace

class SoundTest : public LayerTest {
 protected:
  void SetUp() override {
    // The base class comes first: it starts the layer that the tests below play through.
    LayerTest::SetUp();
    scratch_.Write("sound/short.wav", Wav(22050, 0.25));
    scratch_.Write("sound/long.wav", Wav(22050, 3.0));
    scratch_.Write("sound/01.mid", Midi(1, true));
    scratch_.Write("sound/rest.mid", Midi(1, false));
    // Begins with a genuine RIFF tag, so a look at the first four bytes is not enough to refuse
    // it.
    scratch_.Write("sound/noise.wav", "RIFF and then nothing a mixer could play");
  }
  // The -t ogg option sets the format whatever the name says, which lets a test put Ogg data under
  // a .wav name. Returns false if sox is absent or fails. The name goes inside single quotes, so
  // it must not contain one.
  bool MakeOgg(const std::string& name, double seconds) {
    const std::string command = "sox -q -n -r 44100 -c 1 -t ogg '" + name + "' synth " +
                                std::to_string(seconds) + " sine 440 2>/dev/null";
    return std::system(command.c_str()) == 0;
  }
};

TEST_F(SoundTest, SoundsAreDecodedWholeWhateverTheirNames) {
  if (!MakeOgg("sound/tone.wav", 0.5)) GTEST_SKIP() << "sox cannot write Ogg Vorbis here";
  // Names and contents are crossed: PCM data under .ogg here, Ogg data under .wav above.
  std::filesystem::copy_file("sound/short.wav", "sound/pcm.ogg");
  struct Case {
    const char* path;
    double seconds;
  } cases[] = {{".\\sound\\pcm.ogg", 0.25}, {".\\sound\\tone.wav", 0.5}, {".\\sound\\long.wav", 3.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const SoundHandle sound = LoadSoundToHandle(c.path);
    ASSERT_NE(sound, -1) << Mix_GetError();
    const Mix_Chunk* chunk = LayerSoundChunk(sound);
    ASSERT_NE(chunk, nullptr);
    // alen counts bytes after conversion to the device format, so dividing gives seconds. The
    // tolerance of 0.02 s is 1764 bytes.
    EXPECT_NEAR(chunk->alen / BYTES_PER_SECOND, c.seconds, 0.02);
  }
}

TEST_F(SoundTest, UnplayableSoundsGiveMinusOne) {
  scratch_.Write("sound/empty.wav", "");
  for (const char* path : {".\\sound\\missing.wav", ".\\sound\\noise.wav", ".\\sound\\empty.wav", ".\\sound"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(LoadSoundToHandle(path), -1);
    EXPECT_EQ(PlaySoundFromFile(path, PLAY_BACKGROUND), -1);
  }
  // Neither -1 nor 99 is a handle that a load has given out here.
  EXPECT_EQ(PlaySoundHandle(-1, PLAY_BACKGROUND, 1), -1);
  EXPECT_EQ(PlaySoundHandle(99, PLAY_BACKGROUND, 1), -1);
  const SoundHandle sound = LoadSoundToHandle(".\\sound\\short.wav");
  EXPECT_EQ(PlaySoundHandle(sound, 0, 1), -1) << "not a play type";
  EXPECT_EQ(PlaySoundFromFile(".\\sound\\short.wav", 2), -1);
  // The MIDI data is playable, so only the play type 0 can be the reason for the -1.
  EXPECT_EQ(PlayMusicFile(".\\sound\\01.mid", 0), -1);
}

TEST_F(SoundTest, EachSoundHasOneVoice) {
  const SoundHandle a = LoadSoundToHandle(".\\sound\\long.wav");
  const SoundHandle b = LoadSoundToHandle(".\\sound\\long.wav");
  ASSERT_NE(a, -1);
  ASSERT_NE(b, -1);
  // Loading the same path twice gives two handles, each with its own voice.
  ASSERT_NE(a, b);
  ASSERT_NE(LayerSoundVoice(a), LayerSoundVoice(b));
  for (int i = 0; i < 3; ++i) ASSERT_EQ(PlaySoundHandle(a, PLAY_BACKGROUND, 1), 0);
  // Mix_Playing(-1) counts the sounding channels, so three plays of one handle must still add up
  // to 1.
  EXPECT_EQ(Mix_Playing(-1), 1) << "playing again restarts the one voice";
  EXPECT_EQ(Mix_GetChunk(LayerSoundVoice(a)), LayerSoundChunk(a));
  ASSERT_EQ(PlaySoundHandle(b, PLAY_REPEATING, 1), 0);
  EXPECT_EQ(Mix_Playing(-1), 2) << "another sound plays beside it";
  // Playing a file leaves the loaded sounds sounding.
  ASSERT_EQ(PlaySoundFromFile(".\\sound\\long.wav", PLAY_BACKGROUND), 0);
  EXPECT_EQ(Mix_Playing(-1), 3);
}

TEST_F(SoundTest, EachSoundFromAFileCutsOffTheOneBefore) {
  ASSERT_EQ(PlaySoundFromFile(".\\sound\\long.wav", PLAY_BACKGROUND), 0);
  const int voice = LayerFileVoice();
  ASSERT_EQ(Mix_Playing(voice), 1);
  ASSERT_EQ(PlaySoundFromFile(".\\sound\\short.wav", PLAY_BACKGROUND), 0);
  EXPECT_EQ(Mix_Playing(-1), 1);
  // The same channel must now hold the short sound, not the rest of the long one.
  ASSERT_NE(Mix_GetChunk(voice), nullptr);
  EXPECT_NEAR(Mix_GetChunk(voice)->alen / BYTES_PER_SECOND, 0.25, 0.02);
  // A file that cannot be played still cuts off the one before.
  ASSERT_EQ(PlaySoundFromFile(".\\sound\\long.wav", PLAY_BACKGROUND), 0);
  EXPECT_EQ(PlaySoundFromFile(".\\sound\\missing.wav", PLAY_BACKGROUND), -1);
  // A count of 0 shows that the failed call stopped the long sound, which had most of its 3
  // seconds left.
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SoundTest, MusicPlaysOnceOrInALoop) {
  ASSERT_EQ(PlayMusicFile(".\\sound\\rest.mid", PLAY_BACKGROUND), 0);
  EXPECT_TRUE(LayerMusicPlaying());
  // The rest lasts half a second, so ten seconds leave ample room for a slow machine.
  EXPECT_TRUE(PlayingUntil(false, 10.0)) << "music played once comes to its end";

  ASSERT_EQ(PlayMusicFile(".\\sound\\rest.mid", PLAY_REPEATING), 0);
  // One and a half seconds cover the half-second rest three times. False here means that no look
  // found the music stopped.
  EXPECT_FALSE(PlayingUntil(false, 1.5)) << "repeated music goes on";
  ASSERT_EQ(StopMusicFile(), 0);
  EXPECT_FALSE(LayerMusicPlaying());
  EXPECT_EQ(StopMusicFile(), 0) << "stopping again is harmless";
}

TEST_F(SoundTest, NewMusicStopsTheOldFirst) {
  ASSERT_EQ(PlayMusicFile(".\\sound\\01.mid", PLAY_REPEATING), 0);
  // Waits until the note is really heard; otherwise the later check for silence could pass without
  // anything having sounded.
  EXPECT_TRUE(SoundingUntil(true, 2.0)) << "the note sounds through the soundfont";
  EXPECT_EQ(PlayMusicFile(".\\sound\\missing.mid", PLAY_REPEATING), -1);
  EXPECT_FALSE(LayerMusicPlaying()) << "the old music stopped before the new one failed";
  EXPECT_TRUE(SoundingUntil(false, 0.25)) << "and its note was cut off, not left to ring";
  ASSERT_EQ(PlayMusicFile(".\\sound\\01.mid", PLAY_REPEATING), 0);
  ASSERT_EQ(PlayMusicFile(".\\sound\\rest.mid", PLAY_REPEATING), 0);
  EXPECT_TRUE(LayerMusicPlaying());
}

// Files that are no standard MIDI file are refused, whatever the mixer could make of them.
TEST_F(SoundTest, MusicIsOnlyStandardMidi) {
  // Three bytes, too short to hold even the four-byte MThd tag.
  scratch_.Write("sound/short.mid", std::string("MTh"));
  std::filesystem::copy_file("sound/short.wav", "sound/wave.mid");
  for (const char* path : {".\\sound\\wave.mid", ".\\sound\\short.mid", ".\\sound\\missing.mid", ".\\sound"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(PlayMusicFile(path, PLAY_BACKGROUND), -1);
    EXPECT_FALSE(LayerMusicPlaying());
  }
}

// A machine without sound still runs the game, silent.
TEST(LayerWithoutSound, StartsAndEverySoundOperationFails) {
  // Written without the fixture, whose SetUp would start the layer with the dummy audio driver;
  // hence its own scratch directory.
  ScratchDir dir;
  dir.Write("a.wav", Wav(22050, 0.1));
  dir.Write("a.mid", Midi(1, true));
  UseHeadlessDrivers();
  // Must follow UseHeadlessDrivers, which would set the dummy driver again. Later tests undo it by
  // calling that function themselves.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ASSERT_EQ(InitializeSystem(), 0);
  EXPECT_EQ(LoadSoundToHandle("a.wav"), -1);
  EXPECT_EQ(PlaySoundFromFile("a.wav", PLAY_BACKGROUND), -1);
  EXPECT_EQ(PlaySoundHandle(1, PLAY_BACKGROUND, 1), -1);
  EXPECT_EQ(PlayMusicFile("a.mid", PLAY_BACKGROUND), -1);
  // Without sound even stopping fails, whereas with sound it gives 0 when nothing plays.
  EXPECT_EQ(StopMusicFile(), -1);
  EXPECT_EQ(PumpWindowMessages(), 0);
  EXPECT_EQ(TerminateSystem(), 0);
}
