/*
 * Gives every field of an enemy record its default value. Two recursive templates walk the nested
 * std::array fields down to single elements, so one form of call serves per-action, per-cell and
 * per-phase data. Reset names the fields one by one and writes over whatever the record held; the
 * record parser leaves a field past the end of its input alone, so these defaults are what remains
 * there.
 */
#include "world/enemy_record.h"

#include <type_traits>

namespace {

template <class A, class T>
void FillAll(A& a, T v) {
  for (auto& x : a) {
    // An element with begin() is another array level and is filled by a further call; a scalar is
    // assigned. The choice is made at compile time, so the assignment is not compiled for an
    // array.
    if constexpr (requires { x.begin(); }) {
      FillAll(x, v);
    } else {
      x = static_cast<std::remove_reference_t<decltype(x)>>(v);
    }
  }
}

// Pairs whose two phases default differently (move shape 1 then 2).
template <class A>
void FillPhases(A& a, int first, int second) {
  for (auto& pair : a) {
    // pair[0][0] is valid only while another array level lies above the pairs. A [7][10][2] field
    // recurses once; then pair[0] is a scalar and the two phases are set.
    if constexpr (requires { pair[0][0]; }) {
      FillPhases(pair, first, second);
    } else {
      pair[0] = static_cast<std::remove_reference_t<decltype(pair[0])>>(first);
      pair[1] = static_cast<std::remove_reference_t<decltype(pair[1])>>(second);
    }
  }
}

}  // namespace

void Enemy::Reset() {
  kind = 0;
  spawnTime = 1;
  size = 10.0f;
  startX = 0.0f;
  startY = 0.0f;
  durability = 1.0f;
  attack = rushAttack = 1;
  nearDefence = farDefence = 1;
  rushNearDefence = rushFarDefence = 1;
  arsMagnaDefence = 1;
  score = 0;
  gaugeGain = 0.0f;
  returnFire = 0;
  returnFireKind = 0;
  illusory = 0;

  FillAll(actionEnabled, 0);
  // Has to follow the fill above, which would clear it: action 0 starts enabled, actions 1 to 6
  // stay off.
  actionEnabled[0] = 1;
  FillAll(nextAction, 1);
  FillAll(changeCondition, 0);
  FillAll(changeValue, 0.0f);
  FillAll(charge, 0);
  FillAll(stopDistance, 0.0f);
  FillAll(speed, 0.0f);
  FillAll(acceleration, 0.0f);
  FillAll(speedLimit, 0.0f);
  FillPhases(moveShape, 1, 2);
  FillAll(longRadius, 0.0f);
  FillAll(shortRadius, 0.0f);
  FillAll(phaseAngle, 0.0f);
  FillAll(counterClockwise, 0);
  FillAll(roam, 0);
  FillAll(moveTarget, 0);
  FillAll(targetX, 0.0f);
  FillAll(targetY, 0.0f);

  colour = 0;
  eraseBullets = 0;

  FillAll(fireTime, 0);
  FillAll(fireX, 0.0f);
  FillAll(fireY, 0.0f);
  FillAll(bulletAttack, 1);
  FillAll(bulletCount, 0);
  FillAll(bulletSpeed, 0.0f);
  FillAll(bulletAcceleration, 0.0f);
  FillAll(bulletSpeedLimit, 0.0f);
  FillPhases(bulletMoveShape, 1, 2);
  FillAll(bulletLongRadius, 0.0f);
  FillAll(bulletShortRadius, 0.0f);
  FillAll(bulletPhaseAngle, 0.0f);
  FillAll(bulletCounterClockwise, 1);
  FillAll(bulletRoam, 0);
  FillAll(bulletMoveTarget, 1);
  FillAll(bulletTargetX, 0.0f);
  FillAll(bulletTargetY, 0.0f);
  FillAll(fanMode, 5);
  FillAll(fanAngle, 0.0f);
  FillAll(fanCount, 1);
  FillAll(lineMode, 0);
  FillAll(lineSpeedStep, 0.0f);
  FillAll(lineAccelerationStep, 0.0f);
  FillAll(lineCount, 0);
  FillAll(burstInterval, 0);
  FillAll(burstAngle, 0.0f);
  FillAll(reverseAngle, 0.0f);
  FillAll(change, 0);
  FillAll(splitMode, 0);
  FillAll(splitTime, 0);
  FillAll(splitAngle, 0.0f);
  FillAll(splitCount, 0);
  FillAll(splitRepeat, 0);
  FillAll(gravity, 0.0f);
  // The same 1000 that the size rule puts in place of a stored size below 0.001.
  FillAll(bulletSize, 1000.0f);
  FillAll(bulletColour, 0);
  FillAll(vanish, 0);
  FillAll(warpCount, 0);
  FillAll(reflectCount, 0);
  FillAll(vortex, 0.0f);
  FillAll(bulletKind, 0);

  inUse = 0;

  FillAll(childDelay, 0);
  FillAll(childRecord, 0);
  FillAll(childAngle, 0.0f);
  FillAll(childReverse, 0.0f);
  FillAll(childCount, 0);
  FillAll(childFanMode, 5);
  FillAll(childFanAngle, 0.0f);
  FillAll(childFanCount, 0);
  FillAll(childLineMode, 0);
  FillAll(childLineSpeedStep, 0.0f);
  FillAll(childLineAccelerationStep, 0.0f);
  FillAll(childLineCount, 0);
}
