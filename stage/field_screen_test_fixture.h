// Golden frames of the shooting field: the front-end screen fixture (device,
// shared buffers, the generated pack, the fixed texts) with the game pools,
// a stage's pictures loaded for a heroine, and layouts that run through
// every picture of each layer.
#pragma once

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "core/asset_loader.h"
#include "core/asset_tables.h"
#include "flow/draw_dispatch.h"
#include "core/heroine_choice.h"
#include "core/random.h"
#include "records/save_data.h"
#include "frontend/screen_test_fixture.h"
#include "world/player_date.h"
#include "player/player_task.h"
#include "world/stage_state.h"
#include "stage/stg_hud.h"
#include "stage/stg_scene_draw.h"
#include "world/task_pools.h"

class FieldScreenTest : public frontend_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    CreateGamePools();
    g_Random.Seed(17);
    g_EnemyRandom.Seed(17);
    g_StageFrame = 0;
    g_MidBossKills = 0;
    g_ArsMagnaTimer = 0;
    g_ArsMagnaRequest = 0;
    g_BossDefeated = 0;
    g_BossTitleCardState = 0;
    g_BgmCaptionTimer = 0;
    g_GameState = GameState::StagePlay;
    // The HUD's and the hit marker's animations run for the whole game.
    g_HudSlideY = 0;
    g_GaugePulse = GaugePulse{};
    g_IconFlash = 0.0f;
    g_HitMarker = HitMarkerAnimation{};
  }
  void TearDown() override {
    ReleaseStgTextureSets();
    FreeSoundBlobs();
    DestroyAllPools();
    g_FarLayout.fill(1);
    g_MiddleLayout.fill(1);
    g_NearLayout.fill(1);
    ScreenTest::TearDown();
  }

  // The stage's pictures for the heroine and her special; each layer's
  // layout runs through its pictures from the first.
  void LoadStage(int stage, int heroine, int variant) {
    g_Stage = stage;
    SelectedHeroine() = heroine;
    SelectedArsMagnaVariant() = variant;
    LoadStgTextures();
    const BackgroundSetSize size = BackgroundSetSizeOf(stage);
    for (int i = 0; i < kLayoutSize; ++i) {
      const auto at = static_cast<std::size_t>(i);
      g_FarLayout[at] = static_cast<std::int8_t>(1 + i % std::max(1, size.far));
      g_MiddleLayout[at] = static_cast<std::int8_t>(1 + i % std::max(1, size.middle));
      g_NearLayout[at] = static_cast<std::int8_t>(1 + i % std::max(1, size.near));
    }
  }

  // The heroine at (x, y) with her task, flying, facing right.
  PlayerTask* PlaceHeroine(int heroine, float x, float y) {
    PlayerDate& p = g_PlayerDate;
    p.SetHeroine(heroine);
    p.arsMagnaVariant = SelectedArsMagnaVariant();
    p.position[0] = p.hitCentre[0] = x;
    p.position[1] = p.hitCentre[1] = y;
    p.spriteQuad = BoxAround(x, y, 64.0f, 64.0f);
    p.trail.fill(p.spriteQuad);
    p.facing = 1;
    p.colour[0] = p.colour[1] = p.colour[2] = p.colour[3] = 1.0f;
    p.invulnerableTimer = 0;
    p.idleFrame = p.swingFrame = p.turnFrame = p.turned = p.meleeStarted = p.shotHold = p.hitShake = 0;
    p.swingStep = 60;
    p.auraSize = 5;
    p.speedMode = 0;
    p.meleeGauge = 100.0f;
    p.life = 80.0f;
    p.arsMagnaGauge = 45.0f;
    p.score = 1234567;
    p.scoreBillions = 0;
    ClearList(g_PlayerTaskList);
    return new (PlayerTask::PoolTake()) PlayerTask(x, y);
  }

  void Frame(void (*extra)(DeviceContext&, RenderResources&) = nullptr) {
    plat::GraphicsDevice* d = context_.Get();
    ASSERT_EQ(d->BeginScene(), plat::Result::Ok);
    DrawGameState(context_, resources_);
    if (extra != nullptr) extra(context_, resources_);
    d->EndScene();
  }

  void ExpectFieldGolden(const std::string& name) {
    plat::Image frame;
    ASSERT_TRUE(context_.Get()->ReadBackBuffer(frame));
    const plat::GoldenResult r = plat::CompareWithGolden(frontend_test::HalfSize(frame),
                                                         plat::SourcePath("stage/testdata/" + name + ".png"), 4);
    EXPECT_TRUE(r.ok) << r.message;
  }
};
