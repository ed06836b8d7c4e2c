// The stage-2 boss's rocket fist: it leaves along its step, turns to the
// heroine after 60 frames and speeds up, and bursts into rings of
// butterflies at the point it aims at. Struck by her cross-range attack it
// flies back, and a hit costs the boss 500.
#pragma once

#include <cstdint>

#include "core/task_list.h"
#include "enemy/enemy_bullet.h"
#include "world/task_pools.h"

class RocketPunch : public EnemyBullet {
 public:
  TASK_POOL_HELPERS(g_RocketPunchList)
  // From an emitter's cells (step 1 is the template of its burst), starting
  // at (px, py).
  RocketPunch(float px, float py, const BulletSpec (&cells)[2], float angleOffset);
  // From step `index` of `source`, starting at that step's origin.
  RocketPunch(int index, const BulletSpec* source);
  // On a free slot; null when the pool is full.
  static RocketPunch* FromSpec(const BulletSpec* steps, int index);

  // One frame; 0 when the fist is gone (burst, or back in the boss).
  int Move();
  // Sends a hostile fist back at the boss.
  void Reflect();
  // 1 when a returning fist hits the first stage-2 boss (the hit applied).
  int HitBoss();
  // Within 10 pixels of its mark on both axes.
  int ReachedMark() const;
  // The butterfly rings of step 1.
  void Burst();

  void Draw(DeviceContext& device, RenderResources& resources) override;

  std::int32_t spriteFrame = 0;
  std::int32_t reaimed = 0;
  std::int32_t chargePending = 0;
  std::int32_t chargeAnimFrame = 64;
  std::int32_t auraFrame = 0;
  float markX = 0.0f;
  float markY = 0.0f;
  std::int32_t hostile = 1;
  std::int32_t charged = 0;
  std::int32_t counterAnimFrame = 64;
  // Step 1 holds what it bursts into; a fist made from a lone step 0 has
  // nothing there and bursts into nothing.
  bool burstTemplate = false;

 private:
  void SetUp();
  // The mark is where the heroine is now.
  void MarkHeroine();
};

// The butterfly rings of a burst by difficulty (held to 1..4).
struct PunchBurst {
  int rings;
  int perRing;
  float speedStep;
  float accelerationStep;
};
PunchBurst PunchBurstFor(int difficulty);

// The stage's per-fist move: 0 deletes the fist.
int MoveRocketPunch(Task* punch);
