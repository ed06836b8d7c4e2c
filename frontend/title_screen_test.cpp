#include "frontend/title_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "core/game_state.h"
#include "core/globals.h"
#include "core/state_commands.h"
#include "core/trig_table.h"
#include "platform/test_files.h"
#include "sound/sound_manager.h"

namespace {

TEST(TitleScreen, FadeFactorsByCounter) {
  const struct {
    int c;
    float background, logo;
    bool flash;
    float flashFade;
    bool prompt;
  } cases[] = {
      {0, 0.0f, -1.0f, false, 0.0f, false},    {50, 0.5f, -0.5f, false, 0.0f, false},
      {100, 1.0f, 0.0f, false, 0.0f, false},   {150, 1.0f, 0.5f, false, 0.0f, false},
      {200, 1.0f, 1.0f, true, 0.0f, false},    {225, 1.0f, 1.0f, true, 0.5f, false},
      {250, 1.0f, 1.0f, true, 1.0f, true},     {275, 1.0f, 1.0f, true, 0.5f, true},
      {300, 1.0f, 1.0f, true, 0.0f, true},     {301, 1.0f, 1.0f, false, 0.0f, true},
      {310, 1.0f, 1.0f, false, 0.0f, true},    {335, 1.0f, 0.5f, false, 0.0f, true},
      {360, 1.0f, 0.0f, false, 0.0f, true},
  };
  for (const auto& c : cases) {
    const TitleFactors f = TitleFactorsAt(c.c);
    EXPECT_FLOAT_EQ(f.background, c.background) << c.c;
    EXPECT_NEAR(f.logo, c.logo, 1e-5f) << c.c;
    EXPECT_EQ(f.flash, c.flash) << c.c;
    if (c.flash) {
      EXPECT_NEAR(f.flashFade, c.flashFade, 1e-5f) << c.c;
    }
    EXPECT_EQ(f.prompt, c.prompt) << c.c;
  }
  // The prompt blinks with the pulse, and fades out after the decision.
  EXPECT_FLOAT_EQ(PromptFadeAt(300, 40), 0.4f);
  EXPECT_FLOAT_EQ(PromptFadeAt(335, 40), 0.5f);
  EXPECT_FLOAT_EQ(PromptFadeAt(361, 40), 0.4f);
}

// The screen waits at 300 for a command; after 310 it runs to 360, where
// the pulse starts again. The pulse blinks with a period of 200 frames.
TEST(TitleScreen, CounterWaitsAt300AndPulseTurnsAtItsEnds) {
  int c = 0, pulse = 1, step = 1;
  for (int i = 0; i < 250; ++i) AdvanceTitleCounter(c, pulse, step);
  EXPECT_EQ(c, 250);
  EXPECT_EQ(pulse, 1);  // no pulse before the prompt shows
  int lowest = 100, highest = 0;
  int firstTop = -1;
  for (int i = 0; i < 400; ++i) {
    AdvanceTitleCounter(c, pulse, step);
    lowest = std::min(lowest, pulse);
    highest = std::max(highest, pulse);
    if (pulse == 100 && firstTop < 0) firstTop = i;
  }
  EXPECT_EQ(c, 300);
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(highest, 100);
  EXPECT_EQ(firstTop, 98);  // 1 -> 100 in 99 frames
  c = 310;
  for (int i = 0; i < 49; ++i) AdvanceTitleCounter(c, pulse, step);
  EXPECT_EQ(c, 359);
  AdvanceTitleCounter(c, pulse, step);
  EXPECT_EQ(c, 360);
  EXPECT_EQ(pulse, 1);
  EXPECT_EQ(step, 1);
}

TEST(TitleScreen, EffectAngleAdvancesWrapsAndStepsOffItsMarks) {
  const struct {
    float before, after;
  } cases[] = {{0, 10},       {440, 451},   {890, 901},   {1790, 1801}, {2690, 2701},
               {3590, 3600},  {3595, 5},    {3600, 10},   {1340, 1350}, {451, 461}};
  for (const auto& c : cases) {
    float a = c.before;
    AdvanceTitleEffect(a);
    EXPECT_FLOAT_EQ(a, c.after) << c.before;
  }
}

TEST(TitleScreen, EffectCornersLieOnTheCircle) {
  BuildTrigTables();
  const QuadCorners q = TitleEffectCorners(0.0f);
  // Unrotated: an axis-aligned square of half-side 240 about (319.5, 239.5).
  EXPECT_NEAR(q.corner[0].x, 79.5f, 0.01f);
  EXPECT_NEAR(q.corner[0].y, -0.5f, 0.01f);
  EXPECT_NEAR(q.corner[1].x, 559.5f, 0.01f);
  EXPECT_NEAR(q.corner[2].y, 479.5f, 0.01f);
  EXPECT_NEAR(q.corner[3].x, 79.5f, 0.01f);
  // Sums past a full turn come back by one turn.
  const QuadCorners turned = TitleEffectCorners(3600.0f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(turned.corner[i].x, q.corner[i].x, 0.01f) << i;
    EXPECT_NEAR(turned.corner[i].y, q.corner[i].y, 0.01f) << i;
  }
  FreeTrigTables();
}

// Commands on the title: below 300 the intro is skipped silently; from
// 300 to 309 the decision counts once with the decide sound; later ones
// are ignored.
TEST(TitleScreen, CommandRules) {
  plat::test::ScratchFolder scratch;  // entering the title saves the cards
  ASSERT_TRUE(scratch.Entered());
  const struct {
    int before, after;
    int sound;
  } cases[] = {{0, 300, 0}, {299, 300, 0}, {300, 310, 1}, {309, 310, 1}, {310, 310, 0}, {340, 340, 0}};
  for (const auto& c : cases) {
    ResetGlobalsToInitialValues();
    ChangeState(GameState::Title, 0, 1);
    g_SoundRequest[3] = 0;
    g_StateCounter = c.before;
    std::uint8_t code = 1;
    OnCommandButton(&code);
    EXPECT_EQ(g_StateCounter, c.after) << c.before;
    EXPECT_EQ(g_SoundRequest[3], c.sound) << c.before;
  }
  g_SoundRequest[3] = 0;
  ResetGlobalsToInitialValues();
}

// The title is entered once, after the logo, at the logo's end or by a
// command that skips it: its prompt pulses and its effect turns from their
// first values, whatever a title before left off (one cut short mid-pulse).
TEST(TitleScreen, EnteringItStartsThePromptAndTheEffectFromTheirFirstValues) {
  plat::test::ScratchFolder scratch;  // entering the title saves the cards
  ASSERT_TRUE(scratch.Entered());
  const struct {
    const char* way;
    std::function<void()> enter;
  } ways[] = {
      {"the logo's end", [] { ChangeState(GameState::Title, 0, 1); }},
      {"a command during the logo",
       [] {
         ChangeState(GameState::OpeningLogo, 0, 1);
         std::uint8_t code = 2;
         OnCommandButton(&code);
       }},
  };
  for (const auto& w : ways) {
    ResetGlobalsToInitialValues();
    g_BgmOff = 1;
    g_PromptPulse = 57;
    g_PromptPulseStep = -1;
    g_TitleEffectAngle = 1230.0f;
    w.enter();
    ASSERT_EQ(g_GameState, GameState::Title) << w.way;
    EXPECT_EQ(g_PromptPulse, 1) << w.way;
    EXPECT_EQ(g_PromptPulseStep, 1) << w.way;
    EXPECT_EQ(g_TitleEffectAngle, 0.0f) << w.way;
  }
  ResetGlobalsToInitialValues();
}

}  // namespace
