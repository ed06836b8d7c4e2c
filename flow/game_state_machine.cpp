#include "flow/game_state_machine.h"

#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "boss/boss_defeat.h"
#include "boss/boss_title_card.h"
#include "core/asset_loader.h"
#include "core/command_input.h"
#include "core/draw_primitives.h"
#include "core/frontend_assets.h"
#include "core/globals.h"
#include "editor/editor_commands.h"
#include "editor/editor_state.h"
#include "flow/decide_latches.h"
#include "flow/game_app.h"
#include "flow/play_menus.h"
#include "flow/run_flow.h"
#include "flow/score_fold.h"
#include "flow/transition.h"
#include "frontend/arcana_card_loader.h"
#include "frontend/arcana_gallery.h"
#include "frontend/character_select.h"
#include "frontend/difficulty_select.h"
#include "frontend/ending.h"
#include "frontend/field_menus.h"
#include "frontend/opening_logo.h"
#include "frontend/stage_result.h"
#include "frontend/stage_title.h"
#include "frontend/title_menu.h"
#include "frontend/title_screen.h"
#include "novel/letter.h"
#include "novel/story_scenes.h"
#include "platform/window.h"
#include "records/arcana_collection.h"
#include "records/ranking.h"
#include "records/replay.h"
#include "records/save_data.h"
#include "sound/sound_manager.h"
#include "stage/ars_magna_cut_in.h"
#include "stage/play_step.h"
#include "stage/stage_start.h"
#include "stage/stage_textures.h"
#include "stage/stage_timeline.h"
#include "stage/stg_scene_draw.h"
#include "world/enemy_table_file.h"
#include "world/stage_state.h"

int g_SelectPhase = 1;
int g_ScreenPhase2 = 1;
int g_BgmCaptionTimer = 0;
int g_NoNovelMode = 0;
int g_PracticeMode = 0;
int g_RunContinues = 0;
int g_StartAtBoss = 0;
float g_MenuFade = 0.0f;
float g_FadeInStep = 0.0f;
int g_GameOverCounter = 0;
int g_PageMusic = 0;
int g_NovelScriptSet = 0;

void ResetUpperFloorGlobals() {
  // A wipe's last frame stays marked as shown until the next update: the
  // next screen would be drawn as the wipe.
  g_Transition = Transition{};
  // The stage select a system file or a game opened (the progress itself
  // goes back with the save record).
  g_StageSelectUnlocked = 0;
  // The result's total blink, kept from one tally to the next.
  g_TotalBlink = 0.0f;
  g_TotalBlinkStep = 0.01f;
  for (float& c : g_TotalColour) c = 1.0f;
  // No scene read yet: a novel state would start a page task on the last
  // program's pages.
  ResetNovelToInitialValues();
}

