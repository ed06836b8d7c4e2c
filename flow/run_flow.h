// The update steps that decide where a run goes after a stage and what is
// loaded behind a wipe: the stage result, the after-game menu and the
// loading work of GameState::Transition; and the steps the menus of a run
// share.
#pragma once

void UpdateStageResult();
void UpdateAfterGameMenu();
// Loading work keyed by the transition's from-state; clears the record's
// loading flag when done.
void UpdateTransitionLoading();

// Fills the transition record (from, target, the target's cursor and
// column, loading flag) and begins the wipe.
void BeginFlowTransition(int from, int target, int cursor, int column, int loading);
// The run clean-up: page tasks, the six novel page sets, the novel and
// stage pictures.
void RunCleanUp();
// Loader flags for loading the same stage again behind a wipe from play.
void ReloadSameStage();
// Loader flags and clean-up for a new run behind a wipe from play: from
// stage 1 unless `fromStageOne` is false (practice keeps its stage), the
// opening novel loaded first in a story run.
void RestartRun(bool fromStageOne);
// The score has entered the ranking: the name entry comes first (state 22
// with `column` at quality 3, else a wipe from `from`), then the state
// `afterRanking`; `resetStage` clears the stage's objects.
void GoToRankingEntry(int from, int column, int afterRanking, bool resetStage);
// Ends a replay's playback (back to the replay list or the title).
void LeaveReplay();
