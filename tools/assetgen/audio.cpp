/*
 * Builds sounds in a buffer of doubles and writes them as 16-bit mono WAV files. Tone, Bell and
 * Noise each add one event to the samples its time span covers, shaped by an Envelope, so events
 * may overlap and come in any order. Write comes last and scales the finished mix to a chosen
 * peak, so gains set the balance within a sound rather than its final loudness.
 */
#include "audio.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "raster.h"
#include "rng.h"

double Envelope::At(double t, double duration) const {
  if (t < 0 || t >= duration) return 0;
  // A linear rise to 1, then an exponential fall toward sustain. With attack 0 the first branch is
  // never taken, so nothing is divided by zero.
  double level = t < attack ? t / attack : sustain + (1 - sustain) * std::exp(-(t - attack) / decay);
  const double left = duration - t;
  // The release scales whatever level has been reached, even during the attack of a short note.
  // With a release of 0.1 s, the level is halved 0.05 s before the end.
  if (left < release) level *= left / release;
  return level;
}

// Each 12 steps double the pitch: 69 gives 440 Hz, 81 gives 880. Fractions give the pitches
// between.
double NoteHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

Sound::Sound(double seconds) : s_(static_cast<size_t>(seconds * kSampleRate), 0.0) {}

namespace {

// The samples [first, last) that an event starting at start for duration covers.
void Span(const std::vector<double>& s, double start, double duration, size_t& first, size_t& last) {
  // An event that runs past the buffer is cut off, and one that starts beyond it gives first >=
  // last, so the callers' loops do nothing.
  first = static_cast<size_t>(std::max(0.0, start * kSampleRate));
  last = std::min(s.size(), static_cast<size_t>((start + duration) * kSampleRate));
}

}  // namespace

void Sound::Tone(double start, double duration, double f0, double f1, const Partials& partials,
                 const Envelope& env, double gain, double vibratoDepth, double vibratoRate) {
  size_t first, last;
  Span(s_, start, duration, first, last);
  double phase = 0;
  for (size_t i = first; i < last; ++i) {
    const double t = static_cast<double>(i - first) / kSampleRate;
    // The glide is even in pitch, not in hertz: from 440 to 880 it passes about 622 halfway. Both
    // ends must be above 0. Vibrato fades in over the first third of a second.
    const double f = f0 * std::pow(f1 / f0, t / duration) *
                     (1 + vibratoDepth * std::sin(2 * M_PI * vibratoRate * t) * std::min(1.0, t * 3));
    double v = 0;
    for (size_t k = 0; k < partials.size(); ++k) {
      // Harmonics close to half the sample rate or above it are left out, as they would fold back
      // as false lower tones.
      if (f * (k + 1) < kSampleRate / 2.2) v += partials[k] * std::sin(phase * (k + 1));
    }
    s_[i] += gain * env.At(t, duration) * v;
    // The phase is summed step by step because f changes. Computing it as f times t would bend the
    // pitch away from f.
    phase += 2 * M_PI * f / kSampleRate;
  }
}

void Sound::Bell(double start, double duration, double freq, const Envelope& env, double gain, double ratio,
                 double index) {
  size_t first, last;
  Span(s_, start, duration, first, last);
  for (size_t i = first; i < last; ++i) {
    const double t = static_cast<double>(i - first) / kSampleRate;
    // The modulation dies away faster than the envelope's decay, so the note starts bright and
    // ends near a pure sine.
    const double mod = index * std::exp(-t / (env.decay * 0.6)) * std::sin(2 * M_PI * freq * ratio * t);
    s_[i] += gain * env.At(t, duration) * std::sin(2 * M_PI * freq * t + mod);
  }
}

void Sound::Noise(double start, double duration, double low0, double high0, double low1, double high1,
                  const Envelope& env, double gain, uint64_t seed) {
  size_t first, last;
  Span(s_, start, duration, first, last);
  Rng rng(seed);
  double lowState = 0, highState = 0;
  for (size_t i = first; i < last; ++i) {
    const double t = static_cast<double>(i - first) / kSampleRate;
    const double u = t / duration;
    const double lo = low0 + (low1 - low0) * u, hi = high0 + (high1 - high0) * u;
    const double x = rng.Range(-1, 1);
    // Two one-pole low-passes; their difference keeps the band between them.
    highState += (1 - std::exp(-2 * M_PI * hi / kSampleRate)) * (x - highState);
    // Both filters take the same x, so what lies below lo is in both and largely cancels in the
    // difference.
    lowState += (1 - std::exp(-2 * M_PI * lo / kSampleRate)) * (x - lowState);
    s_[i] += gain * env.At(t, duration) * (highState - lowState) * 3;
  }
}

void Sound::Write(const std::string& path, double peak) {
  double top = 0;
  for (double v : s_) top = std::max(top, std::fabs(v));
  // Also guards the division below, where an all-zero buffer has no peak to scale by.
  if (top <= 0) throw std::runtime_error("silent sound " + path);
  const double k = peak / top;
  const uint32_t dataBytes = static_cast<uint32_t>(s_.size() * 2);
  std::vector<uint8_t> out;
  auto put = [&out](uint32_t v, int bytes) {
    // Lowest byte first, as WAV requires, whatever the byte order of the machine.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&out](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for
  // the data header, then the samples.
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(kSampleRate, 4);
  put(kSampleRate * 2, 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(dataBytes, 4);
  for (double v : s_) {
    // Clamping before the conversion makes a peak above 1 clip instead of wrapping to the opposite
    // sign.
    const long q = std::lround(std::clamp(v * k, -1.0, 1.0) * 32767);
    put(static_cast<uint32_t>(static_cast<int16_t>(q)) & 0xffff, 2);
  }
  WriteFileBytes(path, out);
}
