/*
 * Builds an enemy on its record, decides when it changes action and carries the change out. Update
 * tests for a change first and then runs the action, so a switch takes effect in the same frame.
 * Running an action alters the record itself, so the action's values are saved on entry and
 * written back on leaving; an action entered again then starts from its original numbers.
 */
#include "enemy/enemy_task.h"

#include <cmath>
#include <limits>

#include "core/trig_table.h"
#include "enemy/laser_type_a.h"

std::int32_t g_EnemySerialCounter = 0;
std::int32_t g_NoEnemyEscaped = 1;

namespace {

bool IsAction(int a) { return a >= 0 && a < kEnemyActions; }

}  // namespace

// --- Helpers.

std::int32_t TruncToInt(float v) {
  // Converting NaN or an out-of-range float to an integer is undefined in C++, so these cases are
  // settled before the cast.
  if (std::isnan(v)) return 0;
  const float t = std::trunc(v);
  // The test uses 2^31 because a float cannot hold 2147483647 exactly.
  if (t >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (t <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(t);
}

std::int32_t HeadingTenths(float dx, float dy) {
  // A heading that came out a hair longer than 1 still has an angle.
  const float c = std::fmax(-1.0f, std::fmin(1.0f, dx));
  float degrees = std::acos(c) * 57.2957763671875f;
  // The arc cosine covers only 0 to 180 degrees; a negative dy selects the other half. (0, -1)
  // gives 90, then 270, so 2700.
  if (dy < 0.0f) degrees = 360.0f - degrees;
  return TruncToInt(degrees * 10.0f);
}

// Runs from -1800 to 1800, unlike HeadingTenths: straight up is -900 here and 2700 there.
float Atan2Tenths(float dy, float dx) { return std::atan2(dy, dx) * 57.2957763671875f * 10.0f; }

float CosTenths(float a) { return TableCos(TruncToInt(a)); }
float SinTenths(float a) { return TableSin(TruncToInt(a)); }

// --- Life cycle.

EnemyTask::EnemyTask(TaskList* owner, Enemy& record, float offset)
    : Move(owner, record.startX, record.startY), definition(&record) {
  Enemy& e = record;
  trail[0][0] = x;
  trail[0][1] = y;

  time = 0.0f;
  movedX = 0.0f;
  frame = 0;
  homingTimer = 20;
  action = 0;
  facingLeft = 0;
  angleOffset = offset;
  chargePending = 0;
  counterRequest = 0;
  auraFrame = 0;
  returnFireCooldown = 0;
  counterFlash = 0;
  hitTimer = 0;
  chargeAnimFrame = 64;
  counterAnimFrame = 64;
  emitterSweep.fill(0.0f);
  childHeading = 0.0f;

  // Needs action set, and must come before the enemy's first frame changes the record.
  TakeSnapshot();

  actionScratch = 0.0f;
  offsetX = offsetY = offset2X = offset2Y = 0.0f;
  phaseValue = {0.0f, 0.0f};

  zigzagSide = e.counterClockwise[0][0] != 0 ? 1 : 0;
  zigzagTimer = TruncToInt(e.shortRadius[0][0] * 0.5f);

  StartMovement();

  serial = g_EnemySerialCounter;
  ++g_EnemySerialCounter;

  chargePending = e.charge[0] != 0 ? 1 : 0;
  savedCharge = e.charge[0];
  e.inUse = 1;

  ArmChildTimer();
  maxDurability = e.durability;
}

EnemyTask::~EnemyTask() { ReleaseLaserAnchors(&x, &y); }

int EnemyTask::Update() {
  CheckActionChange();
  return RunAction();
}

void EnemyTask::TakeSnapshot() {
  const Enemy& e = *definition;
  const int a = action;
  for (int c = 0; c < kEnemyCells; ++c) {
    savedBulletCount[c] = e.bulletCount[a][c];
    savedFireTime[c] = e.fireTime[a][c];
    // This is a reset, not a saved value: taking a snapshot also turns the emitters back to 0.
    emitterAngle[c] = 0.0f;
    savedBurstAngle[c] = e.burstAngle[a][c];
    savedPhaseAngle[c] = e.bulletPhaseAngle[a][c];
  }
  savedChangeValue = e.changeValue[a];
  savedCharge = e.charge[a];
  savedSpeed = e.speed[a];
  savedAcceleration = e.acceleration[a];
  savedSpeedLimit = e.speedLimit[a];
}

// Writes to the slot of the current action, so it must run before action changes. A changeValue of
// 30 that path restarts cut to 20 becomes 30 again.
void EnemyTask::RestoreSnapshot() {
  Enemy& e = *definition;
  const int a = action;
  for (int c = 0; c < kEnemyCells; ++c) {
    e.bulletCount[a][c] = savedBulletCount[c];
    e.fireTime[a][c] = savedFireTime[c];
    e.burstAngle[a][c] = savedBurstAngle[c];
    e.bulletPhaseAngle[a][c] = savedPhaseAngle[c];
  }
  e.changeValue[a] = savedChangeValue;
  e.charge[a] = savedCharge;
  e.speed[a] = savedSpeed;
  e.acceleration[a] = savedAcceleration;
  e.speedLimit[a] = savedSpeedLimit;
}

void EnemyTask::ArmChildTimer() {
  const std::int32_t delay = definition->childDelay[action];
  childPending = delay != 0 ? 1 : 0;
  childTimer = delay;
}

// --- Action changes.

bool EnemyTask::CheckActionChange() {
  Enemy& e = *definition;
  // The request is used up even when the Counter action is disabled, and the ordinary condition is
  // then not tested this frame.
  if (counterRequest != 0) {
    counterAnimFrame = 0;
    counterRequest = 0;
    if (e.actionEnabled[static_cast<int>(ActionSlot::Counter)] == 0) return false;
    SwitchAction(1);
    return true;
  }
  const int a = action;
  bool holds = false;
  switch (static_cast<ActionChange>(e.changeCondition[a])) {
    case ActionChange::Damage:
      holds = e.durability < e.changeValue[a];
      break;
    case ActionChange::Elapsed:
      holds = frame >= TruncToInt(e.changeValue[a]);
      break;
    case ActionChange::NoBullets:
      holds = true;
      // Only the even cells count; bullets left in odd cells do not hold the action back.
      for (int c = 0; c < kEnemyCells; c += 2) holds = holds && e.bulletCount[a][c] == 0;
      break;
    case ActionChange::TargetReached:
      holds = e.moveTarget[a] == static_cast<std::int8_t>(MoveTarget::Point) &&
              e.targetX[a] - 10.0f <= x && x <= e.targetX[a] + 10.0f &&
              e.targetY[a] - 10.0f <= y && y <= e.targetY[a] + 10.0f;
      break;
    default:
      return false;
  }
  // A next action outside the seven counts as disabled: the table is outside
  // data and must not index past the record.
  const int next = e.nextAction[a];
  if (!(holds && IsAction(next) && e.actionEnabled[next] != 0)) return false;
  SwitchAction(0);
  return true;
}

void EnemyTask::SwitchAction(int toCounter) {
  Enemy& e = *definition;
  // Must come first: it restores the old action's slot, and the charge comparison below then sees
  // the original values.
  RestoreSnapshot();

  const int a = action;
  int next = a;
  if (toCounter != 0) {
    next = static_cast<int>(ActionSlot::Counter);
  } else if (e.stopDistance[a] > 0.0f) {
    next = static_cast<int>(ActionSlot::Stop);
  } else {
    // Special enemies switch without the enabled test; a next action that
    // names no action keeps the current one.
    if (IsAction(e.nextAction[a])) next = e.nextAction[a];
    if (e.charge[a] == 0 && e.charge[next] != 0) chargePending = 1;
  }
  action = next;

  time = 0.0f;
  frame = 0;
  homingTimer = 20;
  // Paths are measured from the record's origin, so it moves here before the new movement starts.
  e.startX = x;
  e.startY = y;

  StartMovement();
  zigzagSide = e.counterClockwise[next][0] != 0 ? 1 : 0;
  zigzagTimer = TruncToInt(e.shortRadius[next][0] * 0.5f);
  actionScratch = 0.0f;
  childHeading = 0.0f;
  emitterSweep.fill(0.0f);

  // Comes after the restore, so an action that follows itself saves its original values again.
  TakeSnapshot();
  ArmChildTimer();
}
