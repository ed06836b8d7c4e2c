// The stage-2 boss's butterfly bullet. It moves like every enemy bullet;
// it is made from the boss's emitter cells, from a step of another bullet
// and in the rings of a bursting rocket fist, shows one of eight butterfly
// pictures turned to its flight, and pulses a glow of its own.
#pragma once

#include <cstdint>

#include "core/task_list.h"
#include "enemy/enemy_bullet.h"
#include "world/task_pools.h"

inline constexpr std::uint8_t kKindButterfly = 5;

class ButterflyBullet : public EnemyBullet {
 public:
  TASK_POOL_HELPERS(g_ButterflyBulletList)
  // From an emitter's cells, starting at (px, py), turned by the emitter's
  // angle; `texture` picks the picture (0..7).
  ButterflyBullet(float px, float py, const BulletSpec (&cells)[2], float angleOffset, int texture);
  // From step `index` of `source`, starting at that step's origin.
  ButterflyBullet(int index, const BulletSpec* source, int texture);
  // On a free slot; null when the pool is full.
  static ButterflyBullet* FromSpec(const BulletSpec* steps, int index, int texture);

  void Draw(DeviceContext& device, RenderResources& resources) override;
  // The aura, drawn by the stage's glow pass with additive blending.
  void DrawGlow(DeviceContext& device, RenderResources& resources);

  std::int32_t textureIndex = 0;
  float spriteRed = 0.8f;
  float spriteGreen = 1.0f;
  float spriteBlue = 1.0f;
  float spriteAlpha = 1.0f;
  float glowRed = 0.0f;
  float glowGreen = 0.0f;
  float glowBlue = 0.0f;
  float glowAlpha = 0.0f;
  std::int32_t glowClass = 0;  // 1 red and blue (it still splits or changes), 2 blue
  float glowStep = 0.0f;

 private:
  void SetUp(int texture);
};

// The heading of a move (dx, dy) in whole tenths of a degree, as the
// butterflies and fists turn their pictures: straight along +x is 3600, not
// 0. False when the object did not move.
bool FlightHeading(float dx, float dy, std::int32_t* tenths);
