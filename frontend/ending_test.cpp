#include "frontend/ending.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/asset_loader.h"
#include "core/asset_tables.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/state_commands.h"
#include "core/ui_texts.h"
#include "frontend/field_menus.h"
#include "frontend/screen_test_fixture.h"
#include "novel/adv_loader.h"
#include "platform/test_files.h"
#include "records/save_data.h"
#include "sound/sound_manager.h"
#include "stage/ending_letter.h"
#include "world/task_pools.h"

namespace {

constexpr int kRollStart = 220;  // frames before the theme and the roll

// Every frame of an ending from its start, without a device.
std::vector<EndingFrame> WholeEnding(int frames) {
  ZeroEndingCounters();
  std::vector<EndingFrame> seen;
  for (int i = 0; i < frames; ++i) seen.push_back(StepEnding(true));
  return seen;
}

TEST(EndingTimeline, PicturesAndVeilsFrameByFrame) {
  const std::vector<EndingFrame> f = WholeEnding(kRollStart + 7260);
  struct Row {
    int frame;
    int phase;
    float first, second, white, black, closing;
  };
  const float no = -1.0f;
  const Row rows[] = {
      {0, 0, 1.0f, no, 1.0f, no, no},  // the first picture out of white
      {30, 0, 1.0f, no, 0.5f, no, no},
      {59, 0, 1.0f, no, 1.0f / 60, no, no},
      {60, 1, 1.0f, no, no, no, no},  // held
      {119, 1, 1.0f, no, no, no, no},
      {120, 2, 1.0f, 0.0f, no, no, no},  // cross-fade to the second
      {170, 2, 0.5f, 0.5f, no, no, no},
      {219, 2, 0.01f, 0.99f, no, no, no},
      {kRollStart, 3, no, 1.0f, no, 0.0f, no},  // the veil starts with the roll
      {kRollStart + 100, 3, no, 1.0f, no, 0.4f, no},
      {kRollStart + 201, 3, no, 1.0f, no, 0.804f, no},  // and stops short of 0.81
      {kRollStart + 5000, 3, no, 1.0f, no, 0.804f, no},
      {kRollStart + 6650, 3, no, 1.0f, no, 0.804f, no},  // last title, no picture yet
      {kRollStart + 6651, 3, no, 1.0f, no, 0.804f, 1.0f / 60},
      {kRollStart + 6710, 3, no, 1.0f, no, 0.804f, 1.0f},
      {kRollStart + 7189, 3, no, 1.0f, no, 0.804f, 61.0f / 60},
      {kRollStart + 7190, 3, no, 1.0f, no, 0.804f, 1.0f},  // sinking
      {kRollStart + 7249, 3, no, 1.0f, no, 0.804f, 1.0f / 60},
      {kRollStart + 7250, 4, no, 1.0f, no, 0.8f, no},  // under the menu
      {kRollStart + 7259, 4, no, 1.0f, no, 0.8f, no},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.frame);
    const EndingFrame& e = f[static_cast<std::size_t>(r.frame)];
    EXPECT_EQ(e.phase, r.phase);
    EXPECT_NEAR(e.firstPicture, r.first, 1e-4f);
    EXPECT_NEAR(e.secondPicture, r.second, 1e-4f);
    EXPECT_NEAR(e.whiteVeil, r.white, 1e-4f);
    EXPECT_NEAR(e.blackVeil, r.black, 1e-4f);
    EXPECT_NEAR(e.closingPicture, r.closing, 1e-4f);
    EXPECT_EQ(e.letters, r.phase >= 3);
  }

  // The theme starts once, at the end of the 220th frame; the roll ends
  // once, 7250 frames later; its titles come at their roll frames.
  std::vector<int> theme, ends, cues;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i].themeStarts) theme.push_back(static_cast<int>(i));
    if (f[i].rollEnds) ends.push_back(static_cast<int>(i));
    if (f[i].cue >= 0) {
      cues.push_back(static_cast<int>(i) - kRollStart);
      EXPECT_EQ(StaffRollCues()[static_cast<std::size_t>(f[i].cue)].frame, cues.back());
    }
  }
  EXPECT_EQ(theme, std::vector<int>{kRollStart - 1});
  EXPECT_EQ(ends, std::vector<int>{kRollStart + 7249});
  EXPECT_EQ(cues, (std::vector<int>{50, 650, 1250, 1850, 2450, 3050, 3650, 4250, 4850, 5450, 6050, 6650}));
  EXPECT_EQ(g_StaffRollFrame, 0);
}

