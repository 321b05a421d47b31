// The sound effects: real PCM WAV files with audible, shaped sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "asset_files.h"

namespace {

// Reads the WAV effects byte by byte, without an audio library, and judges the samples themselves.
// ParseWav walks the chunks into a Wav, whose error text the per-file test requires to be empty
// before it measures length, loudness and the two ends. The chain test feeds the same parsed
// samples to Pitch to compare one step with the next.
struct Wav {
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<int16_t> samples;
  std::string error;
};

// Starts from the highest byte, so 0x44 0xAC gives 0xAC44 = 44100. The caller must make sure the
// bytes exist, and at most four fit the result.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}

Wav ParseWav(const std::vector<uint8_t>& b) {
  Wav w;
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    w.error = "no RIFF WAVE header";
    return w;
  }
  // The stored size leaves out the first 8 bytes. Parsing goes on after a mismatch, but the error
  // stays set.
  if (Le(b, 4, 4) + 8 != b.size()) w.error = "RIFF size does not match the file";
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + at, b.begin() + at + 4);
    const uint32_t size = Le(b, at + 4, 4);
    if (at + 8 + size > b.size()) {
      w.error = "chunk " + id + " runs past the end";
      return w;
    }
    // Field offsets count from the chunk's start, whose id and size take 8 bytes: the bit depth,
    // at 14 in the body, is at 22.
    if (id == "fmt " && size >= 16) {
      w.format = static_cast<int>(Le(b, at + 8, 2));
      w.channels = static_cast<int>(Le(b, at + 10, 2));
      w.rate = static_cast<int>(Le(b, at + 12, 4));
      w.bits = static_cast<int>(Le(b, at + 22, 2));
      haveFormat = true;
    } else if (id == "data" && haveFormat && w.bits == 16) {
      // Stops before a lone odd byte at the end, which would make half a sample.
      for (uint32_t i = 0; i + 1 < size; i += 2) w.samples.push_back(static_cast<int16_t>(Le(b, at + 8 + i, 2)));
    }
    // Chunks are padded to an even length and the size leaves the pad out: a size of 5 moves on by
    // 14.
    at += 8 + size + (size & 1);
  }
  if (!haveFormat) w.error = "no fmt chunk";
  return w;
}

class SoundTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SoundTest, IsAudiblePcmThatStartsAndEndsCleanly) {
  const std::vector<uint8_t> bytes = ReadBytes(RunPath("sound/" + GetParam()));
  ASSERT_FALSE(bytes.empty()) << "missing";
  const Wav w = ParseWav(bytes);
  ASSERT_EQ(w.error, "");
  EXPECT_EQ(w.format, 1) << "PCM";
  EXPECT_EQ(w.channels, 1);
  EXPECT_GE(w.rate, 22050);
  ASSERT_EQ(w.bits, 16);
  // Samples divided by rate is a length in seconds only for a single channel, as expected above.
  const double seconds = static_cast<double>(w.samples.size()) / w.rate;
  EXPECT_GE(seconds, 0.05);
  EXPECT_LE(seconds, 4.0);
  int peak = 0, clipped = 0;
  double energy = 0;
  for (int16_t s : w.samples) {
    // Widened to int first, because the magnitude of -32768 does not fit 16 bits.
    peak = std::max(peak, std::abs(static_cast<int>(s)));
    clipped += std::abs(static_cast<int>(s)) >= 32767;
    energy += static_cast<double>(s) * s;
  }
  const double rms = std::sqrt(energy / std::max<size_t>(1, w.samples.size()));
  EXPECT_GE(peak, 8000) << "too quiet";
  EXPECT_EQ(clipped, 0);
  EXPECT_GE(rms, 600) << "hardly any sound";
  // An envelope, not a switched-on beep: no click at either end.
  ASSERT_GT(w.samples.size(), 2u);
  EXPECT_LT(std::abs(static_cast<int>(w.samples.front())), 2000);
  EXPECT_LT(std::abs(static_cast<int>(w.samples.back())), 500);
}

INSTANTIATE_TEST_SUITE_P(Sounds, SoundTest, ::testing::ValuesIn(SoundFiles()), [](const auto& info) {
  return info.param.substr(0, info.param.size() - 4) + "_wav";
});

// The pitch of the sound's body in Hz, by autocorrelation: the shortest
// period, 80 to 1200 Hz, that repeats nearly as well as the best one.
double Pitch(const Wav& w) {
  const size_t from = w.rate / 8, length = w.rate / 5;
  // Keeps i + lag in range for the longest lag. The 0 returned for a short sound fails the rising
  // test.
  if (w.samples.size() < from + length + w.rate / 80) return 0;
  const int shortest = w.rate / 1200, longest = w.rate / 80;
  std::vector<double> score(longest + 1, 0);
  double best = 0;
  for (int lag = shortest; lag <= longest; ++lag) {
    double sum = 0;
    for (size_t i = from; i < from + length; ++i) sum += static_cast<double>(w.samples[i]) * w.samples[i + lag];
    score[lag] = sum;
    best = std::max(best, sum);
  }
  // Whole multiples of a period score about as well, so the first strong peak is taken: with a
  // period of 100 at 44100 Hz this gives 441 Hz, not the 220.5 Hz of lag 200. The bounds leave a
  // scored neighbour on both sides.
  for (int lag = shortest + 1; lag < longest; ++lag) {
    if (score[lag] >= 0.9 * best && score[lag] >= score[lag - 1] && score[lag] >= score[lag + 1]) {
      return static_cast<double>(w.rate) / lag;
    }
  }
  return 0;
}

// Chain steps climb in pitch past the sixth step, then every later step
// sounds the same top note.
TEST(ChainSounds, RiseThenHoldAtTheTop) {
  std::vector<std::vector<uint8_t>> files;
  for (int k = 1; k <= 30; ++k) files.push_back(ReadBytes(RunPath("sound/ren" + std::to_string(k) + ".wav")));
  int top = 30;
  while (top > 1 && files[top - 2] == files[top - 1]) --top;
  // If the last three files are identical, top ends at 28, the first of them. Absent files read as
  // equal empty ones and pull top down, so they fail here.
  EXPECT_GE(top, 8) << "the chain sounds stop rising at step " << top;
  EXPECT_LT(top, 30) << "the chain sounds never settle on a top";
  double before = 0;
  for (int k = 1; k <= top; ++k) {
    const double pitch = Pitch(ParseWav(files[k - 1]));
    // Each step must rise by more than 3 percent, about half a semitone; after 440 Hz the next
    // must exceed 453.2.
    EXPECT_GT(pitch, before * 1.03) << "ren" << k << " is no higher than ren" << k - 1;
    before = pitch;
  }
}

}  // namespace
