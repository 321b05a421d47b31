#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/play_fixture.h"

namespace {

const char* const cheer = ".\\sound\\06.wav";

Sprite& Body() { return g.uiSprites[mascot]; }
Sprite& Bubble() { return g.uiSprites[mascotBubble]; }
Sprite& Message() { return g.uiSprites[mascotMessage]; }

// The frames on which the mascot's cheer was played.
std::vector<int> CheerFrames() {
  std::vector<int> frames;
  for (const FakeCall& c : fake.Calls("PlaySoundFromFile"))
    if (c.text == cheer) frames.push_back(c.frame);
  return frames;
}

// A game in play with the mascot's records as the play scene lays them out.
class MascotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgram();
    ClearPool();
    g.scene = ScenePlay;
    g.tickScale = 1;
    g.phase = PhaseFalling;
    Lay(Body(), 530, 483, 84, 87, 1);
    Lay(Bubble(), 440, 320, 113, 84, 0);
    Lay(Message(), 456, 336, 82, 45, 0);
  }

  // The mascot step alone, as the first step of a play frame.
  static int Step() {
    ClearDrawTarget();
    MascotStep();
    return fake.frame;
  }
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }

  // A landing's closing frame in play order: the mascot, then the phase.
  static int LandingFrame() {
    ClearDrawTarget();
    MascotStep();
    if (g.phase == PhaseCheck) CheckStep();
    else if (g.phase == PhaseAfterLanding) AfterLandingStep();
    return fake.frame;
  }

  // The last frame of the after-landing pause; returns its number.
  static int EndLanding(int chain) {
    g.phase = PhaseAfterLanding;
    g.phaseTimer = 19;
    g.chain = chain;
    return LandingFrame();
  }

  // What a clear step or an all-clear does to the mascot.
  static void Bonus(int row) {
    Message().srcX = 0;
    Message().srcY = row;
    g.mascotState = -1;
  }
  static void Resume() {
    g.mascotState = 1;
    Body().state = 1;
  }

  // Steps until the mascot is idle again; returns how many ran.
  static int StepsUntilIdle(int limit = 400) {
    for (int n = 1; n <= limit; ++n) {
      Step();
      if (g.mascotState == 0) return n;
    }
    return 0;
  }
};

TEST_F(MascotTest, RandomMessageFollowsItsFrameTable) {
  fake.randomScript = {7};
  const int f = EndLanding(2);
  EXPECT_EQ(g.mascotTrigger, 1);
  EXPECT_EQ(Body().y, 483) << "the request is taken only on the next frame";

  struct Row {
    int after;  // frames after F
    int y;
    int bodyState;
    int bubbleState;
    int messageSrcX;
    int mascotState;
  };
  const Row rows[] = {
      {1, 473, 1, 0, 164, 1},   {2, 463, 1, 0, 164, 1},   {9, 393, 1, 0, 164, 1},
      {10, 393, 1, 1, 164, 2},  {110, 393, 1, 1, 164, 2}, {111, 393, 1, 0, 0, 3},
      {112, 403, 1, 0, 0, 3},   {120, 483, 1, 0, 0, 3},   {121, 483, 0, 0, 0, 0},
  };
  int bubbleFrames = 0;
  const Row* next = rows;
  for (int after = 1; after <= 121; ++after) {
    Step();
    if (Bubble().state == 1) ++bubbleFrames;
    EXPECT_EQ(Message().state, Bubble().state) << "F + " << after;
    if (next != std::end(rows) && next->after == after) {
      SCOPED_TRACE("F + " + std::to_string(after));
      EXPECT_EQ(Body().y, next->y);
      EXPECT_EQ(Body().state, next->bodyState);
      EXPECT_EQ(Bubble().state, next->bubbleState);
      EXPECT_EQ(Message().srcX, next->messageSrcX);
      EXPECT_EQ(g.mascotState, next->mascotState);
      ++next;
    }
  }
  EXPECT_EQ(fake.frame, f + 121);
  EXPECT_EQ(bubbleFrames, 101);
  EXPECT_EQ(Message().srcY, 90);
  EXPECT_EQ(g.mascotTimer, 0);
  EXPECT_TRUE(fake.SoundsPlayed().empty()) << "a random message arrives silently";
}

