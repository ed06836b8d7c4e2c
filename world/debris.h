// Rubble that falls down the field in the sixth boss fight and the stage-6
// defeat sequence. Each piece belongs to one of two depth layers, which the
// draw pass puts between the far and middle and between the middle and
// near background layers.
#pragma once

#include "core/task_list.h"
#include "world/task_pools.h"

class Debris : public Move {
 public:
  TASK_POOL_HELPERS(g_DebrisList)
  // Takes four g_Random draws: size, mirror flag, angle, fall speed.
  Debris(float px, float py, int layerIn);
  int Update() override;
  // Draws the piece when `layerNumber` is its own layer.
  void DrawLayer(DeviceContext& device, RenderResources& resources, int layerNumber) const;

  float points[8] = {};  // corners 0..3 as x, y; built by the first update
  float size = 0.0f;     // distance of each corner from the centre
  float fallSpeed = 0.0f;
  float angle = 0.0f;    // tenths of a degree
  int mirror = 0;        // 1 standard, 0 mirrored
  int layer = 0;         // 0 or 1
};

// A piece on a free slot; nothing when the pool is full.
void MakeDebris(float x, float y, int layer);
