#include "enemy/laser_type_a.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "enemy/bullet_test_pools.h"

namespace {

class LaserTest : public BulletPoolsTest {
 protected:
  // A fixed laser at (100, 100) aimed at (tx, ty).
  static LaserTypeA* Fixed(float tx, float ty, float charge = 0.05f, int fire = 4, int facing = 1) {
    return new (LaserTypeA::PoolTake())
        LaserTypeA(100.0f, 100.0f, 0.0f, 0.0f, 30.0f, fire, charge, 1.0f, 0.0f, 0, tx, ty, facing, 7, 1, 0.0f);
  }
};

TEST_F(LaserTest, AimAtRoundsTheAngleTheWayTheTablesSee) {
  struct Case {
    const char* name;
    float tx, ty;
    float angle;
  };
  const Case cases[] = {
      {"down", 100.0f, 200.0f, 899.0f}, {"up", 100.0f, 0.0f, 2700.0f},   {"left", 0.0f, 100.0f, 1800.0f},
      {"right", 200.0f, 100.0f, 3600.0f}, {"itself", 100.0f, 100.0f, 3600.0f},
  };
  for (const Case& c : cases) {
    LaserTypeA* laser = Fixed(c.tx, c.ty);
    EXPECT_EQ(laser->beamAngle, c.angle) << c.name;
    laser->Update();
    EXPECT_LT(laser->beamAngle, 3600.0f) << c.name;
    DeleteTask(laser);
  }
  // The charge is counted in double precision: 0.7f gives 69 frames.
  LaserTypeA* laser = Fixed(0.0f, 0.0f, 0.7f);
  EXPECT_EQ(laser->chargeFrames, 69);
  // An aim by angle: target x is the direction in degrees.
  LaserTypeA* byAngle = new (LaserTypeA::PoolTake())
      LaserTypeA(100.0f, 100.0f, 0.0f, 0.0f, 30.0f, 4, 0.05f, 1.0f, 0.0f, 1, -90.0f, 0.0f, 1, 7, 1, 0.0f);
  EXPECT_EQ(byAngle->beamAngle, 2700.0f);
}

TEST_F(LaserTest, ChargesFiresAndClosesByFrame) {
  LaserTypeA* laser = Fixed(200.0f, 100.0f);  // along +x, charge 5 frames, fire 4
  std::vector<int> states;
  for (int f = 0; f < 40 && laser; ++f) {
    if (laser->Update() == 0) {
      DeleteTask(laser);
      laser = nullptr;
      break;
    }
    states.push_back(laser->laserState);
    if (laser->laserState == kLaserCharging) {
      EXPECT_EQ(laser->hitCorners.corner[0].x, 0.0f) << f;
    } else if (laser->laserState == kLaserFiring) {
      // The hurting core is a tenth of the 32-pixel half width.
      EXPECT_FLOAT_EQ(laser->hitCorners.corner[0].y, 100.0f - 3.2f) << f;
      EXPECT_FLOAT_EQ(laser->hitCorners.corner[1].x, 1600.0f) << f;
    } else {
      EXPECT_EQ(laser->hitCorners.corner[2].x, -50.0f) << f;
    }
  }
  EXPECT_EQ(laser, nullptr);
  const std::vector<int> expected = {1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
  ASSERT_GE(states.size(), 10u);
  EXPECT_EQ(std::vector<int>(states.begin(), states.begin() + 10), std::vector<int>(expected.begin(), expected.begin() + 10));
  // Closing from 0.3 and 0.2 takes ten frames (an eleventh when the tenth
  // step leaves a rounding residue above 0).
  EXPECT_GE(states.size(), 19u);
  EXPECT_LE(states.size(), 20u);
}

TEST_F(LaserTest, ClosedWhileChargingWithNoGlowGoesAtOnce) {
  LaserTypeA* laser = Fixed(200.0f, 100.0f);
  laser->laserState = kLaserClosing;
  EXPECT_EQ(laser->Update(), 0);
}

TEST_F(LaserTest, FacingDecidesTheCornerOrderAndTheOwnerOffset) {
  LaserTypeA* right = Fixed(200.0f, 100.0f, 0.05f, 4, 1);
  LaserTypeA* left = Fixed(200.0f, 100.0f, 0.05f, 4, 0);
  right->Update();
  left->Update();
  // Beam along +x, half width 32: the side vector points up.
  EXPECT_FLOAT_EQ(right->corners.corner[0].x, 100.0f);
  EXPECT_FLOAT_EQ(right->corners.corner[0].y, 68.0f);
  EXPECT_FLOAT_EQ(right->corners.corner[2].x, 1600.0f);
  EXPECT_FLOAT_EQ(right->corners.corner[2].y, 132.0f);
  EXPECT_FLOAT_EQ(left->corners.corner[0].x, 1600.0f);
  EXPECT_FLOAT_EQ(left->corners.corner[0].y, 132.0f);
  EXPECT_FLOAT_EQ(left->corners.corner[1].x, 100.0f);

  float owner[2] = {300.0f, 200.0f};
  for (int facing : {1, 0}) {
    auto* laser = new (LaserTypeA::PoolTake())
        LaserTypeA(&owner[0], &owner[1], 20.0f, 0.0f, 30.0f, 4, 0.05f, 1.0f, 0.0f, 1, 0.0f, 0.0f, facing, 7, 1, 0.0f);
    laser->Update();
    EXPECT_EQ(laser->x, facing ? 320.0f : 280.0f);
    owner[0] += 10.0f;
    laser->Update();
    EXPECT_EQ(laser->x, facing ? 330.0f : 290.0f);
    owner[0] = 300.0f;
  }
}

TEST_F(LaserTest, TurningAcceleratesAndWraps) {
  auto* laser = new (LaserTypeA::PoolTake())
      LaserTypeA(100.0f, 100.0f, 0.0f, 0.0f, 30.0f, 400, 0.05f, 1.0f, 100.0f, 1, 350.0f, 0.0f, 1, 7, 1, 50.0f);
  laser->Update();  // 3500 + 150
  EXPECT_EQ(laser->beamAngle, 50.0f);
  laser->Update();  // + 200
  EXPECT_EQ(laser->beamAngle, 250.0f);
  g_TimeStep = 0;
  laser->Update();
  EXPECT_EQ(laser->beamAngle, 250.0f);
}

// An owner that is destroyed while its laser closes: the laser keeps the
// owner's last position and never reads the freed object again (the
// sanitizer build checks the second half).
struct Owner {
  float x = 400.0f;
  float y = 300.0f;
  ~Owner() { ReleaseLaserAnchors(&x, &y); }
};

TEST_F(LaserTest, ALaserWhoseOwnerIsGoneKeepsItsLastAnchor) {
  auto owner = std::make_unique<Owner>();
  auto* laser = new (LaserTypeA::PoolTake())
      LaserTypeA(&owner->x, &owner->y, 10.0f, 5.0f, 30.0f, 100, 0.05f, 1.0f, 0.0f, 1, 0.0f, 0.0f, 1, 7, 1, 0.0f);
  // Another laser of another owner is left alone.
  float other[2] = {50.0f, 60.0f};
  auto* kept = new (LaserTypeA::PoolTake())
      LaserTypeA(&other[0], &other[1], 0.0f, 0.0f, 30.0f, 100, 0.05f, 1.0f, 0.0f, 1, 0.0f, 0.0f, 1, 8, 1, 0.0f);
  for (int f = 0; f < 8; ++f) laser->Update();
  owner->x = 420.0f;
  laser->Update();
  laser->laserState = kLaserClosing;
  owner.reset();
  int updates = 0;
  while (laser->Update() == 1) {
    EXPECT_EQ(laser->x, 430.0f);
    EXPECT_EQ(laser->y, 305.0f);
    ++updates;
    ASSERT_LT(updates, 40);
  }
  DeleteTask(laser);
  EXPECT_EQ(kept->anchorX, &other[0]);
}

}  // namespace
