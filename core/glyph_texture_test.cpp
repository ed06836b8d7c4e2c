#include "core/glyph_texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/asset_test_device.h"
#include "core/draw_primitives.h"
#include "core/globals.h"
#include "core/pack_services.h"
#include "core/ui_texts.h"
#include "platform/cp932.h"
#include "platform/golden_frame.h"
#include "platform/graphics_device.h"
#include "platform/message_box.h"

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

std::vector<uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GlyphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(AssetTestDevice(), nullptr) << "no headless device";
    ASSERT_TRUE(InstallUiFontFromBytes(ReadFile(kFontPath))) << kFontPath;
    plat::SetMessageBoxHandler([this](const plat::MessageBoxRecord& r) { boxes_.push_back(r); });
  }
  void TearDown() override {
    plat::SetMessageBoxHandler({});
    RemoveUiFont();
  }
  plat::GraphicsDevice* Device() { return AssetTestDevice(); }

  std::vector<plat::MessageBoxRecord> boxes_;
};

// Alpha of texel (x, y) of a glyph texture.
int AlphaAt(plat::Texture* t, int x, int y) {
  plat::LockedRect r;
  if (!t->LockRect(r)) return -1;
  const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(r.bits) +
                                                      static_cast<std::ptrdiff_t>(y) * r.pitch);
  const int a = static_cast<int>(row[x] >> 24);
  t->UnlockRect();
  return a;
}

plat::Image Crop(const plat::Image& in, int w, int h) {
  plat::Image out(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) out.Set(x, y, in.At(x, y));
  }
  return out;
}

}  // namespace

TEST_F(GlyphTest, AsciiKanaKanjiAndWideSpaceGetTheirRecords) {
  // "A", "あ", "漢", full-width space, "x".
  Sprite s[5];
  ASSERT_EQ(BuildGlyphTextures("Aあ漢　x", s, 32, Device()), 1);
  for (int i : {0, 1, 2, 4}) {
    ASSERT_NE(s[i].texture, nullptr) << i;
    EXPECT_EQ(s[i].texture->Width(), s[i].glyphMetrics.gmCellIncX) << i;
    EXPECT_EQ(s[i].texture->Height(), s[i].textMetrics.tmHeight) << i;
    EXPECT_EQ(s[i].textMetrics.tmHeight, 32) << i;
    EXPECT_TRUE(s[i].bitmap.empty()) << "bitmap kept after texture creation";
  }
  EXPECT_EQ(s[3].texture, nullptr);  // the full-width space is a blank cell
  // Full-width characters are about twice as wide as the half-width "x".
  EXPECT_GT(s[2].glyphMetrics.gmCellIncX, s[4].glyphMetrics.gmCellIncX);
  EXPECT_TRUE(boxes_.empty());

  // Drawn as a row on the device: the placement is the picture.
  plat::GraphicsDevice* d = Device();
  plat::VertexBuffer* quad = d->CreateVertexBuffer(kQuadBufferBytes);
  ASSERT_NE(quad, nullptr);
  d->BeginScene();
  d->Clear(0xFF000040);
  d->SetAlphaBlendEnable(true);
  d->SetSrcBlend(plat::Blend::SrcAlpha);
  d->SetDestBlend(plat::Blend::InvSrcAlpha);
  d->SetCullMode(plat::Cull::None);
  d->SetLighting(false);
  DrawGlyphRow(d, quad, s, 5, 32.0f, 8.0f, 8.0f, 0xFFFFFFFF);
  d->EndScene();
  plat::Image frame;
  ASSERT_TRUE(d->ReadBackBuffer(frame));
  quad->Release();
  ReleaseGlyphTextures(s, 5);
  const plat::Image crop = Crop(frame, 192, 48);
  const auto result =
      plat::CompareWithGolden(crop, plat::SourcePath("core/testdata/glyph_row.png"), 8);
  EXPECT_TRUE(result.ok) << result.message;
}

