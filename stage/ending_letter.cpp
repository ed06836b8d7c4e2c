/*
 * Fades a column of glyphs in and out by frame count: Update moves the alpha that Draw packs into
 * the colour, and MakeEndingLetter builds the object in a pool slot.
 */
#include "stage/ending_letter.h"

#include <new>

#include "core/draw_primitives.h"
#include "core/renderer.h"

EndingLetter::EndingLetter(int durationIn, float px, float py, const Sprite* glyphsIn, int glyphCountIn,
                           float glyphHeightIn)
    : Move(g_EndingLetterList, px, py),
      drawX(px),
      drawY(py),
      duration(durationIn),
      glyphs(glyphsIn),
      glyphCount(glyphCountIn),
      glyphHeight(glyphHeightIn) {}

int EndingLetter::Update() {
  // One frame per update, paused or not.
  if (frame < 60) {
    alpha += 1.0f / 60.0f;
  } else if (frame > duration - 60) {
    // With duration 200 this starts at frame 141; below 120 the fade-in still runs its full 60
    // frames first.
    alpha -= 1.0f / 60.0f;
  }
  if (alpha > 1.0f) alpha = 1.0f;
  // Alpha below zero gives the 0 result, not frame reaching duration.
  if (alpha < 0.0f) return 0;
  frame += 1;
  return 1;
}

void EndingLetter::Draw(DeviceContext& device, RenderResources& resources) {
  DrawGlyphColumn(device.Get(), resources.sharedQuad, glyphs, glyphCount, glyphHeight * 0.5f, glyphHeight, drawX,
                  drawY, PackArgb(red, green, blue, alpha));
}

void MakeEndingLetter(int duration, float x, float y, const Sprite* glyphs, int glyphCount, float glyphHeight) {
  // The constructor hands this list to Move.
  if (g_EndingLetterList == nullptr) return;
  if (void* slot = EndingLetter::PoolTake()) new (slot) EndingLetter(duration, x, y, glyphs, glyphCount, glyphHeight);
}
