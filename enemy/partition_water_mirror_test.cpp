/*
 * Checks the barrier halves, the water band and the mirror image by making them on their pools,
 * stepping Update or Look by hand and reading back the task, its record and the look list. The
 * stage is set before anything is made, because the constructors read it. Records are handed over
 * by reference and changed in place, so a test can read the effect of a constructor straight from
 * its own record.
 */
#include "enemy/partition_water_mirror.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"
#include "enemy/stage_enemy_test_support.h"

namespace {

class PartitionWaterMirrorTest : public StageEnemyTest {
 protected:
  void SetUp() override {
    StageEnemyTest::SetUp();
    // EnemyTypeF makes its halves only when g_Stage is 5 at the time of construction.
    g_Stage = 5;
    g_StageFrame = 1;
  }
  // Walks the active tasks from the first to the sentinel. The tests rely on creation order: index
  // 0 is the left half, index 1 the right.
  std::vector<Partition*> Partitions() {
    std::vector<Partition*> out;
    for (Task* t = g_PartitionList->First(); t != g_PartitionList->ActiveSentinel(); t = t->next) {
      out.push_back(static_cast<Partition*>(t));
    }
    return out;
  }
  // A gimmick at (320, 300) whose halves stand 80 pixels above it and
  // slide apart at 4 pixels a frame once opened.
  EnemyTypeF* Gimmick() {
    // The record is a member because the enemy goes on using it after this function has returned.
    gimmick_ = StillRecord(320.0f, 300.0f);
    gimmick_.kind = 5;
    gimmick_.speedLimit[0] = 8.0f;
    gimmick_.changeCondition[0] = static_cast<std::int8_t>(ActionChange::Elapsed);
    gimmick_.changeValue[0] = 99999.0f;
    // Index 1 is the second action, so the halves stand still until they are moved on to it.
    gimmick_.speed[1] = 4.0f;
    gimmick_.moveShape[1] = {static_cast<std::int8_t>(MoveShape::Meander), static_cast<std::int8_t>(MoveShape::None)};
    return Make<EnemyTypeF>(gimmick_);
  }