TEST_F(GlyphTest, BuildingStopsAtLineBreaks) {
  Sprite s[5];
  ASSERT_EQ(BuildGlyphTextures("AB\nCD", s, 32, Device()), 1);
  EXPECT_NE(s[1].texture, nullptr);
  EXPECT_EQ(s[2].texture, nullptr);
  EXPECT_EQ(s[3].texture, nullptr);
  ReleaseGlyphTextures(s, 5);

  ASSERT_EQ(BuildGlyphTextures("A\rB", s, 32, Device()), 1);
  EXPECT_NE(s[0].texture, nullptr);
  EXPECT_EQ(s[1].texture, nullptr);
  ReleaseGlyphTextures(s, 5);
}

TEST_F(GlyphTest, MixedWidthTextAfterAWideCharacterIsBuiltWhole) {
  // Counting by halving the byte length would stop after 3 of 4 records.
  Sprite s[4];
  ASSERT_EQ(BuildGlyphTextures("あAB", s, 32, Device()), 1);
  EXPECT_NE(s[0].texture, nullptr);
  EXPECT_NE(s[1].texture, nullptr);
  EXPECT_NE(s[2].texture, nullptr);
  EXPECT_EQ(s[3].texture, nullptr);
  ReleaseGlyphTextures(s, 4);
}

TEST_F(GlyphTest, BitmapIsPlacedByAscentAndOriginAndClipped) {
  Sprite s;
  s.textMetrics = {6, 4};  // 6 rows, baseline 4 rows down
  s.glyphMetrics.gmCellIncX = 5;
  s.glyphMetrics.gmBlackBoxX = 3;  // rows padded to 4 bytes
  s.glyphMetrics.gmBlackBoxY = 3;
  // Origin one left of the pen and 5 above the baseline: the first row and
  // the first column fall outside the cell.
  s.glyphMetrics.gmptGlyphOrigin = {-1, 5};
  s.bitmap = {16, 8, 4, 0,  //
              2, 16, 1, 0,  //
              0, 12, 16, 0};
  ASSERT_EQ(CreateGlyphTexture(Device(), s), kGlyphOk);
  ASSERT_NE(s.texture, nullptr);
  EXPECT_TRUE(s.bitmap.empty());
  // Row r lands on y = 4 - 5 + r, column c on x = -1 + c; alpha = g * 255 / 16.
  struct Texel {
    int x, y, alpha;
  };
  const Texel texels[] = {
      {0, 0, 255},  // bitmap (1, 1) = 16
      {1, 0, 15},   // bitmap (2, 1) = 1
      {0, 1, 191},  // bitmap (1, 2) = 12
      {1, 1, 255},  // bitmap (2, 2) = 16
      {2, 0, 0},    // padding column
      {4, 5, 0},    // never written
  };
  for (const Texel& t : texels) EXPECT_EQ(AlphaAt(s.texture, t.x, t.y), t.alpha) << t.x << "," << t.y;
  ReleaseGlyphTextures(&s, 1);
}

TEST_F(GlyphTest, FailedTextureCreationReportsAndStops) {
  Sprite s[3];
  EXPECT_EQ(BuildGlyphTextures("ABC", s, 32, nullptr), 0);
  EXPECT_EQ(s[0].texture, nullptr);
  EXPECT_EQ(s[1].texture, nullptr);
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[0].text, plat::Cp932ToUtf8("テクスチャの作成に失敗しました"));
  EXPECT_EQ(boxes_[0].caption, "error");
  EXPECT_EQ(boxes_[1].text, plat::Cp932ToUtf8("フォントテクスチャの生成に失敗しました"));
}

// A font whose glyph outlines are damaged: every character fails to draw.
// One box says so for the whole run, not one per character.
TEST_F(GlyphTest, AFontWhoseGlyphsCannotBeDrawnIsReportedOnce) {
  std::vector<uint8_t> font = ReadFile(kFontPath);
  ASSERT_GT(font.size(), 12u);
  const auto be16 = [&](std::size_t at) { return static_cast<std::size_t>(font[at] << 8 | font[at + 1]); };
  const auto be32 = [&](std::size_t at) { return be16(at) << 16 | be16(at + 2); };
  bool damaged = false;
  for (std::size_t t = 0; t < be16(4); ++t) {
    const std::size_t entry = 12 + 16 * t;
    if (std::string(font.begin() + static_cast<long>(entry), font.begin() + static_cast<long>(entry) + 4) != "glyf") continue;
    std::fill_n(font.begin() + static_cast<long>(be32(entry + 8)), be32(entry + 12), 0x7F);  // impossible outlines
    damaged = true;
  }
  ASSERT_TRUE(damaged);
  ASSERT_TRUE(InstallUiFontFromBytes(font));
  std::vector<Sprite> sprites(8);
  EXPECT_EQ(BuildGlyphTextures("ABCDEFG", sprites.data(), 32, Device()), 1);
  EXPECT_EQ(BuildGlyphTextures("abc", sprites.data(), 20, Device()), 1);
  for (const Sprite& s : sprites) EXPECT_EQ(s.texture, nullptr);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].caption, "error");
}

