// The final boss's feathers and black holes. A feather drifts down in
// swinging arcs like a falling leaf; the heroine's cross-range attack knocks
// it away, after which it starts a new swing where it stopped. A black hole
// stands still: it opens, pulls the heroine and every feather towards
// itself, swallows the feathers that come close, and closes.
#pragma once

#include <cstdint>

#include "core/task_list.h"
#include "enemy/enemy_bullet.h"
#include "world/task_pools.h"

class Feather : public EnemyBullet {
 public:
  TASK_POOL_HELPERS(g_FeatherList)
  // Every maker passes a swing rate of 3 tenths of a degree a frame and a
  // drift of 0.2 pixels a frame.
  Feather(float px, float py, float swingRateIn, float driftIn);
  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;
  // Sent away from the heroine by her cross-range attack.
  void KnockBack();
  // A new random swing from where the feather is.
  void Scatter();

  std::uint8_t knockedBack = 0;
  std::int32_t knockFrames = 0;
  float knockDirX = 0.0f;
  float knockDirY = 0.0f;
  float knockSpeed = 0.0f;
  std::int32_t spinRadius = 0;
  std::int32_t mirrored = 0;
  float turnAngle = 0.0f;   // tenths: past it the swing turns back
  float swingRate = 0.0f;   // tenths a frame of arc time; the sign is the direction
  float drift = 0.0f;       // pixels a frame of arc time, downwards
  float arcStartX = 0.0f;
  float arcStartY = 0.0f;
  float featherAttack = 0.0f;
  float arcStartAngle = 0.0f;
  float arcRadius = 0.0f;
  float spriteAngle = 0.0f;
  float spinStep = 0.0f;
  std::int32_t meleeMark = 0;  // the heroine's current swing has knocked it
};

// A feather on a free slot of g_FeatherList; nothing when the pool is full.
void MakeFeather(float x, float y, float swingRate, float drift);
// The damage of a feather by difficulty 1..4.
float FeatherAttack(int difficulty);