namespace {

constexpr double kStageLoop[6] = {14.029, 12.95, 12.786, 16.278, 34.036, 39.054};
constexpr double kBossLoop[6] = {8.88, 5.57, 4.517, 21.258, 22.771, 23.725};

// The stage and boss music names are built here; PlayBgm reads them at once.
char g_MusicName[32];

double LoopFor(const double (&table)[6], int stage) {
  return (stage >= 1 && stage <= 6) ? table[stage - 1] : 0.0;
}

bool Is(GameState s) { return g_GameState == s; }

// A novel state's page task has ended, or none could be made.
bool NovelEnded() { return g_NovelActive == 0 || !LetterRunning(); }

void EndNovelIfNoLetter() {
  if (g_NovelActive && !LetterRunning()) g_NovelActive = 0;
}

void Transit(int from, int target, int cursor, int column, int loading) {
  BeginFlowTransition(from, target, cursor, column, loading);
}

// "to S with cursor c" from F: ChangeState at quality 3, else a transition.
void GoTo(int from, int target, int cursor) {
  if (g_QualityLevel == 3) {
    ChangeState(static_cast<int8_t>(target), cursor, 1);
  } else {
    Transit(from, target, cursor, 1, 0);
  }
}

void StepStageNovel() {
  if (!NovelEnded()) {
    UpdateLetters();
    EndNovelIfNoLetter();
    return;
  }
  if (g_Stage >= 1 && g_Stage <= 5) {
    SetStateDirect(GameState::BossWarning);
    g_NovelActive = 1;
    g_StateCounter = 0;
  } else if (g_StageFrame > 10000) {
    SetStateDirect(GameState::BossWarning);
    g_NovelActive = 1;
    g_StateCounter = 0;
  } else {
    // Stage 6 goes on after its mid-stage novels.
    SetStateDirect(GameState::StagePlay);
  }
}

void StepBossWarning() {
  if (g_StateCounter > 60) {
    ChangeState(GameState::BossBattle, 0, 1);
    // The boss's call: level 3, clip 0, no loop, unless something higher waits.
    if (g_VoiceOff == 0 && g_SoundRequest[kBossVoiceChannel] < 4) {
      g_SoundRequest[kBossVoiceChannel] = 3;
      g_SoundRequestArg[kBossVoiceChannel] = 0;
      g_VoiceRequestClip[kBossVoiceChannel - 1] = 0;
    }
  }
  g_StateCounter += 1;
}

void StepInterStageNovel() {
  if (!NovelEnded()) {
    UpdateLetters();
    EndNovelIfNoLetter();
    return;
  }
  if (g_RunContinues == 0 && g_Stage == 7) {
    ZeroEndingCounters();
    g_SoundManager.StopBgm();
    ClearLetters();
    g_NovelActive = 1;
    ChangeState(GameState::Ending, 0, 1);
    return;
  }
  Transit(7, 20, 0, 1, 0);
  ClearLetters();
  g_NovelActive = 1;
  g_SoundManager.StopBgm();
  LoadStageTitleTextures();
  g_ArcanaCardsLoaded = 0;
  g_StgLoaded = 0;
  g_AdvLoaded = 0;
}

// The stage's pictures load while the pre-stage novel is read.
void StartStageLoadOnce() {
  if (g_ArcanaCardsLoaded == 0) {
    StartStgLoad();
    g_ArcanaCardsLoaded = 1;
  }
}

void StepPreStageNovel() {
  if (!NovelEnded()) {
    UpdateLetters();
    StartStageLoadOnce();
    EndNovelIfNoLetter();
    return;
  }
  // A novel with no page to show ends before its first frame: the loading
  // that waits behind the wipe needs the loader all the same.
  StartStageLoadOnce();
  if (g_QualityLevel == 3) {
    ChangeState(GameState::StageLoading, 0, 1);
  } else {
    Transit(10, 3, 0, 1, 1);
  }
  g_ArcanaCardsLoaded = 0;
  g_SoundManager.StopBgm();
  ClearLetters();
  DeleteStageNovelPages();
  g_NovelScriptSet = 0;
}

void StepStageLoading() {
  if (g_StgLoaded) {
    g_StgLoaded = 0;
    g_AdvLoadKind = 10;
    StartAdvLoad();
  }
  if (g_AdvLoaded) {
    g_AdvLoaded = 0;
    g_ArcanaCardsLoaded = 0;
    // The stage first, as behind a wipe: its clock decides the music.
    StartStage();
    ChangeState(GameState::StagePlay, 0, 1);
  }
}

const char* const kTitleSpeakers[8] = {"siora", "lapis", "thorez", "boss1",
                                       "boss2", "boss3", "boss4", "boss5"};

void StepTitle() {
  if (g_StateCounter != 360) return;
  ChangeState(GameState::TitleMenu, 0, 1);
  const int speaker = g_TitleSpeaker >= 0 && g_TitleSpeaker < 8 ? g_TitleSpeaker : 7;
  g_SoundManager.PlayVoiceFile(kTitleSpeakers[speaker], 54, 1);
}

void StepTitleMenu() {
  if (g_StateCounter != 120) return;
  switch (g_MenuCursor) {
    case 0:
      g_NoNovelMode = 0;
      g_PracticeMode = 0;
      GoTo(13, 17, 0);
      break;
    case 1:
      g_NoNovelMode = 1;
      g_Stage = 1;
      g_PracticeMode = 0;
      GoTo(13, 17, 0);
      break;
    case 4:
      GoTo(13, 16, 2);
      break;
    case 5:
      ChangeState(GameState::Quitting, 0, 1);
      break;
    default:
      break;
  }
}

void StepStageSelect() {
  if (g_StateCounter != 120) return;
  g_NoNovelMode = 1;
  g_PracticeMode = 1;
  GoTo(14, 17, 0);
}

void StepExtraMenu() {
  if (g_StateCounter != 120) return;
  switch (g_MenuCursor) {
    case 0:
      // The collection is counted first: it may complete the last card,
      // whose picture the loader then takes too.
      UpdateArcanaCompletion();
      if (g_QualityLevel == 3) {
        // No transition to wait in: the pictures are loaded here, and the
        // flag, which the stage title uses as its own mark, stays clear.
        ChangeState(GameState::ArcanaGallery, 0, 0);
        ArcanaCardLoadThread();
        g_ArcanaCardsLoaded = 0;
      } else {
        Transit(15, 24, 0, 0, 1);
        g_ArcanaCardsLoaded = 0;
        StartArcanaCardLoad();
      }
      break;
    case 1:
      ListReplays(g_Replay);
      GoTo(15, 25, 0);
      break;
    case 2:
      BeginRankingLook();
      GoTo(15, 23, 0);
      break;
    default:
      break;
  }
}

bool AnyEffectOrVoicePlaying() {
  for (int c = 1; c <= kLastEffectChannel; ++c) {
    if (g_SoundManager.Channel(c).State() == Vesk::StreamState::Playing) return true;
  }
  return false;
}

void StepDifficultySelect() {
  if (g_SelectPhase != 7 || AnyEffectOrVoicePlaying()) return;
  const bool novels = g_NoNovelMode == 0;
  if (novels) {
    g_AdvLoadKind = 19;
    Transit(19, 7, 0, 1, 1);
  } else if (g_QualityLevel == 3) {
    ChangeState(GameState::StageTitle, 0, 1);
  } else {
    Transit(19, 20, 0, 1, 0);
  }
  g_BgmCaptionTimer = 0;
  g_SelectPhase = 1;
  ReleaseAllTextures();
  ReleaseSoundBlobs();
  LoadStageTitleTextures();
  g_StgLoaded = 0;
  g_AdvLoaded = 0;
  g_ArcanaCardsLoaded = 0;
  g_EnemyTableLoaded = 0;
  if (novels) {
    StartAdvLoad();
    g_AdvLoaded = 0;
  }
  g_SoundManager.StopBgm();
}

void StepStageTitle() {
  if (g_NoNovelMode == 0) {
    g_ArcanaCardsLoaded = 1;
    g_AdvLoaded = 1;
    if (g_StateCounter >= 200) Transit(20, 9, 0, 1, 1);
    return;
  }
  if (g_ArcanaCardsLoaded == 0) {
    StartStgLoad();
    g_ArcanaCardsLoaded = 1;
  }
  if (g_QualityLevel != 3) {
    if (g_StateCounter >= 200) Transit(20, 3, 0, 1, 1);
    return;
  }
  if (g_StgLoaded && g_StateCounter > 350) {
    g_StgLoaded = 0;
    g_ArcanaCardsLoaded = 0;
    // The stage first, as behind a wipe: its clock decides the music.
    StartStage();
    ChangeState(GameState::StagePlay, 0, 1);
  }
}

void StepBossNovel() {
  if (NovelEnded()) {
    g_NovelActive = 1;
    g_StateCounter = 0;
    ClearLetters();
    ChangeState(GameState::StageResult, 0, 1);
    TallyStageScore();
    return;
  }
  UpdateLetters();
  EndNovelIfNoLetter();
}

void StepQuitting() {
  // Left during a replay: the player's own values are the ones saved.
  RestoreReplaySavedValues();
  const bool saved = g_SaveData.WriteSystemFile();
  if (!saved) TellProgressNotSavedAtQuit();
  ClearLetters();
  DeleteAllNovelPages();
  ReleaseAdvTextures();
  ReleaseSoundBlobs();
  ReleaseStageTextures();
  Shutdown();
  SetStateDirect(GameState::Finished);
  // A launcher or a script sees the progress was not kept.
  plat::Window::PostQuit(saved ? EXIT_SUCCESS : EXIT_FAILURE);
}

void StepPlay() {
  TogglePause();
  UpdatePauseMenu();
  if (g_Paused == 0 && g_PlayerAlive) {
    if (g_ReplayPlaying) {
      // A file that ends before its game does: the playback ends there.
      if (!PlaybackReplayFrame(g_Replay)) {
        EndReplayPlayback();
        return;
      }
    } else {
      RecordReplayFrame(g_Replay);
    }
  }
  if (g_StageExitPhase != 0 && g_Paused == 0 && g_PlayerAlive) {
    for (int k = 0; k < kActionCount; ++k) {
      if (k != 6) g_ActionFlags->flags[k] = 0;
    }
    ClearDirectionFlags();
    UpdateSceneryChange();
  }
}

void EndOfFrame() {
  ClearDirectionFlags();
  if (Is(GameState::StagePlay) || Is(GameState::BossBattle) || Is(GameState::BossWarning)) {
    StepDecideLatches();
    if (g_Paused == 0) {
      for (int k = 0; k < 7; ++k) g_PrevActionFlags[k] = g_ActionFlags->flags[k];
    }
    if (g_PauseFade != 0) g_PauseFade += g_PauseFade > 0 ? -1 : 1;
    ClearActionFlags();
    if (g_Paused == 0) AddPendingScore();
  }
  g_SoundManager.ProcessRequests();
}

// The screens' timers (their counters, fades and phases) step once a frame
// for the screen the last frame showed, before this frame's input and
// update read them; their draws show the values from before the step. The
// screens move on whether or not their frames are drawn.
void StepShownScreenTimers() {
  switch (g_GameState) {
    case GameState::StagePlay:
    case GameState::BossBattle:
    case GameState::BossWarning:
      // The overlay over the field shows the scenery flash, or else, at a
      // stage's opening, its title.
      if (g_SceneryFlash != 0) {
        StepShownSceneryFlash();
      } else {
        StepStageTitleOverlayTimer();
      }
      break;
    case GameState::StageNovel:
    case GameState::InterStageNovel:
    case GameState::PreStageNovel:
    case GameState::BossNovel:
      // The page shown, unless it was still held back.
      if (!NovelLettersWait() && g_LetterList != nullptr) g_LetterList->CallAll(&Letter::StepLook);
      StepNovelLettersWait();
      break;
    case GameState::OpeningLogo:
      StepOpeningLogoTimers();
      break;
    case GameState::Title:
      StepTitleScreenTimers();
      break;
    case GameState::TitleMenu:
    case GameState::StageSelect:
    case GameState::ExtraMenu:
      StepTitleMenuTimers();
      break;
    case GameState::CharacterSelect:
    case GameState::ArsMagnaSelect:
      StepCharacterSelectTimers();
      break;
    case GameState::DifficultySelect:
      StepCharacterSelectTimers();
      StepDifficultyOverlayTimers();
      break;
    case GameState::StageTitle:
      StepStageTitleTimers();
      break;
    case GameState::ArcanaGallery:
      MarkShownArcanaCard();
      break;
    case GameState::StageResult:
      StepStageResult();
      break;
    case GameState::AfterGameMenu:
      // Below quality 3 a game without novels shows its last result there.
      if (g_QualityLevel < 3 && g_NoNovelMode != 0) StepStageResult();
      break;
    default:
      break;
  }
}

// Below quality 3 a wipe draws its target into its fade, in the wipe's
// state and with the wipe's cursor and column; what that draw shows steps
// here, for the frame shown last. The gallery so shows a card of its own
// before it opens, and that card is looked at too.
void StepShownFadingTarget() {
  if (g_QualityLevel >= 3 || g_GameState != GameState::Transition || !FadingTargetShown()) return;
  if (g_Transition.targetState == StateIndex(GameState::ArcanaGallery)) MarkShownArcanaCard();
}

}  // namespace