TEST_F(MascotTest, RandomDrawPicksItsFrame) {
  struct Case {
    int r;
    int srcX;
    int srcY;
  };
  const Case cases[] = {{0, 82, 0},    {4, 82, 180},  {5, 164, 0},
                        {9, 164, 180}, {10, 246, 0},  {13, 246, 135}};
  for (const Case& c : cases) {
    SetUp();
    fake.randomScript = {c.r};
    g.mascotTrigger = 1;
    Step();
    SCOPED_TRACE("r " + std::to_string(c.r));
    ASSERT_EQ(fake.Count("GetRandomUpTo"), 1);
    EXPECT_EQ(fake.Calls("GetRandomUpTo")[0].args[0], 13);
    EXPECT_EQ(Message().srcX, c.srcX);
    EXPECT_EQ(Message().srcY, c.srcY);
  }
}

TEST_F(MascotTest, LandingWithoutAChainRaisesNothing) {
  EndLanding(1);
  Steps(30);
  EXPECT_EQ(g.mascotState, 0);
  EXPECT_EQ(Body().y, 483);
  EXPECT_EQ(fake.Count("GetRandomUpTo"), 0);
}

// A second request while the mascot is busy is lost, not kept for later.
TEST_F(MascotTest, RequestWhileBusyIsDropped) {
  struct Case {
    const char* name;
    int framesBefore;  // into the first showing
    int mascotState;
  };
  const Case cases[] = {{"rising", 5, 1}, {"shown", 50, 2}, {"sinking", 115, 3}};
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.name);
    fake.randomScript = {0, 13};
    g.mascotTrigger = 1;
    Steps(c.framesBefore);
    ASSERT_EQ(g.mascotState, c.mascotState);
    g.mascotTrigger = 1;
    Step();
    EXPECT_EQ(g.mascotTrigger, 0);
    EXPECT_EQ(Message().srcX, c.mascotState == 3 ? 0 : 82) << "the first message stays";
    EXPECT_TRUE(StepsUntilIdle() > 0);
    Steps(200);
    EXPECT_EQ(g.mascotState, 0);
    EXPECT_EQ(Body().state, 0);
    EXPECT_EQ(fake.Count("GetRandomUpTo"), 1);
  }
}

// A bonus halts the mascot wherever it is; the resume finishes with the
// bonus message and the cheer.
TEST_F(MascotTest, PendingBonusByWhatTheMascotWasDoing) {
  struct Case {
    const char* name;
    int randomFrames;   // frames of a random showing before the bonus; 0 idle
    int heldY;          // where the mascot stands while pending
    int heldBodyState;
    int heldBubbleState;
    int heldTimer;
    int arrival;        // frames after the resume
    int shownAfterResume;
  };
  const Case cases[] = {
      {"idle", 0, 483, 1, 0, 0, 10, 101},
      {"rising", 4, 443, 1, 0, 0, 6, 101},
      // Timer 40 when the bonus came: it goes on to 101 after the resume.
      {"shown", 50, 393, 1, 1, 40, 1, 61},
      {"sinking", 115, 433, 1, 0, 0, 5, 101},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.name);
    if (c.randomFrames > 0) {
      g.mascotTrigger = 1;
      Steps(c.randomFrames);
    }
    Bonus(135);
    Steps(30);
    EXPECT_EQ(Body().y, c.heldY);
    EXPECT_EQ(Body().state, c.heldBodyState);
    EXPECT_EQ(Bubble().state, c.heldBubbleState);
    EXPECT_EQ(Message().state, c.heldBubbleState);
    EXPECT_EQ(g.mascotTimer, c.heldTimer);
    EXPECT_TRUE(CheerFrames().empty());

    Resume();
    const int r = fake.frame;
    int shown = 0;
    for (int n = 1; n <= 300 && g.mascotState != 0; ++n) {
      Step();
      if (Bubble().state == 1) {
        ++shown;
        EXPECT_EQ(Message().srcX, 0) << "R + " << n;
        EXPECT_EQ(Message().srcY, 135) << "R + " << n;
      }
    }
    EXPECT_EQ(CheerFrames(), std::vector<int>{r + c.arrival});
    EXPECT_EQ(shown, c.shownAfterResume);
    EXPECT_EQ(g.mascotState, 0);
    EXPECT_EQ(Body().y, 483);
    EXPECT_EQ(Message().srcX, 0);
  }
}

