// One frame of a data-driven enemy's current action: move, leave the field,
// fire or hold, launch the lasers of two special kinds, count children.
#include <algorithm>
#include <cstdint>
#include <new>

#include "core/globals.h"
#include "core/random.h"
#include "enemy/bullet_emitters.h"
#include "world/player_date.h"
#include "enemy/enemy_task.h"
#include "enemy/laser_type_a.h"

namespace {

constexpr std::uint32_t kTranslucentGhost = 0x88FFFFFFu;
constexpr float kHoldDistanceSquared = 10000.0f;  // 100 pixels

// Keeps an enemy while its hit box reaches into the 639 x 479 field widened by 100 pixels. With a
// half width of 4, x = 740 has its left edge at 736 and stays, while x = 745 has it at 741 and is
// out.
bool KeptOnStandardField(const EnemyTask& t) {
  return t.x - t.hitHalfWidth < 739.0f && t.x + t.hitHalfWidth > -100.0f &&
         t.y - t.hitHalfHeight < 579.0f && t.y + t.hitHalfHeight > -100.0f;
}

// Stages 1 to 3: an enemy that is no special kind, no large ghost and not
// oversized fires only while the heroine keeps her distance.
bool IsOrdinary(const Enemy& e) {
  // A size of exactly 1.5 still counts as ordinary. The colour is stored signed, hence the cast
  // before comparing.
  return !(e.kind >= 4 && e.kind <= 7) && static_cast<std::uint32_t>(e.colour) != kTranslucentGhost &&
         e.size <= 1.5f;
}

}  // namespace

// Runs one frame and returns 0 when the enemy has left the field, otherwise 1. The stop test comes
// before MovePhases so that a switch of action already shapes this frame's movement, and
// LeaveField comes after UpdatePlacement because it judges the new position.
int EnemyTask::RunAction() {
  HomingReaim();
  TestSpeedLimit();

  TestStopDistance();
  TestRoam();
  MovePhases();
  UpdatePlacement();
  TestZigzagTurn();

  if (LeaveField()) {
    // Gives the record back; nothing may fire from it afterwards, so the frame ends here.
    definition->inUse = 0;
    return 0;
  }

  FireAndSpawn();
  EndFrame();
  return 1;
}

void EnemyTask::EndFrame() {
  if (returnFireCooldown != 0) {
    // The subtraction is done in int and held at 0, since a negative result would wrap to a large
    // value in the unsigned byte.
    returnFireCooldown = static_cast<std::uint8_t>(std::max(0, returnFireCooldown - g_TimeStep));
  }
  frame += g_TimeStep;
  // While the time step is 0 the frame number stands still and time reads half a frame on, for
  // example 1.5 at frame 1.
  time = static_cast<float>(frame) + (g_TimeStep == 0 ? 0.5f : 0.0f);
}

// Near the heroine, well inside the field: the Stop action takes over, and
// the rest of the frame already runs on it.
void EnemyTask::TestStopDistance() {
  const float stop = definition->stopDistance[action];
  // A stop distance of 0.1 or less switches the test off, and the enemy must be more than 30
  // pixels inside the field's edges.
  if (!(stop > 0.1f && x > 30.0f && x < 609.0f && y > 30.0f && y < 449.0f)) return;
  const Point2f heroine = HeroinePosition();
  const float dx = heroine.x - x;
  const float dy = heroine.y - y;
  if (dx * dx + dy * dy < stop * stop) SwitchAction(0);
}

