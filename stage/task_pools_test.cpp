/*
 * Checks the life of the pools by creating, remaking and destroying them and reading the globals
 * named in both tables. Those globals outlast a test, so the fixture destroys the pools after each
 * one.
 */
#include "stage/task_pools.h"

#include <gtest/gtest.h>

#include <set>

#include "core/task_list.h"

namespace {

class TaskPoolsTest : public ::testing::Test {
 protected:
  void TearDown() override { DestroyAllPools(); }
};

TEST_F(TaskPoolsTest, EveryGamePoolExistsAndAClassNotInTheGameGivesNoSlot) {
  CreateGamePools();
  std::set<TaskList**> seen;
  for (const PoolSpec& spec : kGamePools) {
    ASSERT_NE(*spec.list, nullptr) << spec.className;
    // Two rows with the same global would make the later row free the pool of the earlier one.
    EXPECT_TRUE(seen.insert(spec.list).second) << spec.className << " twice";
    EXPECT_TRUE((*spec.list)->Empty()) << spec.className;
    // Such a row has a list but no slots, so its table capacity is not compared.
    if (spec.slotSize == 0) {
      EXPECT_EQ((*spec.list)->Take(), nullptr) << spec.className;
    } else {
      EXPECT_EQ((*spec.list)->Capacity(), spec.capacity) << spec.className;
    }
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
  // The address is not compared with the old one, because the allocator may hand the same memory
  // out again.
  EXPECT_NE(g_PSSSioraList, nullptr);
  (void)first;
  DestroyHeroinePool(&g_PSSSioraList);
  EXPECT_EQ(g_PSSSioraList, nullptr);
  // Only pool globals of the tables are known.
  TaskList* stray = nullptr;
  CreateHeroinePool(&stray);
  EXPECT_EQ(stray, nullptr);
}

TEST_F(TaskPoolsTest, DestroyingAllSetsEveryGlobalToNull) {
  CreateGamePools();
  CreateHeroinePool(&g_SpilitBulletList);
  DestroyAllPools();
  for (const PoolSpec& spec : kGamePools) EXPECT_EQ(*spec.list, nullptr) << spec.className;
  EXPECT_EQ(g_SpilitBulletList, nullptr);
}

}  // namespace
