/*
 * Finds enemies that touch a wall or each other, corrects their place and heading, and rewrites
 * their path so that later movement starts from there. Two crystals go from a box test to a swept
 * circle test, then either exchange velocities or, when already overlapping, are pushed apart a
 * little at a time. Wall contacts share one choice of axis and are set flush at once. Both routes
 * end in the same restart, which writes to the enemy's record as well as its task. The tests rely
 * on the trail, hit centre and hit quads being current.
 */
#include "enemy/enemy_contacts.h"

#include <algorithm>
#include <cmath>

#include "core/globals.h"
#include "core/trig_table.h"
#include "enemy/partition_water_mirror.h"
#include "enemy/stage_enemies.h"
#include "sound/sound_manager.h"

namespace {

constexpr int kChannelCrystal = 25;
constexpr float kDegreesPerRadian = 57.2957763671875f;

struct Vec {
  float x = 0.0f;
  float y = 0.0f;
};

// The position before the latest move, which the swept test takes as its starting point.
Vec Trail(const EnemyTask& t) { return {t.trail[0][0], t.trail[0][1]}; }

// The unit vector of (x, y); a zero vector (two bodies on one spot) gets a
// fixed direction rather than none.
Vec Unit(float x, float y) {
  const float length = std::sqrt(x * x + y * y);
  // The negated comparison also catches a NaN length, which a plain test for length <= 0 would let
  // through.
  if (!(length > 0.0f) || !std::isfinite(length)) return {1.0f, 0.0f};
  return {x / length, y / length};
}

float Degrees(float y, float x) { return std::atan2(y, x) * kDegreesPerRadian; }

// The action indexes fixed arrays in the record, so a value outside them is held at the nearest
// valid index.
int Action(const EnemyTask& t) { return std::clamp(t.action, 0, kEnemyActions - 1); }

// Speed along the path at the current path time.
float PathSpeed(const EnemyTask& t) {
  const Enemy& e = *t.definition;
  const int a = Action(t);
  return e.acceleration[a] * t.time + e.speed[a];
}

// A new heading in degrees, kept as a fixed angle.
void Steer(EnemyTask& t, float degrees) {
  // The target is stored first because StartMovement derives dirX and dirY from it. A homing or
  // point target of this action is replaced, so later starts of the path keep the given angle.
  Enemy& e = *t.definition;
  const int a = Action(t);
  e.moveTarget[a] = static_cast<std::int8_t>(MoveTarget::Angle);
  e.targetX[a] = degrees;
  t.StartMovement();
}

void UprightBox(QuadCorners& q, float x, float y, float hw, float hh) { q = RectCorners(x - hw, x + hw, y - hh, y + hh); }

// The path starts again from where a push left the enemy, so that its
// motion carries on smoothly; the bursts keep their rhythm.
void RestartAfterPush(EnemyTask& t, bool turnedQuads, bool childStep) {
  Enemy& e = *t.definition;
  const int a = Action(t);
  e.startX = t.x;
  e.startY = t.y;
  t.hitCentre = {t.x, t.y};
  // Turned quads follow the direction from the trail to the corrected position, less half a turn
  // when facing left. Callers must therefore have set x and y already.
  if (turnedQuads && t.spriteRadius > 0.5f) {
    const float dx = t.x - t.trail[0][0];
    const float dy = t.y - t.trail[0][1];
    float r = 0.0f;
    if (dx != 0.0f || dy != 0.0f) r = WrapTenths(Atan2Tenths(dy, dx) - (t.facingLeft != 0 ? 1800.0f : 0.0f));
    RotatedQuadCornersOffset(t.x, t.y, t.spriteCorners, r, 0.0f, t.spriteRadius);
    RotatedRectCorners(t.x, t.y, t.hitCorners, r, 0.0f, t.hitRadius, t.hitDiagonalAngle);
  } else {
    UprightBox(t.spriteCorners, t.x, t.y, t.halfWidth, t.halfHeight);
    UprightBox(t.hitCorners, t.x, t.y, t.hitHalfWidth, t.hitHalfHeight);
  }
  for (int c = 0; c < kEnemyCells; ++c) {
    // What is left of the running interval becomes the new wait: interval 20 at frame 50 gives 20
    // - 10 = 10. Interval 0 is skipped, which also avoids a division by zero.
    const std::int32_t interval = e.burstInterval[a][c];
    if (interval != 0) e.fireTime[a][c] = interval - t.frame % interval;
  }
  // Frames already spent are taken off a time-based action change. Without this, every push would
  // put the change off again, since the frame count starts anew below.
  if (e.changeCondition[a] == static_cast<std::int8_t>(ActionChange::Elapsed)) {
    e.changeValue[a] = std::max(0.0f, e.changeValue[a] - static_cast<float>(t.frame));
  }
  if (e.moveShape[a][0] == static_cast<std::int8_t>(MoveShape::Zigzag)) {
    t.zigzagTimer = std::max(0, t.zigzagTimer - t.frame);
  }
  if (childStep) t.childTimer = std::max(0, t.childTimer - t.frame);
  // These resets come last because the steps above still read the old frame count.
  t.time = 1.0f;
  t.frame = 1;
}

// Some of the hit quad lies inside the field.
bool HitQuadOnField(const EnemyTask& t) {
  const QuadCorners& q = t.hitCorners;
  // Corner 0 is top left, 1 top right and 2 bottom right. The comparisons are strict, so a quad
  // that merely touches the limit counts as outside.
  return q.corner[0].x < 639.0f && q.corner[1].x > 0.0f && q.corner[1].y < 479.0f && q.corner[2].y > 0.0f;
}

}  // namespace

