// The stage-5 boss's fliers: each flies a cubic Bezier curve from the boss
// toward a target point, speeds up halfway (and then carries a charge the
// heroine can break), and flies straight on out of the field, firing while
// the heroine is not close.
#pragma once

#include <array>
#include <cstdint>

#include "core/draw_primitives.h"
#include "enemy/enemy_task.h"
#include "world/task_pools.h"

inline constexpr int kBitAtHeroine = 1;
inline constexpr int kBitToTop = 2;     // (320, 50)
inline constexpr int kBitToBottom = 3;  // (320, 430)

class Bit : public EnemyTask {
 public:
  TASK_POOL_HELPERS(g_BitList)
  Bit(Enemy& record, int side, float angleOffset, int targetKind);

  // One frame; 0 once the bit has left the field.
  int Move();
  void Draw(DeviceContext& device, RenderResources& resources) override;

  Point2f prevPoint{};
  Point2f curvePoint{};
  std::array<Point2f, 4> controlPoints{};
  float curveT = 0.0f;
  std::int32_t side = 0;
  float heading = 0.0f;
  std::array<QuadCorners, 20> afterimages{};  // newest first
  std::uint8_t pathPhase = 1;                 // 1 on the curve, 2 straight
  float stepX = 0.0f;
  float stepY = 0.0f;
  float maxStep = 0.0f;
};

// A bit on a free slot of g_BitList; null when the pool is full.
Bit* NewBit(Enemy& record, int side, float angleOffset, int targetKind);
// The stage loop: the action change test, then Bit::Move.
int MoveBit(Task* bit);