TEST_F(GlyphTest, RebuildingReplacesTheOldTexture) {
  Sprite s[1];
  ASSERT_EQ(BuildGlyphTextures("A", s, 32, Device()), 1);
  const int live = Device()->LiveDeviceResources();
  ASSERT_EQ(BuildGlyphTextures("B", s, 32, Device()), 1);
  EXPECT_EQ(Device()->LiveDeviceResources(), live);
  ReleaseGlyphTextures(s, 1);
  EXPECT_EQ(Device()->LiveDeviceResources(), live - 1);
}

// A character at one height has one texture, however many texts show it;
// it goes when the last of them is released. Another height or another
// face makes its own.
TEST_F(GlyphTest, TextsShareTheTextureOfACharacter) {
  const int before = Device()->LiveDeviceResources();
  Sprite first[3];
  Sprite second[2];
  ASSERT_EQ(BuildGlyphTextures("AAB", first, 32, Device()), 1);
  ASSERT_EQ(BuildGlyphTextures("BA", second, 32, Device()), 1);
  EXPECT_EQ(first[0].texture, first[1].texture);
  EXPECT_EQ(second[0].texture, first[2].texture);
  EXPECT_EQ(second[1].texture, first[0].texture);
  EXPECT_EQ(second[1].glyphMetrics.gmCellIncX, first[0].glyphMetrics.gmCellIncX);
  EXPECT_EQ(second[1].textMetrics.tmHeight, first[0].textMetrics.tmHeight);
  EXPECT_EQ(Device()->LiveDeviceResources(), before + 2);

  ReleaseGlyphTextures(first, 3);
  EXPECT_EQ(first[0].texture, nullptr);
  EXPECT_EQ(Device()->LiveDeviceResources(), before + 2);  // the second text still shows both
  EXPECT_EQ(AlphaAt(second[1].texture, 0, 0), 0);          // and still reads

  Sprite taller[1];
  ASSERT_EQ(BuildGlyphTextures("A", taller, 48, Device()), 1);
  EXPECT_NE(taller[0].texture, second[1].texture);
  ASSERT_TRUE(InstallUiFontFromBytes(ReadFile(kFontPath)));
  Sprite newFace[1];
  ASSERT_EQ(BuildGlyphTextures("A", newFace, 32, Device()), 1);
  EXPECT_NE(newFace[0].texture, second[1].texture);

  ReleaseGlyphTextures(second, 2);
  ReleaseGlyphTextures(taller, 1);
  ReleaseGlyphTextures(newFace, 1);
  EXPECT_EQ(Device()->LiveDeviceResources(), before);
}

// One frame showing the glyph; false when the device could not read it
// back (an OpenGL error pending, as from drawing a name it does not know).
static bool DrawsAndReadsBack(plat::GraphicsDevice* d, const Sprite& glyph) {
  plat::VertexBuffer* quad = d->CreateVertexBuffer(4 * sizeof(plat::Vertex));
  if (quad == nullptr || d->BeginScene() != plat::Result::Ok) return false;
  d->Clear(0xFF000000u);
  DrawGlyphRow(d, quad, &glyph, 1, 32.0f, 0.0f, 0.0f, 0xFFFFFFFFu);
  d->EndScene();
  plat::Image frame;
  const bool read = d->ReadBackBuffer(frame);
  quad->Release();
  return read;
}

