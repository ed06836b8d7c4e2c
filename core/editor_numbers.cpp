#include "core/editor_numbers.h"

#include <cmath>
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

// The point: the third glyph of "No.", kept at its own narrow width (our
// half-width glyph textures are as wide as the glyph's advance), so that
// its dot falls between the digits rather than on the one it precedes.
void Point(plat::GraphicsDevice* device, plat::VertexBuffer* quad, float size, float x, float y,
           std::uint32_t colour) {
  if (g_NumberMarkGlyphs.Count() < 3) return;
  const Sprite& point = g_NumberMarkGlyphs.glyphs[2];
  const int height = point.textMetrics.tmHeight;
  const float width = height > 0 ? size * static_cast<float>(point.glyphMetrics.gmCellIncX) / static_cast<float>(height)
                                 : size;
  DrawGlyphColumn(device, quad, &point, 1, width, size, x, y, colour);
}

plat::Texture* DigitTexture(int digit) {
  return digit >= 0 && digit < g_WideDigitGlyphs.Count()
             ? g_WideDigitGlyphs.glyphs[static_cast<std::size_t>(digit)].texture
             : nullptr;
}

void Minus(plat::GraphicsDevice* device, plat::VertexBuffer* quad, std::int8_t digits, float size, float x, float y,
           std::uint32_t colour) {
  DrawPlainSquare(device, quad, MinusTexture(), size, x - static_cast<float>(digits) * size, y, colour);
}

// Whole numbers: integer division from digit to digit.
void DrawWhole(plat::GraphicsDevice* device, plat::VertexBuffer* quad, std::int64_t value, std::int8_t digits,
               float size, float x, float y, std::uint32_t colour) {
  if (device == nullptr) return;
  device->SetFVF(kScreenVertexFormat);
  if (value < 0) {
    value = -value;
    Minus(device, quad, digits, size, x, y, colour);
  }
  for (int i = 0; i < digits; ++i) {
    DrawPlainSquare(device, quad, DigitTexture(static_cast<int>(value % 10)), size, x, y, colour);
    value /= 10;
    x -= size;
  }
}

// Floats: each digit is the integer part modulo 10, then the value is
// divided by 10 keeping its fraction; the point before the last `point`.
void DrawFraction(plat::GraphicsDevice* device, plat::VertexBuffer* quad, float value, std::int8_t digits,
                  float size, float x, float y, std::uint32_t colour, int point) {
  if (device == nullptr) return;
  device->SetFVF(kScreenVertexFormat);
  if (value < 0.0f) {
    value = -value;
    Minus(device, quad, digits, size, x, y, colour);
  }
  for (int i = 0; i < digits; ++i) {
    const double whole = std::trunc(static_cast<double>(value));
    const int digit = static_cast<int>(std::fmod(whole, 10.0));
    DrawPlainSquare(device, quad, DigitTexture(digit), size, x, y, colour);
    if (i == point - 1) Point(device, quad, size, x - 2.5f, y, colour);
    value /= 10.0f;
    x -= size;
  }
}

}  // namespace

void DrawEditorInt(plat::GraphicsDevice* device, plat::VertexBuffer* quad, std::int32_t value, std::int8_t digits,
                   float size, float x, float y, std::uint32_t colour) {
  DrawWhole(device, quad, value, digits, size, x, y, colour);
}

void DrawEditorSignedByte(plat::GraphicsDevice* device, plat::VertexBuffer* quad, std::int8_t value,
                          std::int8_t digits, float size, float x, float y, std::uint32_t colour) {
  DrawWhole(device, quad, value, digits, size, x, y, colour);
}

void DrawEditorUShort(plat::GraphicsDevice* device, plat::VertexBuffer* quad, std::int16_t value,
                      std::int8_t digits, float size, float x, float y, std::uint32_t colour) {
  DrawWhole(device, quad, value, digits, size, x, y, colour);
}

void DrawEditorFloatValue(plat::GraphicsDevice* device, plat::VertexBuffer* quad, float value, std::int8_t digits,
                          float size, float x, float y, std::uint32_t colour) {
  DrawFraction(device, quad, value, digits, size, x, y, colour, 0);
}

void DrawEditorFloat(plat::GraphicsDevice* device, plat::VertexBuffer* quad, float value, std::int8_t digits,
                     float size, float x, float y, std::uint32_t colour, std::int8_t point) {
  DrawFraction(device, quad, value, digits, size, x, y, colour, point);
}

void DrawEditorFixed(plat::GraphicsDevice* device, plat::VertexBuffer* quad, float value, std::int8_t digits,
                     float size, float x, float y, std::uint32_t colour, std::int8_t point) {
  for (int i = 0; i < point; ++i) value *= 10.0f;
  DrawFraction(device, quad, value, digits, size, x, y, colour, point);
}
