// One whole game through the real frame: from the title's Confirm through a
// clear and an all-clear to a top-out, back to the title and on to the records.
#include <cstdlib>  // mkdtemp
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

// The masked bitmaps are opened for real, so the run needs its picture files:
// stand-ins that begin with the two spaces, in a scratch working directory.
class WholeGame : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    char name[] = "/tmp/plumbrick-game-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    fs::create_directories(dir_ / "GRP");
    for (const char* picture :
         {"T-01", "M-01", "G-11", "G-12", "BG-01", "BG-02", "BG-03", "BG-04", "BG-05", "BG-06",
          "G-01b", "B-00", "G-02", "G-03", "G-15", "G-15B", "G-16", "G-08", "G-09", "G-10",
          "G-13", "G-14", "B-04", "G-06", "B-03", "P-01", "P-02", "E-01", "E-02", "E-03",
          "E-04", "E-05", "E-06"}) {
      std::ofstream(dir_ / "GRP" / (std::string(picture) + ".gd"), std::ios::binary)
          << "  stand-in picture";
    }
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }

  // Presses a key for one frame and lets it go on the next.
  static void Press(int key) {
    Frame({key});
    Frame();
  }

  fs::path previous_;
  fs::path dir_;
};

int RecordDigit(int record) { return g.uiSprites[recordDigits + record].srcX / 19; }

TEST_F(WholeGame, FromTheTitleToATopOutAndOnToTheRecords) {
  Boot();
  ASSERT_EQ(g.scene, SceneTitle);
  ASSERT_EQ(g.quitRequested, 0);
  // Two pieces of one colour make two lines of four that empty the field;
  // then junk, which never clears, until the spawn columns fill.
  fake.randomScript = {0, 0, 0, 0, 0, 0, 0, 0};
  fake.randomScript.insert(fake.randomScript.end(), 100, 3);
  fake.logDraws = false;

  Press(KEY_Z);
  ASSERT_EQ(g.scene, ScenePlay);
  ASSERT_EQ(g.phase, PhaseIntro);
  Frames(3);
  Press(KEY_Z);  // the prompt

  int frames = 0;
  bool cleared = false;
  while (g.phase != PhaseGameOver && frames < 5000) {
    Frame({KEY_DOWN});
    ++frames;
    if (g.phase == PhaseClear) cleared = true;
  }
  ASSERT_EQ(g.phase, PhaseGameOver);
  EXPECT_TRUE(cleared);
  EXPECT_EQ(g.allClears, 1);
  const int score = g.score;
  EXPECT_GT(score, 100000 + 1200);  // the all-clear, two lines of four, the drops
  EXPECT_EQ(fake.SoundsPlayed().back(), ".\\sound\\09.wav");

  Frames(6);
  EXPECT_EQ(g.uiSprites[gameOverBanner].state, 1);
  Press(KEY_Z);
  ASSERT_EQ(g.scene, SceneTitle);
  EXPECT_EQ(g.score, 0);

  for (int i = 0; i < 3; ++i) Press(KEY_DOWN);
  Press(KEY_Z);
  ASSERT_EQ(g.scene, SceneRecords);

  EXPECT_EQ(RecordDigit(0), 0);  // games played: 01
  EXPECT_EQ(RecordDigit(1), 1);
  for (int j = 7, rest = score; j >= 0; --j, rest /= 10)
    EXPECT_EQ(RecordDigit(2 + j), rest % 10) << "high-score digit " << j;
  EXPECT_EQ(RecordDigit(10), 0);  // best level: 02
  EXPECT_EQ(RecordDigit(11), 2);
  EXPECT_EQ(RecordDigit(12), 0);  // longest chain: the default 02
  EXPECT_EQ(RecordDigit(13), 2);
  EXPECT_EQ(RecordDigit(14), 0);  // most cleared: 08
  EXPECT_EQ(RecordDigit(15), 8);
  EXPECT_EQ(RecordDigit(16), 0);  // all-clears: 01
  EXPECT_EQ(RecordDigit(17), 1);
}

}  // namespace