WallAxes WallPushAxes(const EnemyTask& enemy, const EnemyTask& wall, float& dx, float& dy) {
  const float wx = wall.hitCentre[0];
  const float wy = wall.hitCentre[1];
  const bool overlap = enemy.x - enemy.hitHalfWidth <= wx + wall.hitHalfWidth &&
                       enemy.x + enemy.hitHalfWidth >= wx - wall.hitHalfWidth &&
                       enemy.y - enemy.hitHalfHeight <= wy + wall.hitHalfHeight &&
                       enemy.y + enemy.hitHalfHeight >= wy - wall.hitHalfHeight;
  // dx and dy stay untouched on this return, so a caller must look at the axes before using them.
  if (!HitQuadOnField(wall) || !overlap) return {};
  dx = enemy.x - wx;
  dy = enemy.y - wy;
  const float sx = enemy.hitHalfWidth + wall.hitHalfWidth;
  const float sy = enemy.hitHalfHeight + wall.hitHalfHeight;
  // Squared reach less squared offset ranks the depth on each axis without a square root. Reaches
  // of 78 and 100 with offsets of -73 and 0 give 755 and 10000, so the enemy leaves along x.
  const float px = sx * sx - dx * dx;
  const float py = sy * sy - dy * dy;
  if (px >= 0.0f && py >= 0.0f && px == py) return {true, true};
  if (px >= 0.0f && (py < 0.0f || px < py)) return {true, false};
  if (py >= 0.0f) return {false, true};
  return {};
}

void FlushAgainstWallX(EnemyTask& t, const EnemyTask& wall, float dx) {
  // Left is also the choice for an enemy exactly level with the wall's centre, where dx is 0.
  t.x = dx <= 0.0f ? wall.hitCorners.corner[0].x - t.hitHalfWidth : wall.hitCorners.corner[1].x + t.hitHalfWidth;
}
void FlushAgainstWallY(EnemyTask& t, const EnemyTask& wall, float dy) {
  t.y = dy <= 0.0f ? wall.hitCorners.corner[1].y - t.hitHalfHeight : wall.hitCorners.corner[2].y + t.hitHalfHeight;
}

void RestartAfterWallPush(EnemyTask& t) { RestartAfterPush(t, false, false); }

