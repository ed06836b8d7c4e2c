// DDS files of one uncompressed mip level: the 4-byte magic, the 124-byte
// header with its 32-byte pixel format, then rows top to bottom.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/canvas.h"

namespace packtool {

enum class DdsFormat : std::uint8_t {
  A8R8G8B8,  // 32-bit with alpha
  R5G6B5,    // 16-bit opaque
  A4R4G4B4,  // 16-bit with alpha
};

inline constexpr int kDdsHeaderSize = 128;  // magic + header

int DdsBitsPerPixel(DdsFormat format);

// Encodes the canvas (rounding each channel to the nearest step).
std::vector<std::uint8_t> EncodeDds(const Canvas& canvas, DdsFormat format);

// The format of a picture: 32-bit pictures are A8R8G8B8; 16-bit pictures
// are R5G6B5 when every pixel is opaque, else A4R4G4B4.
DdsFormat ChooseDdsFormat(const Canvas& canvas, int depth);

}  // namespace packtool
