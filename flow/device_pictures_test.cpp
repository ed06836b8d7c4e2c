// Every picture the game holds goes with the device it was made on: a
// picture kept past it names nothing a later device can draw, and drawing
// it there leaves that device in error.
#include <gtest/gtest.h>

#include "core/asset_tables.h"
#include "core/renderer.h"
#include "core/ui_texts.h"
#include "flow/transition.h"
#include "frontend/arcana_card_loader.h"
#include "frontend/screen_test_fixture.h"
#include "novel/story_scenes.h"
#include "records/arcana_collection.h"

namespace {

constexpr char kOnePageScene[] =
    "#PageNumber1\r\n#Parameta\r\n"
    "00,00,00,00,00,00,00,00\r\n00,00,00,00,00,00,00,00\r\n00,00,00,00,00,00,00,00\r\n"
    "00,00,00,00,00,00,00,00\r\n00,00,00,00,00,00,00,00\r\n00,00,00,00,00,00,00,00\r\n"
    "#Text\r\n" "あい" "\r\n#Ruby\r\n#End\r\n";

using DevicePicturesTest = frontend_test::ScreenTest;

// The screen the tests draw on closes as the game's device goes: the scene
// pictures, the cards, the general backgrounds the loading screen shows,
// the pages' and the card texts' glyphs and the fixed texts' all go before
// it.
TEST_F(DevicePicturesTest, AClosedScreenLeavesNoPictureOfItsDevice) {
  plat::GraphicsDevice* d = context_.Get();
  auto picture = [d] { return d->CreateTexture(4, 4, plat::Usage::Managed); };
  for (plat::Texture** slot : {&g_AdvBackdrops[1][0], &g_ArcanaCardTextures[5]}) {
    ASSERT_EQ(*slot, nullptr);
    *slot = picture();
  }
  // The front end's and the general backgrounds, as the game loads them.
  ASSERT_NE(g_StandTextures[0][0], nullptr);
  ASSERT_NE(g_GeneralBgTextures[0], nullptr);
  g_StageNovelPages = ParseNovelScript(&g_StageNovelPageCount, kOnePageScene, sizeof kOnePageScene - 1);
  ASSERT_GT(g_StageNovelPageCount, 0);
  g_StageNovelPages[0].BuildGlyphs(d);
  ParseArcanaPageText();
  const Sprite* cardGlyph = &g_ArcanaTexts[0].lines[0].glyphs[0];
  const Sprite* pageGlyph = &g_StageNovelPages[0].textGlyphs[0][0];
  ASSERT_NE(pageGlyph->texture, nullptr);
  ASSERT_NE(cardGlyph->texture, nullptr);
  ASSERT_NE(g_PushShotKeyGlyphs.Data()[0].texture, nullptr);

  screen_.Close();
  EXPECT_EQ(g_AdvBackdrops[1][0], nullptr);
  EXPECT_EQ(g_StandTextures[0][0], nullptr);
  EXPECT_EQ(g_ArcanaCardTextures[5], nullptr);
  EXPECT_EQ(g_GeneralBgTextures[0], nullptr);
  EXPECT_EQ(g_GeneralBgTextures[1], nullptr);
  EXPECT_EQ(pageGlyph->texture, nullptr);
  EXPECT_EQ(cardGlyph->texture, nullptr);
  EXPECT_EQ(g_PushShotKeyGlyphs.Data()[0].texture, nullptr);
  DestroyArcanaCollection();
}

}  // namespace
