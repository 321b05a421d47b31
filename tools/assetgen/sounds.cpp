// The game's sound effects.
#include <algorithm>
#include <string>

#include "audio.h"

namespace {

const Partials kSine = {1};
const Partials kSoft = {1, 0.35, 0.12};
// Entry n - 1 is the strength of harmonic n, so the zeros must stay to hold the later entries in
// place. The odd harmonics get roughly 1/n, as in a square wave: 0.33 for the third, 0.2 for the
// fifth.
const Partials kHollow = {1, 0, 0.33, 0, 0.2, 0, 0.14};  // a rounded square
const Partials kBrass = {1, 0.75, 0.55, 0.4, 0.28, 0.18, 0.12, 0.08};
// Only harmonics 1, 4 and 10 sound, close to the overtones a marimba bar is tuned to.
const Partials kMarimba = {1, 0, 0, 0.12, 0, 0, 0, 0, 0, 0.05};

// The sustain level is zero, so the sound dies away over the decay instead of holding as it does
// with Held.
Envelope Pluck(double decay, double release = 0.03) { return {0.003, decay, 0, release}; }
Envelope Held(double attack, double decay, double sustain, double release) {
  return {attack, decay, sustain, release};
}

// Chain steps climb a major pentatonic scale from G4, one note a step; from
// this step on they all sound the top note.
constexpr int kTopChainStep = 10;

// chainStep must be at least 1, since 0 would index the scale at -1. Everything below uses the
// capped step, so chains beyond the cap make exactly the same calls as step 10.
Sound Chain(int chainStep) {
  const int step = std::min(chainStep, kTopChainStep);
  const int scale[5] = {0, 2, 4, 7, 9};
  // The division picks the octave and the remainder the degree: step 1 gives 67, step 6 gives 67 +
  // 12 + 0 = 79, and step 10 gives 67 + 12 + 9 = 88.
  const double note = 67 + 12 * ((step - 1) / 5) + scale[(step - 1) % 5];
  const double richness = static_cast<double>(step) / kTopChainStep;
  Sound s(0.75);
  s.Bell(0, 0.7, NoteHz(note), Pluck(0.28, 0.2), 0.8, 3.0, 1.4 + 0.6 * richness);
  // A fifth above the main note, entering slightly late; 0.06 + 0.66 = 0.72 still ends inside the
  // 0.75 sound.
  s.Bell(0.06, 0.66, NoteHz(note + 7), Pluck(0.25, 0.2), 0.5, 3.0, 1.1 + 0.5 * richness);
  s.Tone(0, 0.7, NoteHz(note - 12), NoteHz(note - 12), kMarimba, Pluck(0.12), 0.35);
  // Longer chains sparkle more: a soft shimmer an octave up.
  if (step >= 3) s.Bell(0.12, 0.55, NoteHz(note + 12), Pluck(0.14, 0.15), 0.1 + 0.2 * richness, 2.0, 0.6);
  s.Noise(0, 0.05, 3000, 9000, 3000, 9000, Pluck(0.012), 0.3, 500 + step);
  return s;
}

}  // namespace

