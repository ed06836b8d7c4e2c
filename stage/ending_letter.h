// One line of the staff roll: a run of glyph pictures that fades in over
// 60 frames, holds, and fades out at the same rate before its duration ends.
#pragma once

#include "core/task_list.h"
#include "world/task_pools.h"

struct Sprite;

class EndingLetter : public Move {
 public:
  TASK_POOL_HELPERS(g_EndingLetterList)
  // The glyphs stay the caller's.
  EndingLetter(int durationIn, float px, float py, const Sprite* glyphsIn, int glyphCountIn, float glyphHeightIn);
  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;

  float drawX = 0.0f;  // the position made with; it never changes
  float drawY = 0.0f;
  float red = 1.0f, green = 1.0f, blue = 1.0f, alpha = 0.0f;
  int duration = 0;  // frames
  const Sprite* glyphs = nullptr;
  int glyphCount = 0;
  int frame = 0;
  float glyphHeight = 0.0f;
};

// A line on a free slot; nothing when the pool is full.
void MakeEndingLetter(int duration, float x, float y, const Sprite* glyphs, int glyphCount, float glyphHeight);
