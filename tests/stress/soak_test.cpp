// Long random play of the whole game, split into shards that ctest runs side
// by side. PLUMBRICK_SOAK_FRAMES sets the frames of all shards together
// (default 2,100,000); PLUMBRICK_SOAK_ONLY=scenario:seed replays one job.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/stress/soak.h"

namespace {

constexpr int shardCount = 8;
constexpr int64_t defaultFrames = 2'100'000;
// At the default total each shard gets 2,100,000 / 8 = 262,500 frames, which is 17.5 jobs of this
// length, so the frames spread over many scenarios and seeds.
constexpr int64_t jobFrames = 15'000;
constexpr int prefixLimit = 5'000;  // every set-up's landing ends well within it

int64_t TotalFrames() {
  const char* text = std::getenv("PLUMBRICK_SOAK_FRAMES");
  if (text == nullptr || *text == '\0') return defaultFrames;
  return std::strtoll(text, nullptr, 10);
}

// The name points into "scenario:seed" and has no terminator at its end, so the length is compared
// first. That also stops a name which is a mere prefix of another from matching it.
const Scenario* FindScenario(const char* name, size_t length) {
  for (int i = 0; i < scenarioCount; ++i)
    if (std::strlen(scenarios[i].name) == length && std::strncmp(scenarios[i].name, name, length) == 0)
      return &scenarios[i];
  return nullptr;
}

// One job: a scenario's set-up, its prefix, then random play. Returns what
// broke, or "".
std::string RunJob(const Scenario& scenario, uint64_t seed, int64_t frames, Coverage& seen) {
  std::mt19937_64 rng(seed);
  if (!scenario.setUp(rng)) return "the set-up did not reach its state";
  Watch watch;
  StartWatch(watch);
  // The player has a generator of its own, derived from the same seed, so how many numbers the
  // set-up draws does not shift the player's input. The unsigned product may wrap, which is well
  // defined.
  RandomPlayer player(seed * 0x9E3779B97F4A7C15ull + 1);
  // This job's counts stay apart from the shard's, so the check of scenario.expect at the end
  // cannot be met by an earlier job.
  Coverage mine;
  bool prefix = scenario.prefixDone != nullptr;
  for (int64_t f = 1; f <= frames; ++f) {
    if (prefix) {
      if (f > prefixLimit) return "the set-up's landing never came to its end";
      // Both sets of input are assigned afresh on each prefix frame, so the A key and button 4
      // added on frame 1 are released on frame 2.
      fake.keys = {KEY_DOWN};
      fake.pad = PADBIT_DOWN;
      if (scenario.sweepFirst && f == 1) {
        fake.keys.insert(KEY_A);
        fake.pad |= PADBIT_BUTTON4;
      }
    } else {
      player.Next(fake.keys, fake.pad);
    }
    NoteBeforeFrame(mine);
    RunFrame();
    fake.log.clear();  // nothing here reads it; it would only grow
    // A broken job still adds its counts to the shard's, so the printed summary includes the
    // frames that led to the failure.
    if (std::string broken = CheckFrame(watch, mine); !broken.empty()) {
      seen.Add(mine);
      return "frame " + std::to_string(f) + " of the job: " + broken;
    }
    // Tested after the frame, so the frame that ends the landing is still played with Down held
    // and random input starts on the next one.
    if (prefix && scenario.prefixDone()) prefix = false;
  }
  seen.Add(mine);
  if (scenario.expect != ReachedCount && mine.counts[scenario.expect] == 0)
    return std::string("never reached ") + reachedNames[scenario.expect];
  return "";
}

class Soak : public testing::TestWithParam<int> {};

TEST_P(Soak, KeepsTheRulesUnderRandomPlay) {
  const int shard = GetParam();
  Coverage seen;
  const auto start = std::chrono::steady_clock::now();

  if (const char* only = std::getenv("PLUMBRICK_SOAK_ONLY"); only != nullptr && *only != '\0') {
    if (shard != 0) GTEST_SKIP() << "replaying one job in shard 0";
    const char* colon = std::strchr(only, ':');
    ASSERT_NE(colon, nullptr) << "PLUMBRICK_SOAK_ONLY takes scenario:seed";
    const Scenario* scenario = FindScenario(only, static_cast<size_t>(colon - only));
    ASSERT_NE(scenario, nullptr) << "no scenario named in " << only;
    const uint64_t seed = std::strtoull(colon + 1, nullptr, 10);
    // A replay has the same length as a job in the normal run, so a failure on a late frame is
    // within its reach.
    EXPECT_EQ(RunJob(*scenario, seed, jobFrames, seen), "");
    std::printf("soak replay %s: %s\n", only, seen.Summary().c_str());
    return;
  }

  const int64_t budget = TotalFrames() / shardCount;
  for (int64_t job = 0; seen.frames < budget; ++job) {
    const Scenario& scenario = scenarios[(shard + job) % scenarioCount];
    // Shards use the last digits 1 to 8 and jobs step by 1000, so no two shards share a seed: job
    // 2 in shard 3 gets 2004.
    const uint64_t seed = 1000 * static_cast<uint64_t>(job) + static_cast<uint64_t>(shard) + 1;
    const std::string broken = RunJob(scenario, seed, jobFrames, seen);
    if (!broken.empty()) {
      ADD_FAILURE() << "scenario " << scenario.name << ", seed " << seed << ", fake frame " << fake.frame
                    << ": " << broken << "\n  replay: PLUMBRICK_SOAK_ONLY=" << scenario.name << ":" << seed;
      break;
    }
  }

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("soak shard %d: %s\nsoak shard %d: %.0f frames per second\n", shard, seen.Summary().c_str(), shard,
              seconds > 0 ? static_cast<double>(seen.frames) / seconds : 0.0);
}

INSTANTIATE_TEST_SUITE_P(Shards, Soak, testing::Range(0, shardCount));

}  // namespace
