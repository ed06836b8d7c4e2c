// Test fixture of the bullet and beam tests: the sine tables, the bullet,
// laser and strike pools, and the globals at their start values.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/globals.h"
#include "core/random.h"
#include "core/task_list.h"
#include "core/trig_table.h"
#include "enemy/boss_calls.h"
#include "enemy/enemy_bullet_classes.h"
#include "enemy/laser_type_a.h"
#include "enemy/lmd.h"
#include "world/player_date.h"
#include "world/stage_state.h"

// Owns the pools and lends them to the game's global list pointers for the length of one test. A
// fixture that overrides SetUp has to call this one before it fires anything.
class BulletPoolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalsToInitialValues();
    g_SoundEffectsOff = 1;
    g_GameState = GameState::StagePlay;
    g_BossDefeated = 0;
    g_PlayerDate.position[0] = 320.0f;
    g_PlayerDate.position[1] = 400.0f;
    // Fixed seeds make the random draws the same in every run.
    g_Random.Seed(1);
    g_EnemyRandom.Seed(1);
    BuildTrigTables();
    // The numbers are the slot size in bytes and how many slots the pool has; a test that needs
    // more bullets at once has to raise the latter.
    Make(a_, g_EBulletTypeAList, kEBulletTypeASlotSize, 100);
    Make(b_, g_EBulletTypeBList, sizeof(EBulletTypeB), 10);
    Make(c_, g_EBulletTypeCList, sizeof(EBulletTypeC), 100);
    Make(d_, g_EBulletTypeDList, sizeof(EBulletTypeD), 100);
    Make(e_, g_EBulletTypeEList, sizeof(EBulletTypeE), 100);
    Make(laser_, g_LaserTypeAList, sizeof(LaserTypeA), 20);
    Make(lmd_, g_LMDList, sizeof(LMD), 20);
  }
  void TearDown() override {
    // The lists are emptied while the globals still point at them. The pointers are then cleared,
    // because the pools themselves are freed with the fixture.
    for (TaskList* list : {g_EBulletTypeBList, g_EBulletTypeAList, g_EBulletTypeCList, g_EBulletTypeDList,
                           g_EBulletTypeEList, g_LaserTypeAList, g_LMDList}) {
      list->Clear();
    }
    for (TaskList** list : {&g_EBulletTypeAList, &g_EBulletTypeBList, &g_EBulletTypeCList, &g_EBulletTypeDList,
                            &g_EBulletTypeEList, &g_LaserTypeAList, &g_LMDList}) {
      *list = nullptr;
    }
    FreeTrigTables();
    ResetGlobalsToInitialValues();
    g_BossDefeated = 0;
  }

  // Both pointers are taken by reference: owner keeps the pool alive, global merely points at it.
  static void Make(std::unique_ptr<TaskList>& owner, TaskList*& global, std::size_t size, int capacity) {
    owner = std::make_unique<TaskList>(static_cast<int>(size), capacity);
    global = owner.get();
  }

  std::unique_ptr<TaskList> a_, b_, c_, d_, e_, laser_, lmd_;
};