StateMusic MusicForState(int newState, int current, int transitionFrom, int stageFrame,
                         int stage) {
  StateMusic m;
  switch (newState) {
    case 3:
      if (stageFrame == 0) {
        std::snprintf(g_MusicName, sizeof g_MusicName, "STAGE%d_BGM.ogg", stage);
        m = {g_MusicName, true, LoopFor(kStageLoop, stage)};
      }
      break;
    case 5:
      std::snprintf(g_MusicName, sizeof g_MusicName, "STAGE%d_BOSS.ogg", stage);
      m = {g_MusicName, true, LoopFor(kBossLoop, stage)};
      break;
    case 12:
    case 13:
      if (current != 12 && transitionFrom != 23 && transitionFrom != 24 && transitionFrom != 25) {
        m = {"TITLE.ogg", true, 9.26};
      }
      break;
    case 16:
    case 17:
      m = {"MENU.ogg", true, 8.93};
      break;
    case 20:
      m = {"JINGLE.ogg", false, 0.0};
      break;
    case 25:
      m = {"TITLE.ogg", true, 9.26};
      break;
    default:
      break;
  }
  return m;
}

void SetStateDirect(GameState state) { g_GameState = state; }

void ChangeState(int8_t state, int32_t cursor, int32_t column) {
  g_SelectPhase = 1;
  g_BgmCaptionTimer = 0;

  const StateMusic music =
      MusicForState(state, CurrentState(), g_Transition.fromState, g_StageFrame, g_Stage);
  if (music.name != nullptr) {
    // The lock is re-entered on the main thread; loaders may hold it.
    std::lock_guard hold(g_UpdateLock);
    g_SoundManager.PlayBgm(music.name, music.loop ? 1 : 0, music.loopStart);
  }
  switch (state) {
    case 0:
      if (!SaveArcanaData()) TellSaveFailed(SaveFile::Arcana);
      break;
    case 3:
      if (music.name != nullptr) g_BgmCaptionTimer = 480;
      break;
    case 5:
      g_BgmCaptionTimer = 480;
      break;
    case 12:
    case 13:
      if (!SaveArcanaData()) TellSaveFailed(SaveFile::Arcana);
      g_Stage = 1;
      g_StartAtBoss = 0;
      if (state == 12) StartTitleScreen();
      break;
    default:
      break;
  }

  g_MenuFade = 0.0f;
  g_FadeInStep = 0.0f;
  g_GameState = static_cast<GameState>(state);
  g_MenuCursor = cursor;
  g_StateCounter = 0;
  g_GameOverCounter = 0;
  g_ShakeFrames = 0;
  g_ShakeOffsetX = 0;
  g_ShakeOffsetY = 0;
  g_PageMusic = 0;
  ResetEditorPasteValues();
  g_MenuColumn = column;
  g_ResetRenderStates = 1;
  g_ScreenPhase = 1;
  g_ScreenPhase2 = 1;
}

