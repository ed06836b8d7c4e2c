/*
 * Steps single enemies through their updates and checks where they stand, how they head and face,
 * and what they write back. A test fills an Enemy record, spawns an enemy on it and calls Update
 * once per frame. The enemy works on that same record and not on a copy, so its speed, origin and
 * timers can be read from the local variable afterwards. Updates are counted from 1 while path
 * time starts at 0, hence the offsets by one in the expected numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "enemy/enemy_test_support.h"

namespace {

constexpr float kX0 = 200.0f;
constexpr float kY0 = 240.0f;

// The remainder of a negative number stays negative in C++, so 3600 is added and the remainder
// taken again: -300 becomes 3300, inside 0 to 3599.
double Cos(int tenths) { return g_CosTable[((tenths % 3600) + 3600) % 3600]; }
double Sin(int tenths) { return g_SinTable[((tenths % 3600) + 3600) % 3600]; }

struct Point {
  double x, y;
};

// Position after frame k (k = 1 is the first update; its path time is 0).
using ClosedForm = std::function<Point(int k)>;

// setUp edits a still record before the enemy is spawned, because the constructor already reads
// the record for its heading and zigzag state.
struct MotionCase {
  const char* name;
  std::function<void(Enemy&)> setUp;
  ClosedForm expected;
  int frames;
  double tolerance;
};

class MovementTest : public EnemyEngineTest {};

TEST_F(MovementTest, EachMovementKindFollowsItsClosedForm) {
  const std::vector<MotionCase> cases = {
      {"meander, no wave: straight along the heading with the speed correction",
       [](Enemy& e) {
         e.moveShape[0] = {kMeander, kNone};
         e.targetX[0] = 0.0f;  // heading +x
         e.speed[0] = 2.0f;
         e.acceleration[0] = 0.5f;
         e.phaseAngle[0][0] = 1.0f;
       },
       [](int k) {
         // The phase angle acts as extra speed here, 2 + 1 = 3, and half the acceleration goes
         // with t squared. Frame 3 has t = 2, so x = 200 + 6 + 1 = 207.
         const double t = k - 1;
         return Point{kX0 + 3.0 * t + 0.25 * t * t, kY0};
       },
       30, 1e-3},
      {"meander, counter-clockwise wave across a downward heading",
       [](Enemy& e) {
         e.moveShape[0] = {kMeander, kNone};
         e.targetX[0] = 90.0f;
         e.speed[0] = 1.5f;
         e.longRadius[0][0] = 100.0f;  // 10 degrees a frame
         e.shortRadius[0][0] = 20.0f;
         e.counterClockwise[0][0] = 1;
       },
       [](int k) {
         const double t = k - 1;
         const double d = 1.5 * t;
         // l is the sideways swing, laid along the heading turned by 90 degrees, (-sin, cos). At k
         // = 10 the wave angle is 900, so l = 20 and the enemy stands at x = 180, y = 253.5.
         const double l = 20.0 * Sin(static_cast<int>(100 * t) % 3600);
         return Point{kX0 + d * Cos(900) - l * Sin(900), kY0 + d * Sin(900) + l * Cos(900)};
       },
       40, 1e-3},
      {"meander, clockwise wave (a quarter turn ahead, by the cosine)",
       [](Enemy& e) {
         e.moveShape[0] = {kMeander, kNone};
         e.targetX[0] = 180.0f;
         e.speed[0] = 1.0f;
         e.longRadius[0][0] = 50.0f;
         e.shortRadius[0][0] = 12.0f;
       },
       [](int k) {
         const double t = k - 1;
         const double d = t;
         // The cosine of 900 is 0, so this wave also starts on the line, but it swings to the
         // negative side first. At k = 19 the angle is 1800 and l = -12; heading left, the enemy
         // is at x = 182, y = 252.
         const double l = 12.0 * Cos((static_cast<int>(50 * t) + 900) % 3600);
         return Point{kX0 + d * Cos(1800) - l * Sin(1800), kY0 + d * Sin(1800) + l * Cos(1800)};
       },
       40, 1e-3},
      {"curve, phase 0, counter-clockwise, scaled by the heading",
       [](Enemy& e) {
         e.moveShape[0] = {kCurve, kNone};
         e.targetX[0] = 45.0f;
         e.speed[0] = 30.0f;  // 3 degrees a frame
         e.longRadius[0][0] = 50.0f;
         e.shortRadius[0][0] = 30.0f;
         e.counterClockwise[0][0] = 1;
       },
       [](int k) {
         const int theta = 30 * (k - 1) % 3600;
         // Taking off the offset at the starting angle puts frame 1 on the origin instead of on
         // the rim of the ellipse.
         const double dx = 50.0 * Cos(theta) - 50.0 * Cos(0);
         const double dy = 30.0 * Sin(theta) - 30.0 * Sin(0);
         // The heading scales the two axes separately and does not rotate the ellipse. At k = 31
         // theta is 900, so dx = -50 and dy = 30; both shrink by about 0.707, giving roughly
         // (164.6, 261.2).
         return Point{kX0 + dx * Cos(450), kY0 + dy * Sin(450)};
       },
       150, 1e-3},
      {"curve, phase 0, clockwise from 90 degrees with angular acceleration",
       [](Enemy& e) {
         e.moveShape[0] = {kCurve, kNone};
         e.targetX[0] = 0.0f;
         e.speed[0] = 10.0f;
         e.acceleration[0] = 2.0f;
         e.phaseAngle[0][0] = 900.0f;
         e.longRadius[0][0] = 40.0f;
         e.shortRadius[0][0] = 40.0f;
       },
       [](int k) {
         const double t = k - 1;
         // Half the acceleration of 2 leaves t * t: at t = 10 the angle is 900 + 100 + 100 = 1100
         // tenths.
         const int theta = static_cast<int>(900 + 10 * t + t * t) % 3600;
         const double dx = 40.0 * Cos(theta) - 40.0 * Cos(900);
         const double dy = 40.0 * Sin(900) - 40.0 * Sin(theta);
         // Heading 0 has a sine of 0, so the vertical part vanishes and this circle is flattened
         // to a sideways swing.
         return Point{kX0 + dx * Cos(0), kY0 + dy * Sin(0)};
       },
       80, 1e-3},
      {"curve, phase 1, not scaled by the heading",
       [](Enemy& e) {
         // Phase 1 takes its radii and starting angle from the second column, while the speed
         // belongs to the action. Scaling by heading 0 would wipe out the vertical motion, so the
         // y expected below shows that this phase is not scaled.
         e.moveShape[0] = {kNone, kCurve};
         e.targetX[0] = 0.0f;
         e.speed[0] = 25.0f;
         e.phaseAngle[0][1] = 1800.0f;
         e.longRadius[0][1] = 60.0f;
         e.shortRadius[0][1] = 20.0f;
       },
       [](int k) {
         const int theta = (1800 + 25 * (k - 1)) % 3600;
         return Point{kX0 + 60.0 * Cos(theta) - 60.0 * Cos(1800), kY0 + 20.0 * Sin(1800) - 20.0 * Sin(theta)};
       },
       200, 1e-3},
      {"curve with both radii 0 stays at the origin",
       [](Enemy& e) {
         // The angle still turns at this speed, but radii of 0 cancel the offsets. The tolerance
         // of 0 asks for the exact starting position.
         e.moveShape[0] = {kCurve, kCurve};
         e.speed[0] = 40.0f;
       },
       [](int) { return Point{kX0, kY0}; }, 20, 0.0},
      {"meander with no speed at all stays put",
       [](Enemy& e) { e.moveShape[0] = {kMeander, kZigzag}; },
       [](int) { return Point{kX0, kY0}; }, 20, 0.0},
      {"zigzag: a half leg at half the angle, then full legs turned the other way",
       [](Enemy& e) {
         e.moveShape[0] = {kZigzag, kNone};
         e.targetX[0] = 0.0f;
         e.speed[0] = 3.0f;
         e.longRadius[0][0] = 60.0f;   // turn angle, degrees
         e.shortRadius[0][0] = 10.0f;  // leg, frames
       },
       [](int k) {
         // First leg: 5 frames at -30 degrees; then 10-frame legs at +30, -30, ...
         const int legs[3] = {3300, 300, 3300};
         double x = kX0;
         double y = kY0;
         int frame = k - 1;
         // The first leg lasts half of 10 frames, matching the zigzag timer the constructor sets
         // from shortRadius * 0.5.
         int length = 5;
         for (int leg = 0; leg < 3; ++leg) {
           // Walks the legs, using up the frames on each. At k = 8, 7 frames have passed: 5 on the
           // first leg (y falls by 7.5) and 2 on the second (y rises by 3), so y = 235.5.
           const int step = frame < length ? frame : length;
           x += 3.0 * step * Cos(legs[leg]);
           y += 3.0 * step * Sin(legs[leg]);
           if (frame <= length) break;
           frame -= length;
           length = 10;
         }
         return Point{x, y};
       },
       25, 0.05},
  };
  for (const MotionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Enemy record = StillRecord(kX0, kY0);
    c.setUp(record);
    ProbeEnemy* enemy = Spawn(record);
    ASSERT_NE(enemy, nullptr);
    for (int k = 1; k <= c.frames; ++k) {
      // A result of 0 asks for deletion, so these paths have to stay inside the field for the
      // whole run.
      ASSERT_EQ(enemy->Update(), 1);
      const Point p = c.expected(k);
      ASSERT_NEAR(enemy->x, p.x, c.tolerance) << "frame " << k;
      ASSERT_NEAR(enemy->y, p.y, c.tolerance) << "frame " << k;
    }
    // The enemy points at this iteration's record, so the list is emptied before the record goes
    // out of scope.
    list_.Clear();
  }
}

TEST_F(MovementTest, ReachingTheSpeedLimitRestartsAtTheLimit) {
  Enemy e = StillRecord(kX0, kY0);
  e.moveShape[0] = {kMeander, kNone};
  e.speed[0] = 2.0f;
  e.acceleration[0] = -0.1f;
  e.speedLimit[0] = 1.0f;
  ProbeEnemy* enemy = Spawn(e);
  // At k = 11, t = 10: the speed has come down to 2 - 1 = 1, equal to the limit but not beyond it,
  // and x = 200 + 20 - 5 = 215.
  for (int k = 1; k <= 11; ++k) {
    enemy->Update();
    const double t = k - 1;
    ASSERT_NEAR(enemy->x, kX0 + 2.0 * t - 0.05 * t * t, 1e-3) << k;
  }
  // On the 12th frame the speed would drop below 1: from here on 1 a frame.
  enemy->Update();
  // The limit becomes the speed and the acceleration is cleared, so the new path advances evenly.
  EXPECT_EQ(e.speed[0], 1.0f);
  EXPECT_EQ(e.acceleration[0], 0.0f);
  EXPECT_EQ(e.speedLimit[0], 0.0f);
  // The new origin is where frame 11 ended. The restart frame has path time 0, so the enemy stands
  // still for that one frame.
  EXPECT_NEAR(e.startX, kX0 + 15.0, 1e-3);
  EXPECT_NEAR(enemy->x, kX0 + 15.0, 1e-3);
  for (int k = 13; k <= 20; ++k) {
    enemy->Update();
    EXPECT_NEAR(enemy->x, kX0 + 15.0 + (k - 12), 1e-3);
  }
}

TEST_F(MovementTest, ANegativeLimitStopsADeceleratingBackwardPath) {
  Enemy e = StillRecord(kX0, kY0);
  e.moveShape[0] = {kMeander, kNone};
  e.speed[0] = -1.0f;
  e.acceleration[0] = -0.5f;
  e.speedLimit[0] = -2.0f;
  ProbeEnemy* enemy = Spawn(e);
  // These updates have t = 0, 1 and 2, with speeds -1, -1.5 and -2. The acceleration points
  // backwards, so the speed passes the limit downwards while the enemy gets faster.
  for (int k = 1; k <= 3; ++k) enemy->Update();
  EXPECT_EQ(e.speedLimit[0], -2.0f);  // v = -1 - 0.5 t is -2 at t = 2: not yet beyond
  enemy->Update();                    // t = 3: v = -2.5 < -2
  EXPECT_EQ(e.speed[0], -2.0f);
  EXPECT_EQ(e.acceleration[0], 0.0f);
}

TEST_F(MovementTest, RoamTurnsThePathBackEverySixtyOneFrames) {
  Enemy e = StillRecord(kX0, kY0);
  e.moveShape[0] = {kMeander, kNone};
  e.speed[0] = 1.0f;
  e.roam[0] = 60;
  ProbeEnemy* enemy = Spawn(e);
  // The 61 updates run through path times 0 to 60, which is why the enemy ends 60 pixels out and
  // not 61.
  for (int k = 1; k <= 61; ++k) enemy->Update();
  EXPECT_NEAR(enemy->x, kX0 + 60, 1e-3);
  EXPECT_EQ(e.speed[0], 1.0f);
  enemy->Update();  // frame 61 > 60: reversed from here
  EXPECT_EQ(e.speed[0], -1.0f);
  EXPECT_NEAR(enemy->x, kX0 + 60, 1e-3);
  // The reversing update was path time 0 of the way back, so these 60 updates are times 1 to 60
  // and end on the starting point.
  for (int k = 63; k <= 122; ++k) enemy->Update();
  EXPECT_NEAR(enemy->x, kX0, 1e-3);
  enemy->Update();
  EXPECT_EQ(e.speed[0], 1.0f);
}

TEST_F(MovementTest, RoamCarriesACurveOnFromWhereItStands) {
  Enemy e = StillRecord(kX0, kY0);
  e.moveShape[0] = {kCurve, kNone};
  e.targetX[0] = 45.0f;
  e.speed[0] = 10.0f;
  e.longRadius[0][0] = 30.0f;
  e.shortRadius[0][0] = 30.0f;
  e.roam[0] = 20;
  ProbeEnemy* enemy = Spawn(e);
  // Update 21 has t = 20 and angle 10 * 20 = 200; update 22 reverses. The curve is measured from
  // its starting angle, so that angle must become 200 or the way back would follow another part of
  // the arc.
  for (int k = 1; k <= 22; ++k) enemy->Update();
  EXPECT_EQ(e.phaseAngle[0][0], 200.0f);  // the angle reached on the last frame out
  EXPECT_EQ(e.speed[0], -10.0f);
}

TEST_F(MovementTest, HomingAimsAgainEveryTwentyFramesFromTimeOne) {
  Enemy e = StillRecord(kX0, kY0);
  e.moveShape[0] = {kMeander, kNone};
  e.moveTarget[0] = static_cast<std::int8_t>(MoveTarget::Homing);
  e.speed[0] = 1.0f;
  PlaceHeroine(600.0f, kY0);
  ProbeEnemy* enemy = Spawn(e);
  // The timer starts at 20 and has run out after these updates. The last one has path time 19,
  // hence the 19 pixels.
  for (int k = 1; k <= 20; ++k) enemy->Update();
  EXPECT_NEAR(enemy->x, kX0 + 19, 1e-4);
  EXPECT_EQ(enemy->homingTimer, 0);
  PlaceHeroine(kX0 + 19, 460.0f);  // now straight below
  enemy->Update();
  // The re-aim happens within this update. Unlike the speed limit and roam restarts, it begins at
  // path time 1, so the enemy moves down at once and loses no frame.
  EXPECT_EQ(enemy->homingTimer, 20);
  EXPECT_NEAR(e.startX, kX0 + 19, 1e-4);
  EXPECT_NEAR(enemy->x, kX0 + 19, 1e-4);
  EXPECT_NEAR(enemy->y, kY0 + 1, 1e-4);  // time 1 on the new path
  EXPECT_EQ(enemy->frame, 2);
}

TEST_F(MovementTest, PathRestartsMoveBurstFireTimesAndTheElapsedCount) {
  Enemy e = StillRecord(kX0, kY0);
  e.changeCondition[0] = static_cast<std::int8_t>(ActionChange::Elapsed);
  e.changeValue[0] = 30.0f;
  e.burstInterval[0][2] = 5;
  e.fireTime[0][2] = 12;
  e.fireTime[0][4] = 40;  // no burst: untouched
  e.burstInterval[0][6] = 5;
  e.fireTime[0][6] = 3;
  ProbeEnemy* enemy = Spawn(e);
  // Ten frames have gone by on the old path, so what was due on frame 12 is now due on frame 2,
  // and 30 frames of waiting become 20. Without the shift a restart would postpone both.
  enemy->frame = 10;
  enemy->RestartPath(10);
  EXPECT_EQ(e.fireTime[0][2], 2);
  EXPECT_EQ(e.fireTime[0][4], 40);
  EXPECT_EQ(e.fireTime[0][6], 1);  // 0 or less becomes 1
  EXPECT_EQ(e.changeValue[0], 20.0f);
  enemy->RestartPath(25);
  EXPECT_EQ(e.changeValue[0], 0.0f);  // not below 0
}

TEST_F(MovementTest, HeadingRules) {
  struct Case {
    const char* name;
    MoveTarget target;
    float targetX, targetY, offset;
    float heroineX, heroineY;
    float dirX, dirY;
  };
  // A heading of 30 degrees is reached in two ways below: 10 from the record plus an offset of 20,
  // and a point along +x turned by 30.
  const float c30 = g_CosTable[300];
  const float s30 = g_SinTable[300];
  const Case cases[] = {
      {"angle 90 heads straight down", MoveTarget::Angle, 90, 0, 0, 0, 0, g_CosTable[900], 1.0f},
      {"angle with an offset", MoveTarget::Angle, 10, 0, 20, 0, 0, c30, s30},
      {"point", MoveTarget::Point, kX0 + 30, kY0 + 40, 0, 0, 0, 0.6f, 0.8f},
      {"standing on the point: (1, 1)", MoveTarget::Point, kX0, kY0, 0, 0, 0, 1.0f, 1.0f},
      {"the heroine", MoveTarget::Player, 0, 0, 0, kX0, kY0 - 50, 0.0f, -1.0f},
      {"standing on the heroine: (1, 1)", MoveTarget::Homing, 0, 0, 0, kX0, kY0, 1.0f, 1.0f},
      {"point along +x turned by 30", MoveTarget::Point, kX0 + 10, kY0, 30, 0, 0, c30, s30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enemy e = StillRecord(kX0, kY0);
    e.moveTarget[0] = static_cast<std::int8_t>(c.target);
    e.targetX[0] = c.targetX;
    e.targetY[0] = c.targetY;
    // The heroine has to be in place before Spawn, because the heading is worked out during
    // construction and no Update follows. The point case is 30 and 40 away, distance 50, so (0.6,
    // 0.8).
    PlaceHeroine(c.heroineX, c.heroineY);
    ProbeEnemy* enemy = Spawn(e, c.offset);
    EXPECT_NEAR(enemy->dirX, c.dirX, 1e-3);
    EXPECT_NEAR(enemy->dirY, c.dirY, 1e-3);
    list_.Clear();
  }
}

TEST_F(MovementTest, AnUnknownMoveTargetKeepsADefinedHeading) {
  Enemy e = StillRecord(kX0, kY0);
  e.moveTarget[0] = 9;
  e.moveShape[0] = {kMeander, kNone};
  e.speed[0] = 2.0f;
  ProbeEnemy* enemy = Spawn(e);
  // No rule sets a heading for target 9, so the field initialisers (1, 0) show through and the
  // path runs along +x.
  EXPECT_EQ(enemy->dirX, 1.0f);
  EXPECT_EQ(enemy->dirY, 0.0f);
  enemy->Update();
  enemy->Update();
  EXPECT_EQ(enemy->x, kX0 + 2.0f);
}

TEST_F(MovementTest, PhaseZeroNoneHoldsItsOffsetFromTheNewOrigin) {
  Enemy e = StillRecord(kX0, kY0);
  e.moveShape[0] = {kMeander, kNone};
  e.speed[0] = 2.0f;
  e.changeCondition[0] = static_cast<std::int8_t>(ActionChange::Elapsed);
  e.changeValue[0] = 5.0f;
  e.actionEnabled[1] = 1;
  e.moveShape[1] = {kNone, kNone};
  ProbeEnemy* enemy = Spawn(e);
  for (int k = 1; k <= 5; ++k) enemy->Update();
  // The fifth update has t = 4, so x = 200 + 2 * 4 = 208.
  EXPECT_EQ(enemy->x, kX0 + 8.0f);
  enemy->Update();  // action 1 from (208, 240), still offset by 8
  EXPECT_EQ(enemy->action, 1);
  // The switch makes 208 the new origin, but a phase without a shape keeps its last displacement
  // of 8, which is added once more: 216. It is not added again on later frames.
  EXPECT_EQ(enemy->x, kX0 + 16.0f);
  enemy->Update();
  EXPECT_EQ(enemy->x, kX0 + 16.0f);
}

TEST_F(MovementTest, FacingAndDriftByStageAndKind) {
  struct Case {
    const char* name;
    int stage;
    std::int8_t kind;
    float speed;  // along +x
    float y;
    float heroineX;
    int facingLeft;
    float driftX, driftY;  // of the record's origin after one frame
  };
  const Case cases[] = {
      {"stage 1 kind 0 moving left", 1, 0, -1.0f, 200, 0, 1, 0, 0},
      {"stage 1 kind 0 moving right", 1, 0, 1.0f, 200, 0, 0, 0, 0},
      {"stage 1 kind 0 still, heroine on the left", 1, 0, 0.0f, 200, 100, 1, 0, 0},
      {"stage 1 kind 0 still, heroine on the right", 1, 0, 0.0f, 200, 300, 0, 0, 0},
      {"stage 1 kind 1 always left", 1, 1, 1.0f, 200, 0, 1, 0, 0},
      {"stage 3 kind 7 unchanged", 3, 7, -1.0f, 200, 0, 0, 0, 0},
      {"stage 4 kind 1 drifts left", 4, 1, 1.0f, 200, 0, 1, -1, 0},
      {"stage 4 kind 5 lower half", 4, 5, 0.0f, 240, 0, 1, -1, 0},
      {"stage 4 kind 5 upper half", 4, 5, 0.0f, 239, 0, 0, -1, 0},
      {"stage 4 kind 10 heroine to the right", 4, 10, 0.0f, 200, 300, 1, 0, 0},
      {"stage 5 kind 2 sinks", 5, 2, 0.0f, 200, 0, 1, 0, 0.25f},
      {"stage 5 kind 6 sinks faster", 5, 6, 0.0f, 200, 0, 1, 0, 0.5f},
      {"stage 6 kind 0 still, heroine far right", 6, 0, 0.0f, 200, 700, 1, 0, 0},
      {"stage 6 kind 0 still, heroine right", 6, 0, 0.0f, 200, 600, 0, 0, 0},
      {"stage 6 kind 5 unchanged", 6, 5, -1.0f, 200, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_Stage = c.stage;
    g_StageFrame = 10;
    Enemy e = StillRecord(200.0f, c.y);
    e.kind = c.kind;
    e.moveShape[0] = {kMeander, kNone};
    e.speed[0] = c.speed;
    // The heroine shares the enemy's height, so only her horizontal side can decide the facing.
    PlaceHeroine(c.heroineX, c.y);
    ProbeEnemy* enemy = Spawn(e);
    enemy->Update();
    // The first update is at path time 0 and does not move along the path; a moving enemy shows
    // its direction from this second one.
    enemy->Update();
    EXPECT_EQ(enemy->facingLeft, c.facingLeft);
    // Two frames of drift, shown from the frame after.
    EXPECT_FLOAT_EQ(e.startX, 200.0f + 2 * c.driftX);
    EXPECT_FLOAT_EQ(e.startY, c.y + 2 * c.driftY);
    list_.Clear();
  }
}

TEST_F(MovementTest, ARotatedSpriteTurnsWithItsMoveAndKeepsItStill) {
  Enemy e = StillRecord(kX0, kY0);
  e.moveShape[0] = {kMeander, kNone};
  e.targetX[0] = 90.0f;
  e.speed[0] = 2.0f;
  e.changeCondition[0] = static_cast<std::int8_t>(ActionChange::Elapsed);
  e.changeValue[0] = 3.0f;
  e.actionEnabled[1] = 1;
  ProbeEnemy* enemy = Spawn(e);
  enemy->spriteRadius = 10.0f;
  enemy->hitRadius = 5.0f;
  enemy->hitDiagonalAngle = 450.0f;
  // The frame count reaches 3 only at the end of the third update, so the switch to action 1 comes
  // with the first update of the next loop.
  for (int k = 1; k <= 3; ++k) enemy->Update();
  EXPECT_NEAR(enemy->rotation, 900.0f, 0.5f);
  // Action 1 (no speed) keeps the angle it had.
  for (int k = 0; k < 3; ++k) enemy->Update();
  EXPECT_EQ(enemy->action, 1);
  EXPECT_NEAR(enemy->rotation, 900.0f, 0.5f);
  // Corner 0 lies 2250 tenths beyond the rotation: 900 + 2250 = 3150. Its cosine is about 0.707,
  // so the corner is about 7.07 to the right of the enemy.
  EXPECT_NEAR(enemy->spriteCorners.corner[0].x, enemy->x + 10.0f * g_CosTable[3150], 0.05);
  EXPECT_EQ(enemy->hitCentre[0], enemy->x);
}

}  // namespace
