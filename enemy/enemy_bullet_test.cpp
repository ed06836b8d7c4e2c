/*
 * Pins down the motion of EnemyBullet and what alters or ends it: closed-form paths, aiming,
 * splits, step changes, warps, field limits and bounces. Fire builds a class A bullet in a pool
 * slot from one or two steps, Run plays it frame by frame, and the tests then read its position,
 * heading, frame and current step. Update only reports, by returning 0, that the bullet must go;
 * deleting it is the caller's job.
 */
#include "enemy/enemy_bullet.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "enemy/bullet_test_pools.h"

namespace {

constexpr std::uint8_t kShapeStill = 2;  // a shape with no motion

// A straight bullet at (100, 100) along `angle` degrees.
BulletSpec Straight(float angle, float speed) {
  BulletSpec s;
  s.kind = 0;
  s.originX = 100.0f;
  s.originY = 100.0f;
  s.speed = speed;
  // The meander's radii stay at zero, so the first phase has no sideways swing and runs straight
  // along the heading.
  s.moveShape = {kShapeMeander, kShapeStill};
  s.moveTarget = kTargetAngle;
  s.targetX = angle;
  s.size = 1.0f;
  s.colour = 0xFFFFFFFFu;
  return s;
}

class EnemyBulletTest : public BulletPoolsTest {
 protected:
  EBulletTypeA* Fire(const BulletSpec& s0, const BulletSpec& s1 = BulletSpec{}, float angleOffset = 0.0f) {
    const BulletSpec cells[2] = {s0, s1};
    void* slot = EBulletTypeA::PoolTake();
    return new (slot) EBulletTypeA(s0.originX, s0.originY, cells, angleOffset);
  }
  // Runs n updates; false when the bullet asked to be deleted (it is then).
  static bool Run(EnemyBullet* b, int n) {
    for (int i = 0; i < n; ++i) {
      // Once deleted, the slot may be reused, so the loop returns at once and a caller that gets
      // false must not read b again.
      if (b->Update() == 0) {
        DeleteTask(b);
        return false;
      }
    }
    return true;
  }
  static std::vector<EnemyBullet*> Bullets(TaskList* list) {
    std::vector<EnemyBullet*> out;
    for (TaskIter it(list); it.HasNext();) out.push_back(static_cast<EnemyBullet*>(it.Next()));
    return out;
  }
};

// The motion formulas, one spec each: the position after n updates (the
// first update is at path time 0).
TEST_F(EnemyBulletTest, PathsFollowTheirClosedForms) {
  struct Case {
    const char* name;
    int stage;
    BulletSpec spec;
    int updates;
    float x, y;
  };
  // After n updates the path time is t = n - 1. The first case moves 2 + 5 = 7 px a frame and ends
  // at 100 + 7 * 3 = 121.
  std::vector<Case> cases;
  {
    BulletSpec s = Straight(0.0f, 2.0f);
    s.phaseAngle[0] = 5.0f;  // the meander's speed correction: 7 px a frame
    cases.push_back({"straight with speed correction", 1, s, 4, 121.0f, 100.0f});
  }
  cases.push_back({"straight down", 1, Straight(90.0f, 3.0f), 4, 100.0f, 109.0f});
  {
    BulletSpec s = Straight(0.0f, 1.0f);
    s.acceleration = 0.5f;  // t + t^2 / 4 at t = 4
    cases.push_back({"accelerating", 1, s, 5, 108.0f, 100.0f});
  }
  {
    BulletSpec s = Straight(0.0f, 0.0f);
    s.gravity = 0.5f;  // g t^2 / 2 at t = 4
    cases.push_back({"gravity", 1, s, 5, 100.0f, 104.0f});
  }
  {
    // In a curve the speed is a turn rate in tenths of a degree, so 900 is 90 degrees a frame. The
    // path is shifted to begin at the origin: cos 90 - 1 = -1 gives -20 px and sin 90 = 1 gives
    // +20 px, each times 0.7071 for the 45 degree heading. The vortex case has no shift, so its x
    // stays at 100 and its y gains 21 * 0.7071.
    BulletSpec s = Straight(45.0f, 900.0f);
    s.moveShape = {kShapeCurve, kShapeStill};
    s.longRadius[0] = 20.0f;
    s.shortRadius[0] = 20.0f;
    s.counterClockwise[0] = 1;
    // A quarter turn at t = 1, each component scaled by the heading.
    cases.push_back({"curve", 1, s, 2, 100.0f - 14.142136f, 100.0f + 14.142136f});
    s.vortex = 1.0f;  // no centring; radii 21 by the second update
    cases.push_back({"vortex curve", 1, s, 2, 100.0f, 100.0f + 14.849242f});
  }
  {
    BulletSpec s = Straight(0.0f, 2.0f);
    s.longRadius[0] = 900.0f;  // a quarter wave a frame
    s.shortRadius[0] = 10.0f;  // clockwise: cos(w + 90 degrees) across
    cases.push_back({"meander wave", 1, s, 2, 102.0f, 90.0f});
  }
  {
    BulletSpec s = Straight(0.0f, 2.0f);
    s.moveShape = {kShapeMeander, kShapeMeander};
    s.phaseAngle[1] = 3.0f;  // second phase (2 + 3) t on top of 2 t
    // At t = 2 the first phase gives 4 px and the second 5 * 2 = 10, hence 114; stage 4 keeps just
    // the 4.
    cases.push_back({"two straight phases", 1, s, 3, 114.0f, 100.0f});
    cases.push_back({"stage 4 drops a straight second phase", 4, s, 3, 104.0f, 100.0f});
  }
  {
    BulletSpec s = Straight(0.0f, 2.0f);
    s.phaseAngle[1] = -3.0f;  // origin drifts by (2 - 3) x -1 per update
    // The path gives 4 px at t = 2, and by the third position the drift has added 1 px twice, not
    // three times.
    cases.push_back({"stage 4 drift", 4, s, 3, 106.0f, 100.0f});
  }
  for (const Case& c : cases) {
    g_Stage = c.stage;
    EBulletTypeA* b = Fire(c.spec);
    ASSERT_TRUE(Run(b, c.updates)) << c.name;
    EXPECT_NEAR(b->x, c.x, 1e-3f) << c.name;
    EXPECT_NEAR(b->y, c.y, 1e-3f) << c.name;
    DeleteTask(b);
  }
}

TEST_F(EnemyBulletTest, SpeedLimitRestartsThePathAtTheSpeedReached) {
  BulletSpec s = Straight(0.0f, 2.0f);
  s.acceleration = -0.25f;
  s.speedLimit = 1.1f;
  EBulletTypeA* b = Fire(s);
  // x = 100 + 2t - t^2 / 8 holds up to 104.875 at t = 3. At t = 4 the speed would be 2 - 4 * 0.25
  // = 1, below the limit of 1.1, so the path starts afresh from 104.875 at the speed reached, 1,
  // and not at the limit. The old formula would have put the fifth position at 106.
  const float expected[] = {100.0f, 101.875f, 103.5f, 104.875f, 105.875f, 106.875f};
  for (float x : expected) {
    ASSERT_EQ(b->Update(), 1);
    EXPECT_FLOAT_EQ(b->x, x);
  }
  EXPECT_EQ(b->Current().speed, 1.0f);
  EXPECT_EQ(b->Current().acceleration, 0.0f);
  EXPECT_EQ(b->Current().speedLimit, 0.0f);
  // The restart sets the frame to 1, because time 0 would repeat the place where the bullet
  // already stands; two more updates make it 3.
  EXPECT_EQ(b->frame, 3);
}

TEST_F(EnemyBulletTest, RoamReversesThePathAfterItsFrames) {
  BulletSpec s = Straight(0.0f, 2.0f);
  s.roam = 3;
  EBulletTypeA* b = Fire(s);
  // The outward leg takes four moves of 2 px, up to 108. The way back comes from flipping the sign
  // of the speed.
  const float expected[] = {100.0f, 102.0f, 104.0f, 106.0f, 108.0f, 106.0f, 104.0f};
  for (float x : expected) {
    ASSERT_EQ(b->Update(), 1);
    EXPECT_FLOAT_EQ(b->x, x);
  }
  EXPECT_EQ(b->Current().speed, -2.0f);
}

TEST_F(EnemyBulletTest, HomingReaimsAtOnceAndThenEveryTwentyFrames) {
  BulletSpec s = Straight(0.0f, 1.0f);
  s.originX = 320.0f;
  s.moveTarget = kTargetHoming;
  EBulletTypeA* b = Fire(s);
  ASSERT_EQ(b->Update(), 1);  // aims at the heroine below
  EXPECT_NEAR(b->dirX, 0.0f, 1e-6f);
  EXPECT_NEAR(b->dirY, 1.0f, 1e-6f);
  EXPECT_EQ(b->homingTimer, 20);
  g_PlayerDate.position[0] = 1000.0f;
  g_PlayerDate.position[1] = b->y;
  ASSERT_TRUE(Run(b, 19));
  EXPECT_NEAR(b->dirY, 1.0f, 1e-6f);
  ASSERT_TRUE(Run(b, 1));
  // The bullet has sunk about 20 px while the heroine is 680 px away, so the new heading is about
  // (0.9996, -0.03), hence the wider tolerance.
  EXPECT_NEAR(b->dirX, 1.0f, 1e-3f);
  EXPECT_EQ(b->frame, 2);
}

TEST_F(EnemyBulletTest, AimAtItsOwnPositionGivesTheUnnormalisedHeading) {
  BulletSpec s = Straight(0.0f, 1.0f);
  s.moveTarget = kTargetPoint;
  s.targetX = 100.0f;
  s.targetY = 100.0f;
  EBulletTypeA* b = Fire(s);
  // The difference to the target is zero and has no direction, so the heading becomes (1, 1),
  // whose length is about 1.41 and not 1. No update has run yet: the constructor has already
  // worked out the aim.
  EXPECT_EQ(b->dirX, 1.0f);
  EXPECT_EQ(b->dirY, 1.0f);
  s.moveTarget = 7;  // an unknown aim keeps the starting heading
  EBulletTypeA* c = Fire(s);
  EXPECT_EQ(c->dirX, 1.0f);
  EXPECT_EQ(c->dirY, 0.0f);
}

TEST_F(EnemyBulletTest, AngleOffsetTurnsTheAim) {
  BulletSpec s = Straight(0.0f, 1.0f);
  s.moveTarget = kTargetPoint;
  s.targetX = 100.0f;
  s.targetY = 200.0f;  // straight down: 90 degrees
  // The offset is added to the aimed heading: 90 + 90 = 180 degrees, to the left. Angles grow
  // clockwise on screen because y points down.
  EBulletTypeA* b = Fire(s, BulletSpec{}, 90.0f);
  EXPECT_NEAR(b->dirX, -1.0f, 1e-6f);
  EXPECT_NEAR(b->dirY, 0.0f, 1e-6f);
}

TEST_F(EnemyBulletTest, SplitMakesChildrenOnBothSidesAndTheParentWaits) {
  BulletSpec s = Straight(90.0f, 1.0f);
  s.splitMode = kSplitRemain;
  s.splitTime = 3;
  s.splitAngle = 10.0f;
  s.splitCount = 3;
  s.splitRepeat = 2;
  EBulletTypeA* b = Fire(s);
  ASSERT_TRUE(Run(b, 3));
  const float y = b->y;
  ASSERT_EQ(b->Update(), 1);  // the split frame
  EXPECT_EQ(b->frame, 3);
  EXPECT_EQ(b->y, y);
  const std::vector<EnemyBullet*> all = Bullets(g_EBulletTypeAList);
  ASSERT_EQ(all.size(), 7u);
  // Three children on each side of the parent's 90 degrees: first 90 + 10, 20 and 30, then 90 -
  // 10, 20 and 30.
  const float headings[] = {100.0f, 110.0f, 120.0f, 80.0f, 70.0f, 60.0f};
  for (int i = 0; i < 6; ++i) {
    const EnemyBullet& child = *all[static_cast<std::size_t>(i) + 1];
    EXPECT_EQ(child.step, 0);
    EXPECT_EQ(child.Current().targetX, headings[i]) << i;
    EXPECT_NEAR(BulletHeadingDegrees(child.dirX, child.dirY), headings[i], 0.05f) << i;
    EXPECT_EQ(child.Current().splitRepeat, 1);
    EXPECT_EQ(child.x, b->x);
  }
  // The parent keeps its own aim, and splits again three frames on.
  EXPECT_EQ(b->Current().targetX, 90.0f);
  EXPECT_EQ(b->Current().moveTarget, kTargetAngle);
  EXPECT_EQ(b->splitFrame, 6);
  EXPECT_EQ(b->Current().splitRepeat, 1);
}

TEST_F(EnemyBulletTest, SplitOnVanishRemovesTheParentAndTurnsAnAimedHeadingIntoAnAngle) {
  BulletSpec s = Straight(0.0f, 1.0f);
  s.moveTarget = kTargetPoint;
  s.targetX = 100.0f;
  s.targetY = 300.0f;
  s.moveShape = {kShapeMeander, kShapeCurve};  // a curve phase turns by ten times the angle
  s.splitMode = kSplitOnVanish;
  s.splitTime = 2;
  s.splitAngle = 15.0f;
  s.splitCount = 1;
  s.splitRepeat = 1;
  EBulletTypeA* b = Fire(s);
  EXPECT_FALSE(Run(b, 3));
  const std::vector<EnemyBullet*> all = Bullets(g_EBulletTypeAList);
  ASSERT_EQ(all.size(), 2u);
  // The aim at (100, 300) was a heading of 90 degrees, so the children get 90 + 15 and 90 - 15 in
  // targetX, which no longer holds a coordinate.
  EXPECT_EQ(all[0]->Current().targetX, 105.0f);
  EXPECT_EQ(all[0]->Current().phaseAngle[1], 150.0f);
  EXPECT_EQ(all[1]->Current().targetX, 75.0f);
  // Tenths of a degree, wrapped into a full turn: 3600 - 150 = 3450.
  EXPECT_EQ(all[1]->Current().phaseAngle[1], 3450.0f);
}

TEST_F(EnemyBulletTest, StepChangeOfTheSameKindRestartsOnTheSecondStep) {
  BulletSpec s0 = Straight(0.0f, 2.0f);
  s0.change = 1;
  BulletSpec s1 = Straight(180.0f, 3.0f);
  s1.changeFrame = 4;
  EBulletTypeA* b = Fire(s0, s1);
  // Four updates reach 106. The fifth comes at the change frame, switches to step 1 and moves at
  // once, so time 1 of the new path is already used and the frame stands at 2.
  ASSERT_TRUE(Run(b, 5));
  EXPECT_EQ(b->step, 1);
  EXPECT_EQ(b->frame, 2);
  EXPECT_NEAR(b->dirX, -1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(b->x, 106.0f - 3.0f);  // back from where it changed
  EXPECT_EQ(b->steps[1].change, 0u);
}

TEST_F(EnemyBulletTest, StepChangeToAnotherKindReplacesTheBullet) {
  BulletSpec s0 = Straight(0.0f, 2.0f);
  s0.change = 1;
  BulletSpec s1 = Straight(90.0f, 3.0f);
  s1.kind = 2;
  s1.changeFrame = 2;
  EBulletTypeA* b = Fire(s0, s1);
  // Another kind needs another object: the third update makes a class C bullet at 102 and returns
  // 0, so Run deletes the old one and b is dangling from here on.
  EXPECT_FALSE(Run(b, 3));
  ASSERT_EQ(g_EBulletTypeCList->Count(), 1);
  const auto* c = static_cast<EnemyBullet*>(g_EBulletTypeCList->First());
  EXPECT_EQ(c->step, 1);
  EXPECT_FLOAT_EQ(c->x, 102.0f);
  EXPECT_NEAR(c->dirY, 1.0f, 1e-6f);
  EXPECT_EQ(g_EBulletTypeAList->Count(), 0);
}

// A bullet made from step 0 has nothing to change into: its second step is
// zero and it never changes, though its first step asked for a change.
TEST_F(EnemyBulletTest, AChildOfTheFirstStepNeverChanges) {
  BulletSpec s0 = Straight(0.0f, 1.0f);
  s0.change = 1;
  s0.splitMode = kSplitRemain;
  s0.splitTime = 1;
  s0.splitAngle = 10.0f;
  s0.splitCount = 1;
  s0.splitRepeat = 1;
  BulletSpec s1 = Straight(180.0f, 1.0f);
  s1.kind = 3;
  s1.changeFrame = 50;
  EBulletTypeA* b = Fire(s0, s1);
  ASSERT_TRUE(Run(b, 2));
  std::vector<EnemyBullet*> all = Bullets(g_EBulletTypeAList);
  ASSERT_EQ(all.size(), 3u);
  EnemyBullet* child = all[1];
  EXPECT_EQ(child->steps[0].change, 0u);
  EXPECT_EQ(child->steps[1].changeFrame, 0);
  EXPECT_EQ(child->steps[1].kind, 0);
  for (int i = 0; i < 60; ++i) ASSERT_EQ(child->Update(), 1);
  EXPECT_EQ(child->step, 0);
  EXPECT_EQ(g_EBulletTypeDList->Count(), 0);
}

TEST_F(EnemyBulletTest, WarpReentersAtTheOppositeEdgeThenLeavesForGood) {
  BulletSpec s = Straight(0.0f, 10.0f);
  s.originX = 630.0f;
  s.warpCount = 1;
  EBulletTypeA* b = Fire(s);
  // The updates give 630, 640 and 650, and the fourth puts the bullet at the left edge instead of
  // 660.
  ASSERT_TRUE(Run(b, 4));
  EXPECT_EQ(b->x, -4.0f);  // -hitHalfWidth
  EXPECT_EQ(b->frame, 1);
  EXPECT_EQ(b->Current().warpCount, 0);
  EXPECT_EQ(b->Current().speed, 10.0f);
  // From -4, 65 updates of 10 px end at 646; with no warp left, the next one removes the bullet.
  ASSERT_TRUE(Run(b, 65));
  EXPECT_FALSE(Run(b, 1));
}

TEST_F(EnemyBulletTest, OutOfFieldRules) {
  // A plain bullet leaves; one with a bounce left or a rising bullet with
  // gravity stays; a stage-3 chain link waits for its anchor.
  struct Case {
    const char* name;
    int stage;
    float x, y;
    std::uint8_t reflect;
    float gravity;
    std::uint8_t kind;
    bool kept;
  };
  const Case cases[] = {
      {"right", 1, 660.0f, 100.0f, 0, 0.0f, 0, false},
      {"above", 1, 100.0f, -20.0f, 0, 0.0f, 0, false},
      {"bounces left", 1, 660.0f, 100.0f, 1, 0.0f, 0, true},
      {"rising with gravity", 1, 100.0f, -20.0f, 0, 0.001f, 0, true},
      {"stage-3 chain link", 3, 660.0f, 100.0f, 0, 0.0f, 4, true},
      {"stage 7 has no field", 7, 900.0f, 100.0f, 0, 0.0f, 0, true},
  };
  for (const Case& c : cases) {
    g_Stage = c.stage;
    BulletSpec s = Straight(0.0f, 0.0f);
    s.originX = c.x;
    s.originY = c.y;
    s.reflectCount = c.reflect;
    s.gravity = c.gravity;
    s.kind = c.kind;
    EnemyBullet* b = nullptr;
    const BulletSpec cells[2] = {s, BulletSpec{}};
    if (c.kind == 4) b = new (EBulletTypeE::PoolTake()) EBulletTypeE(c.x, c.y, cells, 0.0f, 0);
    else b = Fire(s);
    EXPECT_EQ(b->Update(), c.kept ? 1 : 0) << c.name;
    DeleteTask(b);
  }
}

TEST_F(EnemyBulletTest, BossBattleKeepsFirstClassBulletsWithinAWideField) {
  g_GameState = GameState::BossBattle;
  for (int stage : {1, 4}) {
    g_Stage = stage;
    BulletSpec s = Straight(0.0f, 0.0f);
    s.originX = 700.0f;
    EBulletTypeA* b = Fire(s);
    // Stage 4 checks only the wide field; the others run the plain rule first.
    EXPECT_EQ(b->Update(), stage == 4 ? 1 : 0) << stage;
    DeleteTask(b);
  }
  g_Stage = 4;
  BulletSpec s = Straight(0.0f, 0.0f);
  s.originX = 1280.0f;
  EBulletTypeA* far = Fire(s);
  EXPECT_EQ(far->Update(), 0);
  DeleteTask(far);
  // With the boss defeated the wide field no longer applies, so an x of 700, kept in stage 4
  // above, is now out.
  g_BossDefeated = 1;
  s.originX = 700.0f;
  EBulletTypeA* after = Fire(s);
  EXPECT_EQ(after->Update(), 0);
  DeleteTask(after);
}

TEST_F(EnemyBulletTest, WhileTimeStandsStillTheFrameStaysAndTimeIsHalfAhead) {
  EBulletTypeA* b = Fire(Straight(0.0f, 2.0f));
  ASSERT_TRUE(Run(b, 3));
  g_TimeStep = 0;
  // Time is frame + 0.5 = 3.5, so x = 100 + 2 * 3.5 = 107. The second update gives the same place
  // because the frame does not advance.
  ASSERT_TRUE(Run(b, 2));
  EXPECT_EQ(b->frame, 3);
  EXPECT_EQ(b->time, 3.5f);
  EXPECT_FLOAT_EQ(b->x, 107.0f);
}

TEST_F(EnemyBulletTest, BounceOnWallsTurnsBackInsideAndCountsDown) {
  BulletSpec s = Straight(0.0f, 4.0f);
  s.originX = 630.0f;
  s.acceleration = 0.5f;
  s.reflectCount = 2;
  EBulletTypeA* b = Fire(s);
  ASSERT_TRUE(Run(b, 4));  // t = 3: 630 + 12 + 2.25
  EXPECT_FLOAT_EQ(b->x, 644.25f);
  b->BounceOnWalls();
  EXPECT_EQ(b->x, 635.0f);  // 639 - hitHalfWidth
  EXPECT_EQ(b->dirX, -1.0f);
  EXPECT_EQ(b->frame, 1);
  // The speed reached uses the frame count of 4, not the time 3 of the last position, and gives 6.
  EXPECT_EQ(b->Current().speed, 4.0f + 0.5f * 4.0f);
  EXPECT_EQ(b->Current().reflectCount, 1);
  EXPECT_EQ(b->Current().originX, 635.0f);
  b->BounceOnWalls();  // inside now: nothing
  EXPECT_EQ(b->Current().reflectCount, 1);
}

TEST_F(EnemyBulletTest, StopAtWallBouncesByTheSideItHitsOrBurstsWithItsDraws) {
  WallBox wall;
  wall.centreX = 300.0f;
  wall.centreY = 200.0f;
  wall.halfWidth = 50.0f;
  wall.halfHeight = 20.0f;
  wall.corners.corner[0] = {250.0f, 180.0f};
  wall.corners.corner[1] = {350.0f, 180.0f};
  wall.corners.corner[2] = {350.0f, 220.0f};
  wall.corners.corner[3] = {250.0f, 220.0f};
  struct Case {
    const char* name;
    float x, y;
    float dirX, dirY;  // signs after
    float atX, atY;
  };
  // Half hit size 4: P = 54^2 - dx^2, Q = 24^2 - dy^2.
  const Case cases[] = {
      {"side, right of the centre", 352.0f, 200.0f, -1.0f, 1.0f, 354.0f, 200.0f},
      {"top", 300.0f, 178.0f, 1.0f, -1.0f, 300.0f, 176.0f},
      {"near a corner the shallower side wins", 300.0f + 49.0f, 200.0f - 19.0f, 1.0f, -1.0f, 349.0f, 176.0f},
  };
  // The smaller of P and Q names the side that was hit. First row: P = 2916 - 2704 = 212 and Q =
  // 576, so dirX flips and x becomes 300 + 54. Third row: P = 515 and Q = 215, so dirY flips and y
  // becomes 200 - 24.
  for (const Case& c : cases) {
    BulletSpec s = Straight(45.0f, 0.0f);
    s.originX = c.x;
    s.originY = c.y;
    s.reflectCount = 1;
    EBulletTypeA* b = Fire(s);
    b->dirX = 1.0f;
    b->dirY = 1.0f;
    EXPECT_EQ(StopBulletAtWall(wall, b), 1) << c.name;
    EXPECT_EQ(b->dirX, c.dirX) << c.name;
    EXPECT_EQ(b->dirY, c.dirY) << c.name;
    EXPECT_EQ(b->x, c.atX) << c.name;
    EXPECT_EQ(b->y, c.atY) << c.name;
    EXPECT_EQ(b->Current().reflectCount, 0) << c.name;
    DeleteTask(b);
  }
  // Without bounces the bullet stops: three draws per particle, 3 particles
  // at quality 0, 5 at 1, none from 2.
  for (int quality : {0, 1, 2}) {
    g_QualityLevel = quality;
    g_Random.Seed(7);
    BulletSpec s = Straight(0.0f, 0.0f);
    s.originX = 300.0f;
    s.originY = 200.0f;
    EBulletTypeA* b = Fire(s);
    EXPECT_EQ(StopBulletAtWall(wall, b), 0);
    DeleteTask(b);
    Random reference;
    reference.Seed(7);
    for (int i = 0; i < (quality == 0 ? 9 : quality == 1 ? 15 : 0); ++i) reference.Next();
    // Both generators started from seed 7, so equal next values show that the burst took exactly
    // as many draws as the reference.
    EXPECT_EQ(g_Random.Next(), reference.Next()) << quality;
  }
  // A wall off the field is ignored.
  WallBox away = wall;
  away.corners.corner[0].x = 640.0f;
  BulletSpec s = Straight(0.0f, 0.0f);
  s.originX = 300.0f;
  s.originY = 200.0f;
  EBulletTypeA* b = Fire(s);
  // The centre and half sizes still cover the bullet, yet one corner at x = 640 is enough to leave
  // the wall out. The result 1 means the bullet is kept.
  EXPECT_EQ(StopBulletAtWall(away, b), 1);
}

TEST(BulletHeadingTest, HeadingsOfTheMainDirections) {
  EXPECT_EQ(BulletHeadingDegrees(1.0f, 0.0f), 0.0f);
  EXPECT_EQ(BulletHeadingDegrees(0.0f, 1.0f), 90.0f);
  // Cut to an integer because the result here need not be exactly 180; values from 180 up to just
  // under 181 pass.
  EXPECT_EQ(static_cast<int>(BulletHeadingDegrees(-1.0f, 0.0f)), 180);
  EXPECT_EQ(BulletHeadingDegrees(0.0f, -1.0f), 270.0f);
}

}  // namespace
