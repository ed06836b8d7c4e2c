#include "core/editor_numbers.h"

#include <cstring>

#include "core/draw_primitives.h"
#include "core/ui_texts.h"

namespace {

// The 32-point minus sign of the editor labels (built in editor mode only).
plat::Texture* MinusTexture() {
  for (const GlyphText& label : g_EditorLabelGlyphs) {
    if (std::strcmp(label.text, "－") == 0 && label.Count() > 0) return label.glyphs[0].texture;
  }
  return nullptr;
}

plat::Texture* DigitTexture(int digit) {
  return digit < g_WideDigitGlyphs.Count() ? g_WideDigitGlyphs.glyphs[static_cast<std::size_t>(digit)].texture
                                           : nullptr;
}

}  // namespace

void DrawEditorInt(plat::GraphicsDevice* device, plat::VertexBuffer* quad, std::int32_t value, std::int8_t digits,
                   float size, float x, float y, std::uint32_t colour) {
  if (device == nullptr) return;
  device->SetFVF(kScreenVertexFormat);
  // 64 bits: the magnitude of the lowest value still fits.
  std::int64_t rest = value;
  if (rest < 0) {
    rest = -rest;
    DrawPlainSquare(device, quad, MinusTexture(), size, x - static_cast<float>(digits) * size, y, colour);
  }
  for (int i = 0; i < digits; ++i) {
    DrawPlainSquare(device, quad, DigitTexture(static_cast<int>(rest % 10)), size, x, y, colour);
    rest /= 10;
    x -= size;
  }
}
