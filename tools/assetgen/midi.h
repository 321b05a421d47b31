// Standard MIDI files (format 1) and the game's two tunes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kTicksPerBeat = 480;

class MidiTrack {
 public:
  explicit MidiTrack(const std::string& name);
  void Program(int channel, int program);  // General MIDI, numbered from 0
  void Controller(int channel, int controller, int value);
  void Note(int channel, int key, int velocity, uint32_t start, uint32_t length);
  void Tempo(double beatsPerMinute);
  void TimeSignature(int beats, int beatUnit);
  // The track's bytes, its end placed at endTick; later events are pulled
  // back to it, so a looping tune repeats exactly on time.
  std::vector<uint8_t> Encode(uint32_t endTick) const;

 private:
  struct Event {
    uint32_t tick;
    int order;  // at the same tick: meta first, then note-offs, then the rest
    std::vector<uint8_t> bytes;
  };
  std::vector<Event> events_;
};

void WriteMidi(const std::string& path, const std::vector<MidiTrack>& tracks, uint32_t endTick);

// The play music, made to loop, and the ending music.
void MakeMusic(const std::string& dir);
