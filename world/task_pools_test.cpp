#include "world/task_pools.h"

#include <gtest/gtest.h>

#include <new>
#include <set>

#include "core/task_list.h"
#include "core/trig_table.h"
#include "enemy/enemy_bullet_classes.h"

namespace {

class TaskPoolsTest : public ::testing::Test {
 protected:
  void TearDown() override { DestroyAllPools(); }
};

TEST_F(TaskPoolsTest, EveryGamePoolExistsWithItsClassAndCapacity) {
  CreateGamePools();
  std::set<TaskList**> seen;
  for (const PoolSpec& spec : kGamePools) {
    ASSERT_NE(*spec.list, nullptr) << spec.className;
    EXPECT_TRUE(seen.insert(spec.list).second) << spec.className << " twice";
    EXPECT_TRUE((*spec.list)->Empty()) << spec.className;
    EXPECT_GT(spec.slotSize, 0) << spec.className;
    EXPECT_EQ((*spec.list)->Capacity(), spec.capacity) << spec.className;
    // A walk over a list without objects does nothing.
    UpdateList(*spec.list);
  }
  for (const PoolSpec& spec : kHeroinePools) EXPECT_EQ(*spec.list, nullptr) << spec.className;
}

TEST_F(TaskPoolsTest, HeroinePoolsComeAndGoAndAMissingOneIsSkipped) {
  CreateGamePools();
  EXPECT_EQ(g_PSSSioraList, nullptr);
  UpdateList(g_PSSSioraList);
  PostUpdateList(g_PSSSioraList);
  ClearList(g_PSSSioraList);
  DestroyHeroinePool(&g_PSSSioraList);
  CreateHeroinePool(&g_PSSSioraList);
  ASSERT_NE(g_PSSSioraList, nullptr);
  TaskList* first = g_PSSSioraList;
  CreateHeroinePool(&g_PSSSioraList);  // made again: the old one is gone
  EXPECT_NE(g_PSSSioraList, nullptr);
  (void)first;
  DestroyHeroinePool(&g_PSSSioraList);
  EXPECT_EQ(g_PSSSioraList, nullptr);
  // Only pool globals of the tables are known.
  TaskList* stray = nullptr;
  CreateHeroinePool(&stray);
  EXPECT_EQ(stray, nullptr);
}

// A class-B bullet lives in its own list on a slot of class A's pool: the
// pools go only after every list is empty (the sanitizer build would see a
// freed slot read otherwise), and making the pools again is as safe.
TEST_F(TaskPoolsTest, ObjectsOnAnotherListsSlotsGoBeforeAnyPool) {
  BuildTrigTables();
  for (int round = 0; round < 2; ++round) {
    CreateGamePools();
    BulletSpec cells[2];
    cells[0].kind = 1;
    cells[0].size = 1.0f;
    ASSERT_NE(::new (EBulletTypeB::PoolTake()) EBulletTypeB(100.0f, 100.0f, cells, 0.0f), nullptr);
    EXPECT_EQ(g_EBulletTypeBList->Count(), 1);
    EXPECT_EQ(g_EBulletTypeAList->FreeCount(), g_EBulletTypeAList->Capacity() - 1);
  }
  DestroyAllPools();
  EXPECT_EQ(g_EBulletTypeAList, nullptr);
  FreeTrigTables();
}

TEST_F(TaskPoolsTest, DestroyingAllSetsEveryGlobalToNull) {
  CreateGamePools();
  CreateHeroinePool(&g_SpilitBulletList);
  DestroyAllPools();
  for (const PoolSpec& spec : kGamePools) EXPECT_EQ(*spec.list, nullptr) << spec.className;
  EXPECT_EQ(g_SpilitBulletList, nullptr);
}

}  // namespace
