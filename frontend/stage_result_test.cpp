/*
 * Checks the stage result in three layers. The timer tests call StepStageResult frame by frame on
 * the globals and need no device. The digit tests compare whole vectors, so the order of the
 * digits and their x positions count as well as their values. The last test renders one frame
 * through the state draw dispatch and compares it with a stored picture.
 */
#include "frontend/stage_result.h"

#include <gtest/gtest.h>

#include <vector>

#include "boss/boss_defeat.h"
#include "core/asset_loader.h"
#include "core/asset_tables.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "frontend/difficulty_select.h"  // g_ScreenStepFrame
#include "frontend/screen_test_fixture.h"
#include "world/player_date.h"

namespace {

using Digits = std::vector<PlacedDigit>;

class StageResultTimers : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalsToInitialValues();
    g_BgmOff = 1;
    ChangeState(GameState::StageResult, 0, 1);
    // The step survives from one tally to the next, so it is set here to give each test the same
    // start.
    g_TotalBlinkStep = 0.01f;
  }
  void TearDown() override { ResetGlobalsToInitialValues(); }
};

// With no input: the opening fade, the rows one after another, the total,
// the two jumps and the closing fade.
TEST_F(StageResultTimers, WithoutInputTheTallyRunsItsCourse) {
  // While the fade climbs from 0 to 50 the counter must stay at 0 and the rows hidden.
  for (int f = 0; f < 50; ++f) {
    const ResultRows rows = StepStageResult();
    ASSERT_EQ(g_StateCounter, 0) << f;
    for (float a : rows.alpha) ASSERT_EQ(a, 0.0f) << f;
  }
  EXPECT_EQ(g_ScreenStepFrame, 50);
  // The counter starts at 0 and moves by one a step, so the index equals the counter the step
  // found; the loop below stores 401 frames, 0 to 400.
  std::vector<ResultRows> frames;  // frames[t]: the frame that found counter t
  while (g_StateCounter <= 400) frames.push_back(StepStageResult());
  EXPECT_EQ(frames.at(50).alpha[0], 1.0f);   // row 1 whole at 50
  EXPECT_EQ(frames.at(50).alpha[1], 0.0f);
  EXPECT_FLOAT_EQ(frames.at(75).alpha[1], 0.5f);
  EXPECT_EQ(frames.at(75).alpha[0], 1.0f);
  EXPECT_EQ(frames.at(75).alpha[2], 0.0f);
  // Row 7 fades over 301 to 350, so at 349 it is at (349 - 300) / 50.
  EXPECT_EQ(frames.at(349).alpha[6], 49.0f / 50.0f);
  for (float a : frames.at(350).alpha) EXPECT_EQ(a, 1.0f);  // all seven at 350
  EXPECT_FLOAT_EQ(g_TotalBlink, 1.0f);                   // the total at 400
  EXPECT_FLOAT_EQ(g_TotalColour[0], 1.0f);
  // Then it blinks between half and full.
  float lowest = 1.0f;
  while (g_StateCounter < 1000) {
    StepStageResult();
    lowest = std::min(lowest, g_TotalBlink);
    ASSERT_LE(g_TotalBlink, 1.0f + 1e-4f);
  }
  // The step turns once the level is at 0.5 or less. Rounding of the repeated 0.01 decides whether
  // the lowest level is about 0.50 or 0.49, and the tolerance takes both.
  EXPECT_NEAR(lowest, 0.49f, 0.011f);
  StepStageResult();  // 1000 -> 1001 jumps
  EXPECT_EQ(g_StateCounter, 5000);
  for (int f = 0; f < 250; ++f) StepStageResult();
  EXPECT_EQ(g_StateCounter, 5250);
  StepStageResult();
  EXPECT_EQ(g_StateCounter, 10000);
  // The closing fade, then the fade value alternates 0 and 1.
  for (int f = 0; f < 50; ++f) StepStageResult();
  EXPECT_EQ(g_ScreenStepFrame, 0);
  // With the fade at 0 the closing branch no longer applies, so the step counts up to 1, and the
  // next one takes it down again.
  StepStageResult();
  EXPECT_EQ(g_ScreenStepFrame, 1);
  StepStageResult();
  EXPECT_EQ(g_ScreenStepFrame, 0);
  EXPECT_EQ(g_StateCounter, 10000);
}

// A jump to 5000 shows every row and the blinking total at once.
TEST_F(StageResultTimers, AJumpShowsEverythingAtOnce) {
  g_ScreenStepFrame = 50;
  g_StateCounter = 120;
  // This step, still in the row fades, sets the blink to 0; the next one therefore leaves it at
  // 0.01.
  StepStageResult();
  g_StateCounter = 5000;
  const ResultRows rows = StepStageResult();
  for (float a : rows.alpha) EXPECT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(g_TotalBlink, 0.01f);
  EXPECT_EQ(g_StateCounter, 5001);
}

// A count of 0 gives 1 even at level 3. The cases for levels 0, 1 and 2 fit factors of 10, 100 and
// 1000, and 777 at level 3 gives 1,000,000.
TEST(StageResult, MultiplierByBeatLevel) {
  EXPECT_EQ(ResultMultiplier(0, 3), 1);
  EXPECT_EQ(ResultMultiplier(5, 0), 50);
  EXPECT_EQ(ResultMultiplier(250, 1), 25000);
  EXPECT_EQ(ResultMultiplier(600, 2), 600000);
  EXPECT_EQ(ResultMultiplier(777, 3), 1000000);
}