// Two separate answers: left removes the enemy, while escaped says whether its leaving counts
// against the player. Only both together clear g_NoEnemyEscaped, which this method never sets
// again. Stages outside 1 to 6 let nothing leave.
bool EnemyTask::LeaveField() {
  const Enemy& e = *definition;
  const int k = e.kind;
  bool left = false;
  bool escaped = false;
  switch (g_Stage) {
    case 1:
      left = !KeptOnStandardField(*this);
      escaped = !(k == 7 || static_cast<std::uint32_t>(e.colour) == kTranslucentGhost);
      break;
    case 2:
      left = !KeptOnStandardField(*this);
      escaped = k != 6;
      if (left && k == 2 && g_LaserTypeAList != nullptr) {
        // The beams were constructed with the addresses of this enemy's x and y, so they are
        // erased before the enemy goes. The serial spares beams of other enemies.
        for (TaskIter it(g_LaserTypeAList); it.HasNext();) {
          if (static_cast<LaserTypeA*>(it.Next())->ownerSerial == serial) it.EraseCurrent();
        }
      }
      break;
    case 3:
      left = k != 7 && !KeptOnStandardField(*this);
      escaped = true;
      break;
    case 4:
      left = !KeptOnStandardField(*this);
      // Enemies smaller than 0.95 leave without cost.
      escaped = e.size >= 0.95f;
      break;
    case 5:
      if (k == 0 || k == 1) {
        left = !KeptOnStandardField(*this);
        escaped = true;
      } else if (k == 3) {
        // This kind gets a margin of 200 pixels instead of 100: 639 + 200 = 839 and 479 + 200 =
        // 679.
        left = x - hitHalfWidth >= 839.0f || x + hitHalfWidth <= -200.0f || y - hitHalfHeight >= 679.0f ||
               y + hitHalfHeight <= -200.0f;
        escaped = true;
      } else if (k == 2 || k == 5 || k == 6) {
        // Here escaped stays false, so the loss costs nothing; kind 4 matches no branch and stays.
        left = spriteCorners.corner[0].y >= 579.0f;  // only across the bottom edge
      }
      break;
    case 6:
      left = ((k >= 0 && k <= 5) || k == 7) && !KeptOnStandardField(*this);
      escaped = true;
      break;
    default:
      break;
  }
  if (left && escaped) g_NoEnemyEscaped = 0;
  return left;
}

void EnemyTask::HoldOrFire() {
  const Point2f heroine = HeroinePosition();
  const float dx = heroine.x - x;
  const float dy = heroine.y - y;
  if (dx * dx + dy * dy <= kHoldDistanceSquared) {
    // Postpone the next shots by a frame; nothing fires, no child comes.
    Enemy& e = *definition;
    // Only first-step cells, the even ones, are postponed. Adding 1 keeps a shot as far ahead as
    // before while the frame number moves on by 1: due at 5 on frame 0 becomes due at 6 on frame
    // 1. A 0 stays as it is, and INT32_MAX would overflow.
    for (int c = 0; c < kEnemyCells; c += 2) {
      std::int32_t& t = e.fireTime[action][c];
      if (t != 0 && t != INT32_MAX) ++t;
    }
    return;
  }
  FireEmitters(1);
  ChildStep();
}

void EnemyTask::ChildStep() {
  if (definition->childDelay[action] != 0 && definition->childCount[action] != 0) SpawnChildren();
}

// Chooses by stage and kind who fires, who holds and who makes children. HoldOrFire already
// contains the child step, so its branches must not call children() again. Combinations without a
// branch do nothing.
void EnemyTask::FireAndSpawn() {
  const Enemy& e = *definition;
  const int k = e.kind;
  auto fire = [this] { FireEmitters(1); };
  auto children = [this] { ChildStep(); };
  switch (g_Stage) {
    case 1:
      if (IsOrdinary(e)) {
        HoldOrFire();
      } else {
        fire();
        children();
      }
      break;
    case 2:
      if (IsOrdinary(e)) {
        // These enemies launch their beam at any distance from the heroine and make no children.
        if (k == 2) {
          FireOwnLaser();
        } else if (k < 8) {
          HoldOrFire();
        }
      } else {
        fire();
        if (k != 6) children();
      }
      break;
    case 3:
      if (IsOrdinary(e)) {
        HoldOrFire();
      } else {
        fire();
        if (!(k == 6 && action == 1)) children();
      }
      break;
    case 4:
      if (k >= 0 && k <= 5) {
        HoldOrFire();
      } else if (k == 8 || k == 9) {
        children();
      } else if (k == 10) {
        fire();
      }
      break;
    case 5:
      if (k == 0 || k == 1 || k == 3 || k == 4 || k == 5) {
        HoldOrFire();
      } else if (k == 2) {
        FireLasersFromTop();
      }
      break;
    case 6:
      if (k >= 0 && k <= 3) {
        HoldOrFire();
      } else if (k == 4 || k == 6 || k == 7) {
        fire();
        children();
      }
      break;
    default:
      break;
  }
}

// --- Emitters.

EmitterOwner EnemyTask::Emitters() {
  // Filled afresh for each call because action, frame and position are copies of this moment; the
  // record, angles and sweeps go by pointer.
  EmitterOwner owner;
  owner.record = definition;
  owner.action = action;
  owner.frame = frame;
  owner.emitterAngle = emitterAngle.data();
  owner.emitterSweep = emitterSweep.data();
  owner.serial = serial;
  owner.x = x;
  owner.y = y;
  return owner;
}

