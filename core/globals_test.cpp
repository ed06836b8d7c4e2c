#include "core/globals.h"

#include <gtest/gtest.h>

#include "core/command_input.h"
#include "novel/novel_page.h"
#include "novel/story_scenes.h"
#include "platform/test_files.h"
#include "records/arcana_collection.h"
#include "records/ranking.h"
#include "records/save_data.h"
#include "world/player_date.h"
#include "world/stage_state.h"

namespace {

TEST(GlobalsTest, StartWithTheirStoredValues) {
  ResetGlobalsToInitialValues();
  struct Case {
    const char* name;
    int value;
    int expected;
  };
  const Case cases[] = {
      {"g_ColourDepth", g_ColourDepth, 32},
      {"g_QualityLevel", g_QualityLevel, 0},
      {"g_VoiceOff", g_VoiceOff, 0},
      {"g_SoundEffectsOff", g_SoundEffectsOff, 0},
      {"g_BgmOff", g_BgmOff, 0},
      {"g_Windowed", g_Windowed, 1},
      {"g_ShowSettingsAtStart", g_ShowSettingsAtStart, 1},
      {"g_ReplayCollectSetting", g_ReplayCollectSetting, 0},
      {"g_ShowFps", g_ShowFps, 0},
      {"g_ShowDamageNumbers", g_ShowDamageNumbers, 0},
      {"g_VSync", g_VSync, 0},
      {"g_BgmVolume", g_BgmVolume, 100},
      {"g_VoiceVolume", g_VoiceVolume, 100},
      {"g_EffectVolume", g_EffectVolume, 100},
      {"g_ContinueAllowance", g_ContinueAllowance, 5},
      {"g_ContinuesLeft", g_ContinuesLeft, 5},
      {"g_GameState", static_cast<int>(g_GameState), 19},
      {"g_AdvLoadKind", g_AdvLoadKind, 19},
      {"g_MenuColumn", g_MenuColumn, 1},
      {"g_ScreenPhase", g_ScreenPhase, 1},
      {"g_Stage", g_Stage, 1},
      {"g_ResetRenderStates", g_ResetRenderStates, 1},
      {"g_Difficulty", g_Difficulty, 1},
      {"g_TimeStep", g_TimeStep, 1},
      {"g_PlayerTimeStep", g_PlayerTimeStep, 1},
      {"g_NovelActive", g_NovelActive, 1},
      {"g_PlayerAlive", g_PlayerAlive, 1},
      {"g_ScrollActive", g_ScrollActive, 1},
      {"g_UpdateEnabled", g_UpdateEnabled, 1},
      {"g_EditorMode", g_EditorMode, 0},
      {"g_QuitRequested", g_QuitRequested, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
}

// A program ended between a story game's stages (its next stage due as the
// run's next, not a first game): the next program starts with the flow's
// first values, so its first stage starts a fresh game.
TEST(GlobalsTest, TheGameFlowStartsFreshAfterAProgramEndedInAStoryGame) {
  g_SelectPhase = 7;
  g_ScreenPhase2 = 0;
  g_BgmCaptionTimer = 480;
  g_NoNovelMode = 1;
  g_PracticeMode = 1;
  g_RunContinues = 1;
  g_StartAtBoss = 1;
  g_MenuFade = 60.0f;
  g_FadeInStep = 101.0f;
  g_GameOverCounter = 200;
  g_PageMusic = 3;
  g_NovelScriptSet = 2;
  ResetGlobalsToInitialValues();
  const std::array<int, 12> values = {g_SelectPhase,   g_ScreenPhase2,
                                      g_BgmCaptionTimer, g_NoNovelMode,
                                      g_PracticeMode,  g_RunContinues,
                                      g_StartAtBoss,   static_cast<int>(g_MenuFade),
                                      static_cast<int>(g_FadeInStep), g_GameOverCounter,
                                      g_PageMusic,     g_NovelScriptSet};
  EXPECT_EQ(values, (std::array<int, 12>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// A program starts with no high score or progress until system.bin is read
// (the save record's stores as its constructor leaves them) and with the
// heroine's record and the stage state no stage has touched: a HUD drawn
// with a high score, a boss tallied with its bonuses, a stage started with
// the second heroine or stored settings copied in leave the next program
// nothing.
TEST(GlobalsTest, TheSaveRecordAndTheStageStateStartFresh) {
  g_SaveData.settings = {25, 50, 75, 2, 123456, 7};
  g_SaveData.buttonMapStore.fill(9);
  g_SaveData.editorButtonMapStore.fill(9);
  g_ControlType = 2;
  g_HiScore = 98765432;
  g_HiScoreBillions = 2;
  g_HighestStage = 6;
  g_ContinueCount = 50;
  g_ThorezGameCount = 10;
  g_EndingSeen = 1;
  g_NoEscapeBonus = g_NoArsMagnaBonus = g_LifeBonus = 100000;
  g_BossFormTime = {0, 0, 0, 0};
  g_LifeCeiling = 0.0f;
  g_ScoreMilestone = 9;
  g_HudSlideY = -80;
  g_PlayerDate.spinAngle = 10.0f;  // the second heroine's stage start
  g_PlayerDate.spinStep = 100.0f;
  g_PlayerDate.entryTimer = 0;
  ResetGlobalsToInitialValues();
  EXPECT_EQ(g_PlayerDate.spinAngle, 0.0f);
  EXPECT_EQ(g_PlayerDate.spinStep, 0.0f);
  EXPECT_EQ(g_PlayerDate.entryTimer, 60);
  EXPECT_EQ(g_SaveData.settings, (std::array<std::int32_t, 6>{0, 0, 0, 0, 0, 0}));
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(g_SaveData.editorButtonMapStore[i], i + 1);
    EXPECT_EQ(g_SaveData.buttonMapStore[i], i);
  }
  const std::array<std::int64_t, 13> values = {
      g_ControlType,       g_HiScore,       g_HiScoreBillions, g_HighestStage,  g_ContinueCount,
      g_ThorezGameCount,   g_EndingSeen,    g_NoEscapeBonus,   g_NoArsMagnaBonus, g_LifeBonus,
      g_ScoreMilestone,    g_HudSlideY,     static_cast<std::int64_t>(g_LifeCeiling)};
  EXPECT_EQ(values, (std::array<std::int64_t, 13>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 100}));
  EXPECT_EQ(g_BossFormTime, kBossFormTimeStart);
}

TEST(GlobalsTest, GalleryLayoutIsComputedFromTheGalleryBaseValues) {
  const std::array<float, 13> expected = {44, 15, 34, 390, 315, 20, 34, 44, 20, 365, 15, 340, 34};
  EXPECT_EQ(g_GalleryLayout, expected);
}

// A program starts with no scene read: pages a test left loaded would let
// the next one's novel state start a page on them instead of ending the
// scene at once, as a new program's does.
TEST(GlobalsTest, AProgramStartsWithNoScenePages) {
  static constexpr char kScene[] =
      "#PageNumber1\r\n#Parameta\r\n"
      "00,00,00,00,00,00,00,00\r\n00,00,00,00,00,00,00,00\r\n00,00,00,00,00,00,00,00\r\n"
      "00,00,00,00,00,00,00,00\r\n00,00,00,00,00,00,00,00\r\n00,00,00,00,00,00,00,00\r\n"
      "#Text\r\n" "あ" "\r\n#Ruby\r\n#End\r\n";
  for (NovelPages pages : {NovelPages::StageNovel, NovelPages::Interlude}) {
    NovelPage*& slot = pages == NovelPages::StageNovel ? g_StageNovelPages : g_InterludePages;
    std::int32_t& count = pages == NovelPages::StageNovel ? g_StageNovelPageCount : g_InterludePageCount;
    slot = ParseNovelScript(&count, kScene, sizeof kScene - 1);
    ASSERT_GT(count, 0);
  }
  g_BeforeBossPages = ParseNovelScript(&g_BeforeBossPageCount, kScene, sizeof kScene - 1);
  ResetGlobalsToInitialValues();
  EXPECT_EQ(g_StageNovelPages, nullptr);
  EXPECT_EQ(g_StageNovelPageCount, 0);
  EXPECT_EQ(g_InterludePages, nullptr);
  EXPECT_EQ(g_BeforeBossPages, nullptr);
  EXPECT_EQ(g_BeforeBossPageCount, 0);
  EXPECT_FALSE(StartLetter(NovelPages::StageNovel));
  EXPECT_EQ(g_NovelActive, 0);
  ResetGlobalsToInitialValues();
}

// A program starts with no card pop-up queued or showing: a test's grants
// must not show on the next one's screens.
TEST(GlobalsTest, AProgramStartsWithNoCardPopups) {
  g_ArcanaPopups.push_back(ArcanaPopup{4, 512, 1});
  g_ArcanaPercent = 50;
  g_ArcanaViewed[7] = 1;
  ResetGlobalsToInitialValues();
  EXPECT_TRUE(g_ArcanaPopups.empty());
  EXPECT_EQ(g_ArcanaPercent, 0);
  EXPECT_EQ(g_ArcanaViewed[7], 0);
}

// A program starts with no menu repeat delay and no keys of a frame
// before: play does not count the delay down, so a delay a test's last menu
// left would hold the next test's first menu (a stage's result) that long.
TEST(GlobalsTest, AProgramStartsWithNoRepeatDelayOrKeysTaken) {
  g_InputRepeatDelay = 8;
  g_InputSeen = 1;
  g_PrevActionFlags[0] = 1;
  g_ActionFlags->flags[0] = 1;
  g_DirectionFlags->right = 1;
  ResetGlobalsToInitialValues();
  EXPECT_EQ(g_InputRepeatDelay, 0);
  EXPECT_EQ(g_InputSeen, 0);
  EXPECT_EQ(g_PrevActionFlags[0], 0);
  EXPECT_EQ(g_ActionFlags->flags[0], 0);
  EXPECT_EQ(g_DirectionFlags->right, 0);
}

// A program starts on the ranking's first page, read as its start reads it
// (here from a folder without a ranking): a table a test left in memory
// would decide whether the next test's score ranks.
TEST(GlobalsTest, AProgramStartsOnTheRankingsFirstPage) {
  plat::test::ScratchFolder scratch;
  ASSERT_TRUE(scratch.Entered());
  for (RankingEntry& row : g_RankingTable) row.billions = 100;
  g_RankingHeroine = 2;
  g_RankingType = 0;
  g_RankingDifficulty = 3;
  g_RankingNewRow = 4;
  ResetGlobalsToInitialValues();
  EXPECT_EQ(g_RankingHeroine, 0);
  EXPECT_EQ(g_RankingType, 1);
  EXPECT_EQ(g_RankingDifficulty, 1);
  EXPECT_EQ(g_RankingNewRow, kRankingNoRow);
  const RankingTable defaults = DefaultRankingTable(0);
  for (int k = 0; k < kRankingRows; ++k) {
    const auto r = static_cast<std::size_t>(k);
    EXPECT_EQ(g_RankingTable[r].billions, defaults[r].billions) << k;
    EXPECT_EQ(g_RankingTable[r].score, defaults[r].score) << k;
  }
}

}  // namespace
