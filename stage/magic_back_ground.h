// The 128 x 128 tiles of the patterned background some specials lay over
// the field. They drift diagonally up; a tile that leaves at the top comes
// back at the bottom of its column; their alpha follows the special's
// countdown g_ArsMagnaTimer.
#pragma once

#include "core/draw_primitives.h"
#include "core/task_list.h"
#include "world/task_pools.h"

class MagicBackGround : public Move {
 public:
  TASK_POOL_HELPERS(g_MagicBackGroundList)
  // Kinds 1 and 2 (the third heroine's specials) and 3 (the first
  // heroine's second special); other kinds are never drawn.
  MagicBackGround(float px, float py, int kindIn, int columnIn, int directionXIn, int directionYIn, float speedIn);
  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;

  QuadCorners corners{};
  float red = 0.0f, green = 0.0f, blue = 0.0f, alpha = 0.0f;
  int kind = 0;
  int directionX = 1;  // +1 or -1
  int directionY = 1;
  float speed = 0.0f;  // pixels per update along each axis
  int column = 0;      // 0..9: where a replacement re-enters
};

// A tile on a free slot; nothing when the pool is full.
void MakeMagicBackGround(float x, float y, int kind, int column, int directionX, int directionY, float speed);
