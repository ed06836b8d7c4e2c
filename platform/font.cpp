/*
 * Turns a font file's bytes into a face and renders cp932 characters from it as bitmaps of 17 grey
 * levels. LoadFontFace settles the cell's ascent and descent in font units; each Font then adds
 * its own FreeType size to the shared face, scaled so that this cell is as high as asked. A face
 * has one active size at a time, so the code locks the face's mutex and activates its own size
 * before it scales or renders.
 */
#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_SIZES_H

#include <cmath>
#include <mutex>
#include <utility>

#include "platform/cp932.h"

namespace plat {

class FontFace {
 public:
  FontFace() = default;
  // The face goes before the library, which would otherwise free it first. `bytes` outlives both,
  // as members are destroyed after this body. The null checks matter because LoadFontFace drops
  // half-built objects on failure.
  ~FontFace() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  std::mutex mutex;  // a FreeType face serves one caller at a time
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::vector<uint8_t> bytes;  // FreeType reads from these while the face lives
  int32_t cellAscent = 0;      // font units above the baseline in a cell
  int32_t cellDescent = 0;     // font units below it
};

std::shared_ptr<FontFace> LoadFontFace(std::vector<uint8_t> bytes) {
  if (bytes.empty()) return nullptr;
  auto f = std::make_shared<FontFace>();
  f->bytes = std::move(bytes);
  if (FT_Init_FreeType(&f->library) != 0) return nullptr;
  if (FT_New_Memory_Face(f->library, f->bytes.data(), static_cast<FT_Long>(f->bytes.size()), 0, &f->face) != 0) {
    f->face = nullptr;
    return nullptr;
  }
  // Font scales to arbitrary heights and RenderGlyph looks characters up by Unicode, so
  // bitmap-only faces and faces without a Unicode map are refused.
  if (!FT_IS_SCALABLE(f->face) || FT_Select_Charmap(f->face, FT_ENCODING_UNICODE) != 0) return nullptr;

  // The cell is the font's Windows ascent and descent when it has them.
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f->face, FT_SFNT_OS2));
  // FreeType marks an absent OS/2 table with version 0xFFFF.
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    f->cellAscent = os2->usWinAscent;
    f->cellDescent = os2->usWinDescent;
  } else {
    f->cellAscent = f->face->ascender;
    // FreeType gives the descender as negative below the baseline; the cell wants a positive
    // depth.
    f->cellDescent = -f->face->descender;
  }
  // Keeps the sum above zero, as Font divides by it.
  if (f->cellAscent + f->cellDescent <= 0) {
    f->cellAscent = f->face->units_per_EM;
    f->cellDescent = 0;
  }
  return f;
}

// Finds the em size at which ascent plus descent fill `cellHeight`. With 1000 units per em, ascent
// 900 and descent 300, a height of 24 gives 24 * 1000 / 1200 = 20 pixels per em, passed as 20 * 64
// = 1280; the ascent is 18 and the descent 6.
Font::Font(std::shared_ptr<FontFace> face, int cellHeight) : face_(std::move(face)) {
  if (!face_ || cellHeight <= 0) {
    face_.reset();
    return;
  }
  std::lock_guard lock(face_->mutex);
  FT_Size size = nullptr;
  if (FT_New_Size(face_->face, &size) != 0) {
    face_.reset();
    return;
  }
  // FT_New_Size does not make the size current, and FT_Set_Char_Size changes whichever is. Without
  // this it would rescale another Font's size.
  FT_Activate_Size(size);
  const double cell = face_->cellAscent + face_->cellDescent;
  const double ppem = cellHeight * static_cast<double>(face_->face->units_per_EM) / cell;
  const auto charSize = static_cast<FT_F26Dot6>(std::lround(ppem * 64.0));
  // At 72 dpi a point is a pixel, so the size can be given in pixels.
  if (FT_Set_Char_Size(face_->face, 0, charSize, 72, 72) != 0) {
    FT_Done_Size(size);
    face_.reset();
    return;
  }
  size_ = size;
  metrics_.height = cellHeight;
  metrics_.ascent = static_cast<int32_t>(std::lround(cellHeight * face_->cellAscent / cell));
  // Taken as the remainder, not rounded on its own, so the two always add up to the height.
  metrics_.descent = cellHeight - metrics_.ascent;
}

Font::~Font() {
  if (face_ && size_) {
    // FT_Done_Size changes the face's list of sizes, which other Fonts share. `face_` is released
    // only after this body, so the face still exists here.
    std::lock_guard lock(face_->mutex);
    FT_Done_Size(static_cast<FT_Size>(size_));
  }
}

bool Font::Valid() const { return face_ != nullptr && size_ != nullptr; }

GlyphResult Font::RenderGlyph(uint32_t code, GlyphMetrics& metrics, std::vector<uint8_t>& bitmap) const {
  metrics = GlyphMetrics{};
  bitmap.clear();
  if (!Valid()) return GlyphResult::NoFont;
  // Tested before the cast to 16 bits, which would turn 0x10041 into 0x41, an "A".
  if (code == 0 || code > 0xFFFF) return GlyphResult::BadCode;
  const char32_t unicode = Cp932CodeToUnicode(static_cast<uint16_t>(code));
  if (unicode == 0xFFFD) return GlyphResult::BadCode;

  std::lock_guard lock(face_->mutex);
  FT_Face face = face_->face;
  // Another Font on this face may have left its own size active.
  if (FT_Activate_Size(static_cast<FT_Size>(size_)) != 0) return GlyphResult::Failed;
  const FT_UInt index = FT_Get_Char_Index(face, unicode);
  if (index == 0) return GlyphResult::Missing;
  // Outlines only, as the grey levels are made from the outline.
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return GlyphResult::Failed;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return GlyphResult::Failed;

  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& src = slot->bitmap;
  // A negative pitch means rows stored bottom up, which the copy below does not handle.
  if (src.pitch < 0) return GlyphResult::Failed;
  // The advance is in 64ths of a pixel; adding 32 rounds to the nearest: 1400 becomes 1432 >> 6 =
  // 22.
  metrics.cellIncX = static_cast<int16_t>((slot->advance.x + 32) >> 6);
  metrics.cellIncY = 0;

  if (src.width == 0 || src.rows == 0) {
    // A blank glyph is one empty pixel at the pen.
    metrics.blackBoxX = 1;
    metrics.blackBoxY = 1;
    metrics.originX = 0;
    metrics.originY = 0;
    bitmap.assign(GlyphBitmapPitch(1), 0);
    return GlyphResult::Ok;
  }

  metrics.blackBoxX = src.width;
  metrics.blackBoxY = src.rows;
  metrics.originX = slot->bitmap_left;
  metrics.originY = slot->bitmap_top;
  const uint32_t pitch = GlyphBitmapPitch(src.width);
  bitmap.assign(static_cast<size_t>(pitch) * src.rows, 0);
  const unsigned maxGrey = src.num_grays > 1 ? src.num_grays - 1u : 1u;
  for (unsigned r = 0; r < src.rows; ++r) {
    const unsigned char* in = src.buffer + static_cast<size_t>(r) * static_cast<unsigned>(src.pitch);
    uint8_t* out = bitmap.data() + static_cast<size_t>(r) * pitch;
    for (unsigned c = 0; c < src.width; ++c) {
      // Rounds to the nearest of 0 to 16. With maxGrey 255, 255 gives 16, 128 gives 8, 8 gives 1
      // and 7 gives 0.
      out[c] = static_cast<uint8_t>((in[c] * 16u + maxGrey / 2) / maxGrey);
    }
  }
  return GlyphResult::Ok;
}

}  // namespace plat