namespace {

void SpeedStep(EnemyTask& t) {
  Enemy& e = *t.definition;
  const int a = Action(t);
  // The speed gained so far is folded into the base speed, because the restart sets the path time
  // back to 1. Speed 3 with acceleration 0.5 at time 4 becomes 5.
  if (e.acceleration[a] != 0.0f) e.speed[a] += e.acceleration[a] * t.time;
}

}  // namespace

float CrystalMass(float size) {
  // Limits between the sizes are used instead of equality, so a size need not be exact: 0.5 weighs
  // 0.05 and 0.3 weighs 0.01.
  if (size > 0.95f) return 1.0f;
  if (size > 0.45f) return 0.05f;
  return 0.01f;
}

bool EnemyTypeE::TakesPartInContacts() const {
  const float size = definition->size;
  // A size between the two limits joins in only after action 0 and from frame 2 on. A restart sets
  // the frame to 1, so such a crystal sits out further tests until its count moves on.
  return size > 0.95f || size <= 0.45f || (frame > 1 && action != 0);
}

void EnemyTypeE::CheckContacts() {
  if (!TakesPartInContacts()) return;
  // Each pair meets once a frame: a crystal is paired with those behind it.
  for (Task* t = next; g_EnemyTypeEList != nullptr && t != g_EnemyTypeEList->ActiveSentinel(); t = t->next) {
    auto* other = static_cast<EnemyTypeE*>(t);
    // t->next is read after the contact is settled, so a contact may move crystals but must not
    // take them off the list.
    if (other->TakesPartInContacts()) TestEnemyContact(*this, *other);
  }
}

void CheckEnemyTypeEContacts(Task* crystal) { static_cast<EnemyTypeE*>(crystal)->CheckContacts(); }

void TestEnemyContact(EnemyTask& a, EnemyTask& b) {
  if (&a == &b || !HitQuadOnField(b)) return;
  const QuadCorners& p = a.hitCorners;
  const QuadCorners& q = b.hitCorners;
  // Edges that just touch count as overlap here; the circles then decide whether there is a real
  // contact.
  const bool overlap = p.corner[0].x <= q.corner[1].x && p.corner[1].x >= q.corner[0].x &&
                       p.corner[0].y <= q.corner[2].y && p.corner[2].y >= q.corner[0].y;
  if (overlap) CollideEnemies(a, b);
}