  Enemy gimmick_;
};

TEST_F(PartitionWaterMirrorTest, TheGimmickStandsTwoHalvesAboveIt) {
  EnemyTypeF* gimmick = Gimmick();
  const std::vector<Partition*> halves = Partitions();
  ASSERT_EQ(halves.size(), 2u);
  // One update puts the halves in place before their corners and positions are read.
  for (Partition* p : halves) p->Update();
  for (int side = 0; side < 2; ++side) {
    const Partition& p = *halves[static_cast<std::size_t>(side)];
    EXPECT_EQ(p.side, side);
    EXPECT_EQ(p.ownerSerial, gimmick->serial);
    EXPECT_FLOAT_EQ(p.x, side == 0 ? 160.0f : 480.0f);
    EXPECT_FLOAT_EQ(p.y, 220.0f);  // 300 - 10 x 8
    EXPECT_FLOAT_EQ(p.spriteCorners.corner[1].x - p.spriteCorners.corner[0].x, 512.0f);
    EXPECT_FLOAT_EQ(p.spriteCorners.corner[2].y - p.spriteCorners.corner[1].y, 64.0f);
    // Half widths of 160 around x 160 and 480 make the halves meet at 320 and span 0 to 640.
    EXPECT_FLOAT_EQ(p.hitHalfWidth, 160.0f);
    EXPECT_FLOAT_EQ(p.hitHalfHeight, 16.0f);
    EXPECT_EQ(p.definition->farDefence, 9999);
    LookList look;
    const_cast<Partition&>(p).Look(look);
    EXPECT_EQ(NameOf(look[0].texture), "F2");
    EXPECT_EQ(look[0].flag, side == 0 ? 1 : 0);  // the right half mirrored
  }
  // The halves run on copies, so the gimmick's own record stays taken.
  EXPECT_EQ(gimmick_.inUse, 1);
}

TEST_F(PartitionWaterMirrorTest, HalvesWithoutASlotGiveTheirRecordsBack) {
  // Empties the pool so that MakePartitions gets no slot and has to release each record it had
  // marked.
  while (Partition::PoolTake() != nullptr) {
  }
  Gimmick();
  for (const Enemy& r : g_ChildEnemyRecords) EXPECT_EQ(r.inUse, 0);
}

TEST_F(PartitionWaterMirrorTest, TheHalvesSlideApartWhenTheGimmickIsDestroyed) {
  Gimmick();
  std::vector<Partition*> halves = Partitions();
  for (Partition* p : halves) p->Update();
  // What the destruction pass does to the gimmick's halves.
  for (Partition* p : halves) {
    Enemy& r = *p->definition;
    r.nextAction[p->action] = 1;
    r.changeCondition[1] = static_cast<std::int8_t>(ActionChange::Elapsed);
    r.nextAction[1] = 2;
    r.actionEnabled[1] = 1;
    r.changeValue[p->action] = 99999.0f;
    // With the frame count at the limit just set, the elapsed condition lets the next update
    // change the action.
    p->frame = 99999;
  }
  // Thirty updates of 4 pixels make 120; asking for 100 leaves five updates' worth of room for the
  // change of action.
  for (int i = 0; i < 30; ++i) {
    for (Partition* p : halves) p->Update();
  }
  EXPECT_EQ(halves[0]->action, 1);
  EXPECT_LT(halves[0]->x, 160.0f - 100.0f);
  EXPECT_GT(halves[1]->x, 480.0f + 100.0f);
}

TEST_F(PartitionWaterMirrorTest, EnemiesAboveAClosedPartitionWait) {
  Gimmick();
  for (Partition* p : Partitions()) p->Update();
  Enemy above = StillRecord(100.0f, 50.0f);
  above.changeValue[0] = 500.0f;
  Make<EnemyTypeA>(above);
  EXPECT_EQ(above.changeValue[0], 500.0f);  // waits for the opening
  Enemy below = StillRecord(100.0f, 400.0f);
  below.changeValue[0] = 500.0f;
  Make<EnemyTypeA>(below);
  // The enemy is at frame 0 when made, and PartitionCheck stores frame - 1.
  EXPECT_EQ(below.changeValue[0], -1.0f);  // nothing to wait for
}

TEST_F(PartitionWaterMirrorTest, WaterHurtsByDifficultyAndFlamesByQuality) {
  for (int difficulty : {1, 4}) {
    g_Difficulty = difficulty;
    Enemy r = StillRecord(0.0f, 0.0f);
    Water* water = Make<Water>(r);
    EXPECT_EQ(r.attack, difficulty * 10 + 50);
    EXPECT_EQ(r.startY, 471.0f);
    // The record lives for one pass of the loop, so the task using it is removed first.
    g_WaterList->Clear();
    (void)water;
  }
  // Level 0 makes a flame a frame (three draws of the random numbers), level
  // 1 one every second frame, levels 2 and 3 none.
  for (auto [quality, draws] : {std::pair{0, 30}, {1, 15}, {2, 0}, {3, 0}}) {
    g_QualityLevel = quality;
    Enemy r = StillRecord(0.0f, 0.0f);
    Water* water = Make<Water>(r);
    // Equal seeds make the next numbers agree when Look has drawn exactly the expected count, such
    // as 5 flames x 3 = 15 at level 1.
    g_Random.Seed(11);
    Random expected;
    expected.Seed(11);
    for (int i = 0; i < 10; ++i) {
      LookList look;
      water->Look(look);
      EXPECT_EQ(NameOf(look[0].texture), "F3");
      EXPECT_TRUE(look[0].additive);
    }
    for (int i = 0; i < draws; ++i) expected.Next();
    EXPECT_EQ(g_Random.Next(), expected.Next()) << "quality " << quality;
    g_WaterList->Clear();
  }
}

TEST_F(PartitionWaterMirrorTest, TheMirrorImageRepeatsItsTwelvePicturesEvery120Frames) {
  g_Stage = 4;
  Enemy r = StillRecord(300.0f, 200.0f);
  MirrorThorez* mirror = Make<MirrorThorez>(r);
  EXPECT_EQ(r.kind, 10);
  EXPECT_EQ(mirror->hitHalfWidth, 25.0f);
  EXPECT_EQ(mirror->boxHitTest, 1);
  std::string frames;
  // Two rounds of 120 frames, sampled every tenth, give the 24 names below.
  for (int i = 0; i < 240; ++i) {
    LookList look;
    mirror->Look(look);
    if (i % 10 == 0) frames += NameOf(look[0].texture) + " ";
    EXPECT_EQ(look[0].colour, 0x99999999u);
  }
  EXPECT_EQ(frames, "M0 M1 M2 M1 M3 M4 M5 M4 M0 M1 M2 M1 M0 M1 M2 M1 M3 M4 M5 M4 M0 M1 M2 M1 ");
  // A time step of 0 must hold the animation.
  g_TimeStep = 0;
  const int held = mirror->animCounter;
  LookList look;
  mirror->Look(look);
  EXPECT_EQ(mirror->animCounter, held);
}

}  // namespace
