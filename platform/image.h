// Pictures in memory as RGBA bytes (row 0 at the top), PNG files for them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4) {}
  bool Empty() const { return width <= 0 || height <= 0; }
  Rgba At(int x, int y) const;                 // x, y must be inside
  void Set(int x, int y, Rgba value);
  std::uint32_t ArgbAt(int x, int y) const;    // 0xAARRGGBB
};

// 8-bit RGBA PNG. False on any failure (the file is then not complete).
bool WritePng(const std::string& path, const Image& image);
// Any PNG libpng reads, converted to 8-bit RGBA. False on failure.
bool ReadPng(const std::string& path, Image& image);

}  // namespace plat
