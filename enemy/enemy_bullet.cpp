/*
 * Moves enemy bullets and decides when they end. Update is the frame step: it may change to the
 * second step, split the bullet or re-aim it, then places it and applies the field limits,
 * returning 0 when the bullet is finished. Positions are not added up but computed from an origin
 * and the time since the clock was restarted, so code that changes course or speed sets a new
 * origin and restarts frame and time. The wall functions follow the same rule after a bounce.
 * Angles inside are tenths of a degree, with y growing downward.
 */
#include "enemy/enemy_bullet.h"

#include <cmath>

#include "core/globals.h"
#include "core/random.h"
#include "core/trig_table.h"
#include "enemy/boss_calls.h"
#include "enemy/enemy_task.h"
#include "world/effects.h"
#include "world/player_date.h"
#include "world/stage_state.h"

namespace {

constexpr float kDegreesPerRadian = 57.2957763671875f;

// Into 0 <= a < 3600 by whole turns.
float WrapTurn(float a) {
  // In-range values pass unchanged. Otherwise -100 gives 3500 and 7300 gives 100.
  if (a >= 0.0f && a < 3600.0f) return a;
  const double r = static_cast<double>(a) - 3600.0 * std::floor(static_cast<double>(a) / 3600.0);
  const float f = static_cast<float>(r);
  // A tiny negative angle can round up to exactly 3600 as a float, which must count as 0.
  return f >= 3600.0f ? 0.0f : f;
}

bool InField() { return g_Stage >= 1 && g_Stage <= 6; }

}  // namespace

Point2f HeroineAimPoint() { return HeroinePosition(); }

float BulletHeadingDegrees(float ux, float uy) {
  // acos covers only 0 to 180 degrees, so the sign of uy picks the half: (0, 1) is 90 and (0, -1)
  // is 270. The vector's x must lie within -1 to 1.
  const float h = std::acos(ux) * kDegreesPerRadian;
  return uy < 0.0f ? 360.0f - h : h;
}

EnemyBullet::EnemyBullet(TaskList* owner, float px, float py) : Move(owner, px, py) {}

EnemyBullet::EnemyBullet(int stepIndex, TaskList* owner, float px, float py, const BulletSpec* source)
    : Move(owner, px, py) {
  step = stepIndex;
  steps[stepIndex] = source[stepIndex];
  // The other step is left at zero; a bullet made from step 0 therefore has
  // nothing to change into, and keeps its path.
  if (stepIndex == 0) steps[0].change = 0;
  angleOffset = 0.0f;
  // Needs step, its spec, the position and angleOffset to be in place already.
  InitVelocity();
  splitFrame = steps[stepIndex].splitTime;
}

// Runs clockwise from the top left, which OutRule relies on when it takes corner 0 for the left
// and top edges, 1 for the right and 2 for the bottom. These are the sprite's half sizes, not the
// hit box's.
void EnemyBullet::BuildCorners() {
  corners.corner[0] = {x - halfWidth, y - halfHeight};
  corners.corner[1] = {x + halfWidth, y - halfHeight};
  corners.corner[2] = {x + halfWidth, y + halfHeight};
  corners.corner[3] = {x - halfWidth, y + halfHeight};
}

// Sets the direction from the bullet's present position, so it must be called again after a re-aim
// or step change. Targets other than a point, the heroine, homing or an angle leave the direction
// untouched.
void EnemyBullet::InitVelocity() {
  const BulletSpec& s = Current();
  float a = 0.0f;
  if (s.moveTarget == kTargetPoint || s.moveTarget == kTargetPlayer || s.moveTarget == kTargetHoming) {
    Point2f target{s.targetX, s.targetY};
    if (s.moveTarget != kTargetPoint) target = HeroineAimPoint();
    const float dx = target.x - x;
    const float dy = target.y - y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Standing exactly on the target gives no direction; the bullet goes down and to the right
    // instead of dividing by zero.
    if (length == 0.0f) {
      dirX = 1.0f;
      dirY = 1.0f;
    } else {
      dirX = dx / length;
      dirY = dy / length;
    }
    // Without an offset the exact direction is kept. With one, the heading is cut to whole tenths
    // and goes through the table: 45 degrees and an offset of 10 give 450 + 100 = 550.
    if (angleOffset == 0.0f) return;
    const float heading = static_cast<float>(static_cast<int>(BulletHeadingDegrees(dirX, dirY) * 10.0f));
    a = heading + angleOffset * 10.0f;
  } else if (s.moveTarget == kTargetAngle) {
    a = s.targetX * 10.0f + angleOffset * 10.0f;
  } else {
    return;
  }
  a = WrapTenths(a);
  const long long index = static_cast<long long>(a);
  dirX = TableCos(index);
  dirY = TableSin(index);
}