void EnemyTask::FireEmitters(int relative, int emitters) {
  EmitterOwner owner = Emitters();
  // Two cells belong to one emitter, the second being the step a bullet changes into, so 3
  // emitters give an end of 6.
  owner.cellEnd = emitters * 2;
  FireDueEmitters(owner, relative);
}

void EnemyTask::FireEmitter(int cell, int lane) { FireEmitterCell(Emitters(), cell, lane); }

// --- Lasers. Cell 9 of the action describes the beam: its roam field is the
// firing time, its split time the repeat interval, its warp count the number
// of beams from the top.

void EnemyTask::FireOwnLaser() {
  Enemy& e = *definition;
  const int a = action;
  // The beam is due on exactly one frame, not from that frame on, so the repeat below must set the
  // next one. A firing time of 0 means no beam.
  if (e.fireTime[a][9] != frame || e.bulletRoam[a][9] == 0) return;
  LaunchOwnLaser(e.fireX[a][9], e.fireY[a][9]);
  if (e.burstInterval[a][9] != 0) {
    e.fireTime[a][9] += e.splitTime[a][9];
    // The repeat turns the emitter; the beams themselves keep their aim.
    float turned = emitterAngle[4] + e.burstAngle[a][9];
    // Tenths of a degree, kept in 0 to below 3600: 3550 turned by 100 gives 3650, stored as 50.
    // One correction is enough for turns of less than a full circle.
    if (turned < 0.0f) {
      turned += 3600.0f;
    } else if (turned >= 3600.0f) {
      turned -= 3600.0f;
    }
    emitterAngle[4] = turned;
  }
}

void EnemyTask::FireLasersFromTop() {
  Enemy& e = *definition;
  const int a = action;
  const int n = e.warpCount[a][9];
  // The test for n == 0 has to stand before the division below.
  if (e.fireTime[a][9] != frame || e.bulletRoam[a][9] == 0 || n == 0) return;
  // One beam in each of n equal strips of the field's width.
  const int w = 639 / n;
  for (int i = 0; i < n; ++i) {
    // With three beams w is 213, so beam 1 falls between 213 and 425. The number is drawn before a
    // slot is asked for, so a full pool does not change the random sequence.
    const auto offset = static_cast<int>(g_EnemyRandom.Next() % static_cast<std::uint32_t>(w));
    LaunchTopLaser(e.fireX[a][9], e.fireY[a][9], static_cast<float>(offset + w * i), -30.0f);
  }
  if (e.burstInterval[a][9] != 0) e.fireTime[a][9] += e.splitTime[a][9];
}

void EnemyTask::LaunchOwnLaser(float muzzleX, float muzzleY) {
  const Enemy& e = *definition;
  const int a = action;
  // An empty pool gives no beam, yet the pose still changes. The beam gets the addresses of x and
  // y here, whereas a beam from the top gets a fixed place.
  if (void* slot = LaserTypeA::PoolTake()) {
    ::new (slot) LaserTypeA(&x, &y, muzzleX, muzzleY, static_cast<float>(e.bulletAttack[a][9]),
                            e.bulletRoam[a][9], e.bulletSpeed[a][9], e.bulletAcceleration[a][9],
                            e.bulletSpeedLimit[a][9], static_cast<std::uint8_t>(e.bulletMoveTarget[a][9]), e.bulletTargetX[a][9],
                            e.bulletTargetY[a][9], facingLeft, serial, 1, 0.0f);
  }
  poseState = 3;
}

void EnemyTask::LaunchTopLaser(float muzzleX, float muzzleY, float px, float py) {
  const Enemy& e = *definition;
  const int a = action;
  if (void* slot = LaserTypeA::PoolTake()) {
    ::new (slot) LaserTypeA(px, py, muzzleX, muzzleY, static_cast<float>(e.bulletAttack[a][9]),
                            e.bulletRoam[a][9], e.bulletSpeed[a][9], e.bulletAcceleration[a][9],
                            e.bulletSpeedLimit[a][9], static_cast<std::uint8_t>(e.bulletMoveTarget[a][9]), e.bulletTargetX[a][9],
                            e.bulletTargetY[a][9], facingLeft, serial, 1, 0.0f);
  }
  // Only a battery that fires once changes the pose; a repeating one keeps it.
  if (e.burstInterval[a][9] == 0) poseState = 5;
}
