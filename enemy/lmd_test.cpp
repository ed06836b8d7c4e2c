#include "enemy/lmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "boss/boss.h"
#include "enemy/bullet_test_pools.h"
#include "enemy/enemy_test_support.h"
#include "world/enemy_record.h"
#include "world/enemy_table_file.h"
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

// While the first boss is in its second form, a strike makes it fire the
// first cells of its action 1 from the strike point, again after each
// burst interval (or once, with none).
class LmdBossFireTest : public EnemyEngineTest {
 protected:
  void SetUp() override {
    EnemyEngineTest::SetUp();
    kept_ = g_BossList;
    bosses_ = std::make_unique<TaskList>(static_cast<int>(sizeof(Boss)), 2);
    g_BossList = bosses_.get();
    record_ = StillRecord(500.0f, 100.0f);
    record_.fireTime[1][0] = 77;
    record_.bulletCount[1][0] = 5;
    record_.bulletKind[1][0] = 0;
    record_.fanMode[1][0] = 5;
    record_.bulletSize[1][0] = 1.0f;
    record_.bulletMoveShape[1][0] = {static_cast<std::int8_t>(MoveShape::Meander),
                                     static_cast<std::int8_t>(MoveShape::None)};
    record_.bulletCount[1][2] = 0;  // an emitter without shots stays silent
    record_.fanMode[1][2] = 5;
    boss_ = NewBoss(record_, 2);
    ASSERT_NE(boss_, nullptr);
    boss_->action = 3;
  }
  void TearDown() override {
    g_BossList->Clear();
    g_BossList = kept_;
    EnemyEngineTest::TearDown();
  }
  // Strike frames on which bullets came out.
  std::vector<int> FireFrames() {
    LMD* strike = ::new (LMD::PoolTake()) LMD(320.0f, 300.0f, 0);
    std::vector<int> frames;
    int before = 0;
    while (strike->Update() == 1) {
      const int now = g_EBulletTypeAList->Count();
      if (now != before) frames.push_back(strike->lmdFrame);
      before = now;
    }
    DeleteTask(strike);
    return frames;
  }
  TaskList* kept_ = nullptr;
  std::unique_ptr<TaskList> bosses_;
  Enemy record_;
  Boss* boss_ = nullptr;
};

TEST_F(LmdBossFireTest, TheBossFiresFromTheStrikePointOnItsSchedule) {
  record_.burstInterval[1][0] = 20;
  EXPECT_EQ(FireFrames(), (std::vector<int>{18, 38, 58}));
  const auto* shot = static_cast<EnemyBullet*>(g_EBulletTypeAList->First());
  EXPECT_EQ(shot->steps[0].originX, 320.0f);
  EXPECT_EQ(shot->steps[0].originY, 300.0f);
  EXPECT_EQ(boss_->action, 3);
  EXPECT_EQ(record_.bulletCount[1][2], 0);
  g_EBulletTypeAList->Clear();
  record_.burstInterval[1][0] = 0;
  EXPECT_EQ(FireFrames(), (std::vector<int>{18}));
  g_EBulletTypeAList->Clear();
  boss_->form = 1;
  EXPECT_EQ(FireFrames(), (std::vector<int>{}));
}

}  // namespace
