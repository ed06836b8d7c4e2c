// The warp: a picture of an arriving or leaving object drawn on an 11 x 11
// vertex mesh that wobbles in a travelling sine wave while it fades. Mode 0
// fades out here in 120 frames while the wave grows, then jumps to its
// destination and fades in (mode 2) over 120 more while the wave calms.
#pragma once

#include "core/task_list.h"
#include "world/task_pools.h"

namespace plat {
class Texture;
}

inline constexpr int kWarpMeshSide = 11;

class WarpAnime : public Move {
 public:
  TASK_POOL_HELPERS(g_WarpAnimeList)
  WarpAnime(float px, float py, int creatorWordIn, float halfWidthIn, float halfHeightIn, int modeIn, int lookIn,
            float destinationXIn, float destinationYIn);
  // Animation counter and frame 0, then the start values of the mode.
  void Reset();
  int Update() override;
  // Slot 3 stays the empty default: the draw pass draws warps through
  // DrawWarpAnime with the mesh buffers.

  struct Point {
    float x = 0.0f;
    float y = 0.0f;
  };
  Point mesh[kWarpMeshSide][kWarpMeshSide];  // [row][column]
  float amplitude = 0.0f;  // of the wave, pixels
  float phase = 0.0f;      // of the wave, tenths of a degree
  float destinationX = 0.0f;
  float destinationY = 0.0f;
  int mode = 0;  // 0 fading out, then moving and fading in; 2 fading in
  float halfWidth = 0.0f;
  float halfHeight = 0.0f;
  int creatorWord = 0;
  int look = 0;  // 0..8: which picture
  int frame = 0;
  int animationCounter = 0;
  float red = 0.0f, green = 0.0f, blue = 0.0f, alpha = 0.0f;
};

// The picture of this frame; advances the counter of the animated looks
// (the draw takes it once per frame).
plat::Texture* WarpPicture(WarpAnime& warp);
// The warp's picture on its mesh (device, the mesh's vertex and index
// buffers of the render resources).
void DrawWarpAnime(WarpAnime& warp, DeviceContext& device, RenderResources& resources);

// A warp on a free slot; nothing when the pool is full.
void MakeWarpAnime(float x, float y, int creatorWord, float halfWidth, float halfHeight, int mode, int look,
                   float destinationX, float destinationY);