void CollideEnemies(EnemyTask& a, EnemyTask& b) {
  const Vec ta = Trail(a);
  const Vec tb = Trail(b);
  // s is the separation before the move and d its change over the move, so at time t between 0 and
  // 1 the separation is s + t * d.
  const Vec s{tb.x - ta.x, tb.y - ta.y};
  const Vec d{(b.x - a.x) - s.x, (b.y - a.y) - s.y};
  // Without relative motion there is no contact time to solve for, and qa would be a zero divisor
  // below.
  if (d.x == 0.0f && d.y == 0.0f) return;
  const float radius = a.hitHalfWidth + b.hitHalfWidth;
  const float qa = d.x * d.x + d.y * d.y;
  // This is half the linear coefficient of the quadratic for |s + t * d| = radius, which is why
  // the factors 2 and 4 are absent below.
  const float qb = d.x * s.x + d.y * s.y;
  const float disc = qb * qb - qa * (s.x * s.x + s.y * s.y - radius * radius);
  if (disc < 0.0f) return;
  const float root = std::sqrt(disc);
  // The earlier root is the first touch. Centres going from 215 to 205 apart with a radius sum of
  // 210 give qa = 100, qb = -2150 and root = 2100, so t1 = 50 / 100 = 0.5.
  const float t1 = (-qb - root) / qa;
  const float t2 = (root - qb) / qa;
  if (t1 > 1.0f && t2 > 1.0f) return;
  // The circles met before this move began, so it holds no moment of impact to go back to.
  if (t1 < 0.0f) {
    BounceEnemiesApart(a, b);
    return;
  }
  // Both bodies are taken back to the moment of impact, since the line between their centres there
  // sets the direction of the exchange.
  const Vec pa{ta.x + t1 * (a.x - ta.x), ta.y + t1 * (a.y - ta.y)};
  const Vec pb{tb.x + t1 * (b.x - tb.x), tb.y + t1 * (b.y - tb.y)};
  const Vec n = Unit(pb.x - pa.x, pb.y - pa.y);
  const float speedA = PathSpeed(a);
  const float speedB = PathSpeed(b);
  const Vec va{a.dirX * speedA, a.dirY * speedA};
  const Vec vb{b.dirX * speedB, b.dirY * speedB};
  const float ma = CrystalMass(a.definition->size);
  const float mb = CrystalMass(b.definition->size);
  // Each body's change is weighted by the other's mass, which keeps the total momentum. With
  // masses of 1 and speeds of 5 and -5 along n, j = 2 * 10 / 2 = 10, and the two leave at -5 and
  // 5.
  const float j = 2.0f * ((va.x - vb.x) * n.x + (va.y - vb.y) * n.y) / (ma + mb);
  const Vec va2{va.x - mb * j * n.x, va.y - mb * j * n.y};
  const Vec vb2{vb.x + ma * j * n.x, vb.y + ma * j * n.y};

  // Both results are computed before this changes either body. The rest of the move, 1 - t1, is
  // spent at the new velocity from the point of impact.
  auto leave = [t1](EnemyTask& body, const Vec& p, const Vec& v, bool childStep) {
    Enemy& e = *body.definition;
    e.speed[Action(body)] = std::sqrt(v.x * v.x + v.y * v.y);
    Steer(body, Degrees(v.y, v.x));
    body.trail[0][0] = body.x;
    body.trail[0][1] = body.y;
    body.x = p.x + v.x * (1.0f - t1);
    body.y = p.y + v.y * (1.0f - t1);
    RestartAfterPush(body, false, childStep);
  };
  leave(a, pa, va2, false);
  leave(b, pb, vb2, true);
  // Reached only after a swept contact; a pair that is pushed apart returns earlier and posts
  // nothing here.
  PostEffectRequest(kChannelCrystal, 1);
}

void BounceEnemiesApart(EnemyTask& a, EnemyTask& b) {
  // From B to A; two crystals on one spot part along x, A to the left.
  const Vec ab = Unit(b.x - a.x, b.y - a.y);
  const Vec u{-ab.x, -ab.y};
  // A large crystal keeps its heading and is only displaced.
  if (a.definition->size <= 0.94f) Steer(a, Degrees(u.y, u.x));
  if (b.definition->size <= 0.94f) Steer(b, Degrees(-u.y, -u.x));

  // Offsets and sides are settled before either body moves, so the two pushes stay opposite.
  const float ox = a.x - b.hitCentre[0];
  const float oy = a.y - b.hitCentre[1];
  const float sx = a.hitHalfWidth + b.hitHalfWidth;
  const float sy = a.hitHalfHeight + b.hitHalfHeight;
  const float px = sx * sx - ox * ox;
  const float py = sy * sy - oy * oy;
  const bool alongX = px >= 0.0f && py >= 0.0f;
  const bool alongY = py >= 0.0f;

  // A tenth of the overlap per frame, each away from the other: A to the
  // left (up) when it stands left of (above) B's centre, B the other way.
  auto push = [&](EnemyTask& body, const EnemyTask& other, bool left, bool up) {
    Enemy& e = *body.definition;
    const int act = Action(body);
    if (e.acceleration[act] != 0.0f) {
      const float v = body.time * e.acceleration[act] + e.speed[act];
      if (e.speedLimit[act] < v) e.speed[act] = v;
    }
    const QuadCorners& o = other.hitCorners;
    if (alongX) {
      body.x = left ? body.x - ((body.x + body.hitHalfWidth) - o.corner[0].x) / 10.0f
                    : body.x + (o.corner[1].x - (body.x - body.hitHalfWidth)) / 10.0f;
    }
    if (alongY) {
      body.y = up ? body.y - ((body.y + body.hitHalfHeight) - o.corner[1].y) / 10.0f
                  : body.y + (o.corner[2].y - (body.y - body.hitHalfHeight)) / 10.0f;
    }
    RestartAfterPush(body, false, false);
  };
  const bool aLeft = ox <= 0.0f;
  const bool aUp = oy <= 0.0f;
  push(a, b, aLeft, aUp);
  // A's push has rebuilt its hit corners, so B works from a smaller overlap: of 44 pixels A clears
  // 4.4, and B then clears a tenth of the remaining 39.6.
  push(b, a, !aLeft, !aUp);
}

