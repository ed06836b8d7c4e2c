// The update steps that decide where a run goes after a stage and what is
// loaded behind a wipe: the stage result, the after-game menu and the
// loading work of GameState::Transition.
#pragma once

void UpdateStageResult();
void UpdateAfterGameMenu();
// Loading work keyed by the transition's from-state; clears the record's
// loading flag when done.
void UpdateTransitionLoading();
