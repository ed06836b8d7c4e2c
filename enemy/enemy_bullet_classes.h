// The five enemy bullet classes: where they live, how big they are in each
// stage, the glow around them and how they are drawn. They share the whole
// motion of EnemyBullet.
#pragma once

#include <cstdint>

#include "core/task_list.h"
#include "enemy/enemy_bullet.h"
#include "world/task_pools.h"

// Class B bullets are linked into their own list but take their slots
// from class A's pool: their `list` (the pool a deleted object gives its
// slot back to) is class A's.

// The pulsing aura drawn additively under a bullet.
struct BulletGlow {
  float glowRed = 0.0f;
  float glowGreen = 0.0f;
  float glowBlue = 0.0f;
  float glowAlpha = 0.0f;
  std::int32_t glowClass = 0;  // 0 none; 1 vanish + split/change; 2 vanish; 3 split/change; 4 reflect; 5 warp
  float glowStep = 0.0f;
};

// Bullets fired from an emitter take the first colours, bullets of classes
// B to D made from a step the second.
enum class GlowFamily { Emitter, Step };

// The glow class and colours from the flags of the step the bullet starts in.
void SetUpGlow(BulletGlow& glow, const BulletSpec& start, GlowFamily family);
// One glow pass: pulse (when time runs), fall to a lower class when the
// current step's flags are used up, and draw the aura on `square` unless the
// pass ends early. `classB` draws the reflect and warp classes twice.
void DrawGlowPass(BulletGlow& glow, const BulletSpec& current, const QuadCorners& square, bool classB,
                  DeviceContext& device, RenderResources& resources);

// Drawn and hit half sizes of a class in a stage, for a bullet fired from an
// emitter or made from a step, for the step size s.
struct BulletSizes {
  float half = 0.0f;
  float hitHalf = 0.0f;
};
BulletSizes SizesFor(int kind, int stage, bool fromStep, float s);

// The steps a bullet fired from cells c and c + 1 starts with (c even):
// step 1 only when cell c changes, step 1's change frame from cell c + 1.
class Enemy;
void StepsFromCells(const Enemy& record, int action, int cell, std::int32_t serial, BulletSpec (&out)[2]);

// Tag of the step constructors.
struct FromStep {
  int index;
  const BulletSpec* source;
};

class EBulletTypeA : public EnemyBullet, public BulletGlow {
 public:
  TASK_POOL_HELPERS(g_EBulletTypeAList)
  EBulletTypeA(float px, float py, const BulletSpec (&cells)[2], float emitterAngle);
  explicit EBulletTypeA(FromStep from);
  // A bullet from step `index` of `source` on a free slot; null when none.
  static EBulletTypeA* FromSpec(int index, const BulletSpec* source);
  void Draw(DeviceContext& device, RenderResources& resources) override;
  void DrawGlow(DeviceContext& device, RenderResources& resources);

  float spinRadius = 0.0f;
  float spinAngle = 0.0f;
  std::int32_t spinStep = 100;

 private:
  void SetUp(bool fromStep);
};

class EBulletTypeB : public EnemyBullet, public BulletGlow {
 public:
  // Class A's pool.
  static void* PoolTake() { return EBulletTypeA::PoolTake(); }
  EBulletTypeB(float px, float py, const BulletSpec (&cells)[2], float emitterAngle);
  explicit EBulletTypeB(FromStep from);
  static EBulletTypeB* FromSpec(int index, const BulletSpec* source);
  void Draw(DeviceContext& device, RenderResources& resources) override;
  void DrawGlow(DeviceContext& device, RenderResources& resources);

 private:
  void SetUp(bool fromStep);
};

class EBulletTypeC : public EnemyBullet, public BulletGlow {
 public:
  TASK_POOL_HELPERS(g_EBulletTypeCList)
  EBulletTypeC(float px, float py, const BulletSpec (&cells)[2], float emitterAngle);
  explicit EBulletTypeC(FromStep from);
  static EBulletTypeC* FromSpec(int index, const BulletSpec* source);
  void Draw(DeviceContext& device, RenderResources& resources) override;
  void DrawGlow(DeviceContext& device, RenderResources& resources);

  float spinAngle = 0.0f;
  std::int32_t pulse = 0;
  std::int32_t pulseStep = 1;

 private:
  void SetUp(bool fromStep);
};

class EBulletTypeD : public EnemyBullet, public BulletGlow {
 public:
  TASK_POOL_HELPERS(g_EBulletTypeDList)
  EBulletTypeD(float px, float py, const BulletSpec (&cells)[2], float emitterAngle);
  explicit EBulletTypeD(FromStep from);
  static EBulletTypeD* FromSpec(int index, const BulletSpec* source);
  void Draw(DeviceContext& device, RenderResources& resources) override;
  void DrawGlow(DeviceContext& device, RenderResources& resources);

  float heading = 0.0f;
  std::int32_t spinAngle = 0;

 private:
  void SetUp(bool fromStep);
};

class EBulletTypeE : public EnemyBullet, public BulletGlow {
 public:
  TASK_POOL_HELPERS(g_EBulletTypeEList)
  EBulletTypeE(float px, float py, const BulletSpec (&cells)[2], float emitterAngle, int laneNumber);
  explicit EBulletTypeE(FromStep from);
  static EBulletTypeE* FromSpec(int index, const BulletSpec* source);
  void Draw(DeviceContext& device, RenderResources& resources) override;
  void DrawGlow(DeviceContext& device, RenderResources& resources);
  // The stage-3 glow, drawn in place of DrawGlow.
  void PulseGlow(DeviceContext& device, RenderResources& resources);
  // Stage 3: a chain link that leaves the field comes back through its
  // lane's anchor. 0: the caller deletes the bullet.
  int ReenterThroughAnchor();

  float spinAngle = 0.0f;
  std::int32_t heading = 0;
  float travelHeading = 0.0f;
  std::int32_t warpsLeft = 0;
  std::int32_t lane = 0;
  float pulse = 0.0f;
  float spinRadius = 0.0f;

 private:
  void SetUp(bool fromStep);
};

// One bullet of `kind` (0..4) fired from cells c and c + 1; nothing when
// its pool is full or the kind is not a bullet class.
void MakeEmitterBullet(int kind, float px, float py, const BulletSpec (&cells)[2], float emitterAngle, int lane);
// One bullet of `kind` (0..4) from step `index` of `source`.
void MakeStepBullet(int kind, int index, const BulletSpec* source);

// Slot size of class A's pool, which class B shares.
inline constexpr int kEBulletTypeASlotSize =
    static_cast<int>(sizeof(EBulletTypeA) > sizeof(EBulletTypeB) ? sizeof(EBulletTypeA) : sizeof(EBulletTypeB));
