#include "frontend/field_menus.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "boss/boss_defeat.h"
#include "core/asset_loader.h"
#include "core/asset_tables.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "frontend/difficulty_select.h"  // g_ScreenStepFrame
#include "frontend/screen_style.h"
#include "frontend/screen_test_fixture.h"
#include "frontend/stage_result.h"
#include "records/arcana_collection.h"
#include "records/replay.h"
#include "stage/stage_timeline.h"
#include "world/player_date.h"
#include "world/stage_state.h"

namespace {

TEST(FieldMenus, GameOverFadesInOverTwoHundredFrames) {
  int n = 200;
  EXPECT_FLOAT_EQ(StepGameOverFade(n), 0.0f);
  EXPECT_EQ(n, 199);
  n = 100;
  EXPECT_FLOAT_EQ(StepGameOverFade(n), 0.5f);
  n = 2;
  EXPECT_FLOAT_EQ(StepGameOverFade(n), 0.99f);
  EXPECT_EQ(n, 1);
  EXPECT_FLOAT_EQ(StepGameOverFade(n), 1.0f);
  EXPECT_EQ(n, 1);
  n = 0;
  EXPECT_FLOAT_EQ(StepGameOverFade(n), 0.0f);
  EXPECT_EQ(n, 0);
}

TEST(FieldMenus, StageTitleAndFlashAlphas) {
  const struct {
    int s;
    float alpha;
  } title[] = {{0, 0.0f}, {25, 0.5f}, {50, 1.0f}, {51, 1.0f}, {200, 1.0f},
               {225, 0.5f}, {250, 0.0f}, {300, -1.0f}, {351, 1.0f}};
  for (const auto& c : title) EXPECT_NEAR(StageTitleAlpha(c.s), c.alpha, 1e-5f) << c.s;
  EXPECT_EQ(FadeAlpha(StageTitleAlpha(300)), 0u);  // out from 250 on
  const struct {
    int c;
    float alpha;
  } flash[] = {{0, 0.0f}, {45, 0.5f}, {90, 1.0f}, {120, 1.0f}, {165, 0.5f}, {210, 0.0f}};
  for (const auto& c : flash) EXPECT_NEAR(SceneryFlashAlpha(c.c), c.alpha, 1e-5f) << c.c;
}

class ReplaySaving : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalsToInitialValues();
    frontend_test::ClearCards();
  }
  void TearDown() override {
    frontend_test::ClearCards();
    ResetGlobalsToInitialValues();
  }
};

// Saving needs the card, no continue, a story run without novels and no
// practice, and a recording not saved yet; each one missing takes it away.
TEST_F(ReplaySaving, NeedsEveryCondition) {
  struct Case {
    const char* missing;
    void (*take)();
  } const cases[] = {
      {"nothing", [] {}},
      {"the card", [] { g_ArcanaCards[kCardReplaySave].complete = 0; }},
      {"no continue", [] { g_ContinuesLeft -= 1; }},
      {"no novels", [] { g_NoNovelMode = 0; }},
      {"no practice", [] { g_PracticeMode = 1; }},
      {"an unsaved recording", [] { g_Replay.savable = 0; }},
  };
  for (const Case& c : cases) {
    g_ArcanaCards[kCardReplaySave].complete = 1;
    g_ContinueAllowance = g_ContinuesLeft = 3;
    g_NoNovelMode = 1;
    g_PracticeMode = 0;
    g_Replay.savable = 1;
    c.take();
    EXPECT_EQ(ReplaySaveAvailable(), c.missing == cases[0].missing) << c.missing;
  }
  g_Replay.savable = 1;
}

