#include "tools/placeholder_art.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tools/pack_builder.h"

namespace packtool {
namespace {

const AssetFile* FindFile(const std::vector<AssetFile>& files, const std::string& name) {
  for (const AssetFile& f : files) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

// The opaque part of a picture: its bounding box in pixels.
struct Extent {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  int Width() const { return x1 - x0 + 1; }
  int Height() const { return y1 - y0 + 1; }
};
Extent OpaqueExtent(const Canvas& c) {
  Extent e;
  for (int y = 0; y < c.Height(); ++y) {
    for (int x = 0; x < c.Width(); ++x) {
      if (c.Pixel(x, y)[3] < 0.5f) continue;
      e.x0 = std::min(e.x0, x);
      e.y0 = std::min(e.y0, y);
      e.x1 = std::max(e.x1, x);
      e.y1 = std::max(e.y1, y);
    }
  }
  return e;
}

class PlaceholderArt : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ReadWholeFile(kDefaultFontPath, font_)); }
  std::vector<std::uint8_t> font_;
  const std::vector<AssetFile> files_ = ExpandAssetTable(AssetTable());
};

// Every picture of the screens outside the field says where it is drawn.
TEST_F(PlaceholderArt, FrontEndPicturesKnowWhereTheyAreDrawn) {
  for (const AssetRow& row : AssetTable()) {
    if (row.kind != AssetKind::Picture) continue;
    const bool frontEnd = row.folder == "other" || row.folder == "gadget/adv" ||
                          row.folder == "stand" || row.folder == "advbg" || row.folder == "arcana";
    // The rotating pictures are squares whatever their angle.
    const bool turns = row.pattern.find("TITLE_EFFECT") != std::string::npos ||
                       row.pattern.find("RANKING_CURSOR") != std::string::npos;
    if (frontEnd && !turns) {
      EXPECT_FALSE(row.drawnAt.Empty()) << row.pattern;
    }
  }
}

// A round shape painted for a tall, narrow place is narrow in its file, so
// that stretched back to its place it is round again.
TEST_F(PlaceholderArt, AShapeIsPaintedForTheAspectOfItsPlace) {
  TextPainter text(font_);
  AssetRow row;
  row.kind = AssetKind::Picture;
  row.width = 64;
  row.height = 64;
  row.look = Look::Glow;
  row.At(0, 40, 0, 160);  // four times as tall as wide on screen
  AssetFile file;
  file.row = &row;
  file.depth = 32;
  const Extent e = OpaqueExtent(PaintPicture(file, text));
  ASSERT_GT(e.Width(), 0);
  const float onScreenW = static_cast<float>(e.Width()) * 40.0f / 64.0f;
  const float onScreenH = static_cast<float>(e.Height()) * 160.0f / 64.0f;
  EXPECT_NEAR(onScreenW / onScreenH, 1.0f, 0.12f);
}

// The pieces of one picture drawn side by side continue each other: the
// logo's ring runs on from the 256-wide piece into the 43-wide one.
TEST_F(PlaceholderArt, PiecesAreCutFromOnePicture) {
  TextPainter text(font_);
  const AssetFile* left = FindFile(files_, "32_OTHER_CIRCLE_LOGO1.dds");
  const AssetFile* right = FindFile(files_, "32_OTHER_CIRCLE_LOGO2.dds");
  ASSERT_TRUE(left && right);
  const Canvas a = PaintPicture(*left, text);
  const Canvas b = PaintPicture(*right, text);
  // Alpha along the seam: the last column of the left piece and the first
  // of the right one hold the same shape.
  int agree = 0, opaque = 0;
  for (int y = 0; y < a.Height(); ++y) {
    const float l = a.Pixel(a.Width() - 1, y)[3];
    const float r = b.Pixel(0, y * b.Height() / a.Height())[3];
    if (l > 0.5f || r > 0.5f) ++opaque;
    if ((l > 0.5f) == (r > 0.5f)) ++agree;
  }
  EXPECT_GT(opaque, 10);
  EXPECT_GT(agree, a.Height() * 9 / 10);
}

// Shapes keep their corners clear: only full-screen pictures fill them.
TEST_F(PlaceholderArt, PicturesAreClearOutsideTheirShape) {
  TextPainter text(font_);
  for (const char* name :
       {"32_OTHER_TITLE_MENU1_1.dds", "32_OTHER_CHRA_SHOT_ICON1.dds", "32_OTHER_CHRA_CROSS_ICON2.dds",
        "32_OTHER_CHARA_SELECT_ARSMAGNA1_1_1.dds", "32_OTHER_CHARA_SELECT_CHARA1_2.dds",
        "32_MARCANA_CURSOR.dds", "32_MARCANA_ICON1.dds", "32_MARCANA_TEXTURE_NUM1.dds", "32_ADV_POPUP_WINDOW1.dds",
        "32_OTHER_CIRCLE_LOGO2.dds"}) {
    const AssetFile* f = FindFile(files_, name);
    ASSERT_TRUE(f) << name;
    const Canvas c = PaintPicture(*f, text);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{c.Width() - 1, 0}, std::pair{0, c.Height() - 1},
                              std::pair{c.Width() - 1, c.Height() - 1}}) {
      EXPECT_LT(c.Pixel(x, y)[3], 0.05f) << name << " at " << x << "," << y;
    }
  }
}

// The gauge's frame is drawn over the gauge: its middle lets it through.
TEST_F(PlaceholderArt, TheGaugeFrameIsHollow) {
  TextPainter text(font_);
  const AssetFile* f = FindFile(files_, "32_MARCANA_GAUGE2.dds");
  ASSERT_TRUE(f);
  const Canvas c = PaintPicture(*f, text);
  // The strip runs over x 50..267, y 420..432 of the frame's 30..286, 410..442.
  for (int sx = 52; sx <= 265; sx += 9) {
    const int x = (sx - 30) * c.Width() / 256;
    const int y = (426 - 410) * c.Height() / 32;
    EXPECT_LT(c.Pixel(x, y)[3], 0.05f) << "x " << sx;
  }
  EXPECT_GT(c.Pixel(c.Width() / 2, 1)[3], 0.5f);  // the rim
}

}  // namespace
}  // namespace packtool