// Must run before frame is restarted, because both counts are compared with it. A split due at 60
// with the clock restarted at frame 25 becomes due at 35; without this it would come late.
void EnemyBullet::LowerPendingFrames() {
  if (steps[1].changeFrame > 0) steps[1].changeFrame -= frame;
  if (splitFrame > 0) splitFrame -= frame;
}

// Uses the current spec as a scratch copy: changes its heading for each piece, hands it to Fire,
// and puts it back. Returns false when the bullet ends with the split.
bool EnemyBullet::SplitNow(bool& stopHere) {
  BulletSpec& s = Current();
  stopHere = false;
  // Lowered before the pieces are fired, so the spec passed to Fire already carries the smaller
  // number.
  s.splitRepeat = static_cast<std::uint16_t>(s.splitRepeat - 1);
  const float keptTargetX = s.targetX;
  const std::array<float, 2> keptPhase = s.phaseAngle;
  const std::uint8_t keptTarget = s.moveTarget;
  const float keptOriginX = s.originX;
  const float keptOriginY = s.originY;

  s.originX = x;
  s.originY = y;
  float base = s.targetX;
  // Aimed bullets have no angle to turn, so their present heading in whole degrees becomes one.
  if (s.moveTarget != kTargetAngle) {
    base = static_cast<float>(static_cast<int>(BulletHeadingDegrees(dirX, dirY)));
    s.targetX = base;
    s.moveTarget = kTargetAngle;
  }
  // Turns add up on one side and start again from the base on the other: base 0, angle 10 and
  // count 2 give 10, 20, 350 and 340, with no piece at 0. Two Meander phases turn a piece twice.
  for (float side : {s.splitAngle, -s.splitAngle}) {
    for (int n = 0; n < s.splitCount; ++n) {
      for (int j = 0; j < 2; ++j) {
        if (s.moveShape[j] == kShapeMeander) {
          s.targetX += side;
          if (s.targetX >= 360.0f) s.targetX -= 360.0f;
          else if (s.targetX < 0.0f) s.targetX += 360.0f;
        } else if (s.moveShape[j] == kShapeCurve) {
          s.phaseAngle[j] += side * 10.0f;
          if (s.phaseAngle[j] >= 3600.0f) s.phaseAngle[j] -= 3600.0f;
          else if (s.phaseAngle[j] < 0.0f) s.phaseAngle[j] += 3600.0f;
        }
      }
      BulletSpec::Fire(steps, step);
    }
    s.targetX = base;
    s.phaseAngle = keptPhase;
  }

  if (s.splitMode == kSplitOnVanish) return false;
  s.targetX = keptTargetX;
  s.phaseAngle = keptPhase;
  s.moveTarget = keptTarget;
  s.originX = keptOriginX;
  s.originY = keptOriginY;
  // The caller returns without advancing frame, so the split time has to move on or the same frame
  // would split again.
  if (s.splitRepeat > 0) splitFrame += s.splitTime;
  stopHere = true;
  return true;
}