void UpdateFrame() {
  if (Is(GameState::Finished)) return;
  // Game logic always rounds to nearest, whatever the graphics library left.
  std::fesetround(FE_TONEAREST);

  // The menus' fades step for the frame shown last, before this frame's
  // input reads them; their draws show the value from before the step.
  StepFieldMenuFades();
  // The target a wipe drew into its fade, read before the wipe's frame is
  // finished and its phase may change.
  StepShownFadingTarget();
  // The frame that ended a wipe showed no screen at quality 3; below it,
  // the target twice: once into the fade (stepped by the update that
  // entered it), once over it.
  const bool wipeEndShown = FinishShownTransitionFrame();
  if (!wipeEndShown || g_QualityLevel < 3) StepShownScreenTimers();
  UpdateCommandInput();
  StepScreenDecideLatches();
  if (Is(GameState::StagePlay) || Is(GameState::BossBattle)) StepPlay();

  // A quit is taken in every state. Loading work a transition waits for may
  // never end: its threads are cancelled instead of waited for.
  if (g_QuitRequested) {
    if (Is(GameState::Transition)) CancelLoaderThreads();
    SetStateDirect(GameState::Quitting);
  }

  switch (g_GameState) {
    case GameState::EditorEdit:
      if (g_StgLoaded == 1) {
        g_StgLoaded = 0;
        g_ArcanaCardsLoaded = 0;
      }
      break;
    case GameState::StagePlay:
    case GameState::BossBattle:
      RunPlayStep();
      break;
    case GameState::StageNovel:
      StepStageNovel();
      break;
    case GameState::BossWarning:
      StepBossWarning();
      break;
    case GameState::InterStageNovel:
      StepInterStageNovel();
      break;
    case GameState::PreStageNovel:
      StepPreStageNovel();
      break;
    case GameState::StageLoading:
      StepStageLoading();
      break;
    case GameState::OpeningLogo:
      if (g_StateCounter == -1) ChangeState(GameState::Title, 0, 1);
      break;
    case GameState::Title:
      StepTitle();
      break;
    case GameState::TitleMenu:
      StepTitleMenu();
      break;
    case GameState::StageSelect:
      StepStageSelect();
      break;
    case GameState::ExtraMenu:
      StepExtraMenu();
      break;
    case GameState::DifficultySelect:
      StepDifficultySelect();
      break;
    case GameState::StageTitle:
      StepStageTitle();
      break;
    case GameState::StageResult:
      UpdateStageResult();
      break;
    case GameState::RankingEntry:
      UpdateRankingEntry();
      break;
    case GameState::AfterGameMenu:
      UpdateAfterGameMenu();
      break;
    case GameState::Transition:
      UpdateTransitionLoading();
      break;
    case GameState::BossNovel:
      StepBossNovel();
      break;
    case GameState::Quitting:
      StepQuitting();
      return;
    default:
      break;
  }
  EndOfFrame();
  // The field's looks, the special's cut-in and the boss title card step
  // where the field is shown, after the frame's update as their draws
  // follow it; drawn or not, the game is the same (the card holds the field
  // while it runs).
  if (Is(GameState::StagePlay) || Is(GameState::StageNovel) || Is(GameState::BossBattle) ||
      Is(GameState::BossWarning) || Is(GameState::BossNovel)) {
    StepFieldLooks();
    UpdateArsMagnaCutIn();
    UpdateBossTitleCard();
  }
  // The replay prompt steps after the frame's update, as its draw shows it.
  StepShownReplayPrompt();
  if (StepShownTransition() && g_QualityLevel < 3) StepShownScreenTimers();
}

// The registration page's 終了: as quitting, without writing the system file.
void EndProgramFromEditor() {
  ReleaseStageTextures();
  Shutdown();
  SetStateDirect(GameState::Finished);
  plat::Window::PostQuit(0);
}
