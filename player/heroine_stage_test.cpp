// The heroine on a running stage: the stage start makes her, and the play
// step's world update flies her in, moves her by the frame's commands,
// fires her shots and runs her collision pass.
#include <gtest/gtest.h>

#include <new>

#include "core/command_input.h"
#include "core/draw_primitives.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/trig_table.h"
#include "enemy/stage_enemies.h"
#include "records/save_data.h"
#include "platform/test_files.h"
#include "world/player_date.h"
#include "player/player_task.h"
#include "world/enemy_table_file.h"
#include "stage/game_setup.h"
#include "stage/play_step.h"
#include "stage/stage_start.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

namespace {

class HeroineOnStageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Entered());
    ResetGlobalsToInitialValues();
    BuildTrigTables();
    CreateGamePools();
    ClearCommandRecords();
    g_ChildEnemyRecords.assign(kChildEnemyRecordCount, Enemy{});
    g_StageEnemyTable.clear();
    g_StageEnemyCount = 0;
    g_SaveData.ApplyDefaultHeroineParams();
    g_RunContinues = g_PracticeMode = g_StartAtBoss = 0;
    g_Stage = 1;
    g_GameState = GameState::StagePlay;
    SelectedArsMagnaVariant() = 1;
  }
  void TearDown() override {
    DestroyAllPools();
    FreeTrigTables();
    g_ChildEnemyRecords.clear();
    g_RunContinues = 0;
    g_PlayerDate = PlayerDate();
    g_ShakeOffsetX = g_ShakeOffsetY = 0;  // the play step shook the screen
  }
  // One play step with these commands held.
  static void Step(std::initializer_list<int> actions = {}, bool right = false, bool up = false) {
    ClearCommandRecords();
    for (int a : actions) g_ActionFlags->flags[a] = 1;
    g_DirectionFlags->right = right ? 1 : 0;
    g_DirectionFlags->up = up ? 1 : 0;
    RunPlayStep();
  }
  plat::test::ScratchFolder scratch_;
};

TEST_F(HeroineOnStageTest, FliesInMovesShootsTurnsAndIsHurt) {
  SelectedHeroine() = 2;
  StartStage();
  ASSERT_EQ(g_PlayerTaskList->Count(), 1);
  EXPECT_EQ(g_PlayerDate.heroine, 2);
  for (int i = 0; i < 60; ++i) Step({}, true, true);  // no control while flying in
  EXPECT_EQ(g_PlayerDate.position[0], 119.0f);
  EXPECT_EQ(g_PlayerDate.position[1], 240.0f);

  for (int i = 0; i < 10; ++i) Step({}, true);
  EXPECT_EQ(g_PlayerDate.position[0], 169.0f);  // speed 5

  Step({0});  // a volley of six fanned shots, already on their way
  EXPECT_EQ(g_PlayerShotList->Count(), 6);
  EXPECT_EQ(g_PlayerDate.facing, 1);
  Step({4});
  EXPECT_EQ(g_PlayerDate.facing, 0);

  // An enemy on her: she is hurt once her start's invulnerability is over.
  Enemy record;
  record.Reset();
  record.size = 1.0f;
  record.durability = 100.0f;
  record.attack = 70;
  record.startX = g_PlayerDate.position[0];
  record.startY = g_PlayerDate.position[1];
  ::new (EnemyTypeA::PoolTake()) EnemyTypeA(record, 0.0f);
  Step();
  EXPECT_EQ(g_PlayerDate.life, 100.0f);
  g_PlayerDate.invulnerableTimer = 0;
  Step();
  EXPECT_EQ(g_PlayerDate.life, 70.0f);  // 70 less her defence of 40
  EXPECT_EQ(g_PlayerDate.wasHit, 1);
}

}  // namespace
