// The heroines' sub-shots: objects beside the heroine that charge while the
// shot is held and act when it is let go. PlayerSubShot is their common
// base; the player task switches them with SetSubShotState.
#pragma once

#include <cstdint>

#include "core/draw_primitives.h"
#include "core/renderer.h"
#include "core/task_list.h"

class PlayerSubShot : public Move {
 public:
  // On a slot of `owner`, at the anchor (the heroine's position, followed
  // through the two pointers), with the heroine's three sub-shot values.
  PlayerSubShot(TaskList* owner, const float* anchorX, const float* anchorY, float power, float span,
                float rate);

  float AnchorX() const { return *anchorX; }
  float AnchorY() const { return *anchorY; }

  QuadCorners boxCorners{};        // the touch box (or a second corner set)
  const float* anchorX = nullptr;  // the heroine's x
  const float* anchorY = nullptr;  // the heroine's y
  QuadCorners spriteCorners{};     // the drawn quad
  float orbitRadius = 0.0f;        // distance of the drawn quad's corners from its centre
  float spinAngle = 0.0f;          // rotation of the drawn quad, tenths of a degree
  float spinStep = 0.0f;           // tenths of a degree per frame
  std::int8_t state = 0;           // 0 idle; 1..5 by class
  float power = 0.0f;              // the heroine's three sub-shot values
  float span = 0.0f;
  float rate = 0.0f;
};

// All four corners on one point.
QuadCorners PointCorners(float x, float y);
