// The game state machine: state changes with their resets and music, and the
// once-per-tick update that runs the current state's step.
#pragma once

#include <cstdint>

#include "core/game_state.h"
#include "core/globals.h"

// Sets the state with its menu cursor and column, zeroes the state counter,
// fades and shake, and starts the music of the states that have one.
void ChangeState(int8_t state, int32_t cursor, int32_t column);
inline void ChangeState(GameState state, int32_t cursor, int32_t column) {
  ChangeState(static_cast<int8_t>(state), cursor, column);
}

// Stores a state without ChangeState: the counter, the music and the other
// screen values stay.
void SetStateDirect(GameState state);
inline int CurrentState() { return static_cast<int>(g_GameState); }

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

// --- State of the game flow (32-bit unless noted).
extern int g_SelectPhase;        // heroine/special/difficulty select phase, 1..7
extern int g_ScreenPhase2;       // second screen phase byte; 1 after ChangeState
extern int g_BgmCaptionTimer;    // 480 when stage or boss music starts; result fade
extern int g_NoNovelMode;        // the run has no novel scenes
extern int g_PracticeMode;       // single-stage play from the stage select
extern int g_RunContinues;       // a story run goes on to its next stage
extern int g_AfterRankingState;  // where the ranking entry goes: 3, 13, 31, 0
extern int g_StartAtBoss;        // single-stage play starts at the boss
extern float g_MenuFade;         // the screens' two fade values
extern float g_FadeInStep;
extern int g_GameOverCounter;    // 0 until the game-over menu shows
extern int g_AfterGameDelay;     // the after-game menu's input delay counter
extern int g_LetterPageByte;     // the novel player's page byte
extern int g_EditorSelectA;      // editor selection values and page flag
extern int g_EditorSelectB;
extern int g_EditorPageFlag;
extern float g_EditorScroll[4];  // the editor pages' scroll values

// 1 or 2 while the stage or boss novel pages are loaded.
extern int g_NovelScriptSet;