class FieldMenuFrame : public frontend_test::ScreenTest {
 protected:
  void SetUp() override {
    frontend_test::ScreenTest::SetUp();
    plan_ = PlanStgGadgetTextures(1, 1);
    RunTexturePlanPrefetched(plan_);
    g_BgmOff = 1;
    ChangeState(GameState::StagePlay, 0, 1);
  }
  void TearDown() override {
    ReleaseTexturePlan(plan_);
    frontend_test::ScreenTest::TearDown();
  }
  // The menu over a grey-blue backdrop in place of the lit field.
  void DrawOverField(void (*menu)(DeviceContext&, RenderResources&)) {
    plat::GraphicsDevice* d = context_.Get();
    ASSERT_EQ(d->BeginScene(), plat::Result::Ok);
    d->Clear(0xFF000000u);
    const ScreenCanvas canvas = CanvasOf(context_, resources_);
    canvas.Fill(0.0f, 640.0f, 0.0f, 480.0f, 0xFF6080C0u);
    menu(context_, resources_);
    d->EndScene();
  }
  TextureLoadPlan plan_;
};

// Paused during a replay with the cursor on QUIT: RETRY is greyed.
TEST_F(FieldMenuFrame, GoldenPauseMenu) {
  g_MenuCursor = 2;
  g_ReplayPlaying = 1;
  g_ShakeOffsetX = 7;
  DrawOverField(&DrawPauseMenu);
  g_ReplayPlaying = 0;
  EXPECT_EQ(g_ShakeOffsetX, 0);
  ExpectGolden("pause_menu_replay");
}

// Three continues left, the cursor on CONTINUE; REPLAY greyed (no saving).
TEST_F(FieldMenuFrame, GoldenContinueMenu) {
  g_ContinuesLeft = 3;
  g_MenuCursor = 0;
  DrawOverField(&DrawGameOverMenu);
  ExpectGolden("continue_menu");
}

// Half-way through the game-over fade, the cursor on QUIT.
TEST_F(FieldMenuFrame, GoldenGameOverHalfWay) {
  g_ContinuesLeft = 0;
  g_MenuCursor = 1;
  g_GameOverFade = 100;
  DrawOverField(&DrawGameOverMenu);
  EXPECT_EQ(g_GameOverFade, 100);  // the update counts it down, not the draw
  ExpectGolden("game_over_half");
}

// The end of a run without novels: the menu over the closed result of the
// first heroine, faded in, the cursor on QUIT and REPLAY greyed.
TEST_F(FieldMenuFrame, GoldenEndOfGameMenu) {
  SetStateDirect(GameState::AfterGameMenu);
  g_NoNovelMode = 1;
  g_MenuCursor = 1;
  g_StateCounter = 10000;
  g_ScreenStepFrame = 0;
  g_FadeInStep = 100.0f;
  g_LifeBonus = 100000;
  g_PlayerDate.score = 45678900;
  plat::GraphicsDevice* d = context_.Get();
  ASSERT_EQ(d->BeginScene(), plat::Result::Ok);
  d->Clear(0xFF000000u);
  DrawStageResult(context_, resources_);
  DrawGameOverMenu(context_, resources_);
  d->EndScene();
  EXPECT_EQ(g_FadeInStep, 100.0f);  // the update steps it, not the draw
  g_LifeBonus = 0;
  g_PlayerDate.score = 0;
  ExpectGolden("end_of_game_menu");
}

// The end-of-game menu's fade counts up to 101 and no further, a step a
// frame; its draw only reads it.
TEST_F(FieldMenuFrame, EndOfGameMenuFadesInOnce) {
  SetStateDirect(GameState::AfterGameMenu);
  for (int f = 1; f <= 150; ++f) {
    StepFieldMenuFades();
    EXPECT_EQ(g_FadeInStep, static_cast<float>(std::min(f, 101))) << f;
    DrawOverField(&DrawGameOverMenu);
    DrawOverField(&DrawGameOverMenu);
    EXPECT_EQ(g_FadeInStep, static_cast<float>(std::min(f, 101))) << f;
  }
}

