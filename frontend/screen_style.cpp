/*
 * Turns fade factors into ARGB colours and puts pictures and plain quads on the screen for the
 * front end. The colour functions all take their alpha from FadeAlpha, so factors outside 0 to 1
 * are clamped in one place. ScreenCanvas holds the device and the shared quad as plain pointers it
 * does not own; a screen gets one from CanvasOf, draws through it and ends with FinishScreenDraw.
 */
#include "frontend/screen_style.h"

#include "core/globals.h"
#include "core/glyph_texture.h"
#include "core/renderer.h"

std::uint32_t FadeAlpha(float f) {
  if (f >= 1.0f) return 255;
  if (f <= 0.0f) return 0;
  return static_cast<std::uint32_t>(f * 255.0f + 0.5f);
}

std::uint32_t WhiteAt(float f) { return ColourAt(f, 0xFFFFFF); }

// The mask drops the top byte of rgb, which would otherwise be ORed into the alpha: 0xFFAAAAAA at
// 0.5 gives 0x80AAAAAA.
std::uint32_t ColourAt(float f, std::uint32_t rgb) { return FadeAlpha(f) << 24 | (rgb & 0xFFFFFFu); }

std::uint32_t PackColour(const float (&rgba)[4]) {
  return FadeAlpha(rgba[3]) << 24 | FadeAlpha(rgba[0]) << 16 | FadeAlpha(rgba[1]) << 8 |
         FadeAlpha(rgba[2]);
}

void StepPulseColour(float (&rgba)[4], float& step) {
  // The turn is tested before the move, so a colour starting at alpha 1 needs a positive step: 1
  // turns to -1 and the alpha goes to 0.99.
  if (rgba[3] >= 1.0f || rgba[3] <= 0.5f) step = -step;
  for (float& channel : rgba) channel += 0.01f * step;
}

void ScreenCanvas::Rect(plat::Texture* texture, float x0, float x1, float y0, float y1,
                        std::uint32_t colour, int mirror) const {
  // A picture that is not loaded draws nothing rather than a white block.
  if (texture == nullptr) return;
  DrawQuad(device, quad, texture, RectCorners(x0, x1, y0, y1), colour, mirror);
}

void ScreenCanvas::Fill(float x0, float x1, float y0, float y1, std::uint32_t colour) const {
  // Goes straight to DrawQuad, since Rect drops a quad without a texture.
  DrawQuad(device, quad, nullptr, RectCorners(x0, x1, y0, y1), colour, 1);
}

void ScreenCanvas::Points(plat::Texture* texture, const float* points, std::uint32_t colour) const {
  if (texture == nullptr) return;
  DrawQuadPoints(device, quad, texture, points, colour, 1);
}

void ScreenCanvas::Halves(plat::Texture* const (&halves)[2], std::uint32_t colour) const {
  Rect(halves[0], 0.0f, 511.0f, -16.0f, 495.0f, colour);
  Rect(halves[1], 511.0f, 639.0f, -16.0f, 495.0f, colour);
}

void ScreenCanvas::GlyphRow(const Sprite* glyphs, int count, float size, float x, float y,
                            std::uint32_t colour) const {
  DrawGlyphRow(device, quad, glyphs, count, size, x, y, colour);
}

void ScreenCanvas::GlyphCells(const Sprite* glyphs, int count, float width, float height, float x,
                              float y, std::uint32_t colour) const {
  DrawGlyphColumn(device, quad, glyphs, count, width, height, x, y, colour);
}

void ScreenCanvas::SetDestBlend(plat::Blend blend) const {
  if (device != nullptr) device->SetDestBlend(blend);
}

ScreenCanvas CanvasOf(DeviceContext& context, RenderResources& resources) {
  return ScreenCanvas{context.Get(), resources.sharedQuad};
}

void FinishScreenDraw(const ScreenCanvas& canvas) { ApplyDefaultRenderStatesIfDue(canvas.device); }

bool StateIs(GameState s) { return g_GameState == s; }