// Gives the offset of one of the two movement phases from the origin at time t. Shapes other than
// Curve and Meander leave ox and oy as they were.
void EnemyBullet::Phase(int j, float s, float a, float t, float& ox, float& oy) {
  const BulletSpec& spec = Current();
  const float longR = spec.longRadius[j];
  const float shortR = spec.shortRadius[j];
  const bool ccw = spec.counterClockwise[j] != 0;
  if (spec.moveShape[j] == kShapeCurve) {
    const float d = s * t + a * t * t / 2.0f;
    const float angle = WrapTurn(spec.phaseAngle[j] + d);
    phaseValue[j] = angle;
    float hx = 0.0f;
    float hy = 0.0f;
    // Subtracting the starting point makes the offset zero at the start, so the bullet leaves from
    // its origin. With a vortex the origin is the centre of the curve instead.
    if (spec.vortex == 0.0f) {
      const auto start = static_cast<long long>(spec.phaseAngle[j]);
      hx = longR * TableCos(start);
      hy = shortR * TableSin(start);
    }
    const auto index = static_cast<long long>(angle);
    ox = longR * TableCos(index) - hx;
    oy = ccw ? shortR * TableSin(index) - hy : hy - shortR * TableSin(index);
    ox *= dirX;
    oy *= dirY;
  } else if (spec.moveShape[j] == kShapeMeander) {
    // For a Meander the phase angle is no angle but extra speed of this phase.
    const float d = (s + spec.phaseAngle[j]) * t + a * t * t / 2.0f;
    phaseValue[j] = d;
    if (longR == 0.0f && shortR == 0.0f) {
      if (j == 1 && g_Stage == 4) {
        ox = 0.0f;
        oy = 0.0f;
      } else {
        ox = d * dirX;
        oy = d * dirY;
      }
      return;
    }
    // Here longR is the wave's turn per frame and shortR its width. The cosine shifted by 900
    // tenths equals a negative sine, so both senses start at zero and swing to opposite sides.
    const float wave = WrapTurn(longR * t + (ccw ? 0.0f : 900.0f));
    phaseValue[j] = wave;
    const auto index = static_cast<long long>(wave);
    const float across = ccw ? shortR * TableSin(index) : shortR * TableCos(index);
    // The wave is added at right angles to the flight: for direction (1, 0) it changes only y.
    ox = d * dirX - across * dirY;
    oy = d * dirY + across * dirX;
  }
}

// Returns true when the bullet stays. A bullet off the field is kept by a remaining warp, a
// remaining reflection or its kind in stage 3, tested in that order.
bool EnemyBullet::OutRule() {
  // With gravity, a bullet above the top edge can still fall back, so that edge is practically
  // removed.
  const float lowY = steps[0].gravity > 0.0001f ? -100000.0f : 0.0f;
  const bool out = x - halfWidth >= 639.0f || x + halfWidth <= 0.0f || y - halfHeight >= 479.0f ||
                   y + halfHeight <= lowY;
  if (!out) return true;
  BulletSpec& s = Current();
  if (s.warpCount > 0) {
    // Leaves by one edge and comes in at the opposite one, with its hit box just outside.
    if (corners.corner[0].x >= 639.0f) {
      x = -hitHalfWidth;
    } else if (corners.corner[1].x <= 0.0f) {
      x = 639.0f + hitHalfWidth;
    }
    if (corners.corner[0].y >= 479.0f) {
      y = -hitHalfHeight;
    } else if (corners.corner[2].y <= 0.0f) {
      y = 479.0f + hitHalfHeight;
    }
    // The clock restarts at 0, so the speed gained so far is folded into the starting speed.
    float speed = 0.0f;
    for (int j = 0; j < 2; ++j) {
      if (s.moveShape[j] == kShapeCurve) speed += s.speed + s.acceleration * time;
      else if (s.moveShape[j] == kShapeMeander) speed += s.speed + s.acceleration * time + s.phaseAngle[j];
    }
    s.speed = speed;
    s.originX = x;
    s.originY = y;
    time = 0.0f;
    frame = 0;
    s.warpCount = static_cast<std::uint8_t>(s.warpCount - 1);
    return true;
  }
  if (s.reflectCount > 0) return true;
  if (g_Stage == 3 && s.kind == 4) return true;
  return false;
}

void EnemyBullet::MoveOnStep() {
  BulletSpec& s = Current();
  // Speed limit.
  {
    const float v = s.speed + s.acceleration * time;
    const float limit = s.speedLimit;
    // A limit works in the direction the speed is heading, up or down, with the signs mirrored for
    // negative limits. Speed 2, acceleration 0.5 and limit 4 trigger at time 5, and the bullet
    // goes on at the 4.5 it has reached.
    const bool reached =
        (limit > 0.0f && ((s.acceleration > 0.0f && v > limit) || (s.speed > 0.0f && s.acceleration < 0.0f && v < limit))) ||
        (limit < 0.0f && ((s.acceleration < 0.0f && v < limit) || (s.speed < 0.0f && s.acceleration > 0.0f && v > limit)));
    if (reached) {
      s.speed = v;
      s.acceleration = 0.0f;
      s.speedLimit = 0.0f;
      LowerPendingFrames();
      frame = 1;
      time = 1.0f;
      s.originX = x;
      s.originY = y;
    }
  }

  const float t = time;
  Phase(0, s.speed, s.acceleration, t, offsetX, offsetY);
  Phase(1, s.speed, s.acceleration, t, offset2X, offset2Y);
  if (s.gravity != 0.0f) offsetY += s.gravity * t * t / 2.0f;
  x = s.originX + offsetX + offset2X;
  y = s.originY + offsetY + offset2Y;
}

