/*
 * Collects MIDI events in any order and encodes them as a format 1 file. The methods of MidiTrack
 * append ready-made message bytes with a tick and a rank, and Encode sorts a copy and turns the
 * ticks into time differences. WriteMidi wraps each encoded track in a chunk behind the file
 * header and ends them all at the same tick.
 */
#include "midi.h"

#include <algorithm>

#include "raster.h"

MidiTrack::MidiTrack(const std::string& name) {
  // The length takes a single byte, so a name must stay under 128 bytes.
  std::vector<uint8_t> b = {0xff, 0x03, static_cast<uint8_t>(name.size())};
  b.insert(b.end(), name.begin(), name.end());
  events_.push_back({0, 0, b});
}

void MidiTrack::Program(int channel, int program) {
  events_.push_back({0, 1, {static_cast<uint8_t>(0xc0 | channel), static_cast<uint8_t>(program)}});
}

void MidiTrack::Controller(int channel, int controller, int value) {
  events_.push_back(
      {0, 1, {static_cast<uint8_t>(0xb0 | channel), static_cast<uint8_t>(controller), static_cast<uint8_t>(value)}});
}

void MidiTrack::Note(int channel, int key, int velocity, uint32_t start, uint32_t length) {
  const auto k = static_cast<uint8_t>(std::clamp(key, 0, 127));
  events_.push_back({start, 3, {static_cast<uint8_t>(0x90 | channel), k, static_cast<uint8_t>(velocity)}});
  // Note-offs rank before note-ons, so a key repeated at the very tick it ends sounds again
  // instead of being cut off.
  events_.push_back({start + length, 2, {static_cast<uint8_t>(0x80 | channel), k, 0}});
}

void MidiTrack::Tempo(double bpm) {
  // Microseconds per quarter note, rounded: 140 beats a minute gives 428571, stored as 06 8a 1b.
  const auto us = static_cast<uint32_t>(60000000.0 / bpm + 0.5);
  events_.push_back({0, 0, {0xff, 0x51, 0x03, static_cast<uint8_t>(us >> 16), static_cast<uint8_t>(us >> 8),
                            static_cast<uint8_t>(us)}});
}

void MidiTrack::TimeSignature(int beats, int beatUnit) {
  // The format stores the unit as a power of two, so 4 becomes 2.
  uint8_t power = 0;
  while ((1 << power) < beatUnit) ++power;
  events_.push_back({0, 0, {0xff, 0x58, 0x04, static_cast<uint8_t>(beats), power, 24, 8}});
}

std::vector<uint8_t> MidiTrack::Encode(uint32_t endTick) const {
  std::vector<Event> ev = events_;
  std::stable_sort(ev.begin(), ev.end(),
                   [](const Event& a, const Event& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
  std::vector<uint8_t> out;
  // Seven bits a byte, highest group first, with the top bit set on all but the last: 480 becomes
  // 83 60.
  auto varLen = [&out](uint32_t v) {
    uint8_t buf[5];
    int n = 0;
    buf[n++] = v & 0x7f;
    while ((v >>= 7) != 0) buf[n++] = static_cast<uint8_t>(0x80 | (v & 0x7f));
    while (n > 0) out.push_back(buf[--n]);
  };
  uint32_t now = 0;
  for (const Event& e : ev) {
    // Sorted ticks capped at endTick can't run backwards, so neither this difference nor the final
    // one wraps around.
    const uint32_t tick = std::min(e.tick, endTick);
    varLen(tick - now);
    now = tick;
    out.insert(out.end(), e.bytes.begin(), e.bytes.end());
  }
  varLen(endTick - now);
  out.insert(out.end(), {0xff, 0x2f, 0x00});
  return out;
}

void WriteMidi(const std::string& path, const std::vector<MidiTrack>& tracks, uint32_t endTick) {
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  auto put16 = [&out](uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
  };
  put16(static_cast<uint32_t>(tracks.size()));
  put16(kTicksPerBeat);
  for (const MidiTrack& t : tracks) {
    const std::vector<uint8_t> body = t.Encode(endTick);
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    // The chunk length has 32 bits, high half first.
    put16(static_cast<uint32_t>(body.size()) >> 16);
    put16(static_cast<uint32_t>(body.size()) & 0xffff);
    out.insert(out.end(), body.begin(), body.end());
  }
  WriteFileBytes(path, out);
}
