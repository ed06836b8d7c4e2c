// Pages drawn with the generated pack's scene pictures and the UI font:
// backdrop, stands, window, name plate, text with ruby and the click icon.
#include <gtest/gtest.h>

#include <string>

#include "core/game_state.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "frontend/screen_test_fixture.h"
#include "novel/story_scenes.h"
#include "world/task_pools.h"

namespace {

class LetterFrame : public frontend_test::ScreenTest {
 protected:
  void SetUp() override {
    frontend_test::ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    CreateGamePools();
    g_BgmOff = 1;
    g_Stage = 1;
    SelectedHeroine() = 1;
    // The scene loader as the result tally starts it: stage 1's pictures.
    g_AdvLoadKind = 21;
    AdvLoadThread();
    ASSERT_EQ(g_AdvLoaded, 1);
    ASSERT_NE(g_AdvClickIcon, nullptr);
    ASSERT_NE(g_StandTextures[4][1], nullptr);
  }
  void TearDown() override {
    DestroyAllPools();
    DeleteNovelPages(pages_, count_);
    DeleteAllNovelPages();
    ReleaseAdvTextures();
    frontend_test::ScreenTest::TearDown();
  }

  // Parses the script, renders its glyphs and shows its first page.
  Letter& Show(const std::string& script) {
    pages_ = ParseNovelScript(&count_, script.data(), script.size());
    for (int p = 0; p < count_; ++p) pages_[p].BuildGlyphs(g_Device);
    EXPECT_TRUE(StartScene(pages_, count_));
    return *static_cast<Letter*>(g_LetterList->First());
  }

  void RenderNovel() {
    ChangeState(GameState::PreStageNovel, 0, 1);
    Render();
  }

  NovelPage* pages_ = nullptr;
  int32_t count_ = 0;
};

const std::string kPage =
    "#PageNumber1\r\n#Parameta\r\n"
    "01,01,01,00,00,00,00,00\r\n"
    "05,01,00,00,01,00,00,00\r\n"
    "00,00,00,00,00,00,00,00\r\n00,00,00,00,00,00,00,00\r\n00,00,00,00,00,00,00,00\r\n"
    "00,02,00,00,00,00,00,00\r\n"
    "#Text\r\n"
    "第一の塔が見えてきた。\r\n"
    "魔導書の頁が風に鳴る。\r\n"
    "#Ruby\r\n"
    "　　とう\r\n"
    "まどうしょ　ページ\r\n"
    "#PageNumber2\r\n#Parameta\r\n#Text\r\nあ\r\n#Ruby\r\n#End\r\n";

// The heroine speaks from the left over the second backdrop: her stand in
// full colour in front, the guest dimmed on the right, the window on her
// side with her name, both lines typed out with their ruby, the click icon
// at its resting place.
TEST_F(LetterFrame, CompletePageWithStandsRubyAndClickIcon) {
  Letter& letter = Show(kPage);
  letter.shown = letter.total;
  RenderNovel();
  EXPECT_EQ(letter.textSide, 0);
  ExpectGolden("letter_complete", "novel/testdata/");
}

// The guest speaks from the right in window style 1 on a page browsed
// back to: the revisited colours, and text and ruby typed to the seventh
// character (the ruby two glyphs to a character ahead of it).
TEST_F(LetterFrame, RevisitedPageTypedHalfwayInTheRightWindow) {
  std::string script = kPage;
  script.replace(script.find("01,01,01,00"), 11, "01,01,00,00");
  script.replace(script.find("05,01,00,00"), 11, "05,00,01,00");
  script.replace(script.find("00,02,00,00"), 11, "00,02,01,00");
  Letter& letter = Show(script);
  letter.backCount = 0;
  letter.shown = 7;
  RenderNovel();
  EXPECT_EQ(letter.textSide, 1);
  ExpectGolden("letter_revisited_typing", "novel/testdata/");
}

// The scene pictures are the 32-bit files whatever the setting says (the
// pack has no 16-bit stands or backdrops), and the setting stays as it is.
TEST_F(LetterFrame, ScenePicturesAreThe32BitFilesWithA16BitSetting) {
  ReleaseAdvTextures();
  EXPECT_EQ(g_AdvBackdrops[0][0], nullptr);
  g_ColourDepth = 16;
  g_AdvLoaded = 0;
  AdvLoadThread();
  EXPECT_EQ(g_AdvLoaded, 1);
  EXPECT_EQ(g_ColourDepth, 16);
  EXPECT_NE(g_AdvBackdrops[0][0], nullptr);
  EXPECT_NE(g_AdvBackdrops[2][1], nullptr);
  EXPECT_NE(g_StandTextures[0][2], nullptr);
  EXPECT_NE(g_StandTextures[4][1], nullptr);
  EXPECT_EQ(g_StandTextures[5][0], nullptr);  // stage 1 has no sixth character
  EXPECT_NE(g_AdvNameWindow, nullptr);
}

}  // namespace
