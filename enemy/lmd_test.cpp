#include "enemy/lmd.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "enemy/bullet_test_pools.h"
#include "enemy/enemy_record.h"
#include "stage/enemy_table_file.h"
#include "stage/game_setup.h"

namespace {

class LmdTest : public BulletPoolsTest {
 protected:
  void SetUp() override {
    BulletPoolsTest::SetUp();
    g_ChildEnemyRecords.assign(kChildEnemyRecordCount, Enemy{});
    g_StageEnemyTable.assign(20, Enemy{});
    g_StageEnemyCount = 20;
    g_StageEnemyTable[9].durability = 1234.0f;
    g_StageEnemyTable[9].inUse = 0;
  }
  void TearDown() override {
    g_ChildEnemyRecords.clear();
    g_StageEnemyTable.clear();
    g_StageEnemyCount = 0;
    BulletPoolsTest::TearDown();
  }
  static LMD* Make(float x, float y, int copy) { return new (LMD::PoolTake()) LMD(x, y, copy); }
};

TEST_F(LmdTest, WarnsForSeventyTwoFramesThenStrikesForSeventyTwo) {
  LMD* strike = Make(320.0f, 300.0f, 0);
  EXPECT_EQ(strike->corners.corner[0].x, 224.0f);
  EXPECT_EQ(strike->corners.corner[2].y, 396.0f);
  for (int f = 1; f < 72; ++f) {
    ASSERT_EQ(strike->Update(), 1);
    ASSERT_EQ(strike->striking, 0) << f;
  }
  ASSERT_EQ(strike->Update(), 1);
  EXPECT_EQ(strike->striking, 1);
  EXPECT_EQ(strike->lmdFrame, 0);
  EXPECT_EQ(strike->y, 54.0f);
  // A 192 x 768 column whose bottom lies 138 pixels below the point.
  EXPECT_EQ(strike->corners.corner[0].y, 54.0f - 384.0f);
  EXPECT_EQ(strike->corners.corner[2].y, 438.0f);
  EXPECT_EQ(strike->corners.corner[1].x, 416.0f);
  for (int f = 1; f < 18; ++f) strike->Update();
  EXPECT_EQ(strike->strikeBox.corner[0].x, 0.0f);
  strike->Update();
  EXPECT_EQ(strike->strikePoint[1], 300.0f);
  EXPECT_EQ(strike->strikeBox.corner[0].x, 270.0f);
  EXPECT_EQ(strike->strikeBox.corner[2].y, 350.0f);
  for (int f = 19; f < 72; ++f) ASSERT_EQ(strike->Update(), 1) << f;
  EXPECT_EQ(strike->Update(), 0);
}

TEST_F(LmdTest, AStrikeOffTheFieldGoesAtOnce) {
  for (const auto& [x, y] : {std::pair{-51.0f, 100.0f}, {691.0f, 100.0f}, {100.0f, -51.0f}, {100.0f, 531.0f}}) {
    LMD* strike = Make(x, y, 0);
    EXPECT_EQ(strike->Update(), 0);
    DeleteTask(strike);
  }
}

TEST_F(LmdTest, DamageByDifficulty) {
  const float expected[] = {70.0f, 70.0f, 80.0f, 90.0f, 100.0f, 100.0f};
  for (int d = 0; d <= 5; ++d) {
    g_Difficulty = d;
    LMD* strike = Make(100.0f, 100.0f, 0);
    EXPECT_EQ(strike->strikeDamage, expected[d]) << d;
    DeleteTask(strike);
  }
}

// The copy of the stage-6 boss takes a free child record; with none free no
// copy is made, and a record whose copy could not be built is given back.
TEST_F(LmdTest, ACopyThatCannotBeMadeLeavesNoRecordTaken) {
  for (Enemy& r : g_ChildEnemyRecords) r.inUse = 1;
  LMD* full = Make(320.0f, 300.0f, 1);
  for (int f = 0; f < 72 + 62; ++f) full->Update();
  EXPECT_EQ(full->makesCopy, 0);
  g_ChildEnemyRecords[5].inUse = 0;
  LMD* strike = Make(320.0f, 300.0f, 1);
  for (int f = 0; f < 72 + 61; ++f) strike->Update();
  EXPECT_EQ(strike->makesCopy, 1);
  strike->Update();
  EXPECT_EQ(strike->makesCopy, 0);
  // The record was filled from the table (count - 11) and, with no boss
  // slot for the copy, given back.
  EXPECT_EQ(g_ChildEnemyRecords[5].durability, 1234.0f);
  EXPECT_EQ(g_ChildEnemyRecords[5].startY, 300.0f);
  EXPECT_EQ(g_ChildEnemyRecords[5].inUse, 0);
}

}  // namespace
