// The game state machine: state changes with their resets and music, and the
// once-per-tick update that runs the current state's step. ChangeState and
// the flow's values are declared in core/game_state.h.
#pragma once

#include <cstdint>

#include "core/game_state.h"
#include "core/globals.h"

// One update tick (called by the frame tick under g_UpdateLock).
void UpdateFrame();

// Music that ChangeState starts for a state; null name = keep what plays.
struct StateMusic {
  const char* name = nullptr;
  bool loop = false;
  double loopStart = 0.0;
};
// `current` is the state being left, `transitionFrom` the transition
// record's from-state, `stageFrame` g_StageFrame.
StateMusic MusicForState(int newState, int current, int transitionFrom, int stageFrame,
                         int stage);