int PushEnemyOutOfWall(Task* enemyTask, Task* wallTask) {
  auto& enemy = *static_cast<EnemyTask*>(enemyTask);
  const auto& wall = *static_cast<const EnemyTask*>(wallTask);
  // Only an opaque white enemy is stopped; the illusory ones pass.
  if (static_cast<std::uint32_t>(enemy.definition->colour) != 0xFFFFFFFFu) return 1;
  float dx = 0.0f;
  float dy = 0.0f;
  const WallAxes axes = WallPushAxes(enemy, wall, dx, dy);
  if (!axes.x && !axes.y) return 1;
  if (axes.x) {
    SpeedStep(enemy);
    FlushAgainstWallX(enemy, wall, dx);
  }
  if (axes.y) {
    SpeedStep(enemy);
    FlushAgainstWallY(enemy, wall, dy);
  }
  RestartAfterPush(enemy, true, false);
  return 1;
}

int PushEnemyTypeEOutOfWall(Task* crystalTask, Task* wallTask) {
  auto& crystal = *static_cast<EnemyTask*>(crystalTask);
  const auto& wall = *static_cast<const EnemyTask*>(wallTask);
  Enemy& e = *crystal.definition;
  if (e.size < 0.95f && crystal.action == 0) return 1;  // still fading in
  float dx = 0.0f;
  float dy = 0.0f;
  const WallAxes axes = WallPushAxes(crystal, wall, dx, dy);
  if (!axes.x && !axes.y) return 1;
  const int a = Action(crystal);
  // Read before Steer overwrites targetX, and turned from degrees into tenths.
  const float theta = e.targetX[a] * 10.0f;
  float c = CosTenths(theta);
  const float s = SinTenths(theta);
  if (axes.x) {
    // A vertical side mirrors the x component: 30 degrees becomes 150. The changed c is kept, so a
    // hit on both axes ends with both components reversed, at -150.
    c = -c;
    Steer(crystal, Degrees(s, c));
    SpeedStep(crystal);
    FlushAgainstWallX(crystal, wall, dx);
  }
  if (axes.y) {
    Steer(crystal, Degrees(-s, c));
    SpeedStep(crystal);
    FlushAgainstWallY(crystal, wall, dy);
  }
  RestartAfterPush(crystal, false, false);
  return 1;
}

int WaterBreaksPartition(Task* waterTask, Task* partitionTask) {
  const auto& water = *static_cast<const EnemyTask*>(waterTask);
  auto& partition = *static_cast<EnemyTask*>(partitionTask);
  // The water's box less 10 pixels at its top and bottom.
  const float top = water.y - water.hitHalfHeight + 10.0f;
  const float bottom = water.y + water.hitHalfHeight - 10.0f;
  const float px = partition.hitCentre[0];
  const float py = partition.hitCentre[1];
  const bool overlap = px - partition.hitHalfWidth < water.x + water.hitHalfWidth &&
                       px + partition.hitHalfWidth > water.x - water.hitHalfWidth &&
                       py - partition.hitHalfHeight < bottom && py + partition.hitHalfHeight > top;
  // Zero durability is the whole effect; the partition stays on its list. Water spanning 455 to
  // 487 counts as 465 to 477, so a partition ending at 462 survives and one ending at 466 does
  // not.
  if (overlap) partition.definition->durability = 0.0f;
  return 1;
}
