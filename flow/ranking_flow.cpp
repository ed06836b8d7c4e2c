/*
 * Ranks the score at the end of a game and later moves the player on from the ranking screens.
 * InsertRankingScore picks the table page in three globals and tries the score there;
 * FinishRankingEntry follows g_RankingNextState and saves under those same globals, so they must
 * still name that page when the entry ends.
 */
#include "flow/ranking_flow.h"

#include <algorithm>
#include <cstdint>

#include "core/asset_loader.h"
#include "core/frontend_assets.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/state_commands.h"
#include "flow/run_flow.h"
#include "flow/transition.h"
#include "novel/story_scenes.h"
#include "platform/wall_clock.h"
#include "records/ranking.h"
#include "records/save_data.h"
#include "stage/stage_start.h"
#include "stage/stage_textures.h"
#include "world/player_date.h"
#include "world/stage_state.h"

namespace {

// To `target` from the capture of `from`: directly at quality 3.
void GoTo(int from, int target, int column, int loading, int cursorAtQuality3Column, int cursor = 0) {
  // Quality 3 uses neither `from`, `column` nor `loading`, and takes its column from the separate
  // argument.
  if (g_QualityLevel == 3) {
    ChangeState(static_cast<std::int8_t>(target), cursor, cursorAtQuality3Column);
    return;
  }
  BeginFlowTransition(from, target, cursor, column, loading);
}

void ReleaseNovelPages() {
  ClearLetters();
  DeleteAllNovelPages();
}

void FirstStageUnlessPractice() {
  if (g_PracticeMode == 0) g_Stage = 1;
}

// From the name entry into a new game from the first stage.
void PlayAgain() {
  // Quality 3 has to return here: it starts the stage at once and must not go on to RestartRun
  // below.
  if (g_QualityLevel == 3) {
    ChangeState(GameState::StagePlay, 0, 0);
    StartStage();
    return;
  }
  GoTo(23, 3, 1, 1, 0);
  RestartRun(g_PracticeMode == 0);
}

}  // namespace

void FinishRankingEntry() {
  if (g_EditorMode) {
    ChangeState(GameState::EditorRegister, 1, 2);
    return;
  }
  if (g_GameState == GameState::RankingView) {
    // Back to the title menu, its cursor on the first item.
    GoTo(22, 13, 1, 0, 1);
    return;
  }
  switch (g_RankingNextState) {
    case 13:
      GoTo(22, 13, 1, 0, 1);
      ReleaseNovelPages();
      ReleaseAdvTextures();
      ReleaseStageTextures();
      LoadFrontEndAssets();
      g_Stage = 1;
      break;
    case 3:
      PlayAgain();
      break;
    case 28:
      GoTo(3, 28, 1, 0, 0);
      break;
    case 31:
      ClearLetters();
      ChangeState(GameState::Quitting, 0, 0);
      break;
    case 20:
      GoTo(22, 20, 1, 0, 0);
      ReleaseNovelPages();
      ReleaseAdvTextures();
      ReleaseStageTextures();
      FirstStageUnlessPractice();
      LoadStageTitleTextures();
      break;
    default:
      break;
  }
  // Only the name entry gets here, since the editor and the view have returned. The save follows
  // the switch, so an unlisted next state still saves although it changes no screen.
  g_SaveData.SaveRanking(g_RankingHeroine, g_RankingType, g_RankingDifficulty);
}

int InsertRankingScore() {
  // Heroine and difficulty count from 1 but the page from 0, so heroine 1 on difficulty 2 gives 0
  // and 1; the variant is used as it is.
  g_RankingHeroine = SelectedHeroine() - 1;
  g_RankingType = SelectedArsMagnaVariant();
  g_RankingDifficulty = g_Difficulty - 1;
  BeginRankingLook();
  const int row = InsertIntoRanking(g_RankingTable, static_cast<std::uint32_t>(g_PlayerDate.scoreBillions),
                                    static_cast<std::uint32_t>(g_PlayerDate.score), g_MaxBeat, g_RunMaxBeat,
                                    plat::WallClockSeconds());
  // A score that does not rank leaves g_RunMaxBeat and g_RankingNewRow untouched.
  if (row == kRankingNoRow) return 0;
  g_RunMaxBeat = std::max(g_RunMaxBeat, g_MaxBeat);
  g_RankingNewRow = row;
  return 1;
}