// After her last fall the game-over menu's fade counts down a step a frame
// once she is out of the field, not before, and not with a continue left.
TEST_F(FieldMenuFrame, GameOverFadeStepsOnlyUnderItsMenu) {
  const struct {
    const char* name;
    float y;
    int continues;
    int after;
  } cases[] = {{"falling", 499.0f, 0, 200}, {"fallen", 500.0f, 0, 199}, {"a continue left", 800.0f, 1, 200}};
  for (const auto& c : cases) {
    g_PlayerDate.position[1] = c.y;
    g_ContinuesLeft = c.continues;
    g_GameOverFade = 200;
    StepFieldMenuFades();
    EXPECT_EQ(g_GameOverFade, c.after) << c.name;
    DrawOverField(&DrawGameOverMenu);
    EXPECT_EQ(g_GameOverFade, c.after) << c.name;
  }
  g_PlayerDate.position[1] = 0.0f;
}

// The overlay shows the title only early in the stage and its step counts
// to 250; a scenery flash hides it, and drawing it moves none of its
// counters.
TEST_F(FieldMenuFrame, StageTitleOverlayAndFlash) {
  g_StageFrame = 0;
  DrawOverField(&DrawStageTitleOverlay);
  EXPECT_EQ(g_StateCounter, 0);
  for (int f = 0; f < 300; ++f) StepStageTitleOverlayTimer();
  EXPECT_EQ(g_StateCounter, 250);
  g_StateCounter = 100;
  g_StageFrame = 250;
  StepStageTitleOverlayTimer();
  DrawOverField(&DrawStageTitleOverlay);
  EXPECT_EQ(g_StateCounter, 100);
  g_SceneryFlash = 1;
  g_SceneryFlashFrame = 210;
  g_StageFrame = 0;
  g_StateCounter = 10;
  for (int f = 0; f < 5; ++f) {
    StepStageTitleOverlayTimer();
    DrawOverField(&DrawStageTitleOverlay);
  }
  EXPECT_EQ(g_SceneryFlashFrame, 210);
  EXPECT_EQ(g_SceneryFlash, 1);
  EXPECT_EQ(g_StateCounter, 10);  // the title waits behind the flash
  g_SceneryFlash = 0;
  // Other states draw nothing.
  SetStateDirect(GameState::StageResult);
  g_StageFrame = 0;
  g_StateCounter = 10;
  StepStageTitleOverlayTimer();
  DrawOverField(&DrawStageTitleOverlay);
  EXPECT_EQ(g_StateCounter, 10);
}

// The flash of the change after the last boss, frame by frame: set in the
// change's first update (frame 0), it shows count k on frame k up to 210
// over the field, nothing on frame 211, and the change goes on (the final
// form's go-on) in the update of frame 212.
TEST_F(FieldMenuFrame, TheSceneryFlashShowsEachCountThenAFrameWithout) {
  ClearSceneryChange();  // as the stage started
  g_Stage = 6;
  g_StageFrame = 13434;  // long past the stage's title
  g_StageExitPhase = 2;
  for (int frame = 0; frame <= 212; ++frame) {
    StepShownSceneryFlash();
    UpdateSceneryChange();
    ASSERT_EQ(g_ScenerySubState, frame < 212 ? 1 : 2) << frame;
    DrawOverField(&DrawStageTitleOverlay);
    plat::Image image;
    ASSERT_TRUE(context_.Get()->ReadBackBuffer(image));
    const std::uint8_t* p = &image.rgba[static_cast<std::size_t>(240 * image.width + 320) * 4];
    // The backdrop 60 80 C0 under white at the flash's alpha.
    const int a = frame <= 210 ? static_cast<int>(FadeAlpha(SceneryFlashAlpha(frame))) : 0;
    const int backdrop[3] = {0x60, 0x80, 0xC0};
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(p[c], backdrop[c] + (255 - backdrop[c]) * a / 255, 2) << "frame " << frame << ", channel " << c;
    }
  }
  ClearSceneryChange();
}

}  // namespace
