// Tests of the field's effects, items, Beat and hits: the game pools, the
// angle tables, a fresh heroine record and both generators seeded.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/random.h"
#include "core/task_list.h"
#include "core/trig_table.h"
#include "world/player_date.h"
#include "sound/sound_manager.h"
#include "stage/game_setup.h"
#include "world/stage_state.h"
#include "stage/stg_hud.h"
#include "world/task_pools.h"

class FieldEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalsToInitialValues();
    BuildTrigTables();
    CreateGamePools();
    g_ChildEnemyRecords.assign(kChildEnemyRecordCount, Enemy{});
    g_PlayerDate = PlayerDate();
    g_PlayerDate.life = 100.0f;
    SelectedHeroine() = 1;
    SelectedArsMagnaVariant() = 1;
    g_EnemyRandom.Seed(1234);
    g_Random.Seed(5678);
    std::fill(std::begin(g_SoundRequest), std::end(g_SoundRequest), 0);
    std::fill(std::begin(g_SoundRequestArg), std::end(g_SoundRequestArg), 0);
    g_BeatLevel = g_BeatHold = 0;
    g_ArsMagnaTimer = g_MeteorImpactCount = 0;
    g_MidBossWindow1 = g_MidBossWindow2 = g_MidBossKills = 0;
    g_ShakeFrames = 0;
    g_HitThisStage = g_HitInBoss = g_HitThisRun = 0;
    g_StageClock = g_StageFrame = 0;
    g_HudSlideY = 0;
  }
  void TearDown() override {
    DestroyAllPools();
    FreeTrigTables();
    g_ChildEnemyRecords.clear();
    SelectedHeroine() = 1;
    SelectedArsMagnaVariant() = 0;
    ResetGlobalsToInitialValues();
  }

  // Puts the heroine's position and hit centre at (x, y).
  static void HeroineAt(float x, float y) {
    g_PlayerDate.position[0] = g_PlayerDate.hitCentre[0] = x;
    g_PlayerDate.position[1] = g_PlayerDate.hitCentre[1] = y;
  }

  // A generator advanced as far as `draws` numbers from `seed`.
  static std::uint32_t NextAfter(std::uint32_t seed, int draws) {
    Random r;
    r.Seed(seed);
    for (int i = 0; i < draws; ++i) r.Next();
    return r.Next();
  }
};
