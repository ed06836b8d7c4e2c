/*
 * Checks contacts by placing enemies by hand, with a chosen previous position, and calling the
 * contact functions directly instead of running a world update. The helper fills a record, builds
 * the task on it and overwrites the task's placement. Results are then read from both sides:
 * positions and frame from the task, speed, heading and burst times from the record. Expected
 * values follow from the hit sizes, such as half-widths of 105 for a large crystal and 53 for the
 * wall.
 */
#include "enemy/enemy_contacts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "enemy/stage_enemy_test_support.h"

namespace {

class EnemyContactsTest : public StageEnemyTest {
 protected:
  void SetUp() override {
    StageEnemyTest::SetUp();
    // Set after the base set-up so that nothing there overrides it; the movement code picks its
    // rules for each kind by this number.
    g_Stage = 4;
  }
  // An enemy of the class standing at (x, y), having come from (fromX,
  // fromY), heading `degrees` at `speed`.
  template <class T>
  T* At(Enemy& e, int kind, float size, float x, float y, float fromX, float fromY, float degrees, float speed) {
    // The record is reset first, so everything set below starts from the same still state.
    e = StillRecord(x, y);
    e.kind = static_cast<std::int8_t>(kind);
    e.size = size;
    e.colour = static_cast<std::int32_t>(0xFFFFFFFFu);
    e.moveTarget[0] = static_cast<std::int8_t>(MoveTarget::Angle);
    e.targetX[0] = degrees;
    e.speed[0] = speed;
    // The task runs in action 1, so the values just given to action 0 must be copied there before
    // the movement starts.
    ActionOneLike(e);
    T* t = Make<T>(e);
    t->action = 1;  // past any first action
    Place(*t, x, y, fromX, fromY);
    t->StartMovement();
    // Path time 1 matches what a restart leaves behind.
    t->time = 1.0f;
    return t;
  }
  // The trail holds the place before the move, and the hit centre and quads are rebuilt to match
  // the new one. A stale quad would make the box tests disagree with x and y.
  static void Place(EnemyTask& t, float x, float y, float fromX, float fromY) {
    t.x = x;
    t.y = y;
    t.trail[0][0] = fromX;
    t.trail[0][1] = fromY;
    t.hitCentre = {x, y};
    t.hitCorners = RectCorners(x - t.hitHalfWidth, x + t.hitHalfWidth, y - t.hitHalfHeight, y + t.hitHalfHeight);
    t.spriteCorners = RectCorners(x - t.halfWidth, x + t.halfWidth, y - t.halfHeight, y + t.halfHeight);
  }
  static void ActionOneLike(Enemy& e) {
    e.moveTarget[1] = e.moveTarget[0];
    e.targetX[1] = e.targetX[0];
    e.speed[1] = e.speed[0];
    e.moveShape[1] = e.moveShape[0];
  }

