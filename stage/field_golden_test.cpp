// Golden frames of the shooting field, read back from the offscreen device:
// one frame of each stage with a few objects, the HUD, the warp and the
// spawn circle, and each heroine in a few poses.
#include <gtest/gtest.h>

#include <new>

#include "flow/draw_dispatch.h"
#include "core/globals.h"
#include "player/player_task.h"
#include "world/debris.h"
#include "stage/field_screen_test_fixture.h"
#include "world/magic_circle.h"
#include "stage/stage_start.h"
#include "stage/stg_hud.h"
#include "stage/stg_scene_draw.h"
#include "world/warp_anime.h"

namespace {

using FieldGoldenTest = FieldScreenTest;

// Each stage's layers after a few seconds of scrolling, with the heroine, a
// spawn circle, and the warps and rubble of the stages that have them.
TEST_F(FieldGoldenTest, EachStagesField) {
  const int heroines[6] = {1, 2, 3, 1, 2, 3};
  for (int stage = 1; stage <= 6; ++stage) {
    SCOPED_TRACE(stage);
    ClearList(g_FarBackGroundList);
    ClearList(g_MiddleBackGroundList);
    ClearList(g_NearBackGroundList);
    ClearList(g_MagicCircleList);
    ClearList(g_WarpAnimeList);
    ClearList(g_DebrisList);
    LoadStage(stage, heroines[stage - 1], stage % 2);
    g_Random.Seed(17);
    LayOutBackgrounds(stage);
    PlaceHeroine(heroines[stage - 1], 160.0f, 300.0f);
    MakeMagicCircle(420.0f, 200.0f, 0.5f, 0);
    if (stage == 3 || stage == 6) MakeWarpAnime(520.0f, 330.0f, 0, 64.0f, 64.0f, 0, 3, 520.0f, 330.0f);
    if (stage == 6) {
      for (int i = 0; i < 4; ++i) MakeDebris(120.0f + 130.0f * static_cast<float>(i), -50.0f, i % 2);
    }
    for (int f = 0; f < 150; ++f) {
      g_StageFrame = f;
      UpdateList(g_FarBackGroundList);
      UpdateList(g_MiddleBackGroundList);
      UpdateList(g_NearBackGroundList);
      if (f >= 90) {
        UpdateList(g_MagicCircleList);
        UpdateList(g_WarpAnimeList);
      }
      UpdateList(g_DebrisList);
    }
    g_HiScore = 98765432;
    g_StageFrame = 250;  // the stage's title has gone
    Frame();
    ExpectFieldGolden("field_stage" + std::to_string(stage));
  }
}

// The HUD in a boss fight: overflowing life, a full special gauge, the
// cross-range ring, a score past a billion, two forms of boss life left
// with 59 seconds of the form, and the boss music's caption.
TEST_F(FieldGoldenTest, HudInABossFight) {
  for (int stage : {2, 3}) {
    SCOPED_TRACE(stage);
    LoadStage(stage, 1, 1);
    PlaceHeroine(1, 200.0f, 300.0f);
    PlayerDate& p = g_PlayerDate;
    p.life = 130.0f;
    p.arsMagnaGauge = 100.0f;
    p.meleeGauge = 40.0f;
    p.score = 234567890;
    p.scoreBillions = 1;
    g_HiScore = 0;
    g_HiScoreBillions = 2;
    g_GameState = GameState::BossBattle;
    g_BgmCaptionTimer = 200;
    g_BossFormTime = {0, 3599, 7200, 10800};
    g_StageFrame = 250;  // the stage's title has gone
    Frame([](DeviceContext& d, RenderResources& r) {
      DrawBossLifeGauge(BossLife{60.0f, 100.0f, 1}, g_Stage, 255, d, r);
    });
    ExpectFieldGolden("hud_stage" + std::to_string(stage));
  }
}

// A warp halfway through fading out with its wave grown, the third boss's
// warp, and spawn circles growing and glowing.
TEST_F(FieldGoldenTest, WarpMeshAndSpawnCircle) {
  LoadStage(3, 1, 1);
  g_GameState = GameState::Transition;  // nothing but what is drawn here
  MakeWarpAnime(160.0f, 160.0f, 0, 96.0f, 96.0f, 0, 0, 160.0f, 160.0f);
  MakeWarpAnime(460.0f, 160.0f, 0, 96.0f, 96.0f, 0, 5, 460.0f, 160.0f);
  for (int f = 0; f < 60; ++f) UpdateList(g_WarpAnimeList);
  g_Stage = 1;
  // A stage-1 circle starts 228 to the right and drifts 2 a frame.
  MakeMagicCircle(400.0f - 228.0f + 200.0f, 370.0f, 0.5f, 1);  // glowing after 100 frames
  for (int f = 0; f < 40; ++f) UpdateList(g_MagicCircleList);
  MakeMagicCircle(150.0f - 228.0f + 120.0f, 370.0f, 0.5f, 1);  // growing after 60
  for (int f = 0; f < 60; ++f) UpdateList(g_MagicCircleList);
  g_Stage = 3;
  Frame([](DeviceContext& d, RenderResources& r) {
    ApplyDefaultRenderStatesIfDue(d.Get());
    for (Task* t = g_WarpAnimeList->First(); t != g_WarpAnimeList->ActiveSentinel(); t = t->next) {
      DrawWarpAnime(*static_cast<WarpAnime*>(t), d, r);
    }
    g_Stage = 1;
    g_MagicCircleList->DrawAll(d, r);
    g_Stage = 3;
  });
  ExpectFieldGolden("warp_and_circle");
}

// Each heroine in four poses: in flight, later in her cycle with the shot
// held, mid-swing with her trail, and downed.
TEST_F(FieldGoldenTest, EachHeroineInFourPoses) {
  for (int heroine = 1; heroine <= 3; ++heroine) {
    SCOPED_TRACE(heroine);
    LoadStage(1, heroine, 1);
    g_GameState = GameState::Transition;
    g_QualityLevel = 0;
    static PlayerTask* task;
    task = PlaceHeroine(heroine, 80.0f, 240.0f);
    Frame([](DeviceContext& d, RenderResources& r) {
      ApplyDefaultRenderStatesIfDue(d.Get());
      PlayerDate& p = g_PlayerDate;
      auto at = [&p](float x) {
        p.position[0] = p.hitCentre[0] = x;
        p.spriteQuad = BoxAround(x, 240.0f, 64.0f, 64.0f);
        p.trail.fill(p.spriteQuad);
      };
      at(80.0f);
      task->Draw(d, r);
      at(240.0f);
      p.idleFrame = 40;
      p.shotHold = 30;
      task->Draw(d, r);
      p.shotHold = 0;
      at(400.0f);
      for (std::size_t i = 0; i < p.trail.size(); ++i) {
        p.trail[i] = BoxAround(400.0f - 3.0f * static_cast<float>(i), 240.0f + 2.0f * static_cast<float>(i), 64.0f, 64.0f);
      }
      p.meleeQuad = BoxAround(460.0f, 240.0f, 60.0f, 30.0f);
      p.meleeStarted = 1;  // the swing's first frame
      task->Draw(d, r);
      at(560.0f);
      g_PlayerAlive = 0;
      p.fallFrame = 12;
      SinkDownedHeroine(p);  // her thirteenth frame of the fall
      task->Draw(d, r);
      g_PlayerAlive = 1;
    });
    ExpectFieldGolden("heroine" + std::to_string(heroine));
  }
}

}  // namespace
