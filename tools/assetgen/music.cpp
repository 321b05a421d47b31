// The two tunes, composed from note tables: chords one a bar, melodies in
// eighth notes ("E5:2" is E5 for two eighths, "r" a rest).
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "midi.h"

namespace {

constexpr uint32_t kEighth = kTicksPerBeat / 2;
// Eight eighths of 240 ticks make 1920, a 4/4 bar.
constexpr uint32_t kBar = 8 * kEighth;

// General MIDI programs, numbered from 0.
constexpr int kPiano = 0, kElectricPiano = 4, kVibraphone = 11, kMarimba = 12, kAcousticBass = 32,
              kFingerBass = 33, kHarp = 46, kStrings = 48, kFlute = 73, kSquareLead = 80;
constexpr int kDrums = 9;  // the percussion channel
constexpr int kKick = 36, kSnare = 38, kClosedHat = 42, kOpenHat = 46, kCrash = 49, kRide = 51;

// Reads a note name at i and moves i past the letter and its accidental, so the caller can go on
// with what follows. The letter must be A to G in capitals. The last step keeps Cb in range: 0 - 1
// becomes 11.
int PitchClass(const std::string& s, size_t& i) {
  static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int pc = base[s[i] - 'A'];
  ++i;
  if (i < s.size() && s[i] == '#') ++pc, ++i;
  else if (i < s.size() && s[i] == 'b') --pc, ++i;
  return (pc + 12) % 12;
}

struct Chord {
  int root;
  bool minor;
  // Degree 0 is the root, 1 the third and anything else the fifth. Am has root 9, so its tones are
  // 9, 0 and 4: A, C and E.
  int Tone(int degree) const { return (root + (degree == 0 ? 0 : degree == 1 ? (minor ? 3 : 4) : 7)) % 12; }
};

std::vector<Chord> Chords(const std::string& text) {
  std::vector<Chord> out;
  std::istringstream in(text);
  std::string tok;
  while (in >> tok) {
    size_t i = 0;
    const int root = PitchClass(tok, i);
    // PitchClass has left i just past the root, so an m there marks a minor chord.
    out.push_back({root, i < tok.size() && tok[i] == 'm'});
  }
  return out;
}

// The lowest key of pitch class pc at or above lo.
int Above(int pc, int lo) { return lo + ((pc - lo) % 12 + 12) % 12; }

struct Part {
  MidiTrack track;
  int channel;
};

// Plays a melody from bar startBar; every bar must fill exactly eight eighths.
void Melody(Part& p, const std::string& text, int startBar, int velocity, double legato = 0.9) {
  std::istringstream in(text);
  std::string tok;
  uint32_t at = startBar * kBar;
  uint32_t barStart = at;
  while (in >> tok) {
    if (tok == "|") {
      // Each bar line checks the bar before it, so a slip in the tables stops the run instead of
      // shifting the rest of the tune.
      if (at - barStart != kBar) throw std::runtime_error("bar of wrong length near " + text.substr(0, 40));
      barStart = at;
      continue;
    }
    const size_t colon = tok.find(':');
    const uint32_t len = kEighth * (colon == std::string::npos ? 1 : std::stoi(tok.substr(colon + 1)));
    if (tok[0] != 'r') {
      size_t i = 0;
      const int pc = PitchClass(tok, i);
      // The octave is a single digit right after the note name.
      const int octave = tok[i] - '0';
      // C4 is key 60, so C5 is 12 * 6 + 0 = 72. Legato shortens just the sounding part; the
      // position still moves on by the full length.
      p.track.Note(p.channel, 12 * (octave + 1) + pc, velocity, at, static_cast<uint32_t>(len * legato));
    }
    at += len;
  }
  // The last bar has no bar line after it, so it is checked here. A text ending in "|" would fail,
  // as the bar it opens is empty.
  if (at - barStart != kBar) throw std::runtime_error("last bar of wrong length");
}

// A bouncing bass: root, fifth and octave in eighths.
void Bass(Part& p, const std::vector<Chord>& chords, int startBar, int velocity, bool walking) {
  for (size_t b = 0; b < chords.size(); ++b) {
    // Roots lie between keys 31 and 42, whatever the chord.
    const int root = Above(chords[b].root, 31);
    // Semitones above the root for the walking pattern.
    const int pattern[8] = {0, 0, 7, 0, 12, 0, 7, 5};
    for (int e = 0; e < 8; ++e) {
      // Without walking, notes fall on the four beats, with the fifth on the third beat and the
      // root on the others.
      if (!walking && e % 2 == 1) continue;
      const int key = root + (walking ? pattern[e] : (e == 4 ? 7 : 0));
      p.track.Note(p.channel, key, velocity - (e % 2) * 12, (startBar + b) * kBar + e * kEighth,
                   walking ? kEighth * 4 / 5 : kEighth * 19 / 10);
    }
  }
}

// Short chords on the off-beats.
void Comp(Part& p, const std::vector<Chord>& chords, int startBar, int velocity) {
  for (size_t b = 0; b < chords.size(); ++b) {
    for (int e = 1; e < 8; e += 2) {
      for (int d = 0; d < 3; ++d) {
        // Each tone is placed on its own at or above key 55, so chords stay close together and
        // their order of tones varies: C comes out as 60, 64 and 55.
        p.track.Note(p.channel, Above(chords[b].Tone(d), 55), velocity, (startBar + b) * kBar + e * kEighth,
                     kEighth * 3 / 4);
      }
    }
  }
}

// Whole-bar chords.
void Pad(Part& p, const std::vector<Chord>& chords, int startBar, int velocity, int lo = 52) {
  for (size_t b = 0; b < chords.size(); ++b) {
    for (int d = 0; d < 3; ++d) {
      // Stopping 20 ticks early leaves a small gap before the next bar's chord.
      p.track.Note(p.channel, Above(chords[b].Tone(d), lo), velocity, (startBar + b) * kBar, kBar - 20);
    }
  }
}

// Chord tones rising and falling in eighths.
void Arpeggio(Part& p, const std::vector<Chord>& chords, int startBar, int velocity, int lo) {
  const int order[8] = {0, 1, 2, 3, 4, 3, 2, 1};
  for (size_t b = 0; b < chords.size(); ++b) {
    for (int e = 0; e < 8; ++e) {
      const int step = order[e];
      // Steps 3 and 4 are the root and third an octave up. From lo 60 a C chord runs 60, 64, 67,
      // 72, 76 and back down.
      const int key = Above(chords[b].Tone(step % 3), lo) + 12 * (step / 3);
      // Notes last two eighths and ring into their neighbours. Within a bar of C, key 72 returns
      // at e 5 just as its note from e 3 ends, which relies on note-offs being sorted first.
      p.track.Note(p.channel, key, velocity - (e % 2) * 10, (startBar + b) * kBar + e * kEighth, kEighth * 2);
    }
  }
}

enum class Beat { Straight, Half, Four };

void Drums(Part& p, int startBar, int bars, Beat beat) {
  for (int b = 0; b < bars; ++b) {
    const uint32_t bar = (startBar + b) * kBar;
    // The last bar of each call ends in a fill: from e 4 the snare replaces the pattern, its
    // velocity rising from 94 to 112, with one extra stroke at the end.
    const bool fill = b == bars - 1;
    if (b == 0) p.track.Note(kDrums, kCrash, 100, bar, kEighth);
    for (int e = 0; e < 8; ++e) {
      const uint32_t t = bar + e * kEighth;
      if (fill && e >= 4) {
        p.track.Note(kDrums, kSnare, 70 + e * 6, t, kEighth / 2);
        if (e == 7) p.track.Note(kDrums, kSnare, 90, t + kEighth / 2, kEighth / 2);
        continue;
      }
      // Four puts the kick on every beat. Half has a single snare stroke a bar, at e 4, and the
      // ride in place of the hi-hat, which makes it feel half as fast.
      const bool kick = beat == Beat::Four ? e % 2 == 0 : beat == Beat::Half ? (e == 0 || e == 3) : (e == 0 || e == 4 || e == 5);
      const bool snare = beat == Beat::Half ? e == 4 : (e == 2 || e == 6);
      if (kick) p.track.Note(kDrums, kKick, 105, t, kEighth / 2);
      if (snare) p.track.Note(kDrums, kSnare, 95, t, kEighth / 2);
      const int hat = beat == Beat::Half ? kRide : (e == 7 ? kOpenHat : kClosedHat);
      p.track.Note(kDrums, hat, e % 2 ? 55 : 75, t, kEighth / 2);
    }
  }
}

Part NewPart(const std::string& name, int channel, int program, int volume, int pan) {
  Part p{MidiTrack(name), channel};
  // The percussion channel picks its sounds by key, so it gets no program and the value passed for
  // it goes unused.
  if (channel != kDrums) p.track.Program(channel, program);
  // Controller 7 is volume and 10 is pan, where 64 is the centre.
  p.track.Controller(channel, 7, volume);
  p.track.Controller(channel, 10, pan);
  p.track.Controller(channel, 91, 50);  // some reverb
  return p;
}

void Write(const std::string& path, double bpm, std::vector<Part>& parts, int bars, uint32_t tail) {
  std::vector<MidiTrack> tracks;
  // Tempo and metre go into a first track of their own, as is usual in format 1.
  MidiTrack conductor("Plumbrick");
  conductor.Tempo(bpm);
  conductor.TimeSignature(4, 4);
  tracks.push_back(conductor);
  for (Part& p : parts) tracks.push_back(p.track);
  WriteMidi(path, tracks, bars * kBar + tail);
}

// The play music: 40 bars at 140 beats a minute, about 69 seconds, ending on
// the dominant so that the loop leads back into its first bar.
void PlayMusic(const std::string& path) {
  // Each chord string holds eight bars, like each melody, so a section is eight bars long.
  const std::string chordsA = "C G Am F C G F G", chordsA2 = "C G Am F C G F C";
  const std::string chordsB = "Am F C G Am F G G", chordsC = "F G Em Am F G C C";
  const std::string melodyA =
      "E5:2 G5:2 C6:3 B5 | D6:2 B5:2 G5:4 | A5:2 C6:2 E6:3 D6 | C6:2 A5:2 F5:4 | "
      "E5 F5 G5:2 E5:2 C5:2 | D5:2 G5:2 B5:2 D6:2 | C6:2 A5 F5 A5:2 C6:2 | B5:3 A5 G5:4";
  const std::string melodyA2 =
      "E5:2 G5:2 C6:3 B5 | D6:2 B5:2 G5:3 A5 | C6:2 B5 A5 E5:2 A5:2 | G5:2 F5:2 A5:4 | "
      "G5 A5 G5 E5 C5:2 E5:2 | D5:2 B4:2 D5:2 G5:2 | A5:2 G5:2 F5:2 D5:2 | C5:6 r:2";
  const std::string melodyB =
      "E5:4 A5:4 | C6:4 A5:2 F5:2 | G5:4 E5:2 C5:2 | D5:4 B4:2 D5:2 | "
      "E5:2 A5:2 B5:2 C6:2 | D6:2 C6:2 A5:4 | B5:2 D6:2 B5:2 G5:2 | D5 E5 F5 G5 A5 B5 D6:2";
  const std::string melodyC =
      "C6:3 A5 F5:2 A5:2 | B5:3 G5 D5:2 G5:2 | E6:3 B5 G5:2 B5:2 | C6:4 A5:4 | "
      "F6:2 E6:2 D6:2 C6:2 | D6:2 C6:2 B5:2 G5:2 | C6:2 G5:2 E5:2 G5:2 | C6:6 r:2";
  const std::string melodyEnd =
      "E5:2 G5:2 C6:3 B5 | D6:2 B5:2 G5:4 | A5:2 C6:2 E6:3 D6 | C6:2 A5:2 F5:4 | "
      "E5 F5 G5:2 E5:2 C5:2 | D5:2 G5:2 B5:2 D6:2 | C6:2 A5 F5 A5:2 C6:2 | G5:2 A5:2 B5:2 D6:2";

  // Programs and controllers apply to a whole channel, so each part has its own.
  Part lead = NewPart("Lead", 0, kSquareLead, 84, 64);
  Part bell = NewPart("Bells", 1, kVibraphone, 80, 84);
  Part keys = NewPart("Keys", 2, kElectricPiano, 76, 44);
  Part bass = NewPart("Bass", 3, kFingerBass, 100, 64);
  Part pad = NewPart("Strings", 4, kStrings, 64, 74);
  Part arp = NewPart("Marimba", 5, kMarimba, 78, 34);
  Part drums = NewPart("Drums", kDrums, 0, 90, 64);

  struct Section {
    std::string chords, melody;
    Beat beat;
  };
  // Five sections of eight bars make up the 40 bars passed to Write.
  const Section sections[5] = {{chordsA, melodyA, Beat::Straight},
                               {chordsA2, melodyA2, Beat::Straight},
                               {chordsB, melodyB, Beat::Half},
                               {chordsC, melodyC, Beat::Four},
                               {chordsA, melodyEnd, Beat::Straight}};
  for (int s = 0; s < 5; ++s) {
    const int bar = s * 8;
    const std::vector<Chord> chords = Chords(sections[s].chords);
    // The third section, the one with the Half beat, is softer and more connected, while the
    // others are louder and more detached.
    Melody(lead, sections[s].melody, bar, s == 2 ? 80 : 96, s == 2 ? 0.95 : 0.85);
    Bass(bass, chords, bar, 100, sections[s].beat != Beat::Half);
    Drums(drums, bar, 8, sections[s].beat);
    if (sections[s].beat == Beat::Half) {
      Pad(pad, chords, bar, 70);
      // The bells double the lead quietly here while the pad takes over from the off-beat chords.
      Melody(bell, sections[s].melody, bar, 50, 1.0);
    } else {
      Comp(keys, chords, bar, 62);
    }
    // The marimba joins for the last two sections.
    if (s == 3 || s == 4) Arpeggio(arp, chords, bar, 60, 60);
  }
  // The parts are copied, so all notes must have been added by now.
  std::vector<Part> parts = {lead, bell, keys, bass, pad, arp, drums};
  // No tail: the track ends exactly on the bar line at tick 76800, so a loop keeps the beat.
  Write(path, 140, parts, 40, 0);
}

// The ending music: slower and warm, 26 bars at 84 beats a minute, ending
// on a long chord.
void EndingMusic(const std::string& path) {
  const std::string chords = "C Am C Am F G C Am Dm G F G Em Am Dm G C C F G Em Am F G C C";
  // The intro and the first two verses end in a bar line so they can be joined, and the last verse
  // doesn't. Two bars and three verses of eight match the 26 chords.
  const std::string intro = "r:8 | r:8 | ";
  const std::string verse1 =
      "G5:4 E5:2 C5:2 | A5:4 C6:4 | C6:3 B5 A5:2 F5:2 | G5:6 r:2 | "
      "E5:2 G5:2 C6:3 D6 | E6:4 C6:2 A5:2 | F5:2 A5:2 D6:2 C6:2 | B5:6 r:2 | ";
  const std::string verse2 =
      "A5:2 C6:2 F6:3 E6 | D6:4 B5:2 G5:2 | G5:2 B5:2 E6:3 D6 | C6:6 r:2 | "
      "A5:2 D6:2 F6:3 E6 | D6:2 B5:2 G5:2 B5:2 | C6:8 | r:4 G5:2 A5:2 | ";
  const std::string verse3 =
      "A5:4 C6:4 | B5:4 D6:4 | E6:4 B5:4 | C6:4 A5:4 | "
      "A5:2 C6:2 F6:4 | D6:4 B5:2 D6:2 | C6:8 | r:8";
  std::vector<Chord> all = Chords(chords);
  Part piano = NewPart("Piano", 0, kPiano, 100, 64);
  Part flute = NewPart("Flute", 1, kFlute, 70, 80);
  Part strings = NewPart("Strings", 2, kStrings, 80, 50);
  Part harp = NewPart("Harp", 3, kHarp, 80, 30);
  Part bass = NewPart("Bass", 4, kAcousticBass, 90, 64);
  Melody(piano, intro + verse1 + verse2 + verse3, 0, 88, 1.0);
  // Bar 18 is where the last verse starts: 2 bars of intro and 16 of verses.
  Melody(flute, verse3, 18, 62, 1.0);  // the flute joins for the last verse
  // The last two bars hold one chord.
  std::vector<Chord> body(all.begin(), all.end() - 2);
  Pad(strings, body, 0, 64, 48);
  Arpeggio(harp, body, 0, 58, 55);
  for (size_t b = 0; b < body.size(); ++b) {
    // Root for the first half of the bar, fifth for the second.
    bass.track.Note(bass.channel, Above(body[b].root, 36), 80, b * kBar, kBar / 2 - 20);
    bass.track.Note(bass.channel, Above(body[b].Tone(2), 36), 70, b * kBar + kBar / 2, kBar / 2 - 20);
  }
  const uint32_t last = (all.size() - 2) * kBar;
  for (int key : {48, 55, 60, 64, 67, 72}) strings.track.Note(strings.channel, key, 70, last, 2 * kBar);
  // The harp chord is rolled upwards: its notes start 0, 80, 140 and 240 ticks into the bar.
  for (int key : {60, 64, 67, 72}) harp.track.Note(harp.channel, key, 70, last + (key - 60) * 20, 2 * kBar);
  bass.track.Note(bass.channel, 36, 85, last, 2 * kBar);
  std::vector<Part> parts = {piano, flute, strings, harp, bass};
  // The extra half bar leaves room for the rolled harp notes, which end up to 240 ticks after bar
  // 26. Without it Encode would pull their ends back to the bar line.
  Write(path, 84, parts, static_cast<int>(all.size()), kBar / 2);
}

}  // namespace

// Writes the looping play music as 01.mid and the ending music as 02.mid; dir must already exist.
void MakeMusic(const std::string& dir) {
  PlayMusic(dir + "/01.mid");
  EndingMusic(dir + "/02.mid");
}
