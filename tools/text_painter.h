// Letters on placeholder pictures, drawn with the game's own font through
// FreeType. One painter per thread (a FreeType library is not shared).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/canvas.h"

namespace packtool {

class TextPainter {
 public:
  // `fontBytes` must outlive the painter; an empty font draws nothing.
  explicit TextPainter(const std::vector<std::uint8_t>& fontBytes);
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  bool Ready() const;

  // Draws UTF-8 `text` centred in the box, as large as fits (at most
  // `maxPixels` high), in `colour` with a dark outline.
  void DrawCentred(Canvas& canvas, const std::string& text, float x0, float y0, float x1,
                   float y1, Colour colour, float maxPixels = 1e9f);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Decodes UTF-8 into code points (bad bytes become U+FFFD).
std::vector<char32_t> DecodeUtf8(const std::string& text);

}  // namespace packtool
