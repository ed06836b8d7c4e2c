// Tests of the field's objects: the game pools, the shared sine table and
// the stage state at their start values, the layouts filled with tile 1.
#pragma once

#include <gtest/gtest.h>

#include "core/draw_primitives.h"
#include "core/globals.h"
#include "core/trig_table.h"
#include "records/save_data.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

class FieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalsToInitialValues();
    BuildTrigTables();
    CreateGamePools();
    g_FarLayout.fill(1);
    g_MiddleLayout.fill(1);
    g_NearLayout.fill(1);
    g_StageFrame = 0;
    g_MidBossKills = 0;
    g_ArsMagnaTimer = 0;
    g_ShakeOffsetX = g_ShakeOffsetY = 0;
  }
  void TearDown() override {
    DestroyAllPools();
    FreeTrigTables();
    g_FarLayout.fill(1);
    g_MiddleLayout.fill(1);
    g_NearLayout.fill(1);
    ResetGlobalsToInitialValues();
  }
};
