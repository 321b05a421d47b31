// Sound effects synthesised sample by sample, written as PCM WAV files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kSampleRate = 22050;  // the rate the game mixes at, so nothing is resampled on loading

// Attack rises linearly; the level then falls toward sustain with time
// constant decay; the last release seconds fade to silence.
struct Envelope {
  double attack = 0.005;
  double decay = 0.1;
  double sustain = 0.0;
  double release = 0.02;
  double At(double t, double duration) const;
};

// Overtones of a tone: amplitude of the 1st, 2nd, 3rd ... harmonic.
using Partials = std::vector<double>;

class Sound {
 public:
  explicit Sound(double seconds);
  // A tone gliding from f0 to f1 Hz over its duration.
  void Tone(double start, double duration, double f0, double f1, const Partials& partials, const Envelope& env,
            double gain, double vibratoDepth = 0, double vibratoRate = 5.5);
  // A bell: frequency modulation whose brightness fades with the tone.
  void Bell(double start, double duration, double freq, const Envelope& env, double gain, double ratio = 3.5,
            double index = 2.5);
  // Noise through a band that sweeps from lowHz..highHz at the start to
  // lowHz1..highHz1 at the end.
  void Noise(double start, double duration, double low0, double high0, double low1, double high1,
             const Envelope& env, double gain, uint64_t seed);
  // Scales to the given peak (1 is full scale) and writes 16-bit mono PCM.
  void Write(const std::string& path, double peak);

  const std::vector<double>& Samples() const { return s_; }

 private:
  std::vector<double> s_;
};

double NoteHz(double midiNote);

// Every sound file of the game into dir.
void MakeSounds(const std::string& dir);
