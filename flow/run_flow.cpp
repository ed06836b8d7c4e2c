#include "flow/run_flow.h"

#include "core/asset_loader.h"
#include "core/command_input.h"
#include "core/frontend_assets.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "flow/game_state_machine.h"
#include "flow/ranking_flow.h"
#include "flow/replay_flow.h"
#include "flow/transition.h"
#include "frontend/ending.h"
#include "novel/story_scenes.h"
#include "platform/clock.h"
#include "records/arcana_collection.h"
#include "records/ranking.h"
#include "records/replay.h"
#include "records/save_data.h"
#include "sound/sound_manager.h"
#include "stage/stage_start.h"
#include "stage/stage_textures.h"
#include "world/enemy_table_file.h"

namespace {

void Transit(int from, int target, int cursor, int column, int loading) {
  BeginFlowTransition(from, target, cursor, column, loading);
}

void BossPageCleanUp() {
  ClearLetters();
  DeleteBossNovelPages();
  ReleaseAdvTextures();
  g_NovelScriptSet = 0;
}

void RaiseHighestStage() {
  if (g_Stage > g_HighestStage) g_HighestStage = g_Stage;
}

void SaveSystemFile() {
  if (!g_SaveData.WriteSystemFile()) TellSaveFailed(SaveFile::System);
}

// A stage cleared: the progress and the cards.
void SaveProgress() {
  SaveSystemFile();
  if (!SaveArcanaData()) TellSaveFailed(SaveFile::Arcana);
}

void EntryVoice() {
  if (g_Stage >= 7) return;
  static const char* const kSpeakers[3] = {"siora", "lapis", "thorez"};
  int h = SelectedHeroine();
  if (h < 1 || h > 3) h = 1;
  g_SoundManager.PlayVoiceFile(kSpeakers[h - 1], g_Stage + 44, 1);
}

// A page task over the pages; when none can be made the scene counts as
// read, so the novel state that follows does not wait forever.
void ShowPages(NovelPages pages) {
  if (StartLetter(pages)) {
    g_NovelActive = 1;
  } else {
    g_NovelActive = 0;
  }
}

void ResultBelowQuality3() {
  const bool novels = g_NoNovelMode == 0;
  if (g_StateCounter == 5000 && novels) {
    BossPageCleanUp();
    if (g_ReplayPlaying) g_StateCounter = 9999;
  }
  if (g_StateCounter != 10000 || g_BgmCaptionTimer != 0) return;
  g_SoundManager.StopBgm();
  if (novels) {
    Transit(21, 7, 0, 1, 1);
    if (g_RunContinues && g_Stage != 7) {
      ResetStageTasks();
      ReleaseStageTextures();
    }
    RaiseHighestStage();
    g_Stage += 1;
    if (!g_ReplayPlaying) {
      SaveProgress();
    }
    EntryVoice();
    g_AdvLoaded = 0;
    g_AdvLoadKind = 21;
    StartAdvLoad();
  } else if (g_RunContinues == 0) {
    if (!g_ReplayPlaying) {
      RaiseHighestStage();
      SaveProgress();
      SetStateDirect(GameState::AfterGameMenu);
    } else {
      LeaveReplay();
    }
  } else if (g_PracticeMode == 0) {
    Transit(21, 20, 0, 1, 0);
    ResetStageTasks();
    ReleaseStageTextures();
    RaiseHighestStage();
    if (!g_ReplayPlaying) {
      SaveProgress();
    }
    g_Stage += 1;
    LoadStageTitleTextures();
    g_ArcanaCardsLoaded = 0;
    g_StgLoaded = 0;
  } else {
    SetStateDirect(GameState::AfterGameMenu);
  }
}

void ResultQuality3() {
  const bool novels = g_NoNovelMode == 0;
  if (g_StateCounter == 5000) {
    if (!novels) {
      g_AdvLoaded = 1;
    } else {
      BossPageCleanUp();
      g_AdvLoaded = 0;
      g_AdvLoadKind = 21;
      StartAdvLoad();
    }
  }
  if (g_StateCounter != 10000 || g_BgmCaptionTimer != 0 || g_AdvLoaded == 0) return;
  ResetStageTasks();
  if (g_PracticeMode) {
    ChangeState(GameState::AfterGameMenu, 0, 1);
    return;
  }
  ReleaseStageTextures();
  RaiseHighestStage();
  // After the last stage the count goes on to 7 as below quality 3, so
  // that a story run reaches its ending instead of the sixth stage again.
  if (g_Stage < 7) g_Stage += 1;
  SaveSystemFile();
  g_AdvLoaded = 0;
  // At quality 3 no entry voice leads into the last stage.
  const bool voice = g_Stage != 6;
  if (novels) {
    if (voice) EntryVoice();
    ShowPages(NovelPages::Interlude);
    ChangeState(GameState::InterStageNovel, 0, 1);
  } else if (g_RunContinues == 0) {
    if (!g_ReplayPlaying) {
      // A second ending in one session starts from its beginning too.
      ZeroEndingCounters();
      ChangeState(GameState::Ending, 0, 1);
    } else {
      LeaveReplay();
    }
  } else {
    if (voice) EntryVoice();
    LoadStageTitleTextures();
    ChangeState(GameState::StageTitle, 0, 1);
    g_ArcanaCardsLoaded = 0;
    g_StgLoaded = 0;
  }
}

// Once the table reading has started: eleven records a frame, so the wipe
// keeps moving, then the stage starts and the loading work is done.
void ReadTableThenStart(bool started) {
  if (!started) return;
  if (g_EnemyTableLoaded == 0) {
    for (int i = 0; i < 11; ++i) SpawnNextEnemyFromPack();
  }
  if (g_EnemyTableLoaded) {
    StartStage();
    g_ArcanaCardsLoaded = 0;
    g_EnemyTableLoaded = 0;
    g_Transition.loading = 0;
  }
}

// The stage title has already used g_ArcanaCardsLoaded to mark its loader
// start, so the no-novel path into a stage marks its table reading here.
bool g_TitleTableStarted = false;

void LoadingFromStage() {
  if (g_AdvLoaded) {
    StartStgLoad();
    g_AdvLoaded = 0;
  }
  if (g_StgLoaded && g_AdvLoaded == 0) {
    LoadEnemyDataFromPack();
    g_StgLoaded = 0;
    g_ArcanaCardsLoaded = 1;
  }
  ReadTableThenStart(g_ArcanaCardsLoaded != 0);
}

void LoadingFromStageLoading() {
  if (g_StgLoaded) {
    g_StgLoaded = 0;
    g_AdvLoadKind = 10;
    StartAdvLoad();
  }
  if (g_AdvLoaded) {
    LoadEnemyDataFromPack();
    g_AdvLoaded = 0;
    g_ArcanaCardsLoaded = 1;
  }
  ReadTableThenStart(g_ArcanaCardsLoaded != 0);
}

void LoadingFromStageTitle() {
  if (g_NoNovelMode == 0) {
    if (g_AdvLoaded) {
      g_AdvLoaded = 0;
      g_ArcanaCardsLoaded = 0;
      ShowPages(NovelPages::StageNovel);
      g_Transition.loading = 0;
    }
    return;
  }
  if (g_StgLoaded) {
    g_StgLoaded = 0;
    LoadEnemyDataFromPack();
    g_TitleTableStarted = true;
  }
  ReadTableThenStart(g_TitleTableStarted);
  if (g_Transition.loading == 0) g_TitleTableStarted = false;
}

}  // namespace

