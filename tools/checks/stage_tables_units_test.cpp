// The generated tables hold what a table file holds: the game loads them
// without converting, so an enemy made from a loaded record has its sizes
// and speeds in pixels.
#include <gtest/gtest.h>

#include <memory>

#include "core/globals.h"
#include "core/trig_table.h"
#include "enemy/stage_enemies.h"
#include "world/enemy_table_file.h"
#include "world/stage_state.h"
#include "tools/stage_tables.h"

namespace {

TEST(StageTablesUnits, ALoadedStageOneEnemyHasItsHitBoxInPixels) {
  BuildTrigTables();
  g_Stage = 1;
  g_Difficulty = 1;
  std::vector<Enemy> records = packtool::MakeStageTable(1, 1);
  PrepareEnemyTableFromImage(packtool::EncodeEnemyTable(records));
  for (int i = 0; i < 10000 && g_EnemyTableLoaded == 0; ++i) SpawnNextEnemyRecord();
  ASSERT_EQ(g_EnemyTableLoaded, 1);

  Enemy& bee = g_StageEnemyTable[0];
  ASSERT_EQ(bee.kind, 0);
  EXPECT_FLOAT_EQ(bee.size, 1.0f);
  auto pool = std::make_unique<TaskList>(static_cast<int>(sizeof(EnemyTypeA)), 1);
  g_EnemyTypeAList = pool.get();
  auto* enemy = static_cast<EnemyTask*>(MakeStageEnemy(bee, 0.0f));
  ASSERT_NE(enemy, nullptr);
  EXPECT_FLOAT_EQ(enemy->hitHalfWidth, 30.0f);  // a 60 x 60 hit box
  EXPECT_FLOAT_EQ(enemy->halfWidth, 64.0f);     // on a 128 x 128 picture
  EXPECT_LT(bee.speed[0], 10.0f);               // pixels a frame

  pool->Clear();
  g_EnemyTypeAList = nullptr;
  g_StageEnemyTable.clear();
  g_StageEnemyCount = 0;
  g_EnemyTableLoaded = 0;
  FreeTrigTables();
}

}  // namespace
