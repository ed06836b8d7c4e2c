// Placeholder pictures a player can read: each kind has its own colour and
// shape, every frame of a series differs from the next, words and digits
// are written with the font.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/asset_table.h"
#include "tools/canvas.h"
#include "tools/text_painter.h"

namespace packtool {

// Paints the picture of one file at its row's size.
Canvas PaintPicture(const AssetFile& file, TextPainter& text);

// The DDS bytes of one picture file ("16_" files in a 16-bit format).
std::vector<std::uint8_t> MakePictureFile(const AssetFile& file, TextPainter& text);

}  // namespace packtool