int EnemyBullet::Update() {
  const int ts = g_TimeStep;
  prevPos = {x, y};

  // Step change.
  if (steps[1].changeFrame == frame && Current().change != 0 && steps[0].kind != kKindRocketPunch) {
    steps[1].originX = x;
    steps[1].originY = y;
    step = 1;
    if (steps[0].kind != steps[1].kind) {
      BulletSpec::Fire(steps, 1);
      return 0;
    }
    frame = 1;
    time = 1.0f;
    InitVelocity();
    steps[1].change = 0;
    if (steps[1].splitMode != kSplitOff) splitFrame = steps[1].splitTime;
  }

  // Split.
  {
    const BulletSpec& s = Current();
    if (s.splitMode != kSplitOff && frame == splitFrame && s.splitRepeat > 0) {
      bool stopHere = false;
      if (!SplitNow(stopHere)) return 0;
      if (stopHere) return 1;
    }
  }

  // Taken only now, because the step change above may have moved Current() to the other spec.
  BulletSpec& s = Current();

  // Homing.
  if (s.moveTarget == kTargetHoming) {
    if (homingTimer != 0) homingTimer -= ts;
    // A timer at 0 aims at once; after that the bullet aims again every 20 frames at a time step
    // of 1.
    if (homingTimer == 0) {
      LowerPendingFrames();
      frame = 1;
      time = 1.0f;
      s.originX = x;
      s.originY = y;
      InitVelocity();
      homingTimer = 20;
    }
  }

  MoveOnStep();

  if (g_Stage == 4 && s.phaseAngle[1] < -1.0f) {
    // Shifts the origin sideways for the next frame: speed 3 and phase -5 give 2 pixels left if
    // phase 0 runs counterclockwise, otherwise 2 right.
    s.originX += (s.speed + s.phaseAngle[1]) * (s.counterClockwise[0] != 0 ? 1.0f : -1.0f);
  }

  BuildCorners();

  if (s.vortex != 0.0f) {
    for (int j = 0; j < 2; ++j) {
      if (s.moveShape[j] != kShapeCurve) continue;
      s.longRadius[j] += s.vortex;
      s.shortRadius[j] += s.vortex;
    }
  }

  // Turns back after more than roam frames. A curve goes on from the angle it has reached, and
  // frame restarts at 0, so the bullet keeps swinging to and fro.
  if (ts != 0 && s.roam > 0 && s.roam < frame) {
    for (int j = 0; j < 2; ++j) {
      if (s.moveShape[j] == kShapeCurve) s.phaseAngle[j] = phaseValue[j];
    }
    s.speed = -s.speed;
    s.acceleration = -s.acceleration;
    LowerPendingFrames();
    frame = 0;
    time = 0.0f;
    s.originX = x;
    s.originY = y;
  }

  if (InField()) {
    // Stage 4 skips this first test so that, during its boss battle, bullets of kind 0 may live in
    // the much wider area below.
    if (g_Stage != 4 && !OutRule()) return 0;
    if (g_GameState == GameState::BossBattle && s.kind == 0 && g_BossDefeated == 0) {
      if (x >= 1280.0f || x <= -640.0f || y >= 960.0f || y <= -480.0f) return 0;
    } else if (!OutRule()) {
      return 0;
    }
  }

  frame += ts;
  time = static_cast<float>(frame) + (ts == 0 ? 0.5f : 0.0f);
  return 1;
}