// Each effect is layered in its own Sound from start times and lengths, then written under dir. A
// part's start plus its length has to be weighed against the length given to Sound.
void MakeSounds(const std::string& dir) {
  auto path = [&dir](const std::string& name) { return dir + "/" + name; };

  {  // 01: turn, a quick rising blip
    Sound s(0.11);
    s.Tone(0, 0.1, 880, 1400, kSoft, Pluck(0.035), 0.8);
    s.Noise(0, 0.015, 2000, 8000, 2000, 8000, Pluck(0.004), 0.25, 1);
    s.Write(path("01.wav"), 0.5);
  }
  {  // 02: sideways move, a soft tap
    Sound s(0.08);
    s.Tone(0, 0.075, 520, 380, kSoft, Pluck(0.02), 0.8);
    s.Noise(0, 0.02, 500, 3500, 500, 3500, Pluck(0.006), 0.4, 2);
    s.Write(path("02.wav"), 0.38);
  }
  {  // 03: lock, a dull thud
    Sound s(0.26);
    s.Tone(0, 0.25, 190, 65, kSoft, Pluck(0.07, 0.05), 1.0);
    s.Noise(0, 0.09, 100, 1400, 100, 400, Pluck(0.03), 0.6, 3);
    s.Write(path("03.wav"), 0.6);
  }
  {  // 06: all-clear and bonus, a sparkling arpeggio
    Sound s(1.3);
    const int notes[5] = {72, 76, 79, 84, 88};
    // Each bell starts 0.075 later and is shorter by the same amount, so all five end together at
    // 1.3.
    for (int i = 0; i < 5; ++i) s.Bell(i * 0.075, 1.3 - i * 0.075, NoteHz(notes[i]), Pluck(0.4, 0.3), 0.5, 3.5, 2.0);
    s.Tone(0.3, 1.0, NoteHz(60), NoteHz(60), kSoft, Held(0.02, 0.3, 0.3, 0.4), 0.35);
    s.Noise(0.3, 0.9, 5000, 12000, 7000, 14000, Held(0.05, 0.25, 0.2, 0.3), 0.12, 6);
    s.Write(path("06.wav"), 0.75);
  }
  {  // 07: menu move
    Sound s(0.09);
    s.Tone(0, 0.085, 660, 700, kHollow, Pluck(0.03), 0.8);
    s.Write(path("07.wav"), 0.45);
  }
  {  // 08: input toggle, two notes up
    Sound s(0.24);
    s.Tone(0, 0.1, NoteHz(72), NoteHz(72), kHollow, Pluck(0.04), 0.8);
    s.Tone(0.09, 0.15, NoteHz(79), NoteHz(79), kHollow, Pluck(0.06), 0.8);
    s.Write(path("08.wav"), 0.5);
  }
  {  // 09: game over, a sad fall
    Sound s(2.2);
    const double notes[4] = {67, 64, 60, 59};
    // The loop leaves out the last note, which is written out below because it glides. Notes start
    // 0.32 apart but last 0.36, so they overlap a little and the fall has no gaps.
    for (int i = 0; i < 3; ++i) {
      s.Tone(i * 0.32, 0.36, NoteHz(notes[i]), NoteHz(notes[i]), kHollow, Held(0.01, 0.2, 0.5, 0.08), 0.6);
    }
    s.Tone(0.96, 1.2, NoteHz(59), NoteHz(57.5), kHollow, Held(0.02, 0.5, 0.6, 0.5), 0.6, 0.012, 5);
    // An octave below the line above with the same drop of 1.5 semitones, so the two stay an
    // octave apart all the way down.
    s.Tone(0.96, 1.2, NoteHz(47), NoteHz(45.5), kSoft, Held(0.02, 0.5, 0.6, 0.5), 0.4);
    s.Write(path("09.wav"), 0.6);
  }
  {  // 10: sweep, a rising whoosh with a shimmer
    Sound s(0.85);
    // The first two frequencies are the band at the start and the next two the band at the end, so
    // the noise climbs from 300-900 to 3000-9000.
    s.Noise(0, 0.75, 300, 900, 3000, 9000, Held(0.25, 0.2, 0.4, 0.3), 0.9, 10);
    s.Tone(0, 0.6, 300, 1600, kSoft, Held(0.15, 0.2, 0.5, 0.2), 0.4);
    for (int i = 0; i < 4; ++i) s.Bell(0.35 + i * 0.06, 0.45, NoteHz(84 + i * 3), Pluck(0.12, 0.1), 0.3);
    s.Write(path("10.wav"), 0.7);
  }
  {  // 11: game over at level 99, a fanfare
    Sound s(2.6);
    const double beat = 0.15;
    const int notes[4] = {72, 72, 72, 76};
    for (int i = 0; i < 3; ++i) {
      // Sounding for only 0.9 of a beat leaves a short gap, without which three notes of equal
      // pitch would run together.
      s.Tone(i * beat, beat * 0.9, NoteHz(notes[i]), NoteHz(notes[i]), kBrass, Held(0.015, 0.08, 0.5, 0.03), 0.5);
    }
    s.Tone(3 * beat, 0.45, NoteHz(76), NoteHz(76), kBrass, Held(0.02, 0.2, 0.6, 0.05), 0.5);
    const int chord[4] = {60, 67, 72, 76};
    for (int n : chord) {
      s.Tone(0.95, 1.6, NoteHz(n), NoteHz(n), kBrass, Held(0.03, 0.6, 0.5, 0.6), 0.32, 0.004, 5);
    }
    s.Bell(0.95, 1.5, NoteHz(84), Pluck(0.5, 0.5), 0.25);
    s.Write(path("11.wav"), 0.8);
  }
  // The intro: a note per letter, climbing, then a bright chord.
  const int letters[5] = {72, 74, 76, 79, 84};
  // The five notes match the five letters drawn by MakeIntroLetters, so the two lists must keep
  // the same length. Only the last letter gets the extra noise.
  for (int i = 0; i < 5; ++i) {
    Sound s(0.5);
    s.Tone(0, 0.48, NoteHz(letters[i]), NoteHz(letters[i]), kMarimba, Pluck(0.14, 0.1), 0.8);
    s.Bell(0, 0.45, NoteHz(letters[i] + 12), Pluck(0.1, 0.1), 0.25);
    if (i == 4) s.Noise(0, 0.4, 2000, 6000, 4000, 10000, Held(0.02, 0.1, 0.2, 0.2), 0.2, 20);
    s.Write(path("intro" + std::to_string(i + 1) + ".wav"), 0.6);
  }
  {
    Sound s(1.1);
    const int chord[4] = {60, 67, 72, 76};
    for (int n : chord) s.Tone(0, 1.05, NoteHz(n), NoteHz(n), kBrass, Held(0.02, 0.3, 0.35, 0.4), 0.3);
    s.Bell(0.02, 1.0, NoteHz(88), Pluck(0.3, 0.4), 0.3);
    s.Write(path("intro6.wav"), 0.75);
  }
  // ren10 to ren30 come from identical calls, because Chain caps the step at 10.
  for (int step = 1; step <= 30; ++step) Chain(step).Write(path("ren" + std::to_string(step) + ".wav"), 0.65);
}
