#include "flow/play_menus.h"

#include "core/asset_loader.h"
#include "core/command_input.h"
#include "core/draw_primitives.h"
#include "core/frontend_assets.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/random.h"
#include "core/stage_end.h"
#include "core/state_commands.h"
#include "enemy/enemy_task.h"
#include "flow/decide_latches.h"
#include "flow/ranking_flow.h"
#include "flow/replay_flow.h"
#include "flow/run_flow.h"
#include "novel/story_scenes.h"
#include "platform/clock.h"
#include "player/list_walk.h"
#include "records/arcana_collection.h"
#include "records/ranking.h"
#include "records/replay.h"
#include "records/save_data.h"
#include "sound/sound_manager.h"
#include "stage/hit_resolution.h"
#include "stage/stage_start.h"
#include "stage/stage_textures.h"
#include "stage/stage_timeline.h"
#include "world/enemy_table_file.h"
#include "world/player_date.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

namespace {

constexpr int kMenuChannel = 36;
constexpr int kPauseChannel = 35;

bool Decided() { return g_ActionFlags->flags[0] != 0; }

// The menus after her fall decide on a press, not on the shot held through
// the fall (in play a held key acts every frame): the button must have been
// let go since.
bool DecidedAfterFall() { return FallMenuTakesInput() && FreshDecide(g_FallenDecideLatch); }

// The menus that share the replay-save prompt take no key while it fades
// in or out: the row under the cursor there is not the one they would
// decide (saving greys REPLAY out, and the prompt's end puts the cursor
// back on the first row), and a key pressed then is held from before.
bool ReplayPromptLetsMenusRead() { return g_Replay.promptMode == 0 || g_Replay.promptMode == 2; }

// The in-field menus confirm with their own sound at once.
void DecideSound() { g_SoundManager.PlayChannel(kMenuChannel, 0); }

void StopShake() {
  g_ShakeFrames = 0;
  g_ShakeOffsetX = 0;
  g_ShakeOffsetY = 0;
}

void HoldTime(int step) {
  g_TimeStep = step;
  g_PlayerTimeStep = step;
}

// The pause ends. Time steps as it did before the pause, and the frame's
// play takes the keys as play reads them: the frame began paused, so the
// menu read them (a held direction moved its cursor, and its repeat delay
// may have let no key through), and the game after a pause must be the
// game without it.
void ResumePlay() {
  g_Paused = 0;
  g_TimeStep = g_TimeStepAtPause;
  g_PlayerTimeStep = 1;
  ClearCommandRecords();
  MapPlayKeys();
}

void PauseRetry() {
  g_RunContinues = 0;
  ClearSceneryChange();
  if (g_EditorMode || g_QualityLevel == 3) {
    ResetStageTasks();
    ChangeState(GameState::StagePlay, 0, 1);
    StartStage();
    return;
  }
  BeginFlowTransition(3, 3, 0, 1, 1);
  ResetStageTasks();
  if (g_PracticeMode) {
    ReloadSameStage();
  } else {
    RestartRun(true);
  }
}

void PauseQuit() {
  ClearSceneryChange();
  g_RunContinues = 0;
  if (g_ReplayPlaying) {
    if (g_EditorMode) {
      ReturnFromReplaySave();
      ResetStageTasks();
      plat::SleepMs(100);
    } else {
      LeaveReplay();
    }
    return;
  }
  if (g_EditorMode) {
    ResetStageTasks();
    ChangeState(GameState::EditorEdit, 0, 1);
    plat::SleepMs(100);
    return;
  }
  TransitionOrChange(3, 13);
  ResetStageTasks();
  RunCleanUp();
  g_ArcanaCardsLoaded = 0;
  LoadFrontEndAssets();
}

// Retry after the fall: a new run, through the name entry when the score
// ranks. `practiceShortcut`: single-stage play reloads its stage at once.
void FallenRetry(bool practiceShortcut) {
  g_RunContinues = 0;
  if (InsertRankingScore()) {
    GoToRankingEntry(3, 1, 3, true);
    g_AdvLoaded = 0;
    g_StgLoaded = 0;
    g_ArcanaCardsLoaded = 0;
    g_EnemyTableLoaded = 0;
    return;
  }
  if (practiceShortcut && g_PracticeMode) {
    BeginFlowTransition(3, 3, 0, 1, 1);
    ResetStageTasks();
    ReloadSameStage();
    return;
  }
  if (g_QualityLevel == 3) {
    ChangeState(GameState::StageTitle, 0, 1);
  } else {
    BeginFlowTransition(3, 3, 0, 1, 1);
  }
  ResetStageTasks();
  RestartRun(g_PracticeMode == 0 || practiceShortcut);
}

// To the title menu after the fall, through the name entry when the score
// ranks (in editor mode back to the edit page). `rankingColumn` is the name
// entry's column at quality 3.
void FallenToTitle(int rankingColumn, bool resetWhenRanked) {
  g_RunContinues = 0;
  const bool ranked = InsertRankingScore() != 0;
  if (g_EditorMode) {
    if (ranked) {
      GoToRankingEntry(3, rankingColumn, 0, true);
    } else {
      ResetStageTasks();
      ChangeState(GameState::EditorEdit, 0, 0);
    }
    return;
  }
  if (ranked) {
    GoToRankingEntry(3, 1, 13, resetWhenRanked);
    return;
  }
  TransitionOrChange(3, 13);
  ResetStageTasks();
  RunCleanUp();
  LoadFrontEndAssets();
}

void ReplayChoice(bool promptSound) {
  const int mode = g_Replay.promptMode;
  if (mode == 0) {
    ReplayPromptSetMode(1, g_Replay);
    if (promptSound) PostEffectRequest(kMenuChannel, 1);
  } else if (mode == 2) {
    // Saves; a save that fails says so and leaves the name to try again.
    ReplayPromptSetMode(3, g_Replay);
  }
}

void Continue() {
  g_LifeCeiling = 100.0f;
  g_ContinuesLeft -= 1;
  g_ContinueCount += 1;
  g_RunContinues = 0;
  g_ScoreMilestone = 1;
  g_BeatMilestone = 0;
  if (g_ContinueCount >= kContinuesForCardB) {
    AddArcanaProgress(kArcanaFullPieces, kCardContinuesB, g_ArcanaCards.data());
  } else if (g_ContinueCount >= kContinuesForCardA) {
    AddArcanaProgress(kArcanaFullPieces, kCardContinuesA, g_ArcanaCards.data());
  }
  HoldTime(1);
  for (TaskList* bullets : {g_EBulletTypeAList, g_EBulletTypeBList, g_EBulletTypeCList, g_EBulletTypeDList,
                            g_EBulletTypeEList, g_ButterflyBulletList, g_FeatherList, g_LanceList}) {
    ConvertBulletsToPoints(bullets);
  }
  WalkList<EnemyTask>(g_AnchorList, [](EnemyTask& anchor, TaskIter&) {
    anchor.definition->durability = 0.0f;
    return false;
  });
  g_PlayerDate.Start();
  const int heroine = SelectedHeroine();
  g_PlayerDate.SetHeroine(heroine);
  if (g_EditorMode) g_PlayerDate.ApplyParamColumn(g_SaveData.heroineParams, heroine - 1);
  g_PlayerAlive = 1;
  PostVoiceRequest(kHeroineVoiceChannel, 3, 21 + static_cast<int>(g_Random.Next() % 3u));
  if (g_PracticeMode == 0) g_RunContinues = 1;
  if (g_Stage == 6) g_RunContinues = 0;
}

void ContinueMenu() {
  StopShake();
  HoldTime(0);
  if (g_ReplayPlaying) {
    EndReplayPlayback();
    return;
  }
  if (!DecidedAfterFall()) return;
  DecideSound();
  switch (g_MenuCursor) {
    case 0:
      Continue();
      break;
    case 1:
      FallenRetry(true);
      break;
    case 2:
      ReplayChoice(true);
      break;
    case 3:
      FallenToTitle(1, false);
      break;
    default:
      break;
  }
}

void QuitGame() {
  g_RunContinues = 0;
  if (InsertRankingScore()) {
    GoToRankingEntry(3, 0, 31, true);
    return;
  }
  g_RankingNextState = 31;
  if (!g_SaveData.WriteSystemFile()) TellSaveFailed(SaveFile::System);
  ClearLetters();
  g_NovelScriptSet = 0;
  ChangeState(GameState::Quitting, 0, 0);
}

void GameOverMenu() {
  StopShake();
  // A replay that runs out of continues ends here as at the continue menu:
  // the menu would take live input into a run that is not being played.
  if (g_ReplayPlaying) {
    EndReplayPlayback();
    return;
  }
  if (g_GameOverCounter == 0) {
    g_GameOverCounter = 200;
    return;
  }
  if (!DecidedAfterFall()) return;
  DecideSound();
  switch (g_MenuCursor) {
    case 0:
      FallenRetry(false);
      break;
    case 1:
      FallenToTitle(0, true);
      break;
    case 2:
      QuitGame();
      break;
    default:
      break;
  }
}

}  // namespace

