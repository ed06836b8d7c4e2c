/*
 * Checks the firing patterns by filling the cells of one record, calling FireDueEmitters and
 * reading the bullets back from the pools. The fixture supplies a plain emitter that is due on
 * frame 0, so a test sets just the fields it is about. Since patterns are laid out in the live
 * cell, several tests also check that the cell has its old values afterwards. The ring test goes
 * round the emitters and calls BulletSpec::Fire on steps of its own.
 */
#include "enemy/bullet_emitters.h"

#include <gtest/gtest.h>

#include <vector>

#include "enemy/bullet_test_pools.h"
#include "world/enemy_record.h"

namespace {

class EmitterTest : public BulletPoolsTest {
 protected:
  void SetUp() override {
    // The base comes first: it builds the pools the bullets are taken from and the tables that
    // sideways moves read.
    BulletPoolsTest::SetUp();
    // Emitter 0 of action 0: straight bullets down from (300, 100).
    record_.fireTime[0][0] = 0;
    record_.bulletCount[0][0] = 100;
    record_.bulletKind[0][0] = 0;
    record_.bulletMoveShape[0][0] = {static_cast<std::int8_t>(MoveShape::Meander), static_cast<std::int8_t>(MoveShape::None)};
    record_.bulletMoveTarget[0][0] = static_cast<std::int8_t>(MoveTarget::Angle);
    record_.bulletTargetX[0][0] = 90.0f;
    record_.bulletSpeed[0][0] = 1.0f;
    record_.bulletSize[0][0] = 1.0f;
    record_.fireX[0][0] = 300.0f;
    record_.fireY[0][0] = 100.0f;
    owner_.record = &record_;
    // The owner only points at these arrays; as fixture members they start at zero and last as
    // long as the owner.
    owner_.emitterAngle = angles_;
    owner_.emitterSweep = sweeps_;
    owner_.serial = 9;
  }
  // Lists the bullets of one pool, from first to last. Kind 0 is found in the type A list and kind
  // 4 in the type E list, so a test of another kind passes its list.
  std::vector<EnemyBullet*> Fired(TaskList* list = g_EBulletTypeAList) {
    std::vector<EnemyBullet*> out;
    for (TaskIter it(list); it.HasNext();) out.push_back(static_cast<EnemyBullet*>(it.Next()));
    return out;
  }
  std::vector<float> Offsets(TaskList* list = g_EBulletTypeAList) {
    std::vector<float> out;
    for (EnemyBullet* b : Fired(list)) out.push_back(b->angleOffset);
    return out;
  }
  Enemy record_;
  float angles_[10] = {};
  float sweeps_[5] = {};
  EmitterOwner owner_;
};

TEST_F(EmitterTest, FanPatternsTurnAndCountTheirShots) {
  struct Case {
    int mode;
    std::vector<float> offsets;
  };
  // The turns below zero show wrapped, 345 standing for -15. Mode 9 matches no pattern, so it
  // fires nothing and uses up no bullets.
  const Case cases[] = {
      {0, {0.0f, 15.0f, 30.0f, 345.0f, 330.0f}},
      {1, {7.5f, 22.5f, 352.5f, 337.5f}},
      {5, {0.0f}},
      {9, {}},
  };
  for (const Case& c : cases) {
    record_.fanMode[0][0] = static_cast<std::int8_t>(c.mode);
    record_.fanCount[0][0] = 2;
    record_.fanAngle[0][0] = 15.0f;
    record_.bulletCount[0][0] = 100;
    // No burst interval is set, so fireTime stays at 0 and the same emitter is due again for the
    // next case.
    FireDueEmitters(owner_, 0);
    EXPECT_EQ(Offsets(), c.offsets) << c.mode;
    EXPECT_EQ(record_.bulletCount[0][0], 100 - static_cast<int>(c.offsets.size())) << c.mode;
    EXPECT_EQ(angles_[0], 0.0f) << c.mode;  // put back after the fan
    g_EBulletTypeAList->Clear();
  }
}

TEST_F(EmitterTest, OddFanLanesAndCurvePhasesTurnTenfold) {
  record_.bulletKind[0][0] = 4;
  // Phase 0 stays a meander, so each turn changes both the running angle and this curve phase.
  record_.bulletMoveShape[0][0][1] = static_cast<std::int8_t>(MoveShape::Curve);
  record_.fanMode[0][0] = 0;
  record_.fanCount[0][0] = 2;
  record_.fanAngle[0][0] = 15.0f;
  FireDueEmitters(owner_, 0);
  std::vector<int> lanes;
  std::vector<float> phases;
  for (EnemyBullet* b : Fired(g_EBulletTypeEList)) {
    lanes.push_back(static_cast<EBulletTypeE*>(b)->lane);
    phases.push_back(b->steps[0].phaseAngle[1]);
  }
  EXPECT_EQ(lanes, (std::vector<int>{0, 1, 2, -1, -2}));
  // Tenths of a degree: 15 degrees show as 150, and the first turn the other way wraps from -150
  // to 3450.
  EXPECT_EQ(phases, (std::vector<float>{0.0f, 150.0f, 300.0f, 3450.0f, 3300.0f}));
  EXPECT_EQ(record_.bulletPhaseAngle[0][0][1], 0.0f);
}

TEST_F(EmitterTest, RowMovesTheFirePointAcrossTheDirection) {
  record_.fanMode[0][0] = 2;
  record_.fanCount[0][0] = 1;
  // In a row this is a distance, not an angle: the shots stand 20 apart.
  record_.fanAngle[0][0] = 20.0f;
  owner_.x = 10.0f;
  owner_.y = 5.0f;
  FireDueEmitters(owner_, 1);  // relative: the fire point is an offset
  std::vector<float> xs;
  for (EnemyBullet* b : Fired()) {
    xs.push_back(b->x);
    // The direction is 90 degrees, so the sideways step has no y part and y stays at 100 + 5.
    EXPECT_NEAR(b->y, 105.0f, 1e-4f);
  }
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_NEAR(xs[0], 310.0f, 1e-4f);
  EXPECT_NEAR(xs[1], 330.0f, 1e-4f);
  EXPECT_NEAR(xs[2], 290.0f, 1e-4f);
  // Both the owner's offset and the sideways moves are gone from the cell again.
  EXPECT_EQ(record_.fireX[0][0], 300.0f);
}

TEST_F(EmitterTest, RandomSpreadsDrawInOrder) {
  for (int mode : {3, 4}) {
    record_.fanMode[0][0] = static_cast<std::int8_t>(mode);
    record_.fanCount[0][0] = 4;
    record_.fanAngle[0][0] = 30.0f;
    record_.bulletSpeed[0][0] = 2.0f;
    g_EnemyRandom.Seed(42);
    // A second generator with the same seed repeats the draws, so the expected values follow from
    // the order in which they are taken: size of the turn, its sign and, in mode 3 only, the
    // speed.
    Random reference;
    reference.Seed(42);
    FireDueEmitters(owner_, 0);
    const std::vector<EnemyBullet*> fired = Fired();
    ASSERT_EQ(fired.size(), 4u);
    for (EnemyBullet* b : fired) {
      float turn = static_cast<float>(reference.Next() % 300u) / 10.0f;
      if (reference.Next() & 1u) turn = -turn;
      if (turn < 0.0f) turn += 360.0f;
      EXPECT_FLOAT_EQ(b->angleOffset, turn) << mode;
      float speed = 2.0f;
      if (mode == 3) speed = 4.0f + static_cast<float>(reference.Next() % 500u) / 100.0f;
      EXPECT_FLOAT_EQ(b->steps[0].speed, speed) << mode;
    }
    // Equal next numbers show that the shots took exactly the draws counted here, no more and no
    // fewer.
    EXPECT_EQ(g_EnemyRandom.Next(), reference.Next()) << mode;
    EXPECT_EQ(record_.bulletSpeed[0][0], 2.0f);
    g_EBulletTypeAList->Clear();
  }
  // A spread of 0 degrees and a speed of 0: no turn, no extra speed.
  record_.fanMode[0][0] = 3;
  // Both ranges become 0, which would be a division by zero in the remainder if SpreadShot did not
  // test for it.
  record_.fanAngle[0][0] = 0.0f;
  record_.bulletSpeed[0][0] = 0.0f;
  FireDueEmitters(owner_, 0);
  for (EnemyBullet* b : Fired()) {
    EXPECT_EQ(b->angleOffset, 0.0f);
    EXPECT_EQ(b->steps[0].speed, 0.0f);
  }
}

TEST_F(EmitterTest, ALineFiresRisingSpeedsAndPutsTheCellBack) {
  record_.fanMode[0][0] = 5;
  record_.lineMode[0][0] = 1;
  record_.lineCount[0][0] = 3;
  record_.lineSpeedStep[0][0] = 0.5f;
  // One less than the line's four bullets: the line is still fired whole, and the count stops at
  // 0.
  record_.bulletCount[0][0] = 3;
  FireDueEmitters(owner_, 0);
  std::vector<float> speeds;
  for (EnemyBullet* b : Fired()) speeds.push_back(b->steps[0].speed);
  EXPECT_EQ(speeds, (std::vector<float>{1.0f, 1.5f, 2.0f, 2.5f}));
  EXPECT_EQ(record_.bulletCount[0][0], 0);
  EXPECT_EQ(record_.bulletSpeed[0][0], 1.0f);
  EXPECT_EQ(record_.lineCount[0][0], 3);
}

TEST_F(EmitterTest, BurstsTurnEachShotAndSweepBack) {
  record_.fanMode[0][0] = 5;
  record_.burstInterval[0][0] = 10;
  record_.burstAngle[0][0] = 5.0f;
  // In tenths, so the sweep turns back after 30 degrees, which is six bursts of 5.
  record_.reverseAngle[0][0] = 300.0f;
  // With an interval of 10, shots fall on frames 0, 10 and so on up to 90: ten in all, the last of
  // which sets fireTime to 100.
  for (int frame = 0; frame < 100; ++frame) {
    owner_.frame = frame;
    FireDueEmitters(owner_, 0);
  }
  EXPECT_EQ(Offsets(), (std::vector<float>{0, 5, 10, 15, 20, 25, 30, 25, 20, 15}));
  EXPECT_EQ(record_.fireTime[0][0], 100);
}

TEST_F(EmitterTest, TheStepsComeFromTheEmittersTwoCells) {
  record_.fanMode[0][0] = 5;
  record_.change[0][0] = 1;
  record_.bulletKind[0][1] = 2;
  // For the second cell of a pair this is the frame of the change, and it arrives as changeFrame
  // of step 1.
  record_.fireTime[0][1] = 40;
  record_.bulletSpeed[0][1] = 3.0f;
  angles_[0] = 12.0f;
  FireDueEmitters(owner_, 0);
  const std::vector<EnemyBullet*> fired = Fired();
  ASSERT_EQ(fired.size(), 1u);
  const EnemyBullet& b = *fired[0];
  EXPECT_EQ(b.steps[0].change, 1u);
  EXPECT_EQ(b.steps[1].change, 0u);
  EXPECT_EQ(b.steps[1].changeFrame, 40);
  EXPECT_EQ(b.steps[1].kind, 2);
  EXPECT_EQ(b.steps[1].speed, 3.0f);
  EXPECT_EQ(b.steps[0].ownerSerial, 9);
  EXPECT_EQ(b.angleOffset, 12.0f);
  // Without a change the second step stays empty.
  record_.change[0][0] = 0;
  // The list was not cleared, so the new bullet is the second one. Its changeFrame is filled in
  // even without a change.
  FireDueEmitters(owner_, 0);
  EXPECT_EQ(Fired()[1]->steps[1].speed, 0.0f);
  EXPECT_EQ(Fired()[1]->steps[1].changeFrame, 40);
}

TEST_F(EmitterTest, ARingHasABulletCountByDifficulty) {
  // Difficulties 0 and 5 lie outside the table's range and are clamped to the counts of 1 and 4.
  const int expected[] = {8, 8, 18, 24, 36, 36};
  for (int d = 0; d <= 5; ++d) {
    g_Difficulty = d;
    BulletSpec steps[2];
    steps[0].kind = 5;
    steps[1].kind = 0;
    steps[1].size = 1.0f;
    steps[1].moveShape = {kShapeMeander, 2};
    steps[1].moveTarget = kTargetAngle;
    // Step 0 of kind 5 followed by a step of kind 0 is the combination that makes a ring instead
    // of a single bullet.
    BulletSpec::Fire(steps, 1);
    const std::vector<EnemyBullet*> ring = Fired();
    ASSERT_EQ(static_cast<int>(ring.size()), expected[d]) << d;
    // The second bullet has been turned once, by a full circle divided by the count: 45 degrees
    // for 8 bullets.
    EXPECT_FLOAT_EQ(ring[1]->steps[1].targetX, 360.0f / static_cast<float>(expected[d])) << d;
    EXPECT_EQ(ring[1]->step, 1);
    g_EBulletTypeAList->Clear();
  }
}

}  // namespace
