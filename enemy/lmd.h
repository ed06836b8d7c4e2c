// A vertical strike column: 72 frames of a warning picture, then 72 of the
// strike, which hurts around its strike point from its frame 18 on. While
// the first boss is in its second form each strike makes it fire; one
// strike brings a copy of the stage-6 boss.
#pragma once

#include <cstdint>

#include "core/draw_primitives.h"
#include "core/task_list.h"

#include "world/task_pools.h"

class LMD : public Move {
 public:
  TASK_POOL_HELPERS(g_LMDList)
  LMD(float px, float py, int makesCopy);

  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;

  QuadCorners corners;
  float strikePoint[2] = {0.0f, 0.0f};
  QuadCorners strikeBox;
  std::int32_t lmdFrame = 0;
  std::int32_t striking = 0;
  std::int32_t fireCooldown = 0;
  float strikeRadius = 50.0f;
  float strikeDamage = 0.0f;
  std::int32_t makesCopy = 0;

 private:
  void BossFire();
  void MakeCopy();
};
