// Test and benchmark support: DDS files made in memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace plat::test {

inline void Put32(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// A DDS header as the common writers lay it out, then the pixel bytes.
inline std::vector<unsigned char> MakeDds(int width, int height, std::uint32_t pfFlags, std::uint32_t bitCount,
                                          std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a,
                                          const std::vector<unsigned char>& payload) {
  std::vector<unsigned char> bytes(128 + payload.size(), 0);
  std::memcpy(bytes.data(), "DDS ", 4);
  Put32(bytes, 4, 124);
  Put32(bytes, 8, 0x100F);
  Put32(bytes, 12, static_cast<std::uint32_t>(height));
  Put32(bytes, 16, static_cast<std::uint32_t>(width));
  Put32(bytes, 76, 32);
  Put32(bytes, 80, pfFlags);
  Put32(bytes, 88, bitCount);
  Put32(bytes, 92, r);
  Put32(bytes, 96, g);
  Put32(bytes, 100, b);
  Put32(bytes, 104, a);
  Put32(bytes, 108, 0x1000);
  std::copy(payload.begin(), payload.end(), bytes.begin() + 128);
  return bytes;
}

}  // namespace plat::test
