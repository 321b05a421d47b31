// Every generated picture, sound and tune, damaged in each of the three ways,
// through the layer's loads and the masked-bitmap loader: each load gives a
// handle or -1 and never crashes, a file that is gone or random never loads,
// and no load changes a byte of its file. This reaches the sounds that no
// short game plays (06, 08, the chain steps from 7 on) as well.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "tests/faults/damage.h"
#include "tests/platform/layer_fixture.h"

namespace fs = std::filesystem;

namespace {

std::optional<std::string> Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) out.push_back(entry.path().filename());
  std::sort(out.begin(), out.end());
  return out;
}

constexpr Damage damages[] = {Damage::missing, Damage::half, Damage::random};

// A few frames' worth of the main loop's window messages, where ended music is seen to.
void PumpAWhile() {
  for (int i = 0; i < 10; ++i) {
    PumpWindowMessages();
    SDL_Delay(15);
  }
}

class AssetFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* run = std::getenv("PLUMBRICK_RUN_DIR");
    if (run == nullptr || !fs::is_directory(fs::path(run) / "GRP")) GTEST_SKIP() << "no generated assets";
    run_ = run;
    fs::copy(run_ / "GRP", scratch_.path() / "GRP");
    fs::copy(run_ / "sound", scratch_.path() / "sound");
    UseHeadlessDrivers();
    ASSERT_EQ(InitializeSystem(), 0);
    started_ = true;
    SelectDrawTarget(TARGET_BACK_BUFFER);
  }
  void TearDown() override {
    if (started_) TerminateSystem();
  }

  // Damages dir/name, runs `load` on the game's name for it, and checks the
  // result and that the file holds what it held before; then puts it back.
  template <typename Load>
  void EachDamage(const char* dir, const fs::path& name, Load load) {
    const fs::path file = fs::path(dir) / name;
    const std::string gameName = std::string(".\\") + dir + "\\" + name.string();
    for (const Damage damage : damages) {
      SCOPED_TRACE(file.string() + " " + DamageName(damage));
      ASSERT_TRUE(DamageFile(file, damage));
      const std::optional<std::string> before = Bytes(file);
      const bool loaded = load(gameName.c_str());
      if (damage != Damage::half) {
        EXPECT_FALSE(loaded) << "a file that is gone or random loaded";
      }
      EXPECT_EQ(Bytes(file), before) << "the load changed the file";
      fs::copy_file(run_ / file, file, fs::copy_options::overwrite_existing);
    }
  }

  ScratchDir scratch_;
  fs::path run_;
  bool started_ = false;
};

}  // namespace

TEST_F(AssetFaults, PicturesLoadOrGiveMinusOneAndKeepTheirBytes) {
  for (const fs::path& name : FilesIn(run_ / "GRP")) {
    const bool masked = Bytes(run_ / "GRP" / name).value_or("").starts_with("  ");
    EachDamage("GRP", name, [&](const char* path) {
      const ImageHandle image = masked ? LoadMaskedBitmap(path) : LoadImageToHandle(path);
      // Whatever decoded is drawn, as a record of the game would be.
      DrawImagePart(0, 0, 0, 0, 640, 480, image, 1, 0);
      DeleteAllImages(0);
      return image != -1;
    });
  }
}

TEST_F(AssetFaults, SoundsLoadOrPlayNothingAndKeepTheirBytes) {
  for (const fs::path& name : FilesIn(run_ / "sound")) {
    const bool music = name.extension() == ".mid";
    EachDamage("sound", name, [&](const char* path) {
      if (music) {
        const bool played = PlayMusicFile(path, PLAY_REPEATING) == 0;
        PumpAWhile();
        StopMusicFile();
        return played;
      }
      const SoundHandle sound = LoadSoundToHandle(path);
      PlaySoundHandle(sound, PLAY_BACKGROUND, 1);
      const bool fromFile = PlaySoundFromFile(path, PLAY_BACKGROUND) == 0;
      EXPECT_EQ(fromFile, sound != -1) << "the two sound loads disagree";
      return sound != -1;
    });
  }
}

// Music that ends as soon as it starts, repeated: the game's loop must not wait on it.
TEST(MusicWithoutLength, RepeatsWithoutHoldingTheGame) {
  const std::string header = std::string("MThd\0\0\0\6\0\0\0\1\0\x60", 14);
  const struct {
    const char* what;
    std::string bytes;
  } songs[] = {
      {"an empty track", header + std::string("MTrk\0\0\0\4\0\xFF\x2F\0", 12)},
      {"no track at all", header},
      {"a track cut short", header + std::string("MTrk\0\0\1\0\0\x90\x3C\x60", 12)},
  };
  ScratchDir scratch;
  UseHeadlessDrivers();
  ASSERT_EQ(InitializeSystem(), 0);
  for (const auto& song : songs) {
    SCOPED_TRACE(song.what);
    scratch.Write("song.mid", song.bytes);
    PlayMusicFile("song.mid", PLAY_REPEATING);
    PumpAWhile();
    EXPECT_EQ(StopMusicFile(), 0);
  }
  TerminateSystem();
}