void BeginFlowTransition(int from, int target, int cursor, int column, int loading) {
  SetTransition(g_Transition, from, target, cursor, column, loading);
  BeginTransition(&g_Transition);
}

void CaptureSceneEndScreen() {
  // The last page as the pre-stage novel draws it, kept in the capture
  // target; the transition that may follow captures its own screen.
  g_Transition.fromState = 9;
  g_Transition.targetCursor = 0;
  g_Transition.targetColumn = 1;
  g_Transition.loading = 0;
  DrawStateToTarget(&g_Transition);
}

void RunCleanUp() {
  ClearLetters();
  DeleteAllNovelPages();
  ReleaseAdvTextures();
  ReleaseStageTextures();
  g_NovelScriptSet = 0;
}

void ReloadSameStage() {
  g_AdvLoaded = 0;
  g_StgLoaded = 1;
  g_EnemyTableLoaded = 0;
  g_ArcanaCardsLoaded = 0;
}

void RestartRun(bool fromStageOne) {
  RunCleanUp();
  if (fromStageOne) g_Stage = 1;
  if (g_NoNovelMode == 0) {
    g_AdvLoadKind = 3;
    StartAdvLoad();
    g_AdvLoaded = 0;
  } else {
    g_AdvLoaded = 1;
  }
  g_StgLoaded = 0;
  g_ArcanaCardsLoaded = 0;
  g_EnemyTableLoaded = 0;
}

