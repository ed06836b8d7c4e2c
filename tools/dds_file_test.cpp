/*
 * Checks the DDS encoder from three sides: exact header fields and pixel bytes, a round trip
 * through the game's decoder, and the picture files built from the asset table. TwoPixels paints
 * the small canvas that the first three tests share, and U32 picks header fields out of the
 * encoded bytes. The table test needs the default font file on disk, because the painter is built
 * from its bytes.
 */
#include "tools/dds_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/dds.h"
#include "tools/asset_table.h"
#include "tools/pack_builder.h"
#include "tools/placeholder_art.h"

namespace packtool {
namespace {

// Copying by memcpy allows an offset of any alignment. The value comes out in the host's byte
// order, so the expected numbers hold on a little-endian machine. Nothing is bounds-checked:
// callers assert the size first.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t off) {
  std::uint32_t v;
  std::memcpy(&v, b.data() + off, 4);
  return v;
}

Canvas TwoPixels(float secondAlpha) {
  Canvas c(2, 1);
  c.Blend(0, 0, Colour{1.0f, 0.5f, 0.0f, 1.0f}, 1.0f);
  c.Blend(1, 0, Colour{0.0f, 0.0f, 1.0f, secondAlpha}, 1.0f);
  return c;
}

TEST(DdsFile, HeaderAndPixelsOfEachFormat) {
  struct Case {
    DdsFormat format;
    std::uint32_t pfFlags, bits, r, g, b, a;
    std::vector<std::uint8_t> pixels;
  };
  // Pixel bytes are little-endian. In A4R4G4B4 the first pixel has alpha 15, red 15, green 7.5
  // rounded to 8 and blue 0, giving 0xFF80, stored as 80 FF. The second pixel's blue stays at full
  // strength beside its half alpha, so colour is not multiplied by alpha.
  const Case cases[] = {
      {DdsFormat::A8R8G8B8, 0x41, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000,
       {0, 128, 255, 255, 255, 0, 0, 128}},
      // 0.5 green is 32 of 63; 0.5 alpha is 8 of 15.
      {DdsFormat::R5G6B5, 0x40, 16, 0xF800, 0x07E0, 0x001F, 0, {0x00, 0xFC, 0x1F, 0x00}},
      {DdsFormat::A4R4G4B4, 0x41, 16, 0x0F00, 0x00F0, 0x000F, 0xF000, {0x80, 0xFF, 0x0F, 0x80}},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> b = EncodeDds(TwoPixels(0.5f), c.format);
    ASSERT_EQ(b.size(), 128u + 2u * c.bits / 8u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "DDS ");
    EXPECT_EQ(U32(b, 4), 124u);
    EXPECT_EQ(U32(b, 8), 0x2100Fu);  // caps, height, width, pitch, pixel format, mip count
    EXPECT_EQ(U32(b, 12), 1u);       // height
    EXPECT_EQ(U32(b, 16), 2u);       // width
    EXPECT_EQ(U32(b, 20), 2u * c.bits / 8u);
    EXPECT_EQ(U32(b, 28), 1u);
    EXPECT_EQ(U32(b, 76), 32u);
    EXPECT_EQ(U32(b, 80), c.pfFlags);
    EXPECT_EQ(U32(b, 84), 0u);
    EXPECT_EQ(U32(b, 88), c.bits);
    EXPECT_EQ(U32(b, 92), c.r);
    EXPECT_EQ(U32(b, 96), c.g);
    EXPECT_EQ(U32(b, 100), c.b);
    EXPECT_EQ(U32(b, 104), c.a);
    EXPECT_EQ(U32(b, 108), 0x1000u);
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 128, b.end()), c.pixels);
  }
}

TEST(DdsFile, SixteenBitPicturesKeepAlphaOnlyWhenTheyHaveIt) {
  EXPECT_EQ(ChooseDdsFormat(TwoPixels(1.0f), 16), DdsFormat::R5G6B5);
  EXPECT_EQ(ChooseDdsFormat(TwoPixels(0.5f), 16), DdsFormat::A4R4G4B4);
  EXPECT_EQ(ChooseDdsFormat(TwoPixels(1.0f), 32), DdsFormat::A8R8G8B8);
}

// The game's decoder reads every format back to (nearly) the painted colours.
TEST(DdsFile, TheGamesDecoderReadsEachFormatBack) {
  struct Case {
    DdsFormat format;
    float alpha;
    // A 5-bit step is 255/31, about 8.2, hence 9; a 4-bit step is 255/15 = 17.
    int tolerance;  // one step of the format's coarsest channel
  };
  // R5G6B5 stores no alpha, so its case paints opaque pixels to match the 0xFF expected back.
  for (const Case c : {Case{DdsFormat::A8R8G8B8, 0.5f, 1}, Case{DdsFormat::R5G6B5, 1.0f, 9},
                       Case{DdsFormat::A4R4G4B4, 0.5f, 17}}) {
    const std::vector<std::uint8_t> b = EncodeDds(TwoPixels(c.alpha), c.format);
    plat::DdsImage image;
    ASSERT_TRUE(plat::DecodeDds(b.data(), b.size(), image));
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 1);
    const std::uint32_t expected[2] = {0xFFFF8000u,
                                       (c.alpha < 1.0f ? 0x80000000u : 0xFF000000u) | 0x0000FFu};
    for (int i = 0; i < 2; ++i) {
      for (int shift : {24, 16, 8, 0}) {
        const int got = static_cast<int>((image.argb[static_cast<std::size_t>(i)] >> shift) & 0xFF);
        const int want = static_cast<int>((expected[i] >> shift) & 0xFF);
        EXPECT_NEAR(got, want, c.tolerance) << "pixel " << i << " shift " << shift;
      }
    }
  }
}

// Clearing the lowest set bit leaves zero only for a power of two: 64 & 63 is 0, but 96 & 95 is
// 64. Zero would pass that test too, so v > 0 rules it out.
bool PowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// One picture of every row at both depths: size and format as the row says.
TEST(DdsFile, EveryPictureRowMakesAFileOfItsSize) {
  PackSources sources;
  ASSERT_TRUE(ReadWholeFile(kDefaultFontPath, sources.font));
  TextPainter text(sources.font);
  std::set<std::pair<const AssetRow*, int>> seen;
  for (const AssetFile& f : ExpandAssetTable(AssetTable())) {
    if (f.row->kind != AssetKind::Picture) continue;
    // The first file of each row and depth is enough.
    if (!seen.insert({f.row, f.depth}).second) continue;
    const std::vector<std::uint8_t> b = MakePictureFile(f, text);
    SCOPED_TRACE(EntryName(f));
    ASSERT_GE(b.size(), 128u);
    EXPECT_TRUE(PowerOfTwo(f.row->width) && PowerOfTwo(f.row->height));
    EXPECT_EQ(U32(b, 16), static_cast<std::uint32_t>(f.row->width));
    EXPECT_EQ(U32(b, 12), static_cast<std::uint32_t>(f.row->height));
    const std::uint32_t bits = U32(b, 88);
    EXPECT_EQ(bits, f.depth == 16 ? 16u : 32u);
    // The cast comes first so that the whole product is computed in size_t. A 256x256 picture at
    // 16 bits needs 128 + 131072 = 131200 bytes.
    EXPECT_EQ(b.size(), 128u + static_cast<std::size_t>(f.row->width) * f.row->height * bits / 8);
    EXPECT_EQ(f.name.substr(0, 3), f.depth == 16 ? "16_" : "32_");
  }
}

}  // namespace
}  // namespace packtool
