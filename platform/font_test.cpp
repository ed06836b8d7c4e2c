/*
 * Checks loading, cell metrics, glyph bitmaps and error results against an installed IPA Gothic
 * font, so the pinned numbers hold for that font only. The fixture loads the face once and its
 * tests build their own Fonts on it. The last tests cover what sharing a face demands: a Font
 * keeps its face alive, and two threads at different heights do not disturb each other.
 */
#include "platform/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

const char kFontPath[] = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

// A file that cannot be opened gives an empty vector, which LoadFontFace turns into null.
std::vector<uint8_t> FontBytes() {
  std::ifstream in(kFontPath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FontTest : public ::testing::Test {
 protected:
  // Loaded once for the suite, so the tests share one face and its mutex.
  static void SetUpTestSuite() {
    face_ = plat::LoadFontFace(FontBytes());
  }
  static void TearDownTestSuite() { face_.reset(); }
  // Fails each fixture test with the missing path, rather than skipping it, and keeps the body
  // from running.
  void SetUp() override { ASSERT_NE(face_, nullptr) << "needs " << kFontPath; }

  static std::shared_ptr<plat::FontFace> face_;
};
std::shared_ptr<plat::FontFace> FontTest::face_;

TEST(FontFaceLoad, RejectsBytesThatAreNoFont) {
  EXPECT_EQ(plat::LoadFontFace({}), nullptr);
  EXPECT_EQ(plat::LoadFontFace(std::vector<uint8_t>(4096, 0x5A)), nullptr);
  std::vector<uint8_t> cut = FontBytes();
  // Makes sure that the resize below cuts real font data and does not pad an empty file with
  // zeros.
  ASSERT_GT(cut.size(), 100u);
  cut.resize(100);
  EXPECT_EQ(plat::LoadFontFace(cut), nullptr);
}

TEST_F(FontTest, CellHeightIsTheLineHeight) {
  struct Case {
    int height, ascent, descent;
  } cases[] = {{16, 13, 3}, {20, 16, 4}, {24, 20, 4}, {32, 26, 6}, {1, 1, 0}};
  // Ascent and descent add up to the height in each row, down to a height of 1, where the baseline
  // takes the whole cell.
  for (const Case& c : cases) {
    plat::Font font(face_, c.height);
    ASSERT_TRUE(font.Valid());
    EXPECT_EQ(font.Metrics().height, c.height);
    EXPECT_EQ(font.Metrics().ascent, c.ascent) << c.height;
    EXPECT_EQ(font.Metrics().descent, c.descent) << c.height;
  }
}

// Checks the bitmap layout and that the glyph sits inside the cell the way
// the glyph textures place it (row = ascent - originY + r).
void ExpectWellFormed(const plat::Font& font, const plat::GlyphMetrics& gm, const std::vector<uint8_t>& bitmap) {
  // A failed ASSERT leaves only this function, so the caller goes on with its own checks.
  const uint32_t pitch = plat::GlyphBitmapPitch(gm.blackBoxX);
  ASSERT_EQ(pitch % 4, 0u);
  // Comes before the loops, which index the bitmap by pitch and row count.
  ASSERT_EQ(bitmap.size(), static_cast<size_t>(pitch) * gm.blackBoxY);
  for (uint32_t r = 0; r < gm.blackBoxY; ++r) {
    // Runs to the pitch and not to the box width, so that the padding bytes are checked as well.
    for (uint32_t c = 0; c < pitch; ++c) {
      const uint8_t v = bitmap[r * pitch + c];
      ASSERT_LE(v, 16) << r << "," << c;
      if (c >= gm.blackBoxX) {
        ASSERT_EQ(v, 0) << "padding at " << r << "," << c;
      }
    }
  }
  // The cell row of the glyph's top line. With an ascent of 20 and originY 18 the glyph starts at
  // row 2, and 20 rows end at row 22 of a 24-pixel cell.
  const int top = font.Metrics().ascent - gm.originY;
  EXPECT_GE(top, 0);
  EXPECT_LE(top + static_cast<int>(gm.blackBoxY), font.Metrics().height);
  // Ink may reach up to two pixels past the pen or past the advance on either side.
  EXPECT_GE(gm.originX, -2);
  EXPECT_LE(gm.originX + static_cast<int>(gm.blackBoxX), gm.cellIncX + 2);
  EXPECT_EQ(gm.cellIncY, 0);
}

// The codes cover single bytes, a half-width katakana and double-byte characters, so both forms of
// code go through the cp932 conversion.
TEST_F(FontTest, InkedGlyphsUseSeventeenGreyLevels) {
  plat::Font font(face_, 24);
  struct Case {
    const char* what;
    uint32_t code;
    int16_t cellIncX;  // 0: not pinned
  } cases[] = {
      {"A", 0x41, 0},
      {"g (descender)", 0x67, 0},
      {"hiragana a", 0x82A0, 0},
      {"kanji kan", 0x8ABF, 22},
      {"circled one", 0x8740, 22},
      {"half-width katakana a", 0xB1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::GlyphMetrics gm;
    std::vector<uint8_t> bitmap;
    ASSERT_EQ(font.RenderGlyph(c.code, gm, bitmap), plat::GlyphResult::Ok);
    ExpectWellFormed(font, gm, bitmap);
    EXPECT_GT(gm.blackBoxX, 1u);
    EXPECT_GT(gm.blackBoxY, 1u);
    if (c.cellIncX) {
      EXPECT_EQ(gm.cellIncX, c.cellIncX);
    }
    // Level 16 must occur, which shows that the scaling reaches the top of its range; the next
    // check wants levels between 1 and 15 too.
    EXPECT_EQ(*std::max_element(bitmap.begin(), bitmap.end()), 16) << "solid strokes";
    EXPECT_TRUE(std::any_of(bitmap.begin(), bitmap.end(), [](uint8_t v) { return v > 0 && v < 16; }))
        << "edges are grey, not black and white";
  }
}

TEST_F(FontTest, WidthsFollowTheProportionalFace) {
  plat::Font font(face_, 24);
  plat::GlyphMetrics i, w, kanji;
  std::vector<uint8_t> bitmap;
  ASSERT_EQ(font.RenderGlyph('i', i, bitmap), plat::GlyphResult::Ok);
  ASSERT_EQ(font.RenderGlyph('W', w, bitmap), plat::GlyphResult::Ok);
  ASSERT_EQ(font.RenderGlyph(0x8ABF, kanji, bitmap), plat::GlyphResult::Ok);
  EXPECT_LT(i.cellIncX, w.cellIncX);
  // The + 1 makes this "at most": W may be as wide as a kanji but not wider.
  EXPECT_LT(w.cellIncX, kanji.cellIncX + 1);
  EXPECT_LT(i.blackBoxX, w.blackBoxX);
}

// A space has no ink but must still move the pen, so its advance is checked along with the
// placeholder pixel.
TEST_F(FontTest, SpacesAreOneEmptyPixelWithTheirAdvance) {
  plat::Font font(face_, 24);
  struct Case {
    const char* what;
    uint32_t code;
    int16_t cellIncX;
  } cases[] = {{"space", 0x20, 6}, {"full-width space", 0x8140, 22}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::GlyphMetrics gm;
    std::vector<uint8_t> bitmap;
    ASSERT_EQ(font.RenderGlyph(c.code, gm, bitmap), plat::GlyphResult::Ok);
    EXPECT_EQ(gm.blackBoxX, 1u);
    EXPECT_EQ(gm.blackBoxY, 1u);
    EXPECT_EQ(gm.originX, 0);
    EXPECT_EQ(gm.originY, 0);
    EXPECT_EQ(gm.cellIncX, c.cellIncX);
    // One pixel of width is padded to a row of four bytes.
    EXPECT_EQ(bitmap, std::vector<uint8_t>(4, 0));
  }
}

// Missing is kept apart from BadCode: 0xF040 converts to a Unicode character and fails only at the
// glyph lookup, while the other codes are refused before that. 0x10041 would be an "A" if only its
// low 16 bits were used.
TEST_F(FontTest, CodesWithoutAGlyphGiveAClearResult) {
  plat::Font font(face_, 24);
  struct Case {
    const char* what;
    uint32_t code;
    plat::GlyphResult result;
  } cases[] = {
      {"user-defined area (no glyph in the face)", 0xF040, plat::GlyphResult::Missing},
      {"NUL", 0x00, plat::GlyphResult::BadCode},
      {"undefined single byte 0x80", 0x80, plat::GlyphResult::BadCode},
      {"undefined single byte 0xA0", 0xA0, plat::GlyphResult::BadCode},
      {"lead byte alone", 0x81, plat::GlyphResult::BadCode},
      {"lead byte with a NUL trail", 0x8100, plat::GlyphResult::BadCode},
      {"not a lead byte", 0x4142, plat::GlyphResult::BadCode},
      {"beyond two bytes", 0x10041, plat::GlyphResult::BadCode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::GlyphMetrics gm;
    // Stale values go in first, so the checks below show that a failed call clears both outputs.
    gm.cellIncX = 99;
    std::vector<uint8_t> bitmap(7, 1);
    EXPECT_EQ(font.RenderGlyph(c.code, gm, bitmap), c.result);
    EXPECT_TRUE(bitmap.empty());
    EXPECT_EQ(gm.cellIncX, 0);
    EXPECT_EQ(gm.blackBoxX, 0u);
  }
}

TEST_F(FontTest, FontsWithoutAFaceOrHeightRenderNothing) {
  plat::GlyphMetrics gm;
  std::vector<uint8_t> bitmap;
  for (int height : {0, -12}) {
    plat::Font font(face_, height);
    EXPECT_FALSE(font.Valid());
    EXPECT_EQ(font.RenderGlyph(0x41, gm, bitmap), plat::GlyphResult::NoFont);
  }
  plat::Font none(nullptr, 24);
  EXPECT_FALSE(none.Valid());
  // The constructor gives up before it sets the metrics, so they keep their zeros.
  EXPECT_EQ(none.Metrics().height, 0);
  EXPECT_EQ(none.RenderGlyph(0x41, gm, bitmap), plat::GlyphResult::NoFont);
}

TEST_F(FontTest, AFontKeepsItsFaceAlive) {
  // Loads a face of its own, since the fixture's `face_` would keep the shared one alive and prove
  // nothing.
  auto face = plat::LoadFontFace(FontBytes());
  ASSERT_NE(face, nullptr);
  plat::Font font(face, 20);
  // From here the Font holds the last reference; its size and glyphs need the face and its bytes.
  face.reset();
  plat::GlyphMetrics gm;
  std::vector<uint8_t> bitmap;
  EXPECT_EQ(font.RenderGlyph(0x82A0, gm, bitmap), plat::GlyphResult::Ok);
}

// Both threads use one face at different sizes, so a render that missed the lock or the size
// switch would give the other height's glyph.
TEST_F(FontTest, TwoThreadsWithTwoHeightsMatchOneThread) {
  const uint32_t codes[] = {0x41, 0x82A0, 0x8ABF, 0xB1, 0x67};
  auto render = [&](int height, std::vector<std::vector<uint8_t>>* out, int rounds) {
    // Made inside the thread, so that creating and freeing sizes overlaps with the other thread's
    // work too.
    plat::Font font(face_, height);
    for (int round = 0; round < rounds; ++round) {
      for (size_t k = 0; k < std::size(codes); ++k) {
        plat::GlyphMetrics gm;
        std::vector<uint8_t> bitmap;
        font.RenderGlyph(codes[k], gm, bitmap);
        // Width and advance are added to the pixels, so that one comparison covers the metrics as
        // well.
        bitmap.push_back(static_cast<uint8_t>(gm.blackBoxX));
        bitmap.push_back(static_cast<uint8_t>(gm.cellIncX));
        // The first round is stored and the later ones are compared with it. A mismatch empties
        // the list, which then cannot equal the five entries of the single-threaded run.
        if (round == 0) {
          out->push_back(bitmap);
        } else if (bitmap != (*out)[k]) {
          out->clear();
          return;
        }
      }
    }
  };
  std::vector<std::vector<uint8_t>> alone16, alone32, threaded16, threaded32;
  // The reference results are made before the threads start, with nothing else using the face.
  render(16, &alone16, 1);
  render(32, &alone32, 1);
  std::thread a(render, 16, &threaded16, 50);
  std::thread b(render, 32, &threaded32, 50);
  // Both threads must have finished before their lists are read.
  a.join();
  b.join();
  EXPECT_EQ(threaded16, alone16);
  EXPECT_EQ(threaded32, alone32);
}

}  // namespace
