// The glyph number drawers of the editor pages (the HUD shows a boss form's
// time left with one of them).
#pragma once

#include <cstdint>

namespace plat {
class GraphicsDevice;
class VertexBuffer;
}  // namespace plat

// `digits` digits of the full-width set, each size x size, the ones digit's
// left edge at x and each higher digit `size` further left, leading zeros
// included (the magnitude modulo 10 to the power `digits`); a negative value
// first puts the minus sign one cell left of the leftmost digit. No shake.
void DrawEditorInt(plat::GraphicsDevice* device, plat::VertexBuffer* quad, std::int32_t value, std::int8_t digits,
                   float size, float x, float y, std::uint32_t colour);
void DrawEditorSignedByte(plat::GraphicsDevice* device, plat::VertexBuffer* quad, std::int8_t value,
                          std::int8_t digits, float size, float x, float y, std::uint32_t colour);
// A 16-bit value, read signed.
void DrawEditorUShort(plat::GraphicsDevice* device, plat::VertexBuffer* quad, std::int16_t value,
                      std::int8_t digits, float size, float x, float y, std::uint32_t colour);
// The integer part of a float.
void DrawEditorFloatValue(plat::GraphicsDevice* device, plat::VertexBuffer* quad, float value, std::int8_t digits,
                          float size, float x, float y, std::uint32_t colour);
// The float's integer part with a point before its last `point` digits
// (10.0 with 3 digits and point 1 shows 01.0). The point takes no cell of
// its own: it stands 2.5 pixels left of the digit it precedes.
void DrawEditorFloat(plat::GraphicsDevice* device, plat::VertexBuffer* quad, float value, std::int8_t digits,
                     float size, float x, float y, std::uint32_t colour, std::int8_t point);
// The float times 10 to the power `point`, shown as DrawEditorFloat does
// (1.5 with 4 digits and point 2 shows 01.50).
void DrawEditorFixed(plat::GraphicsDevice* device, plat::VertexBuffer* quad, float value, std::int8_t digits,
                     float size, float x, float y, std::uint32_t colour, std::int8_t point);
