// The soak: the real game played against the scripted platform with random,
// seeded input, its invariants checked after every frame.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "tests/support/harness.h"

// What the soak counts while it runs, to show which rare states it reached.
enum Reached {
  GamesStarted,      // games begun from the title
  GameOvers,
  Endings,           // the ending scene entered
  RecordsScreens,
  Sweeps,
  Level50Colour,     // a block of the fifth colour in play
  FastHighLevels,    // a piece falling at interval 10 at level 80-99
  Level99,
  FifthBackground,   // the level-90 background change swapped in
  Chain7,            // a clear step of chain 7 or more
  Tier10k,
  Tier50k,
  Tier100k,
  Tier500k,
  Tier1M,
  AllClear,
  AllClearAbove50,   // the 500,000 all-clear
  FewFreeRecords,    // a landing end with fewer than four free records
  StaleDraws,        // draws of records whose image a scene change released
  TickScale2Frames,
  JoypadFrames,
  ReachedCount
};

extern const char* const reachedNames[ReachedCount];

struct Coverage {
  int64_t counts[ReachedCount] = {};
  int64_t frames = 0;
  void Add(const Coverage& o);
  std::string Summary() const;
};

// What the checks carry from one frame to the next.
struct Watch {
  int64_t drawCount = 0;
  int64_t invalidDrawCount = 0;
  int32_t scene = SceneBoot;
  int32_t score = 0;
  int32_t level = 1;
  int32_t levelProgress = 0;
  int32_t gameTopLevel = 1;  // the highest level of the game in play
  int32_t records[7] = {};
  int32_t phase = PhaseIntro;
  int32_t backgroundIndex = 0;
  int32_t backgroundSwapPending = 0;
};

// Takes the current state as the baseline of the checks.
void StartWatch(Watch& w);
// Checks the frame just run; returns what broke, or "" when all holds. Counts
// what the frame reached into `seen`.
std::string CheckFrame(Watch& w, Coverage& seen);
// Counts what the coming frame starts from (called before it runs).
void NoteBeforeFrame(Coverage& seen);

// Random, seeded input: holds of directions and actions and pauses of random
// length, given on the keyboard and on the joypad at once (the frame reads
// only the one in use).
class RandomPlayer {
 public:
  explicit RandomPlayer(uint64_t seed) : rng_(seed) {}
  void Next(std::set<int>& keys, int& pad);

 private:
  std::mt19937_64 rng_;
  int left_ = 0;
  std::set<int> keys_;
  int pad_ = 0;
};

// One way to begin a soak job.
struct Scenario {
  const char* name;
  // Leaves the program booted, perhaps with a game set up deep; returns false
  // if it could not get there.
  bool (*setUp)(std::mt19937_64& rng);
  // While this is false the job holds Down alone (A on its first frame when
  // `sweepFirst`), so the set-up's landing comes as drawn; nullptr: no prefix.
  bool (*prefixDone)();
  bool sweepFirst;
  Reached expect;  // what the job must reach; ReachedCount for nothing
};

// The fall interval of a game standing at `level`, climbed there from level 1:
// the last row of the level table at or below it.
int FallIntervalAt(int level);

extern const Scenario scenarios[];
extern const int scenarioCount;
