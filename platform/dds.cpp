#include "platform/dds.h"

#include <cstring>

#include "platform/graphics_device.h"

namespace plat {
namespace {

constexpr std::size_t kHeaderSize = 128;  // "DDS " and the 124-byte header
constexpr std::uint32_t kAlphaPixels = 0x1;
constexpr std::uint32_t kFourCc = 0x4;
constexpr std::uint32_t kRgb = 0x40;
constexpr std::uint32_t kCubeMap = 0x200;
constexpr std::uint32_t kVolume = 0x200000;
constexpr int kMaxSide = 16384;

constexpr std::uint32_t FourCc(char a, char b, char c, char d) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(d)) << 24);
}

std::uint32_t Read32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// One channel of a masked pixel, scaled to 0..255 (rounded).
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;

  explicit Channel(std::uint32_t m) : mask(m) {
    if (mask == 0) return;
    while (((mask >> shift) & 1u) == 0) ++shift;
    max = mask >> shift;
  }
  bool Contiguous() const { return mask == 0 || ((max + 1) & max) == 0; }
  std::uint32_t Get(std::uint32_t pixel, std::uint32_t absent) const {
    if (mask == 0) return absent;
    const std::uint64_t v = (pixel & mask) >> shift;
    return static_cast<std::uint32_t>((v * 255 + max / 2) / max);
  }
};

// Rounded to the nearest 8-bit value, as hardware expands 5 and 6 bits.
void Expand565(std::uint16_t c, std::uint32_t& r, std::uint32_t& g, std::uint32_t& b) {
  r = (((c >> 11) & 0x1Fu) * 255 + 15) / 31;
  g = (((c >> 5) & 0x3Fu) * 255 + 31) / 63;
  b = ((c & 0x1Fu) * 255 + 15) / 31;
}

// The four colours of a colour block; `threeColour` allows DXT1's mode with
// a transparent fourth entry.
void ColourTable(const unsigned char* block, bool threeColour, std::uint32_t table[4]) {
  const auto c0 = static_cast<std::uint16_t>(block[0] | (block[1] << 8));
  const auto c1 = static_cast<std::uint16_t>(block[2] | (block[3] << 8));
  std::uint32_t r0, g0, b0, r1, g1, b1;
  Expand565(c0, r0, g0, b0);
  Expand565(c1, r1, g1, b1);
  table[0] = Argb(255, r0, g0, b0);
  table[1] = Argb(255, r1, g1, b1);
  if (c0 > c1 || !threeColour) {
    table[2] = Argb(255, (2 * r0 + r1 + 1) / 3, (2 * g0 + g1 + 1) / 3, (2 * b0 + b1 + 1) / 3);
    table[3] = Argb(255, (r0 + 2 * r1 + 1) / 3, (g0 + 2 * g1 + 1) / 3, (b0 + 2 * b1 + 1) / 3);
  } else {
    table[2] = Argb(255, (r0 + r1 + 1) / 2, (g0 + g1 + 1) / 2, (b0 + b1 + 1) / 2);
    table[3] = 0;  // transparent black
  }
}

enum class Compression { Dxt1, Dxt3, Dxt5 };

void DecodeBlocks(const unsigned char* data, Compression kind, DdsImage& out) {
  const int blocksX = (out.width + 3) / 4;
  const int blocksY = (out.height + 3) / 4;
  const std::size_t blockSize = kind == Compression::Dxt1 ? 8 : 16;
  for (int by = 0; by < blocksY; ++by) {
    for (int bx = 0; bx < blocksX; ++bx) {
      const unsigned char* block = data + (static_cast<std::size_t>(by) * blocksX + bx) * blockSize;
      const unsigned char* colourBlock = kind == Compression::Dxt1 ? block : block + 8;
      std::uint32_t table[4];
      ColourTable(colourBlock, kind == Compression::Dxt1, table);
      const std::uint32_t colourBits = Read32(colourBlock + 4);

      std::uint32_t alphas[16];
      if (kind == Compression::Dxt3) {
        for (int i = 0; i < 16; ++i) {
          const std::uint32_t nibble = (block[i / 2] >> ((i % 2) * 4)) & 0xF;
          alphas[i] = nibble * 17;
        }
      } else if (kind == Compression::Dxt5) {
        const std::uint32_t a0 = block[0];
        const std::uint32_t a1 = block[1];
        std::uint32_t palette[8] = {a0, a1};
        if (a0 > a1) {
          for (std::uint32_t i = 2; i < 8; ++i) palette[i] = ((8 - i) * a0 + (i - 1) * a1 + 3) / 7;
        } else {
          for (std::uint32_t i = 2; i < 6; ++i) palette[i] = ((6 - i) * a0 + (i - 1) * a1 + 2) / 5;
          palette[6] = 0;
          palette[7] = 255;
        }
        std::uint64_t bits = 0;
        for (int i = 0; i < 6; ++i) bits |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
        for (int i = 0; i < 16; ++i) alphas[i] = palette[(bits >> (3 * i)) & 7];
      }

      for (int i = 0; i < 16; ++i) {
        const int x = bx * 4 + i % 4;
        const int y = by * 4 + i / 4;
        if (x >= out.width || y >= out.height) continue;
        std::uint32_t pixel = table[(colourBits >> (2 * i)) & 3];
        if (kind != Compression::Dxt1) pixel = (pixel & 0x00FFFFFFu) | (alphas[i] << 24);
        out.argb[static_cast<std::size_t>(y) * out.width + x] = pixel;
      }
    }
  }
}