// A wipe that captures the screen shows the ending as it stands.
TEST(EndingTimeline, WithoutAdvanceNothingMoves) {
  WholeEnding(kRollStart + 50);
  const int c = g_EndingPhaseFrame, r = g_StaffRollFrame, e = g_ClosingPictureFade;
  const EndingFrame f = StepEnding(false);
  EXPECT_EQ(f.phase, 3);
  EXPECT_EQ(f.cue, -1);  // the Cast texts wait for the real frame
  EXPECT_EQ(g_EndingPhaseFrame, c);
  EXPECT_EQ(g_StaffRollFrame, r);
  EXPECT_EQ(g_ClosingPictureFade, e);
  EXPECT_EQ(StepEnding(true).cue, 0);
}

// Each title's texts: the caption and names with their places, sizes and
// lives, as cast and staff are credited.
TEST(EndingTimeline, RollTitlesAndTheirTexts) {
  const std::vector<StaffRollCue>& cues = StaffRollCues();
  ASSERT_EQ(cues.size(), 12u);
  struct Expect {
    std::size_t cue;
    std::size_t texts;
    const char* first;
    float x, y, size;
    int frames;
  };
  const Expect rows[] = {
      {0, 9, "Cast", 280, 50, 48, 1200},
      {1, 9, "ナギ", 140, 160, 32, 600},
      {2, 10, "GuestIllustrator", 220, 50, 32, 600},
      {3, 2, "ＢＧＭ＆サウンド調整", 220, 75, 48, 600},
      {4, 2, "グラフィック全般", 240, 75, 48, 600},
      {5, 3, "シナリオ・世界観設定", 220, 75, 48, 600},
      {6, 2, "Ｗｅｂ全般", 270, 75, 48, 600},
      {7, 2, "プログラムっぽいこと", 220, 75, 48, 600},
      {8, 3, "ステージ作成・バランス調整", 190, 75, 48, 600},
      {9, 6, "デバッグ協力", 250, 75, 48, 600},
      {10, 5, "SpecialThanks", 240, 75, 32, 600},
      {11, 1, "企画・製作", 260, 75, 64, 600},
  };
  for (const Expect& e : rows) {
    SCOPED_TRACE(e.first);
    const StaffRollCue& cue = cues[e.cue];
    ASSERT_EQ(cue.texts.size(), e.texts);
    const StaffRollText& t = cue.texts[0];
    EXPECT_STREQ(t.text->text, e.first);
    EXPECT_EQ(t.x, e.x);
    EXPECT_EQ(t.y, e.y);
    EXPECT_EQ(t.size, e.size);
    EXPECT_EQ(t.frames, e.frames);
  }
  // The two sisters share the one name between them.
  const std::vector<StaffRollText>& sisters = cues[1].texts;
  EXPECT_STREQ(sisters[2].text->text, "ウシャンカ");
  EXPECT_STREQ(sisters[3].text->text, "シャプカ");
  EXPECT_EQ(sisters[4].x, 430.0f);
  EXPECT_EQ(sisters[4].y, 240.0f);
  // Every credited person is named once over the whole roll.
  std::vector<const GlyphText*> people;
  for (const StaffRollCue& cue : cues) {
    for (const StaffRollText& t : cue.texts) {
      if (t.x < 200.0f && &cue - cues.data() < 2) continue;  // the characters
      if (t.y <= 75.0f) continue;                             // the titles
      for (const GlyphText* p : people) EXPECT_NE(p, t.text);
      people.push_back(t.text);
    }
  }
  EXPECT_EQ(people.size(), 34u);
}

// The ending on a device: the scene loader's stage-7 pictures for the
// first heroine, the roll's texts in their pool, system.bin in a scratch
// folder.
class EndingScreen : public frontend_test::ScreenTest {
 protected:
  void SetUp() override {
    frontend_test::ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    std::filesystem::create_directory("system");
    CreateGamePools();
    g_BgmOff = 1;
    // A story game: its end-of-game menu stands over the ending.
    g_NoNovelMode = 0;
    g_PracticeMode = 0;
    g_Stage = 7;
    SelectedHeroine() = 1;
    g_AdvLoadKind = 21;
    AdvLoadThread();
    ASSERT_NE(g_AdvBackdrops[0][0], nullptr);
    ASSERT_NE(g_AdvBackdrops[2][1], nullptr);
    g_EndingSeen = 0;
    ZeroEndingCounters();
    ChangeState(GameState::Ending, 0, 1);
  }
  void TearDown() override {
    DestroyAllPools();
    DeleteAllNovelPages();
    ReleaseAdvTextures();
    frontend_test::ScreenTest::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Render();
  }
  static int Letters() { return g_EndingLetterList->Count(); }
  static std::string Shown() {
    std::string all;
    for (Task* t = g_EndingLetterList->First(); t != g_EndingLetterList->ActiveSentinel(); t = t->next) {
      const auto* l = static_cast<const EndingLetter*>(t);
      for (const GlyphText* g : {&g_StaffRollCaptionGlyphs[0], &g_StaffRollCaptionGlyphs[10]}) {
        if (l->glyphs == g->Data()) all += std::string(g->text) + ";";
      }
    }
    return all;
  }
  static void Confirm() {
    std::uint8_t code = 0;
    OnCommandButton(&code);
  }
};