// Each expected pair is a digit and its x. The units stand at 550 and each higher place 25 further
// left, so the first x shows how many places are drawn: 450 means five.
TEST(StageResult, DigitsOfTheRows) {
  const struct {
    const char* name;
    int row;
    long long value;
    Digits digits;
  } cases[] = {
      {"life 37,500 shows 37000", 1, 37500, {{3, 450}, {7, 475}, {0, 500}, {0, 525}, {0, 550}}},
      {"life 100,000", 1, 100000, {{1, 425}, {0, 450}, {0, 475}, {0, 500}, {0, 525}, {0, 550}}},
      {"life 500: its thousands always", 1, 500, {{0, 475}, {0, 500}, {0, 525}, {0, 550}}},
      {"counter 0", 2, 0, {{0, 550}}},
      {"counter 1,500", 2, 1500, {{1, 475}, {5, 500}, {0, 525}, {0, 550}}},
      {"counter 12,345 ends in 0", 2, 12345, {{1, 450}, {2, 475}, {3, 500}, {4, 525}, {0, 550}}},
      {"beat 77,700", 3, 77700, {{7, 450}, {7, 475}, {7, 500}, {0, 525}, {0, 550}}},
      {"terminator 0", 4, 0, {{0, 550}}},
      {"terminator 100,000", 4, 100000, {{1, 425}, {0, 450}, {0, 475}, {0, 500}, {0, 525}, {0, 550}}},
      {"ars magna 0", 5, 0, {{0, 550}}},
      {"time 1,234,000", 6, 1234000,
       {{1, 400}, {2, 425}, {3, 450}, {4, 475}, {0, 500}, {0, 525}, {0, 550}}},
      {"multiplier 1", 7, 1, {{1, 550}}},
      {"multiplier 50", 7, 50, {{5, 525}, {0, 550}}},
      {"multiplier 25,000", 7, 25000, {{2, 450}, {5, 475}, {0, 500}, {0, 525}, {0, 550}}},
      {"multiplier 1,000,000", 7, 1000000,
       {{1, 400}, {0, 425}, {0, 450}, {0, 475}, {0, 500}, {0, 525}, {0, 550}}},
  };
  for (const auto& c : cases) EXPECT_EQ(ResultRowDigits(c.row, c.value), c.digits) << c.name;
}

TEST(StageResult, DigitsOfTheTotal) {
  EXPECT_EQ(ResultTotalDigits(0, 0), (Digits{{0, 550}}));
  EXPECT_EQ(ResultTotalDigits(0, 1234), (Digits{{1, 475}, {2, 500}, {3, 525}, {4, 550}}));
  // With billions the lower part shows all nine places.
  EXPECT_EQ(ResultTotalDigits(12, 5),
            (Digits{{1, 300}, {2, 325}, {0, 350}, {0, 375}, {0, 400}, {0, 425}, {0, 450}, {0, 475},
                    {0, 500}, {0, 525}, {5, 550}}));
  // Nine places of billions and nine below them make 18; the first stands at 325 - 25 x 8 = 125.
  EXPECT_EQ(ResultTotalDigits(123456789, 987654321).size(), 18u);
  EXPECT_EQ(ResultTotalDigits(123456789, 987654321).front(), (PlacedDigit{1, 125}));
}

class StageResultFrame : public frontend_test::ScreenTest {
 protected:
  void SetUp() override {
    frontend_test::ScreenTest::SetUp();
    // The plan is loaded after the base SetUp, which opens the device and the pack.
    plan_ = PlanStgGadgetTextures(1, 2);
    RunTexturePlanPrefetched(plan_);
  }
  void TearDown() override {
    // Released before the base TearDown closes the screen.
    ReleaseTexturePlan(plan_);
    frontend_test::ScreenTest::TearDown();
  }
  TextureLoadPlan plan_;
};

// The tally of the second heroine with every row shown and the total at
// its full blink: a life bonus of 37,500 shows as 37000.
TEST_F(StageResultFrame, GoldenTally) {
  g_BgmOff = 1;
  ChangeState(GameState::StageResult, 0, 1);
  g_LifeBonus = 37500;
  g_MeleeBonus = 12500;
  g_BeatBonus = 31400;
  g_NoEscapeBonus = 100000;
  g_NoArsMagnaBonus = 0;
  g_TimeBonus = 27000;
  g_PlayerDate.scoreBillions = 0;
  g_PlayerDate.score = 12345670;
  g_ScreenStepFrame = 50;
  // At 400 the step the draw takes on its copy shows all the rows and a blink of exactly 1, and
  // with the fade at 50 the veil has alpha 0.
  g_StateCounter = 400;
  // Only counter 0 resets the colour, and this test starts at 400, so it sets the colour itself.
  for (float& c : g_TotalColour) c = 1.0f;
  Render();
  EXPECT_EQ(g_StateCounter, 400);  // the update steps it, not the draw
  ExpectGolden("stage_result_tally");
  g_LifeBonus = g_MeleeBonus = g_BeatBonus = g_NoEscapeBonus = g_TimeBonus = 0;
  g_PlayerDate.score = 0;
}

}  // namespace
