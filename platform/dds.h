// DDS pictures: what the game loads its textures from. Formats read:
// A8R8G8B8, X8R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4, DXT1, DXT3, DXT5;
// only the top level is used. A bad or truncated file gives nothing, and so
// does a picture wider or taller than kMaxDdsSide (refused before anything
// is allocated for it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

class GraphicsDevice;
class Texture;

// Larger than any picture the game draws; a bigger one is damage.
inline constexpr std::uint32_t kMaxDdsSide = 4096;

struct DdsImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;  // width * height, rows top to bottom
};

// Decodes the top level into 32-bit ARGB (formats without alpha read 0xFF).
bool DecodeDds(const void* data, std::size_t size, DdsImage& out);

// A managed texture from DDS bytes in memory, as the game's texture loader
// expects: each side rounded up to a power of two, the picture at the top
// left and the rest transparent black, no filtering. nullptr on any failure.
Texture* CreateTextureFromDds(GraphicsDevice& device, const void* data, std::size_t size);

}  // namespace plat