void GoToRankingEntry(int from, int column, int afterRanking, bool resetStage) {
  if (g_QualityLevel == 3) {
    ChangeState(GameState::RankingEntry, 0, column);
  } else {
    BeginFlowTransition(from, 22, 0, 1, 0);
  }
  if (resetStage) ResetStageTasks();
  g_RankingNextState = afterRanking;
}

void LeaveReplay() {
  if (g_EditorMode) {
    ResetStageTasks();
    ReturnFromReplaySave();
    plat::SleepMs(100);
    return;
  }
  ReturnFromReplaySave();
  // The watched game's objects go with it, however it ended: none of them
  // may meet the next game.
  ResetStageTasks();
  g_ArcanaCardsLoaded = 0;
  ReleaseStageTextures();
  LoadFrontEndAssets();
}

void UpdateStageResult() {
  g_SoundManager.FadeBgmStep();
  if (g_QualityLevel == 3) {
    ResultQuality3();
  } else {
    ResultBelowQuality3();
  }
}

void UpdateAfterGameMenu() {
  if (g_ActionFlags->flags[0] == 0) return;
  if (g_FadeInStep < 100) {
    g_ActionFlags->flags[0] = 0;
    return;
  }
  switch (g_MenuCursor) {
    case 0:
    case 1: {
      if (InsertRankingScore()) {
        GoToRankingEntry(28, 1, g_MenuCursor == 0 ? 3 : 13, true);
        g_AdvLoaded = 0;
      } else if (g_MenuCursor == 0) {
        g_RunContinues = 0;
        Transit(28, 3, 0, 1, 1);
        // The finished game's objects go, whichever row leaves it: none of
        // them may meet the next game.
        ResetStageTasks();
        if (g_PracticeMode) {
          ReloadSameStage();
        } else {
          RestartRun(true);
        }
      } else {
        Transit(28, 13, 0, 1, 0);
        ResetStageTasks();
        RunCleanUp();
        g_ArcanaCardsLoaded = 0;
        LoadFrontEndAssets();
      }
      break;
    }
    case 2:
      // The prompt opens; once a name is in, the same choice saves.
      if (g_Replay.promptMode == 0) {
        ReplayPromptSetMode(1, g_Replay);
      } else if (g_Replay.promptMode == 2) {
        ReplayPromptSetMode(3, g_Replay);
      }
      break;
    default:
      break;
  }
  g_ActionFlags->flags[0] = 0;
}

void UpdateTransitionLoading() {
  if (g_Transition.loading == 0) return;
  switch (g_Transition.fromState) {
    case 3:
    case 23:
    case 28:
      LoadingFromStage();
      break;
    case 10:
      LoadingFromStageLoading();
      break;
    case 15:
      if (g_ArcanaCardsLoaded) {
        g_ArcanaCardsLoaded = 0;
        g_Transition.loading = 0;
      }
      break;
    case 19:
    case 21:
      if (g_Transition.fromState == 21 && g_NoNovelMode != 0) break;
      if (g_AdvLoaded) {
        g_AdvLoaded = 0;
        if (g_Transition.fromState == 19) g_ArcanaCardsLoaded = 0;
        ShowPages(NovelPages::Interlude);
        g_Transition.loading = 0;
      }
      break;
    case 20:
      LoadingFromStageTitle();
      break;
    default:
      // No work is known for this screen: let the wipe go on.
      g_Transition.loading = 0;
      break;
  }
}
