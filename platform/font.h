// Glyph rendering for the game's texts, over FreeType.
//
// A face is loaded from the font file's bytes in memory (no file is written
// and nothing is registered with the system). A font is that face at a cell
// height: the height asked for is the line height, ascent plus descent, so
// `TextMetrics::height` equals it. Glyphs are asked for by the game's
// character code: cp932 lead byte * 256 + trail byte, or the single byte.
//
// A glyph bitmap holds one byte per pixel, grey levels 0 (empty) to 16
// (full), rows padded to a multiple of 4 bytes, top row first. Its origin
// is the top-left corner of the black box relative to the pen on the
// baseline, y counting up.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

struct TextMetrics {
  int32_t height = 0;   // cell height: ascent + descent
  int32_t ascent = 0;   // baseline from the cell's top
  int32_t descent = 0;  // cell's bottom below the baseline
};

struct GlyphMetrics {
  uint32_t blackBoxX = 0;  // bitmap width in pixels (at least 1)
  uint32_t blackBoxY = 0;  // bitmap height in rows (at least 1)
  int32_t originX = 0;     // left of the black box from the pen
  int32_t originY = 0;     // top of the black box above the baseline
  int16_t cellIncX = 0;    // advance to the next character's pen
  int16_t cellIncY = 0;
};

enum class GlyphResult {
  Ok,
  NoFont,     // the face or the font could not be made
  BadCode,    // not a character of cp932
  Missing,    // the face has no glyph for the character
  Failed,     // FreeType could not render it
};

// Bytes per bitmap row for a black box `width` pixels wide.
inline uint32_t GlyphBitmapPitch(uint32_t width) { return (width + 3u) & ~3u; }

class FontFace;

// A face loaded from memory; null when FreeType cannot read the bytes.
std::shared_ptr<FontFace> LoadFontFace(std::vector<uint8_t> bytes);

class Font {
 public:
  // The face at `cellHeight` pixels (a non-positive height or a null face
  // gives a font whose glyphs report NoFont).
  Font(std::shared_ptr<FontFace> face, int cellHeight);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool Valid() const;
  const TextMetrics& Metrics() const { return metrics_; }

  // Renders character `code`. On Ok fills `metrics` and `bitmap`
  // (blackBoxY rows of GlyphBitmapPitch(blackBoxX) bytes; a blank glyph
  // such as a space is one empty pixel). On any other result both are
  // left empty/zero.
  GlyphResult RenderGlyph(uint32_t code, GlyphMetrics& metrics, std::vector<uint8_t>& bitmap) const;

 private:
  std::shared_ptr<FontFace> face_;
  void* size_ = nullptr;  // the face's size object for this height
  TextMetrics metrics_;
};

}  // namespace plat
