#include "core/globals.h"

#include <gtest/gtest.h>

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

TEST(GlobalsTest, GalleryLayoutIsComputedFromTheGalleryBaseValues) {
  const std::array<float, 13> expected = {44, 15, 34, 390, 315, 20, 34, 44, 20, 365, 15, 340, 34};
  EXPECT_EQ(g_GalleryLayout, expected);
}

}  // namespace
