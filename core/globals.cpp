#include "core/globals.h"

#include <algorithm>
#include <iterator>

#include "core/asset_loader.h"
#include "core/command_input.h"
#include "core/game_state.h"
#include "core/input_devices.h"
#include "platform/window.h"
#include "sound/sound_manager.h"

namespace {

constexpr std::array<float, 13> ComputeGalleryLayout() {
  // The gallery's stored base values.
  const float a = 34.0f;
  const float b = 20.0f;
  const float c = 15.0f;
  std::array<float, 13> e{};
  // In the order the gallery computes them; later entries read earlier ones.
  e[6] = a;
  e[0] = e[6] + 10.0f;
  e[4] = b + 290.0f + 5.0f;
  e[12] = a;
  e[11] = static_cast<float>(b * 2.5f + 290.0f);
  e[5] = b;
  e[1] = c;
  e[7] = e[12] + 10.0f;
  e[9] = e[5] + e[11] + 5.0f;
  e[2] = e[12];
  e[3] = static_cast<float>(e[5] * 2.5f + e[11]);
  e[8] = e[5];
  e[10] = e[1];
  return e;
}

}  // namespace

int g_ColourDepth = 32;
int g_QualityLevel = 0;
int g_Windowed = 1;
int g_ShowSettingsAtStart = 1;
int g_ReplayCollectSetting = 0;
int g_ShowFps = 0;
int g_ShowDamageNumbers = 0;
int g_VSync = 0;

int g_ContinueAllowance = 5;
int g_ContinuesLeft = 5;

GameState g_GameState = GameState::DifficultySelect;
int g_AdvLoadKind = 19;
int g_MenuCursor = 0;
int g_MenuColumn = 1;
int g_StateCounter = 0;
int g_ScreenPhase = 1;
int g_Stage = 1;
int g_Difficulty = 1;
int g_ResetRenderStates = 1;
int g_TimeStep = 1;
int g_PlayerTimeStep = 1;
int g_NovelActive = 1;
int g_PlayerAlive = 1;
int g_ScrollActive = 1;
int g_EditorMode = 0;
int g_QuitRequested = 0;

int g_Paused = 0;
int g_PauseFade = 0;
int g_TimeStepAtPause = 1;
std::uint32_t g_PauseDecideLatch = 0;
std::uint32_t g_FallenDecideLatch = 0;
std::uint32_t g_ScreenDecideLatch = 0;
std::uint32_t g_ScreenPressSeen = 0;

int g_UpdateEnabled = 1;
std::uint32_t g_SecondStart = 0;
std::uint32_t g_FrameInSecond = 0;
std::uint32_t g_FrameDueMs = 0;
int g_LastTickWaited = 1;
std::uint32_t g_TicksRun = 0;
float g_FpsValue = 0.0f;
std::uint32_t g_PlaySeconds = 0;

std::recursive_mutex g_UpdateLock;

std::array<float, 13> g_GalleryLayout = ComputeGalleryLayout();

void ResetGlobalsToInitialValues() {
  g_ColourDepth = 32;
  g_QualityLevel = 0;
  g_VoiceOff = 0;
  g_SoundEffectsOff = 0;
  g_BgmOff = 0;
  g_Windowed = 1;
  g_ShowSettingsAtStart = 1;
  g_ReplayCollectSetting = 0;
  g_ShowFps = 0;
  g_ShowDamageNumbers = 0;
  g_VSync = 0;
  g_BgmVolume = 100;
  g_VoiceVolume = 100;
  g_EffectVolume = 100;
  g_ContinueAllowance = 5;
  g_ContinuesLeft = 5;
  g_GameState = GameState::DifficultySelect;
  g_AdvLoadKind = 19;
  g_MenuCursor = 0;
  g_MenuColumn = 1;
  g_StateCounter = 0;
  g_ScreenPhase = 1;
  g_Stage = 1;
  g_Difficulty = 1;
  g_ResetRenderStates = 1;
  g_TimeStep = 1;
  g_PlayerTimeStep = 1;
  g_NovelActive = 1;
  g_PlayerAlive = 1;
  g_ScrollActive = 1;
  g_EditorMode = 0;
  g_QuitRequested = 0;
  g_Paused = 0;
  g_PauseFade = 0;
  g_TimeStepAtPause = 1;
  g_PauseDecideLatch = 0;
  g_FallenDecideLatch = 0;
  g_ScreenDecideLatch = 0;
  g_ScreenPressSeen = 0;
  g_UpdateEnabled = 1;
  g_SecondStart = 0;
  g_FrameInSecond = 0;
  g_FrameDueMs = 0;
  g_LastTickWaited = 1;
  g_TicksRun = 0;
  g_FpsValue = 0.0f;
  g_PlaySeconds = 0;
  g_GalleryLayout = ComputeGalleryLayout();
  // The game flow's run state: a program ended in the middle of a story
  // game leaves the next one a first game, not that game's next stage.
  g_SelectPhase = 1;
  g_ScreenPhase2 = 1;
  g_BgmCaptionTimer = 0;
  g_NoNovelMode = 0;
  g_PracticeMode = 0;
  g_RunContinues = 0;
  g_StartAtBoss = 0;
  g_MenuFade = 0.0f;
  g_FadeInStep = 0.0f;
  g_GameOverCounter = 0;
  g_PageMusic = 0;
  g_NovelScriptSet = 0;
  // A program starts with no high score until system.bin is read, and no
  // stage has run: a test that set them (a HUD with a high score, a boss
  // tallied) must not hand them to the next.
  ResetSaveRecordToInitialValues();
  ResetStageStateToInitialValues();
  // Sounds asked for and never played (a test's update that did not reach
  // the frame's end) are not the next program's.
  ResetSoundRequestBoard();
  // What a program left that only its process's end clears: the input
  // devices a start-up made ready (the next test's pad would be overwritten
  // by the absent real one), loaders cancelled by a quit, the quit message
  // the quitting state posted (the next main loop would end at once).
  DestroyInputState();
  InitInputState();
  // Nor the commands of a frame before or a menu's repeat delay: play does
  // not count the delay down, so one left by a test's last menu held the
  // next test's first menu (a stage's result) for its frames.
  g_InputRepeatDelay = 0;
  g_InputSeen = 0;
  std::fill(std::begin(g_PrevActionFlags), std::end(g_PrevActionFlags), 0);
  ClearCommandRecords();
  AllowLoadingAtStart();
  plat::Window::DiscardPostedQuits();
  ResetUpperFloorGlobals();
}
