#include "frontend/opening_logo.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/game_state.h"
#include "core/globals.h"
#include "core/state_commands.h"
#include "frontend/screen_style.h"
#include "frontend/screen_test_fixture.h"

namespace {

TEST(AlphaRule, FadeFactorsBecomeAlphaBytes) {
  struct Case {
    float f;
    std::uint32_t alpha;
  } const cases[] = {
      {-1.0f, 0}, {0.0f, 0}, {0.001f, 0}, {0.002f, 1}, {0.02f, 5}, {0.5f, 128},
      {0.999f, 255}, {1.0f, 255}, {7.0f, 255},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FadeAlpha(c.f), c.alpha) << c.f;
    EXPECT_EQ(WhiteAt(c.f), c.alpha << 24 | 0xFFFFFFu) << c.f;
  }
  EXPECT_EQ(ColourAt(0.5f, 0x734700u), 0x80734700u);
}

// The counter runs 0 -> 130 -> -1; the speaker is picked once, on the way
// up at counter 1, and the direction is forward again when it ends.
TEST(OpeningLogo, CounterTimeline) {
  int counter = 0;
  int step = 1;
  int frames = 0;
  int picks = 0;
  int pickFrame = -1;
  int peak = 0;
  while (counter != -1) {
    if (AdvanceLogoCounter(counter, step)) {
      ++picks;
      pickFrame = frames;
    }
    peak = std::max(peak, counter);
    ++frames;
    ASSERT_LT(frames, 1000);
  }
  EXPECT_EQ(frames, 261);  // counters 0..130 up, then 129..0 down
  EXPECT_EQ(peak, 130);
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(pickFrame, 1);
  EXPECT_EQ(step, 1);
}

TEST(OpeningLogo, FadeRisesOverHundredFrames) {
  const struct {
    int counter;
    float fade;
  } cases[] = {{0, 0.0f}, {1, 0.01f}, {50, 0.5f}, {100, 1.0f}, {101, 1.0f}, {130, 1.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(LogoFade(c.counter), c.fade) << c.counter;
}

// Heroines are always possible, boss n only after stage n; a stored
// highest stage outside 0..6 cannot make the modulus zero or widen it.
TEST(OpeningLogo, SpeakerRangeFollowsHighestStage) {
  const struct {
    int highest;
    int speakers;
  } cases[] = {{0, 3}, {1, 4}, {4, 7}, {5, 8}, {6, 8}, {99, 8}, {-3, 3}, {-2147483647 - 1, 3}};
  for (const auto& c : cases) {
    for (std::uint32_t draw = 0; draw < 40; ++draw) {
      EXPECT_EQ(PickTitleSpeaker(draw, c.highest), static_cast<int>(draw % static_cast<std::uint32_t>(c.speakers)))
          << c.highest << " " << draw;
    }
  }
  EXPECT_STREQ(Boss4VoiceSuffix(7), "A");
  EXPECT_STREQ(Boss4VoiceSuffix(8), "B");
  EXPECT_STREQ(TitleSpeakerName(6), "boss4");
  EXPECT_STREQ(TitleSpeakerName(42), "boss5");
  EXPECT_STREQ(TitleSpeakerName(-1), "siora");
}

// Any command during the logo goes to the title at once.
TEST(OpeningLogo, CommandSkipsToTitle) {
  ResetGlobalsToInitialValues();
  ChangeState(GameState::OpeningLogo, 0, 1);
  g_StateCounter = 40;
  std::uint8_t code = 0;
  OnCommandButton(&code);
  EXPECT_EQ(g_GameState, GameState::Title);
  EXPECT_EQ(g_StateCounter, 300);
  ResetGlobalsToInitialValues();
}

using OpeningLogoFrame = frontend_test::ScreenTest;

// The logo at full strength (frame 110) on its white backdrop.
TEST_F(OpeningLogoFrame, GoldenAtFrame110) {
  ChangeState(GameState::OpeningLogo, 0, 1);
  g_LogoStep = 1;
  g_StateCounter = 110;
  Render();
  EXPECT_EQ(g_StateCounter, 110);  // the update steps it, not the draw
  StepOpeningLogoTimers();
  EXPECT_EQ(g_StateCounter, 111);
  ExpectGolden("opening_logo_110");
}

}  // namespace
