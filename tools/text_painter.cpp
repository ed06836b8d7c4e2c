/*
 * Opens a font face on the caller's bytes through FreeType and blends text onto a canvas, centred
 * in a box. If the face cannot be opened it stays null, Ready reports false and DrawCentred draws
 * nothing. DrawCentred decodes the text, measures it at a reference size, picks a size that fits,
 * measures again and renders in two passes. Pixel size and glyph slot are state of the one face,
 * so each glyph is used before the next is loaded.
 */
#include "tools/text_painter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace packtool {

struct TextPainter::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

TextPainter::TextPainter(const std::vector<std::uint8_t>& fontBytes) : impl_(new Impl) {
  if (fontBytes.empty() || FT_Init_FreeType(&impl_->library) != 0) return;
  if (FT_New_Memory_Face(impl_->library, fontBytes.data(), static_cast<FT_Long>(fontBytes.size()),
                         0, &impl_->face) != 0) {
    impl_->face = nullptr;
  }
}

TextPainter::~TextPainter() {
  // The face goes first, because FT_Done_FreeType also frees the faces still open in its library.
  if (impl_->face) FT_Done_Face(impl_->face);
  if (impl_->library) FT_Done_FreeType(impl_->library);
}

bool TextPainter::Ready() const { return impl_->face != nullptr; }

std::vector<char32_t> DecodeUtf8(const std::string& text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text gives one U+FFFD and ends the decoding, which
    // keeps the loop below inside the string.
    if (i + static_cast<std::size_t>(extra) >= text.size()) {
      out.push_back(0xFFFD);
      break;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto t = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((t & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (t & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // After a bad continuation byte only the lead byte is skipped, so C3 41 gives U+FFFD and then
    // the letter A.
    i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
  }
  return out;
}

void TextPainter::DrawCentred(Canvas& canvas, const std::string& text, float x0, float y0,
                              float x1, float y1, Colour colour, float maxPixels) {
  FT_Face face = impl_->face;
  if (face == nullptr || text.empty()) return;
  const std::vector<char32_t> chars = DecodeUtf8(text);

  // Measure at a reference size, then scale to fit the box.
  constexpr int kReference = 64;
  FT_Set_Pixel_Sizes(face, 0, kReference);
  long width = 0;
  for (char32_t c : chars) {
    if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) width += face->glyph->advance.x >> 6;
  }
  if (width <= 0) return;
  const float boxW = (x1 - x0) * 0.9f;
  const float boxH = (y1 - y0) * 0.8f;
  // For a 200 by 50 box and a text 320 wide at the reference size, the limits are 40 by height and
  // 180 * 64 / 320 = 36 by width, so 36 is used. The floor of 6 below wins over the box.
  float pixels = std::min({boxH, maxPixels,
                           boxW * static_cast<float>(kReference) / static_cast<float>(width)});
  pixels = std::max(pixels, 6.0f);
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));

  // Advances are cut to whole pixels at each size, so the width is summed again instead of scaled.
  long total = 0;
  for (char32_t c : chars) {
    if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) total += face->glyph->advance.x >> 6;
  }
  const long ascender = face->size->metrics.ascender >> 6;
  const long descender = face->size->metrics.descender >> 6;
  // The descender is negative and y grows downwards: with 30 and -10 the baseline lies 10 below
  // the middle of the box.
  const float baseline =
      (y0 + y1) * 0.5f + static_cast<float>(ascender + descender) * 0.5f;
  const Colour shadow{0.05f, 0.05f, 0.1f, 0.9f};
  const int outline = std::max(1, static_cast<int>(pixels / 16.0f));

  // The whole outline is laid down first; in a single pass the outline of a letter would darken
  // the one before it.
  for (int pass = 0; pass < 2; ++pass) {
    float pen = (x0 + x1) * 0.5f - static_cast<float>(total) * 0.5f;
    for (char32_t c : chars) {
      if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
      const FT_GlyphSlot g = face->glyph;
      const FT_Bitmap& bm = g->bitmap;
      const int left = static_cast<int>(pen) + g->bitmap_left;
      const int top = static_cast<int>(baseline) - g->bitmap_top;
      for (unsigned row = 0; row < bm.rows; ++row) {
        for (unsigned col = 0; col < bm.width; ++col) {
          const float cover =
              static_cast<float>(bm.buffer[static_cast<int>(row) * bm.pitch + static_cast<int>(col)]) / 255.0f;
          if (cover <= 0.0f) continue;
          const int x = left + static_cast<int>(col);
          const int y = top + static_cast<int>(row);
          if (pass == 0) {
            for (int dy = -outline; dy <= outline; ++dy) {
              for (int dx = -outline; dx <= outline; ++dx) canvas.Blend(x + dx, y + dy, shadow, cover);
            }
          } else {
            canvas.Blend(x, y, colour, cover);
          }
        }
      }
      pen += static_cast<float>(g->advance.x >> 6);
    }
  }
}

}  // namespace packtool
