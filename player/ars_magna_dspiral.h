// Both specials of the third heroine put a spinning spiral of darkness
// around her: it follows her, grows for 33 frames, holds for 80 (the only
// time it hurts: enemies and bosses it touches, bullets it erases) and
// fades for 20. The screen shakes for as long as it lives. It does not end
// the special; the special's timer runs on.
#pragma once

#include <cstdint>

#include "core/draw_primitives.h"
#include "core/renderer.h"
#include "core/task_list.h"
#include "world/task_pools.h"

class EnemyTask;
struct SpecialReach;

class ArsMagnaDSpiral : public Move {
 public:
  TASK_POOL_HELPERS(g_ArsMagnaDSpiralList)
  // At the heroine's position.
  explicit ArsMagnaDSpiral(float attackValue);
  // 0 on the 20th update of its fading.
  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;

  void HitEnemies(TaskList* list);
  void HitBoss(TaskList* list);
  void EraseBullets(TaskList* list);
  void EraseBulletsFourthBoss(TaskList* list);
  bool Touches(const EnemyTask& target) const;
  SpecialReach Reach() const;

  QuadCorners spiralCorners{};  // drawn: turned by spinAngle
  QuadCorners innerCorners{};   // upright, half size innerHalfSize
  float spinStep = 200.0f;      // tenths of a degree an update
  float radius = 0.0f;          // centre to corner
  float innerHalfSize = 0.0f;   // 0.75 of the radius
  float spinAngle = 0.0f;
  float attack = 0.0f;
  std::uint32_t phase = 1;  // 1 growing, 2 holding, 3 fading
  std::int32_t frame = 0;
  ColourRecord colour{1.0f, 1.0f, 1.0f, 0.0f};
};
