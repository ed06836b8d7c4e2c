/*
 * Turns a painted canvas into the bytes of an uncompressed DDS texture with a single mip level. A
 * caller can let the alpha of the pixels pick the format and then hand that format to the encoder,
 * which writes the header and then the rows from the top down. Header and pixels must agree: the
 * channel masks announced in the header describe the same bit positions that the pixel loop packs.
 */
#include "tools/dds_file.h"

#include <cmath>

namespace packtool {
namespace {

constexpr std::uint32_t kFlagCaps = 0x1, kFlagHeight = 0x2, kFlagWidth = 0x4, kFlagPitch = 0x8;
constexpr std::uint32_t kFlagPixelFormat = 0x1000, kFlagMipCount = 0x20000;
constexpr std::uint32_t kPfAlphaPixels = 0x1, kPfRgb = 0x40;
constexpr std::uint32_t kCapsTexture = 0x1000;

// Writes the lowest byte first, the byte order DDS fields use, whatever the byte order of the
// host.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Clamping first keeps an out-of-range channel from spilling into its neighbour's bits once
// shifted. Rounds to nearest: 0.5 of 31 levels is 15.5 and gives 16.
std::uint32_t Quantise(float v, int levels) {
  const float c = std::clamp(v, 0.0f, 1.0f);
  return static_cast<std::uint32_t>(std::lround(c * static_cast<float>(levels)));
}

}  // namespace

int DdsBitsPerPixel(DdsFormat format) { return format == DdsFormat::A8R8G8B8 ? 32 : 16; }

DdsFormat ChooseDdsFormat(const Canvas& canvas, int depth) {
  if (depth != 16) return DdsFormat::A8R8G8B8;
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      // Alpha is judged after rounding to four bits, so 0.97 (14.55, rounds to 15) still counts as
      // opaque, while 0.96 (14.4) makes the whole picture give up colour bits for alpha.
      if (Quantise(canvas.Pixel(x, y)[3], 15) != 15) return DdsFormat::A4R4G4B4;
    }
  }
  return DdsFormat::R5G6B5;
}

std::vector<std::uint8_t> EncodeDds(const Canvas& canvas, DdsFormat format) {
  const auto w = static_cast<std::uint32_t>(canvas.Width());
  const auto h = static_cast<std::uint32_t>(canvas.Height());
  const int bpp = DdsBitsPerPixel(format);
  // Bytes in one row, with no padding: a 16-bit picture 3 pixels wide has rows of 6 bytes, just as
  // the pixel loop writes them.
  const std::uint32_t pitch = w * static_cast<std::uint32_t>(bpp) / 8;

  std::vector<std::uint8_t> out;
  out.reserve(kDdsHeaderSize + static_cast<std::size_t>(pitch) * h);
  out.insert(out.end(), {'D', 'D', 'S', ' '});
  // The header's own size, which leaves out the four magic bytes before it; the fields up to the
  // reserved ones must add up to it.
  Put32(out, 124);
  Put32(out, kFlagCaps | kFlagHeight | kFlagWidth | kFlagPitch | kFlagPixelFormat | kFlagMipCount);
  Put32(out, h);
  Put32(out, w);
  Put32(out, pitch);
  Put32(out, 0);  // depth
  Put32(out, 1);  // mip levels
  for (int i = 0; i < 11; ++i) Put32(out, 0);
  // Pixel format.
  Put32(out, 32);
  switch (format) {
    case DdsFormat::A8R8G8B8:
      Put32(out, kPfRgb | kPfAlphaPixels);
      Put32(out, 0);
      Put32(out, 32);
      Put32(out, 0x00FF0000u);
      Put32(out, 0x0000FF00u);
      Put32(out, 0x000000FFu);
      Put32(out, 0xFF000000u);
      break;
    case DdsFormat::R5G6B5:
      Put32(out, kPfRgb);
      Put32(out, 0);
      Put32(out, 16);
      Put32(out, 0xF800u);
      Put32(out, 0x07E0u);
      Put32(out, 0x001Fu);
      Put32(out, 0);
      break;
    case DdsFormat::A4R4G4B4:
      Put32(out, kPfRgb | kPfAlphaPixels);
      Put32(out, 0);
      Put32(out, 16);
      Put32(out, 0x0F00u);
      Put32(out, 0x00F0u);
      Put32(out, 0x000Fu);
      Put32(out, 0xF000u);
      break;
  }
  Put32(out, kCapsTexture);
  for (int i = 0; i < 4; ++i) Put32(out, 0);  // caps 2..4, reserved

  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      const float* p = canvas.Pixel(static_cast<int>(x), static_cast<int>(y));
      switch (format) {
        case DdsFormat::A8R8G8B8:
          // Blue goes first: the masks describe a little-endian 32-bit value with alpha in its top
          // byte.
          out.push_back(static_cast<std::uint8_t>(Quantise(p[2], 255)));
          out.push_back(static_cast<std::uint8_t>(Quantise(p[1], 255)));
          out.push_back(static_cast<std::uint8_t>(Quantise(p[0], 255)));
          out.push_back(static_cast<std::uint8_t>(Quantise(p[3], 255)));
          break;
        case DdsFormat::R5G6B5: {
          // Red 1, green 0.5, blue 0 become 31, 32 and 0, so the value is 0xFC00, stored as 00 FC.
          const std::uint32_t v = Quantise(p[0], 31) << 11 | Quantise(p[1], 63) << 5 | Quantise(p[2], 31);
          out.push_back(static_cast<std::uint8_t>(v));
          out.push_back(static_cast<std::uint8_t>(v >> 8));
          break;
        }
        case DdsFormat::A4R4G4B4: {
          const std::uint32_t v = Quantise(p[3], 15) << 12 | Quantise(p[0], 15) << 8 |
                                  Quantise(p[1], 15) << 4 | Quantise(p[2], 15);
          out.push_back(static_cast<std::uint8_t>(v));
          out.push_back(static_cast<std::uint8_t>(v >> 8));
          break;
        }
      }
    }
  }
  return out;
}

}  // namespace packtool