bool FallMenuTakesInput() {
  if (!ReplayPromptLetsMenusRead()) return false;
  const float y = g_PlayerDate.position[1];
  if (g_ContinuesLeft > 0) return y >= 800.0f;
  return y >= 500.0f && g_GameOverCounter == 1;
}

bool AfterGameMenuTakesInput() { return g_FadeInStep >= 100.0f && ReplayPromptLetsMenusRead(); }

void EndReplayPlayback() {
  g_RunContinues = 0;
  LeaveReplay();
}

void TogglePause() {
  if (g_PlayerAlive == 0 || g_ActionFlags->flags[6] == 0 || g_PauseFade != 0) return;
  if (g_Paused) {
    ResumePlay();
    g_PauseFade = -30;
    g_MenuCursor = 0;
  } else {
    g_TimeStepAtPause = g_TimeStep;
    HoldTime(0);
    g_PauseFade = 30;
    g_Paused = 1;
    g_PauseDecideLatch = DecideButtons();
  }
  PostEffectRequest(kPauseChannel, 1);
}

void UpdatePauseMenu() {
  if (g_Paused == 0 || g_PlayerAlive == 0) return;
  // The field stands unshaken behind the menu, but a shake under way keeps
  // its frames for when the game goes on: it draws from the general
  // generator each frame, as it would have without the pause.
  g_ShakeOffsetX = 0;
  g_ShakeOffsetY = 0;
  HoldTime(0);
  if (!Decided()) return;
  DecideSound();
  // The button held when the menu opened chooses no row, be it the one that
  // opened it or the shot held in play (a held key acts every frame there):
  // it must have been let go since.
  if (!FreshDecide(g_PauseDecideLatch)) return;
  switch (g_MenuCursor) {
    case 0:
      ResumePlay();
      break;
    case 1:
      PauseRetry();
      break;
    case 2:
      PauseQuit();
      break;
    default:
      break;
  }
}

void UpdateStageEnd() {
  const float y = g_PlayerDate.position[1];
  if (y >= 800.0f && g_ContinuesLeft > 0 && g_PlayerAlive == 0) {
    ContinueMenu();
  } else if (y >= 500.0f && g_ContinuesLeft == 0) {
    GameOverMenu();
  }
}
