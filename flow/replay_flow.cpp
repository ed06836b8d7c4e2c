/*
 * Moves the player between the replay list, a playback and the title menu. StartReplay puts the
 * replay's settings over the player's, and LeaveReplaySelect calls for the player's values back
 * once the list is dropped. All three functions work on the shared g_Replay.
 */
#include "flow/replay_flow.h"

#include "core/asset_loader.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/state_commands.h"
#include "flow/game_app.h"
#include "records/replay.h"
#include "platform/message_box.h"
#include "stage/stage_start.h"

void StartReplay() {
  Replay& r = g_Replay;
  const int n = g_MenuCursor;
  // With an empty list even cursor 0 is refused, as 0 >= 0.
  if (n < 0 || n >= static_cast<int>(r.files.size())) return;
  if (!PrepareReplayPlayback(r, n)) {
    plat::ShowMessageBox("リプレイファイルが存在していません。選択画面に戻ります", "error");
    return;
  }
  ApplyReplaySettings(r);
  // A replay is always a game of its own: its first stage starts fresh and
  // takes the stored seed.
  g_RunContinues = 0;
  g_NoNovelMode = 1;
  if (g_EditorMode) {
    ChangeState(GameState::StagePlay, 0, 1);
    StartStage();
    return;
  }
  g_SelectPhase = 1;
  g_BgmCaptionTimer = 0;
  // The release comes before the title textures are loaded, or it would drop them again.
  ReleaseAllTextures();
  ReleaseSoundBlobs();
  LoadStageTitleTextures();
  g_ArcanaCardsLoaded = 0;
  g_StgLoaded = 0;
  g_AdvLoaded = 0;
  g_Stage = 1;
  g_PracticeMode = 0;
  ChangeState(GameState::StageTitle, 0, 1);
}

void LeaveReplaySelect() {
  Replay& r = g_Replay;
  if (g_EditorMode) {
    ChangeState(GameState::EditorEdit, 0, 0);
  } else {
    // Back to the title menu, its cursor on the first item.
    TransitionOrChange(StateIndex(GameState::ReplaySelect), StateIndex(GameState::TitleMenu));
  }
  // The file list is emptied too, so StartReplay's range check then refuses every cursor.
  r.entries.clear();
  r.files.clear();
  r.headerCount = 0;
  ResetReplaySelectDisplay(r);
  RestoreReplaySavedValues();
  g_ReplayPlaying = 0;
}

void ReturnFromReplaySave() {
  Replay& r = g_Replay;
  TransitionOrChange(CurrentState(), StateIndex(GameState::ReplaySelect));
  g_ReplayCollects = 0;
  // Only the played frames are dropped and the list window goes back to its top.
  r.frames.clear();
  r.listFirst = 1;
  r.listLast = kReplayWindowRows;
}
