// See enemy/feather.h: the black hole that draws in the heroine and the
// feathers.
#pragma once

#include <cstdint>

#include "core/task_list.h"
#include "enemy/enemy_bullet.h"
#include "world/task_pools.h"

class BlackHole : public EnemyBullet {
 public:
  TASK_POOL_HELPERS(g_BlackHoleList)
  // Pulls `strength` pixels a frame for `frames` frames once it is open.
  BlackHole(float px, float py, float strength, std::int32_t frames);
  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;

  enum State : std::int32_t { kAppearing = 0, kActive = 1, kFading = 2 };

  std::int32_t holeState = kAppearing;
  float glowPoints[8] = {};
  float holeRed = 1.0f;
  float holeGreen = 1.0f;
  float holeBlue = 1.0f;
  float holeAlpha = 0.0f;
  float holeAlphaStep = 0.01f;
  std::int32_t activeFrames = 0;
  std::int32_t activeCount = 0;
  float pullStrength = 0.0f;
  std::int32_t holeFrame = 0;
  float spriteAngle = 0.0f;
  float glowAngle = 0.0f;

  // The picture of the hole this frame (0..8).
  int Picture() const;

 private:
  void Pull();
};

// A black hole on a free slot of g_BlackHoleList; nothing when none is free.
void MakeBlackHole(float x, float y, float strength, std::int32_t frames);