// Devices made one after another, as a test program's screens come and go:
// a text still held when its device went keeps that device's texture, whose
// picture went with it. A later device, even one the heap places at the
// gone one's address (the third here lands where the second was), makes
// its own texture, which it can draw.
TEST_F(GlyphTest, ALaterDeviceNeverTakesATextureOfOneGone) {
  plat::HeadlessDevice screen = plat::MakeHeadlessDevice();
  ASSERT_TRUE(screen);
  constexpr int kDevices = 4;
  Sprite kept[kDevices];
  for (int i = 0; i < kDevices; ++i) {
    if (i > 0) screen.device = plat::GraphicsDevice::Create(*screen.window, plat::DeviceSettings{false});
    ASSERT_NE(screen.device, nullptr);
    ASSERT_EQ(BuildGlyphTextures("A", &kept[i], 32, screen.device.get()), 1);
    for (int j = 0; j < i; ++j) EXPECT_NE(kept[i].texture, kept[j].texture) << "device " << i << " took " << j << "'s";
    EXPECT_TRUE(DrawsAndReadsBack(screen.device.get(), kept[i])) << "device " << i;
    screen.device.reset();
  }
  ReleaseGlyphTextures(kept, kDevices);
}

TEST(GlyphTextNoFont, TextsStillBuildAsBlankCells) {
  const std::string root = PackRootName();
  SetPackRootName("/nonexistent/quintara/data");
  RemoveUiFont();
  ASSERT_NE(AssetTestDevice(), nullptr);
  Sprite s[2];
  EXPECT_EQ(BuildGlyphTextures("Aあ", s, 32, AssetTestDevice()), 1);
  EXPECT_EQ(s[0].texture, nullptr);
  EXPECT_EQ(s[1].texture, nullptr);
  EXPECT_FALSE(UiFontInstalled());
  SetPackRootName(root);
}

TEST_F(GlyphTest, FixedTextsBuildWithTheirHeights) {
  g_EditorMode = 0;
  ASSERT_EQ(BuildUiTextTextures(Device()), 1);
  EXPECT_EQ(g_PushShotKeyGlyphs.Count(), 13);
  EXPECT_NE(g_PushShotKeyGlyphs.glyphs[0].texture, nullptr);
  EXPECT_EQ(g_SpeakerNameGlyphs[7].Count(), 5);  // "ウシャンカ"
  EXPECT_EQ(g_WideDigitGlyphs.glyphs[9].textMetrics.tmHeight, 40);
  EXPECT_EQ(g_BossTitleGlyphs[13].Count(), 4);   // "бусы"
  EXPECT_NE(g_BossTitleGlyphs[13].glyphs[3].texture, nullptr);
  EXPECT_EQ(g_CardNumeralGlyphs.Count(), 10);
  EXPECT_NE(g_StarMarkGlyphs.glyphs[0].texture, nullptr);
  // Editor labels only in editor mode.
  EXPECT_EQ(g_EditorLabelGlyphs[0].glyphs[0].texture, nullptr);
  ReleaseUiTextTextures();
  EXPECT_EQ(g_PushShotKeyGlyphs.glyphs[0].texture, nullptr);

  g_EditorMode = 1;
  ASSERT_EQ(BuildUiTextTextures(Device()), 1);
  g_EditorMode = 0;
  EXPECT_NE(g_EditorLabelGlyphs[0].glyphs[0].texture, nullptr);
  EXPECT_EQ(g_EditorLabelGlyphs[81].glyphs[0].textMetrics.tmHeight, 40);  // "ステージ"
  EXPECT_EQ(g_EditorLabelGlyphs[86].Count(), 10);                          // "①".."⑩"
  ReleaseUiTextTextures();
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(GlyphTest, FixedTextsAreBuiltInTableOrder) {
  const auto& order = UiTextBuildOrder();
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front().texts, &g_PushShotKeyGlyphs);
  EXPECT_EQ(order.back().texts, &g_StarMarkGlyphs);
  int arrays = 0;
  for (const UiTextGroup& g : order) arrays += g.count;
  EXPECT_EQ(arrays, 188);
  EXPECT_STREQ(g_EditorLabelGlyphs[kEditorLabelCount - 1].text, "遠景");
}

// With a failure's status: the start-up failed.
TEST_F(GlyphTest, AFailedPromptEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  g_EditorMode = 0;
  EXPECT_EXIT(BuildUiTextTextures(nullptr), ::testing::ExitedWithCode(EXIT_FAILURE), "");
}
