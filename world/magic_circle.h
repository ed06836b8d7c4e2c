// The spawn circle: placed 114 frames before an enemy's spawn, it drifts
// with the scenery so that it is over the spawn point when the enemy comes,
// grows and turns for 97 frames, glows for 18 and collapses in 16.
#pragma once

#include <cstdint>

#include "core/draw_primitives.h"
#include "core/task_list.h"
#include "world/task_pools.h"

class magicCircle : public Move {
 public:
  TASK_POOL_HELPERS(g_MagicCircleList)
  // x, y, size and kind of the enemy definition it announces.
  magicCircle(float px, float py, float size, int kind);
  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;

  QuadCorners corners{};
  int phaseCountdown = 0;
  std::uint8_t phase = 0;  // 0 growing, 1 glowing, 2 collapsing
  int angle = 0;           // tenths of a degree
  std::uint32_t colour = 0;  // ARGB, used as stored
  float radius = 0.0f;
  float fullRadius = 0.0f;
  float velocityX = 0.0f;
  float velocityY = 0.0f;
};

// A circle on a free slot; nothing when the pool is full.
void MakeMagicCircle(float x, float y, float size, int kind);
// The circle drifts against the new scroll direction of the middle layer.
void SetMagicCircleVelocity(Task* circle, float x, float y);
