// Where a data-driven enemy goes: the heading chosen when a path starts,
// the closed-form motion of the two phases, the path restarts and the
// placement of the sprite and hit quads.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/globals.h"
#include "core/trig_table.h"
#include "world/player_date.h"
#include "enemy/enemy_task.h"
#include "world/stage_state.h"

namespace {

constexpr auto kCurve = static_cast<std::int8_t>(MoveShape::Curve);
constexpr auto kMeander = static_cast<std::int8_t>(MoveShape::Meander);
constexpr auto kNone = static_cast<std::int8_t>(MoveShape::None);
constexpr auto kZigzag = static_cast<std::int8_t>(MoveShape::Zigzag);

// A curve angle keeps whole turns off until its integer part is 0..3599
// (so -0.5 stays -0.5).
float CurveIntoRange(float a) {
  if (!std::isfinite(a)) return 0.0f;
  // Far values lose their whole turns in one step, so the loops below add or take off at most ten.
  // For example, 7250 ends as 50.
  if (a < -36000.0f || a >= 36000.0f) a = std::fmod(a, 3600.0f);
  while (a <= -1.0f) a += 3600.0f;
  while (a >= 3600.0f) a -= 3600.0f;
  return a;
}

// Timer sums are made in 64 bits and brought back through here, so extreme authored values
// saturate instead of overflowing.
std::int32_t ClampToInt(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// Gives the displacement from the path's start at time t in closed form, so no error builds up
// from frame to frame. A false result tells the caller to keep its previous displacement.
bool PhaseDisplacement(const PhaseInput& in, float t, PhaseOutput& out) {
  const float s = in.speed;
  const float c = in.acceleration;
  const float r1 = in.longRadius;
  const float r2 = in.shortRadius;
  const float p = in.phaseAngle;
  const bool ccw = in.counterClockwise != 0;
  switch (in.shape) {
    case kCurve: {
      // s and c turn the angle (tenths of a degree per frame).
      const float theta = CurveIntoRange(p + s * t + 0.5f * c * t * t);
      out.value = theta;
      out.valueSet = true;
      const float ct = CosTenths(theta);
      const float st = SinTenths(theta);
      const float cp = CosTenths(p);
      const float sp = SinTenths(p);
      if (in.phase == 0) {
        // The starting point on the ellipse is subtracted so that the displacement is 0 at time 0.
        // With centreAtOrigin nothing is subtracted, and the start becomes the centre of the
        // orbit.
        const float hx = in.centreAtOrigin ? 0.0f : r1 * cp;
        const float hy = in.centreAtOrigin ? 0.0f : r2 * sp;
        const float dx = r1 * ct - hx;
        const float dy = ccw ? r2 * st - hy : hy - r2 * st;
        out.dx = dx * in.dirX;
        out.dy = dy * in.dirY;
      } else {
        out.dx = r1 * ct - r1 * cp;
        // With p = 0, radii 100 and 50 and theta at 900, the displacement is -100 on x and 50 on
        // y, or -50 when the flag is clear.
        out.dy = ccw ? r2 * st - r2 * sp : r2 * sp - r2 * st;
      }
      return true;
    }
    case kMeander: {
      // The phase angle acts as a speed correction here.
      const float d = (p + s) * t + 0.5f * c * t * t;
      out.value = d;
      out.valueSet = true;
      // Without a wave the motion is a straight line, and the reported value stays the distance.
      if (r1 == 0.0f && r2 == 0.0f) {
        out.dx = d * in.dirX;
        out.dy = d * in.dirY;
        return true;
      }
      // The extra 900 goes with the cosine below, so both variants start at 0 and swing to
      // opposite sides. With r1 = 10, r2 = 20 and t = 90 the sideways offset is 20 or -20.
      const float w = WrapTenths(ccw ? r1 * t : r1 * t + 900.0f);
      out.value = w;
      const float l = ccw ? r2 * SinTenths(w) : r2 * CosTenths(w);
      // The wave is laid along (-dirY, dirX), at right angles to the heading.
      out.dx = d * in.dirX - l * in.dirY;
      out.dy = d * in.dirY + l * in.dirX;
      return true;
    }
    case kZigzag:
      if (in.phase == 0) {
        const float d = (p + s) * t + 0.5f * c * t * t;
        out.value = d;
        out.valueSet = true;
        out.dx = d * in.dirX;
        // The turns are not computed here: they change dirX and dirY, and each leg is a straight
        // path of its own.
        out.dy = d * in.dirY;
      } else {
        out.dx = 0.0f;
        out.dy = 0.0f;
      }
      return true;
    case kNone:
      if (in.phase == 0) return false;  // holds its last displacement
      out.dx = 0.0f;
      out.dy = 0.0f;
      return true;
    default:
      return false;
  }
}

void EnemyTask::HeadTowards(float tx, float ty) {
  const float dx = tx - x;
  const float dy = ty - y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (!std::isfinite(length)) {
    // A target out of all reason (or NaN) still leaves a defined heading.
    dirX = 1.0f;
    dirY = 0.0f;
  } else if (length == 0.0f) {
    dirX = 1.0f;  // standing on the target: (1, 1), as authored data expects
    dirY = 1.0f;
  } else {
    dirX = dx / length;
    dirY = dy / length;
  }
  // The offset is in degrees and turns the heading after aiming. Rebuilding it from an angle also
  // brings the (1, 1) case back to unit length.
  if (angleOffset != 0.0f) {
    const float a = WrapTenths(static_cast<float>(HeadingTenths(dirX, dirY)) + angleOffset * 10.0f);
    dirX = CosTenths(a);
    dirY = SinTenths(a);
  }
}

// Sets only the direction, and for a zigzag the side. Start point, time and frame belong to the
// callers, which reset them around this call.
void EnemyTask::StartMovement() {
  const Enemy& e = *definition;
  const int a = action;
  switch (static_cast<MoveTarget>(e.moveTarget[a])) {
    case MoveTarget::Point:
      HeadTowards(e.targetX[a], e.targetY[a]);
      break;
    case MoveTarget::Angle: {
      const float t = WrapTenths(e.targetX[a] * 10.0f + angleOffset * 10.0f);
      dirX = CosTenths(t);
      dirY = SinTenths(t);
      break;
    }
    case MoveTarget::Player:
    case MoveTarget::Homing: {
      const Point2f heroine = HeroinePosition();
      HeadTowards(heroine.x, heroine.y);
      break;
    }
    default:
      break;
  }
  if (e.moveShape[a][0] == kZigzag) {
    // The first leg goes off at half the turn angle.
    float t = Atan2Tenths(dirY, dirX);
    // longRadius holds the full turn in degrees for a zigzag. Half of it first and full turns
    // later keep the legs even about the heading: 60 with heading 0 gives -30, 30, -30.
    const float half = e.longRadius[a][0] * 0.5f * 10.0f;
    if (zigzagSide != 0) {
      zigzagSide = 0;
      t += half;
    } else {
      zigzagSide = 1;
      t -= half;
    }
    t = WrapTenths(t);
    dirX = CosTenths(t);
    dirY = SinTenths(t);
  }
}

void EnemyTask::ZigzagTurn() {
  const Enemy& e = *definition;
  const int a = action;
  float t = Atan2Tenths(dirY, dirX);
  const float full = e.longRadius[a][0] * 10.0f;
  if (zigzagSide != 0) {
    zigzagSide = 0;
    t += full;
  } else {
    zigzagSide = 1;
    t -= full;
  }
  t = WrapTenths(t);
  dirX = CosTenths(t);
  dirY = SinTenths(t);
  // The second radius is the length of a leg in frames.
  zigzagTimer = TruncToInt(e.shortRadius[a][0]);
}

// Moves the path's origin to the current position and rebases what is counted in frames. It reads
// frame, so callers reset frame and time only afterwards.
void EnemyTask::RestartPath(int n, bool keepZigzag) {
  Enemy& e = *definition;
  const int a = action;
  for (int c = 0; c < kEnemyCells; ++c) {
    if (e.burstInterval[a][c] == 0) continue;
    const std::int64_t t = static_cast<std::int64_t>(e.fireTime[a][c]) - frame;
    // A burst due at 50 is due at 20 after a restart at frame 30; one already overdue is set to 1.
    e.fireTime[a][c] = t <= 0 ? 1 : ClampToInt(t);
  }
  // A turn has just loaded a fresh timer, which must not be shortened by the frames of the old
  // leg.
  if (!keepZigzag && e.moveShape[a][0] == kZigzag) {
    zigzagTimer = ClampToInt(std::max<std::int64_t>(0, static_cast<std::int64_t>(zigzagTimer) - frame));
  }
  e.startX = x;
  e.startY = y;
  if (e.changeCondition[a] == static_cast<std::int8_t>(ActionChange::Elapsed)) {
    // n is passed separately because a roam reversal deducts its roam length instead of the
    // current frame.
    e.changeValue[a] = std::max(0.0f, e.changeValue[a] - static_cast<float>(n));
  }
}

void EnemyTask::HomingReaim() {
  if (definition->moveTarget[action] != static_cast<std::int8_t>(MoveTarget::Homing)) return;
  // The timer takes 20 calls to run out and the next call aims again, so the heading is renewed on
  // every 21st call.
  if (homingTimer != 0) {
    --homingTimer;
    return;
  }
  // The old frame count is needed here, and x and y become the start from which the new heading is
  // taken.
  RestartPath(frame);
  frame = 1;
  time = 1.0f;
  StartMovement();
  homingTimer = 20;
}

void EnemyTask::TestSpeedLimit() {
  Enemy& e = *definition;
  const int a = action;
  const float s = e.speed[a];
  const float c = e.acceleration[a];
  const float limit = e.speedLimit[a];
  const float v = c * time + s;
  bool reached = false;
  // A limit of 0 means none. A positive one can be met by speeding up past it or by slowing down
  // below it, and a negative one mirrors this. Speed 2, acceleration 0.5 and limit 5 trigger at
  // time 7, when v is 5.5.
  if (limit > 0.0f) {
    reached = (c > 0.0f && v > limit) || (s > 0.0f && c < 0.0f && v < limit);
  } else if (limit < 0.0f) {
    reached = (c < 0.0f && v < limit) || (s < 0.0f && c > 0.0f && v > limit);
  }
  if (!reached) return;
  e.acceleration[a] = 0.0f;
  e.speed[a] = limit;
  // Clearing the limit keeps this test from firing again on the now constant speed.
  e.speedLimit[a] = 0.0f;
  // The position is computed from the path's start, so a changed speed without a new start would
  // make the enemy jump.
  RestartPath(frame);
  time = 0.0f;
  frame = 0;
}

void EnemyTask::TestRoam() {
  Enemy& e = *definition;
  const int a = action;
  const std::int32_t roam = e.roam[a];
  if (!(roam > 0 && roam < frame)) return;
  for (int p = 0; p < 2; ++p) {
    // A curve goes on from the angle it has reached, as stored by MovePhases; from its old phase
    // angle it would retrace the wrong arc.
    if (e.moveShape[a][p] == kCurve) e.phaseAngle[a][p] = phaseValue[p];
  }
  // With both signs turned, s * t + c * t * t / 2 is the exact opposite at the same t, so the
  // reversed motion mirrors the one before it.
  e.acceleration[a] = -e.acceleration[a];
  e.speed[a] = -e.speed[a];
  RestartPath(roam);
  time = 0.0f;
  frame = 0;
}

void EnemyTask::MovePhases() {
  const Enemy& e = *definition;
  const int a = action;
  // The two phases share speed, acceleration and heading but have their own shape, radii and phase
  // angle. Their displacements are added in UpdatePlacement.
  for (int p = 0; p < 2; ++p) {
    PhaseInput in;
    in.phase = p;
    in.shape = e.moveShape[a][p];
    in.speed = e.speed[a];
    in.acceleration = e.acceleration[a];
    in.longRadius = e.longRadius[a][p];
    in.shortRadius = e.shortRadius[a][p];
    in.phaseAngle = e.phaseAngle[a][p];
    in.counterClockwise = e.counterClockwise[a][p];
    in.dirX = dirX;
    in.dirY = dirY;
    // The stage-4 boss's second body circles its own start in that action.
    in.centreAtOrigin = p == 0 && g_Stage == 4 && e.kind == 9 && a == 2;
    PhaseOutput out;
    const bool moved = PhaseDisplacement(in, time, out);
    // Stored apart from the displacement, since TestRoam later needs the angle a curve has
    // reached.
    if (out.valueSet) phaseValue[p] = out.value;
    if (!moved) continue;
    if (p == 0) {
      offsetX = out.dx;
      offsetY = out.dy;
    } else {
      offset2X = out.dx;
      offset2Y = out.dy;
    }
  }
}

void EnemyTask::TestZigzagTurn() {
  const Enemy& e = *definition;
  if (e.moveShape[action][0] != kZigzag || zigzagTimer > frame) return;
  // The turn comes before the restart, which is told to keep the timer loaded here.
  ZigzagTurn();
  RestartPath(frame, true);
  frame = 0;
  time = 0.0f;
}

void EnemyTask::UpdatePlacement() {
  Enemy& e = *definition;
  const float previousX = x;
  const float previousY = y;
  // The position before the move is saved first; the contact tests use it as the start of their
  // sweep.
  trail[0][0] = x;
  trail[0][1] = y;
  x = offsetX + e.startX + offset2X;
  y = offsetY + e.startY + offset2Y;
  movedX = x - previousX;

  const float heroineX = HeroineHitCentre().x;
  // Facing follows horizontal movement; an enemy that did not move sideways faces the heroine
  // instead.
  auto ruleD = [&](bool alsoFarRight) {
    if (movedX < 0.0f) {
      facingLeft = 1;
    } else if (movedX > 0.0f) {
      facingLeft = 0;
    } else {
      facingLeft = (heroineX <= x || (alsoFarRight && heroineX > 640.0f)) ? 1 : 0;
    }
  };
  const int k = e.kind;
  switch (g_Stage) {
    case 1:
      if (k == 1 || k == 2) {
        facingLeft = 1;
      } else {
        ruleD(false);
      }
      break;
    case 2:
      if (k == 4 || k == 6 || k == 7) {
        // While it stands still in a nonzero pose, this kind keeps the facing it had.
        facingLeft = 1;
      } else if (!(k == 2 && movedX == 0.0f && poseState != 0)) {
        ruleD(false);
      }
      break;
    case 3:
      if (k >= 0 && k <= 5) {
        ruleD(false);
      } else if (k == 6 && !(movedX == 0.0f && action == 3)) {
        ruleD(false);
      }
      break;
    case 4:
      if (k == 0 || k == 2 || k == 3 || k == 8 || k == 9) {
        ruleD(false);
      } else if (k == 1) {
        facingLeft = 1;
        // x is already computed, so the shifted start shows from the next placement on. It drifts
        // only while the time step is nonzero.
        if (g_TimeStep != 0) e.startX -= 1.0f;
      } else if (k == 4) {
        facingLeft = 1;
      } else if (k == 5) {
        if (g_TimeStep != 0) e.startX -= 1.0f;
        facingLeft = y >= 240.0f ? 1 : 0;
      } else if (k == 10) {
        // This is the reverse of the heroine test in ruleD.
        facingLeft = heroineX > x ? 1 : 0;
      }
      break;
    case 5:
      if (k == 0 || k == 1 || k == 3 || k == 8) {
        ruleD(false);
      } else if (k == 2) {
        facingLeft = 1;
        if (g_StageFrame != 0) e.startY += 0.25f;
      } else if (k == 5 || k == 6) {
        facingLeft = 1;
        if (g_StageFrame != 0) e.startY += 0.5f;
      } else if (k == 7) {
        facingLeft = 1;
      }
      break;
    case 6:
      if (k == 0 || k == 1 || k == 3 || k == 6 || k == 7 || k == 8) {
        ruleD(true);
      } else if (k == 4) {
        facingLeft = 1;
      }
      break;
    default:
      break;
  }

  hitCentre = {x, y};
  if (spriteRadius > 0.5f) {
    const float dx = x - previousX;
    const float dy = y - previousY;
    // Without movement there is no direction, so the last rotation is kept.
    if ((dx != 0.0f || dy != 0.0f) && std::sqrt(dx * dx + dy * dy) != 0.0f) {
      const float r = Atan2Tenths(dy, dx);
      // Half a turn is taken off when facing left, so moving straight left (1800) gives rotation 0
      // and the picture stays upright.
      rotation = WrapTenths(facingLeft != 0 ? r - 1800.0f : r);
    }
    RotatedQuadCornersOffset(x, y, spriteCorners, rotation, 0.0f, spriteRadius);
    RotatedRectCorners(x, y, hitCorners, rotation, 0.0f, hitRadius, hitDiagonalAngle);
    return;
  }
  PlaceUprightQuads();
}

// Needs x and y to be final, and ignores rotation, so it suits sprites that are not turned along
// their path.
void EnemyTask::PlaceUprightQuads() {
  spriteCorners = RectCorners(x - halfWidth, x + halfWidth, y - halfHeight, y + halfHeight);
  hitCentre = {x, y};
  hitCorners = RectCorners(x - hitHalfWidth, x + hitHalfWidth, y - hitHalfHeight, y + hitHalfHeight);
}