std::uint32_t NextPowerOfTwo(std::uint32_t v) {
  std::uint32_t p = 1;
  while (p < v) p <<= 1;
  return p;
}

}  // namespace

bool DecodeDds(const void* data, std::size_t size, DdsImage& out) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  if (bytes == nullptr || size < kHeaderSize || std::memcmp(bytes, "DDS ", 4) != 0) return false;
  const unsigned char* h = bytes + 4;
  const std::uint32_t headerSize = Read32(h);
  const std::uint32_t height = Read32(h + 8);
  const std::uint32_t width = Read32(h + 12);
  const unsigned char* pf = h + 72;
  const std::uint32_t pfSize = Read32(pf);
  const std::uint32_t pfFlags = Read32(pf + 4);
  const std::uint32_t fourCc = Read32(pf + 8);
  const std::uint32_t bitCount = Read32(pf + 12);
  const std::uint32_t caps2 = Read32(h + 108);
  if (headerSize != 124 || pfSize != 32) return false;
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
  if ((caps2 & (kCubeMap | kVolume)) != 0) return false;

  const std::size_t available = size - kHeaderSize;
  const unsigned char* pixels = bytes + kHeaderSize;
  DdsImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);

  if ((pfFlags & kFourCc) != 0) {
    Compression kind;
    if (fourCc == FourCc('D', 'X', 'T', '1')) {
      kind = Compression::Dxt1;
    } else if (fourCc == FourCc('D', 'X', 'T', '3')) {
      kind = Compression::Dxt3;
    } else if (fourCc == FourCc('D', 'X', 'T', '5')) {
      kind = Compression::Dxt5;
    } else {
      return false;
    }
    const std::size_t blockSize = kind == Compression::Dxt1 ? 8 : 16;
    const std::size_t needed = static_cast<std::size_t>((width + 3) / 4) * ((height + 3) / 4) * blockSize;
    if (needed > available) return false;
    image.argb.assign(static_cast<std::size_t>(width) * height, 0u);
    DecodeBlocks(pixels, kind, image);
  } else if ((pfFlags & kRgb) != 0 && (bitCount == 16 || bitCount == 32)) {
    const Channel r(Read32(pf + 16));
    const Channel g(Read32(pf + 20));
    const Channel b(Read32(pf + 24));
    const Channel a((pfFlags & kAlphaPixels) != 0 ? Read32(pf + 28) : 0);
    if (!r.Contiguous() || !g.Contiguous() || !b.Contiguous() || !a.Contiguous()) return false;
    const std::size_t pixelBytes = bitCount / 8;
    const std::size_t needed = static_cast<std::size_t>(width) * height * pixelBytes;
    if (needed > available) return false;
    image.argb.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < image.argb.size(); ++i) {
      const unsigned char* p = pixels + i * pixelBytes;
      const std::uint32_t v = pixelBytes == 4 ? Read32(p) : static_cast<std::uint32_t>(p[0] | (p[1] << 8));
      image.argb[i] = Argb(a.Get(v, 255), r.Get(v, 0), g.Get(v, 0), b.Get(v, 0));
    }
  } else {
    return false;
  }
  out = std::move(image);
  return true;
}

Texture* CreateTextureFromDds(GraphicsDevice& device, const void* data, std::size_t size) {
  DdsImage image;
  if (!DecodeDds(data, size, image)) return nullptr;
  const auto width = static_cast<int>(NextPowerOfTwo(static_cast<std::uint32_t>(image.width)));
  const auto height = static_cast<int>(NextPowerOfTwo(static_cast<std::uint32_t>(image.height)));
  Texture* texture = device.CreateTexture(width, height, Usage::Managed);
  if (texture == nullptr) return nullptr;
  LockedRect locked;
  if (!texture->LockRect(locked)) {
    texture->Release();
    return nullptr;
  }
  // A new texture is all zero: the area outside the picture stays transparent black.
  auto* rows = static_cast<unsigned char*>(locked.bits);
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(rows + static_cast<std::size_t>(y) * locked.pitch,
                image.argb.data() + static_cast<std::size_t>(y) * image.width,
                static_cast<std::size_t>(image.width) * 4);
  }
  texture->UnlockRect();
  return texture;
}

}  // namespace plat
