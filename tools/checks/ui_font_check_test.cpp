// The pack's UI font as the game renders it: every character of the fixed
// texts is drawn into a square cell as wide as its texture, so each Latin
// letter must fill a cell of the same width (a narrow letter of a
// proportional face would be stretched into a bar).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/glyph_texture.h"
#include "tools/asset_table.h"
#include "tools/pack_builder.h"

namespace {

std::vector<std::uint8_t> PackFontBytes() {
  packtool::PackSources sources;
  EXPECT_EQ(packtool::ReadDefaultSources(sources), "");
  packtool::TextPainter painter(sources.font);
  for (const packtool::AssetFile& f : packtool::ExpandAssetTable(packtool::AssetTable())) {
    if (f.folder == "font" && f.name == "azukiP.ttf") return packtool::MakeAssetBytes(f, sources, painter);
  }
  return {};
}

TEST(UiFont, EveryLetterAndDigitOfTheFixedTextsHasTheSameCellWidth) {
  ASSERT_TRUE(InstallUiFontFromBytes(PackFontBytes()));
  const std::string letters = "IiMWSKlj.1!GNPUT";
  for (int height : {16, 24, 32}) {
    Sprite wide;
    RenderGlyphBitmap('M', wide, height);
    ASSERT_GT(wide.glyphMetrics.gmCellIncX, 0);
    for (char c : letters) {
      Sprite s;
      RenderGlyphBitmap(static_cast<unsigned char>(c), s, height);
      EXPECT_EQ(s.glyphMetrics.gmCellIncX, wide.glyphMetrics.gmCellIncX) << "'" << c << "' at " << height;
    }
  }
  RemoveUiFont();
}

}  // namespace
