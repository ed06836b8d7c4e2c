// ===========================================================================
// STAND-INS. What the enemy engine calls of work that has not come yet, each
// with the least body that lets enemies run. Whoever brings the real thing
// deletes its entry here (and its body in enemy_stand_ins.cpp) and includes
// the real header instead:
//   - the heroine's position and hit centre        -> the heroine's record
//   - LaserTypeA (its pool has no slots yet)       -> enemy bullets and lasers
//   - EnemyTask::FireEmitters / FireEmitter        -> enemy bullets and lasers
//   - EnemyTask::SpawnChildren                     -> child enemy spawning
// ===========================================================================
#pragma once

#include <cstdint>

#include "core/task_list.h"
#include "stage/task_pools.h"

// The heroine's position (PlayerDate::position) and hit centre
// (PlayerDate::hitCentre): x, y each.
extern float g_HeroinePositionStandIn[2];
extern float g_HeroineHitCentreStandIn[2];
inline const float* HeroinePosition() { return g_HeroinePositionStandIn; }
inline const float* HeroineHitCentre() { return g_HeroineHitCentreStandIn; }

// The beam. Its pool has no slots yet, so no laser is built in play.
class LaserTypeA : public Move {
 public:
  static void* PoolTake() { return g_LaserTypeAList != nullptr ? g_LaserTypeAList->Take() : nullptr; }
  // A laser whose start point follows its owner.
  LaserTypeA(const float* ownerX, const float* ownerY, float offsetX, float offsetY, float attack,
             std::int32_t fireFrames, float charge, float width, float turnRate, std::int8_t aimType,
             float targetX, float targetY, std::int32_t facingLeft, std::int32_t ownerSerial,
             std::int32_t look, float turnAcceleration);
  // A laser with a fixed anchor at (px, py).
  LaserTypeA(float px, float py, float offsetX, float offsetY, float attack, std::int32_t fireFrames,
             float charge, float width, float turnRate, std::int8_t aimType, float targetX,
             float targetY, std::int32_t facingLeft, std::int32_t ownerSerial, std::int32_t look,
             float turnAcceleration);

  std::int32_t ownerSerial = 0;
};