TEST_F(MascotTest, LaterBonusReplacesTheRow) {
  Bonus(0);
  Steps(3);
  Bonus(180);
  Resume();
  const int r = fake.frame;
  Steps(10);
  EXPECT_EQ(Message().srcY, 180);
  EXPECT_EQ(StepsUntilIdle(), 111);
  EXPECT_EQ(CheerFrames(), std::vector<int>{r + 10}) << "one showing";
}

TEST_F(MascotTest, BonusTakesThePlaceOfTheLandingsRandomMessage) {
  Bonus(45);
  const int f = EndLanding(3);
  ASSERT_EQ(g.mascotState, 1) << "the landing's end resumes the mascot";
  Step();
  EXPECT_EQ(g.mascotTrigger, 0);
  EXPECT_EQ(fake.Count("GetRandomUpTo"), 0);
  Steps(9);
  EXPECT_EQ(Message().srcX, 0);
  EXPECT_EQ(Message().srcY, 45);
  EXPECT_EQ(CheerFrames(), std::vector<int>{f + 10});
}

TEST_F(MascotTest, AllClearArrivesSilentlyAndOnlyOnce) {
  g.level = 12;
  Lay(g.uiSprites[allClearBanner], 135, 485, 150, 47, 0);
  g.phase = PhaseCheck;
  LandingFrame();
  ASSERT_EQ(g.mascotState, -1);
  ASSERT_EQ(g.mascotQuiet, 1);
  ASSERT_EQ(Message().srcY, 90);

  g.uiSprites[allClearBanner].state = 0;  // the banner has gone
  g.phase = PhaseAfterLanding;
  g.phaseTimer = 19;
  LandingFrame();
  ASSERT_EQ(g.mascotState, 1);
  Steps(10);
  EXPECT_EQ(g.mascotState, 2);
  EXPECT_EQ(Bubble().state, 1);
  EXPECT_EQ(g.mascotQuiet, 0) << "cleared by the arrival";
  EXPECT_TRUE(CheerFrames().empty());

  // The quiet flag covered one arrival only.
  StepsUntilIdle();
  Bonus(0);
  Resume();
  const int r = fake.frame;
  Steps(10);
  EXPECT_EQ(CheerFrames(), std::vector<int>{r + 10});
}

TEST_F(MascotTest, GameOverWhilePendingThenNextGameStartsIdle) {
  g.mascotTrigger = 1;
  Steps(4);
  Bonus(90);
  g.phase = PhaseGameOver;
  for (int i = 0; i < 100; ++i) {
    ClearDrawTarget();
    MascotStep();
    GameOverStep();
  }
  EXPECT_EQ(g.mascotState, -1);
  EXPECT_EQ(Body().y, 443);
  EXPECT_EQ(Body().state, 1) << "it stays where it stood, visible";

  // The next game: the play layout puts the records back, the intro's first
  // frame sets the mascot idle.
  SetUp();
  g.mascotState = -1;
  g.mascotTimer = 40;
  g.phase = PhaseIntro;
  g.phaseTimer = 0;
  ClearDrawTarget();
  MascotStep();
  IntroStep();
  EXPECT_EQ(g.mascotState, 0);
  EXPECT_EQ(g.mascotTimer, 0);

  // A first landing without a bonus or chain raises nothing.
  EndLanding(1);
  Steps(30);
  EXPECT_EQ(Body().y, 483);
  EXPECT_EQ(g.mascotState, 0);
  EXPECT_TRUE(CheerFrames().empty());
}

}  // namespace
