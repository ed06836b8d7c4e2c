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
// included (the value modulo 10 to the power `digits`); a negative value
// first puts the minus sign one cell left of the leftmost digit. No shake.
void DrawEditorInt(plat::GraphicsDevice* device, plat::VertexBuffer* quad, std::int32_t value, std::int8_t digits,
                   float size, float x, float y, std::uint32_t colour);
