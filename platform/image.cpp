/*
 * Addresses single pixels in a packed RGBA byte buffer and moves whole pictures to and from PNG
 * files through libpng's simplified API. Both directions use the same four-byte layout, so rows
 * need no conversion here.
 */
#include "platform/image.h"

#include <png.h>


namespace plat {

// The caller keeps x and y inside; nothing checks them here. With width 3, pixel (2, 1) starts at
// byte (1 * 3 + 2) * 4 = 20.
Rgba Image::At(int x, int y) const {
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  return Rgba{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void Image::Set(int x, int y, Rgba value) {
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  rgba[i] = value.r;
  rgba[i + 1] = value.g;
  rgba[i + 2] = value.b;
  rgba[i + 3] = value.a;
}

std::uint32_t Image::ArgbAt(int x, int y) const {
  const Rgba p = At(x, y);
  return (static_cast<std::uint32_t>(p.a) << 24) | (static_cast<std::uint32_t>(p.r) << 16) |
         (static_cast<std::uint32_t>(p.g) << 8) | p.b;
}


bool WritePng(const std::string& path, const Image& image) {
  // libpng gets only a pointer, so a buffer shorter than width * height * 4 would be read past its
  // end.
  if (image.Empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    return false;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  const int ok = png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr);
  png_image_free(&png);
  return ok != 0;
}

bool ReadPng(const std::string& path, Image& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    png_image_free(&png);
    return false;
  }
  png.format = PNG_FORMAT_RGBA;
  Image result(static_cast<int>(png.width), static_cast<int>(png.height));
  if (png_image_finish_read(&png, nullptr, result.rgba.data(), 0, nullptr) == 0) {
    png_image_free(&png);
    return false;
  }
  png_image_free(&png);
  // Replaced only after a full decode, so a failed read leaves the caller's picture as it was.
  image = std::move(result);
  return true;
}

}  // namespace plat