  // The tasks write their new speed and heading into these records, so they are members that last
  // for the whole test.
  Enemy ra_, rb_;
};

TEST_F(EnemyContactsTest, EqualCrystalsMeetingHeadOnExchangeTheirVelocities) {
  // 215 apart before the move, 205 after: their circles (105 each) touch
  // halfway through it.
  auto* a = At<EnemyTypeE>(ra_, 4, 1.0f, 100.0f, 200.0f, 95.0f, 200.0f, 0.0f, 5.0f);
  auto* b = At<EnemyTypeE>(rb_, 4, 1.0f, 305.0f, 200.0f, 310.0f, 200.0f, 180.0f, 5.0f);
  ActionOneLike(ra_);
  ActionOneLike(rb_);
  a->StartMovement();
  b->StartMovement();
  a->CheckContacts();
  EXPECT_NEAR(ra_.speed[1], 5.0f, 1e-4);
  // The arc tangent gives 180 or -180 depending on the sign of a zero y component, hence the
  // absolute value.
  EXPECT_NEAR(std::fabs(ra_.targetX[1]), 180.0f, 1e-3);
  EXPECT_NEAR(rb_.speed[1], 5.0f, 1e-4);
  EXPECT_NEAR(rb_.targetX[1], 0.0f, 1e-3);
  EXPECT_NEAR(a->x, 95.0f, 1e-3);   // back where it was: contact at 97.5, half a move back
  EXPECT_NEAR(b->x, 310.0f, 1e-3);
  EXPECT_EQ(a->frame, 1);
  EXPECT_EQ(ra_.startX, a->x);
  // Each pair meets once a frame: the second crystal pairs with none.
  const float after = rb_.speed[1];
  // No crystal lies between b and the end of the list, so this pass has nothing to test.
  b->CheckContacts();
  EXPECT_EQ(rb_.speed[1], after);
}

TEST_F(EnemyContactsTest, ASmallCrystalReboundsOffALargeOneThatBarelyMoves) {
  auto* a = At<EnemyTypeE>(ra_, 4, 0.3f, 100.0f, 200.0f, 95.0f, 200.0f, 0.0f, 5.0f);
  auto* b = At<EnemyTypeE>(rb_, 4, 1.0f, 225.0f, 200.0f, 225.0f, 200.0f, 0.0f, 0.0f);
  ActionOneLike(ra_);
  ActionOneLike(rb_);
  a->StartMovement();
  // Called directly, without the box test. The radii add up to 22 + 105 = 127 and the gap shrinks
  // from 130 to 125, so the contact comes at 3 / 5 = 0.6 of the move.
  CollideEnemies(*a, *b);
  // j = 2 x 5 / 1.01: the small one keeps 99 % of its speed, reversed.
  EXPECT_NEAR(ra_.speed[1], 10.0f / 1.01f - 5.0f, 1e-3);
  EXPECT_NEAR(std::fabs(ra_.targetX[1]), 180.0f, 1e-3);
  EXPECT_NEAR(rb_.speed[1], 0.01f * 10.0f / 1.01f, 1e-4);
  EXPECT_NEAR(rb_.targetX[1], 0.0f, 1e-3);
}

TEST_F(EnemyContactsTest, CrystalsBornOnOneSpotPartAlongAFixedDirection) {
  auto* a = At<EnemyTypeE>(ra_, 4, 0.3f, 200.0f, 200.0f, 200.0f, 200.0f, 90.0f, 1.0f);
  auto* b = At<EnemyTypeE>(rb_, 4, 0.3f, 200.0f, 200.0f, 200.0f, 200.0f, 90.0f, 1.0f);
  BounceEnemiesApart(*a, *b);
  EXPECT_EQ(std::fabs(ra_.targetX[1]), 180.0f);  // A away to the left, B to the right
  EXPECT_EQ(rb_.targetX[1], 0.0f);
  // Normalising the zero distance without a fallback would give NaN, which would then spread into
  // the heading.
  EXPECT_TRUE(std::isfinite(a->dirX) && std::isfinite(b->dirX));
  // A tenth of the overlap: 44 pixels for A, then what is left for B.
  EXPECT_NEAR(a->x, 195.6f, 1e-3);
  EXPECT_NEAR(b->x, 203.96f, 1e-3);
}

TEST_F(EnemyContactsTest, TwoOverlappingSmallCrystalsHeadAwayFromEachOther) {
  auto* a = At<EnemyTypeE>(ra_, 4, 0.3f, 200.0f, 200.0f, 200.0f, 200.0f, 0.0f, 1.0f);
  auto* b = At<EnemyTypeE>(rb_, 4, 0.3f, 230.0f, 230.0f, 230.0f, 230.0f, 0.0f, 1.0f);
  // A lies up and to the left of B, and y grows downwards, so the line from B to A points to -135
  // degrees and the opposite one to 45.
  BounceEnemiesApart(*a, *b);
  EXPECT_NEAR(ra_.targetX[1], -135.0f, 1e-3);
  EXPECT_NEAR(rb_.targetX[1], 45.0f, 1e-3);
  EXPECT_LT(a->x, 200.0f);
  EXPECT_LT(a->y, 200.0f);
  EXPECT_GT(b->x, 230.0f);
  EXPECT_GT(b->y, 230.0f);
}

TEST_F(EnemyContactsTest, AWhiteGhostStopsFlushAgainstAWallAndAnIllusoryOnePasses) {
  Enemy wallRecord;
  auto* wall = At<EnemyTypeF>(wallRecord, 5, 1.0f, 300.0f, 200.0f, 300.0f, 200.0f, 0.0f, 0.0f);  // hit 53 x 74
  Enemy ghostRecord;
  auto* ghost = At<EnemyTypeD>(ghostRecord, 3, 1.0f, 227.0f, 200.0f, 222.0f, 200.0f, 0.0f, 5.0f);
  ghostRecord.burstInterval[1][2] = 7;
  ghost->frame = 10;
  // The ghost's right edge is at 252 and the wall's left edge at 247, so they overlap by 5 pixels
  // on x and far more on y.
  EXPECT_EQ(PushEnemyOutOfWall(ghost, wall), 1);
  EXPECT_FLOAT_EQ(ghost->x, 300.0f - 53.0f - 25.0f);
  EXPECT_FLOAT_EQ(ghostRecord.startX, ghost->x);
  EXPECT_EQ(ghostRecord.fireTime[1][2], 7 - 10 % 7);  // the burst keeps its rhythm
  EXPECT_EQ(ghost->frame, 1);

  Enemy twinRecord;
  auto* twin = At<EnemyTypeD>(twinRecord, 3, 1.0f, 227.0f, 200.0f, 222.0f, 200.0f, 0.0f, 5.0f);
  // The colour differs from full white only in its top byte, which is enough to let this one
  // through the same 5 pixel overlap.
  twinRecord.colour = static_cast<std::int32_t>(0x99FFFFFFu);
  EXPECT_EQ(PushEnemyOutOfWall(twin, wall), 1);
  EXPECT_EQ(twin->x, 227.0f);
}

TEST_F(EnemyContactsTest, ACrystalBouncesOffAWallsSideAndTop) {
  Enemy wallRecord;
  auto* wall = At<EnemyTypeF>(wallRecord, 5, 1.0f, 300.0f, 300.0f, 300.0f, 300.0f, 0.0f, 0.0f);
  // Into the left side: 30 degrees becomes 150.
  auto* side = At<EnemyTypeE>(ra_, 4, 1.0f, 300.0f - 53.0f - 105.0f + 4.0f, 300.0f, 140.0f, 298.0f, 30.0f, 3.0f);
  EXPECT_EQ(PushEnemyTypeEOutOfWall(side, wall), 1);
  EXPECT_NEAR(ra_.targetX[1], 150.0f, 0.1f);
  EXPECT_FLOAT_EQ(side->x, 300.0f - 53.0f - 105.0f);
  // Onto the top: 30 degrees becomes -30.
  auto* top = At<EnemyTypeE>(rb_, 4, 1.0f, 300.0f, 300.0f - 74.0f - 105.0f + 4.0f, 298.0f, 110.0f, 30.0f, 3.0f);
  EXPECT_EQ(PushEnemyTypeEOutOfWall(top, wall), 1);
  EXPECT_NEAR(rb_.targetX[1], -30.0f, 0.1f);
  EXPECT_FLOAT_EQ(top->y, 300.0f - 74.0f - 105.0f);
}

TEST_F(EnemyContactsTest, AFadingCrystalPassesThroughWalls) {
  Enemy wallRecord;
  auto* wall = At<EnemyTypeF>(wallRecord, 5, 1.0f, 300.0f, 300.0f, 300.0f, 300.0f, 0.0f, 0.0f);
  auto* crystal = At<EnemyTypeE>(ra_, 4, 0.5f, 300.0f, 300.0f, 290.0f, 300.0f, 0.0f, 3.0f);
  crystal->action = 0;
  PushEnemyTypeEOutOfWall(crystal, wall);
  EXPECT_EQ(crystal->x, 300.0f);
  crystal->action = 1;
  // The centres coincide, so dx is 0 and the crystal is set flush on the wall's left.
  PushEnemyTypeEOutOfWall(crystal, wall);
  EXPECT_NE(crystal->x, 300.0f);
}

TEST_F(EnemyContactsTest, WaterBreaksAPartitionItReallyTouches) {
  g_Stage = 5;
  Enemy waterRecord = StillRecord(0.0f, 0.0f);
  auto* water = Make<Water>(waterRecord);
  Place(*water, 319.5f, 471.0f, 319.5f, 471.0f);  // its box 455..487, 465..477 for this test
  Enemy partitionRecord = StillRecord(160.0f, 300.0f);
  auto* partition = Make<Partition>(partitionRecord, 0, 0, 0.0f);
  // Both bottoms reach into the full box from 455, but only 466 passes the reduced top at 465.
  for (auto [bottom, breaks] : {std::pair{462.0f, false}, {466.0f, true}}) {
    // Restored in each round, because a hit leaves the durability at 0 for the next one.
    partitionRecord.durability = 50.0f;
    Place(*partition, 160.0f, bottom - 16.0f, 160.0f, bottom - 16.0f);
    EXPECT_EQ(WaterBreaksPartition(water, partition), 1);
    EXPECT_EQ(partitionRecord.durability == 0.0f, breaks) << bottom;
  }
}

}  // namespace