std::vector<std::string> g_MusicReads;
bool RecordMusicRead(const char* folder, const char* name, std::vector<std::uint8_t>*) {
  g_MusicReads.push_back(std::string(folder) + "/" + name);
  return false;
}

// The theme comes after the pictures, 220 frames in, and only once.
TEST_F(EndingScreen, TheThemeStartsAfterThePictures) {
  g_BgmOff = 0;
  g_SoundManager.SetFileReader(RecordMusicRead);
  g_MusicReads.clear();
  Frames(kRollStart - 1);
  EXPECT_TRUE(g_MusicReads.empty());
  Frames(1);
  EXPECT_EQ(g_MusicReads, std::vector<std::string>{"sound/BGM/THEME.ogg"});
  Frames(100);
  EXPECT_EQ(g_MusicReads.size(), 1u);
  g_SoundManager.SetFileReader(nullptr);
  g_BgmOff = 1;
}

// A first ending runs to its end untouched: a confirm skips nothing; then
// the ending counts as seen, system.bin holds it, and the menu follows.
TEST_F(EndingScreen, FirstEndingRunsWholeThenIsSavedAsSeen) {
  Frames(kRollStart + 50);
  EXPECT_EQ(Letters(), 0);
  Frames(1);
  EXPECT_EQ(Letters(), 9);  // Cast, four characters, four names
  EXPECT_EQ(Shown(), "Cast;");
  Confirm();
  EXPECT_EQ(g_StaffRollFrame, 51);
  Frames(650 - 51);
  EXPECT_EQ(Shown(), "Cast;");  // still there as the second group comes
  Frames(1);
  EXPECT_EQ(Shown(), "Cast;");
  EXPECT_GE(Letters(), 10);
  // The frames between are the timeline's: on to the roll's last ten.
  g_StaffRollFrame = 7240;
  Frames(9);
  EXPECT_EQ(g_GameState, GameState::Ending);
  EXPECT_FALSE(std::filesystem::exists("./system/system.bin"));
  Frames(1);
  EXPECT_EQ(g_GameState, GameState::AfterGameMenu);
  EXPECT_EQ(Letters(), 0);
  EXPECT_EQ(g_EndingPhase, 4);
  EXPECT_EQ(g_EndingSeen, 1);

  const plat::test::Bytes file = plat::test::ReadFileBytes("./system/system.bin");
  ASSERT_EQ(file.size(), 328u);
  EXPECT_EQ((plat::test::Bytes(file.begin() + 324, file.end())), (plat::test::Bytes{1, 0, 0, 0}));
  // The next start knows it.
  g_EndingSeen = 0;
  g_SaveData.LoadSystemFile();
  EXPECT_EQ(g_EndingSeen, 1);
}

// Once seen, a confirm during the roll clears its texts and jumps to the
// last title and the closing picture; the roll then ends as usual.
TEST_F(EndingScreen, SeenEndingSkipsToTheLastTitle) {
  g_EndingSeen = 1;
  Frames(kRollStart + 30);
  Confirm();  // before the first title: still a skip
  EXPECT_EQ(g_StaffRollFrame, 6650);
  Frames(1);
  EXPECT_EQ(Shown(), "企画・製作;");
  EXPECT_EQ(Letters(), 1);
  Frames(10);
  Confirm();  // past the last title nothing more to skip
  EXPECT_EQ(g_StaffRollFrame, 6661);
  EXPECT_EQ(Letters(), 1);
  Frames(7250 - 6661);
  EXPECT_EQ(g_GameState, GameState::AfterGameMenu);
}

// The pictures as the player sees them.
TEST_F(EndingScreen, GoldenCrossFade) {
  Frames(120 + 50);
  ExpectGolden("ending_cross_fade");
}

TEST_F(EndingScreen, GoldenRollCast) {
  Frames(kRollStart + 150);
  ExpectGolden("ending_roll_cast");
}

TEST_F(EndingScreen, GoldenClosingPictureAndTheMenu) {
  g_EndingSeen = 1;
  Frames(kRollStart + 250);  // the veil is down
  Confirm();
  Frames(70);
  ExpectGolden("ending_closing_picture");
  Frames(7250 - 6720);
  ASSERT_EQ(g_GameState, GameState::AfterGameMenu);
  // The last stage's menu pictures are still held after its result.
  const TextureLoadPlan menus = PlanStgGadgetTextures(6, 1);
  RunTexturePlanPrefetched(menus);
  g_MenuCursor = 1;
  // The menu fades in by its update, a step before each frame is drawn.
  for (int f = 0; f < 101; ++f) {
    StepFieldMenuFades();
    Render();
  }
  ExpectGolden("ending_menu");
  ReleaseTexturePlan(menus);
}

}  // namespace
