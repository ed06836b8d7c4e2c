// The second heroine's first special: a rain of meteors. Each flies in a
// straight line from above the field to a point on it, leaving a growing
// ring every fifth frame of its flight, then strikes (one impact: that
// frame the special hits everything on the field) and explodes in place
// for 69 more frames while the screen shakes. Meteors do nothing by touch.
#pragma once

#include <cstdint>

#include "core/draw_primitives.h"
#include "core/renderer.h"
#include "core/task_list.h"
#include "world/task_pools.h"

class ArsMagnaMeteor : public Move {
 public:
  TASK_POOL_HELPERS(g_ArsMagnaMeteorList)
  ArsMagnaMeteor(float startX, float startY, float endX, float endY, std::int32_t flightFramesIn);
  // 0 on its update flightFrames + 70.
  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;

  std::int32_t frame = 0;
  std::int32_t animFrame = 0;  // flight 0..14 back and forth; explosion 0..69
  std::int32_t animStep = 1;
  std::int32_t flightFrames = 0;
  QuadCorners corners{};  // half size 128 around it
  float velocityX = 0.0f;
  float velocityY = 0.0f;
};

// A meteor's ring: it grows from its half size by 5 a frame and fades out
// in 20 frames.
class CircleEffect : public Move {
 public:
  TASK_POOL_HELPERS(g_CircleEffectList)
  CircleEffect(float px, float py, float halfSizeIn);
  // 0 on its 21st update.
  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;

  QuadCorners corners{};
  float halfSize = 0.0f;
  float fadeStep = 0.05f;  // alpha the added pass loses a frame (the plain one half)
  float growStep = 5.0f;
  std::int32_t frame = 0;
  ColourRecord addColour{1.0f, 1.0f, 1.0f, 1.0f};
  ColourRecord colour{0.5f, 0.5f, 0.5f, 0.5f};
};