void EnemyBullet::BounceOnWalls() {
  BulletSpec& s = Current();
  if (s.reflectCount == 0) return;
  const bool right = x + hitHalfWidth > 639.0f;
  const bool left = x - hitHalfWidth < 0.0f;
  const bool bottom = y + hitHalfHeight > 479.0f;
  const bool top = y - hitHalfHeight < 0.0f;
  if (!right && !left && !bottom && !top) return;
  // One axis turns per call, and a side wall goes first in a corner, though the position is pulled
  // back on both axes.
  if (right || left) dirX = -dirX;
  else dirY = -dirY;
  // Keeps the speed gained, since time restarts: 2 with 0.1 over 20 frames becomes 4.
  if (s.acceleration != 0.0f) s.speed += s.acceleration * time;
  if (right) x = 639.0f - hitHalfWidth;
  else if (left) x = hitHalfWidth;
  if (bottom) y = 479.0f - hitHalfHeight;
  else if (top) y = hitHalfHeight;
  s.originX = x;
  s.originY = y;
  BuildCorners();
  LowerPendingFrames();
  time = 1.0f;
  frame = 1;
  s.reflectCount = static_cast<std::uint8_t>(s.reflectCount - 1);
}

int StopBulletAtWall(EnemyTask* wall, EnemyBullet* bullet) {
  WallBox box;
  box.centreX = wall->hitCentre[0];
  box.centreY = wall->hitCentre[1];
  box.halfWidth = wall->hitHalfWidth;
  box.halfHeight = wall->hitHalfHeight;
  box.corners = wall->hitCorners;
  return StopBulletAtWall(box, bullet);
}

// Returns 0 when the bullet is used up and 1 when it flies on, missed or bounced. A wall outside
// the field stops nothing.
int StopBulletAtWall(const WallBox& wall, EnemyBullet* bullet) {
  const QuadCorners& w = wall.corners;
  if (w.corner[0].x >= 639.0f || w.corner[1].x <= 0.0f || w.corner[1].y >= 479.0f || w.corner[2].y <= 0.0f) {
    return 1;
  }
  EnemyBullet& b = *bullet;
  const bool overlap = b.x - b.hitHalfWidth < wall.centreX + wall.halfWidth &&
                       b.x + b.hitHalfWidth > wall.centreX - wall.halfWidth &&
                       b.y + b.hitHalfHeight > wall.centreY - wall.halfHeight &&
                       b.y - b.hitHalfHeight < wall.centreY + wall.halfHeight;
  if (!overlap) return 1;
  BulletSpec& s = b.Current();
  if (s.reflectCount == 0) {
    const int particles = g_QualityLevel == 0 ? 3 : g_QualityLevel == 1 ? 5 : 0;
    for (int i = 0; i < particles; ++i) {
      // Two numbers are drawn and dropped, so a particle takes three from the shared generator.
      g_Random.Next();
      g_Random.Next();
      // The remainder of a signed number may be negative; abs brings it to 0 to 359.
      const int angle = std::abs(static_cast<std::int32_t>(g_Random.Next()) % 360);
      MakePhotonParticle(b.x, b.y, angle, 3.0f);
    }
    return 0;
  }
  const float px = b.hitHalfWidth + wall.halfWidth;
  const float qy = b.hitHalfHeight + wall.halfHeight;
  // The smaller value marks the face the bullet is nearer to. Reach 20 both ways with distances 19
  // across and 5 down gives p = 39 and q = 375, so it hit a side; equal values count as both.
  const float p = px * px - (b.x - wall.centreX) * (b.x - wall.centreX);
  const float q = qy * qy - (b.y - wall.centreY) * (b.y - wall.centreY);
  const bool side = p >= 0.0f && (q < 0.0f || q >= p);
  const bool topOrBottom = (p >= 0.0f && q >= 0.0f && q <= p) || (p < 0.0f && q >= 0.0f);
  if (side) {
    b.dirX = -b.dirX;
    if (s.acceleration != 0.0f) s.speed += s.acceleration * b.time;
    // Set flush against the face, so the boxes no longer overlap on the next test.
    b.x = b.x > wall.centreX ? w.corner[1].x + b.hitHalfWidth : w.corner[0].x - b.hitHalfWidth;
  }
  if (topOrBottom) {
    b.dirY = -b.dirY;
    if (s.acceleration != 0.0f) s.speed += s.acceleration * b.time;
    b.y = b.y > wall.centreY ? w.corner[2].y + b.hitHalfHeight : w.corner[1].y - b.hitHalfHeight;
  }
  s.reflectCount = static_cast<std::uint8_t>(s.reflectCount - 1);
  s.originX = b.x;
  s.originY = b.y;
  if (b.steps[1].changeFrame > 0) b.steps[1].changeFrame -= b.frame;
  if (b.splitFrame > 0) b.splitFrame -= b.frame;
  b.time = 1.0f;
  b.frame = 1;
  return 1;
}
