// The game state: one global number from 0 to 32, and what the subsystems
// may ask of the game flow above them: change the state, start a
// transition, read the flow's values. The flow (flow/) defines these.
#pragma once

#include <cstdint>

enum class GameState : std::int32_t {
  EditorEdit = 0,
  EditorRegister = 1,
  EditorButtonPage = 2,
  StagePlay = 3,
  StageNovel = 4,
  BossBattle = 5,
  BossWarning = 6,
  InterStageNovel = 7,
  StageEntry = 8,  // never set; its update step would pass on to 9 or 10
  PreStageNovel = 9,
  StageLoading = 10,
  OpeningLogo = 11,
  Title = 12,
  TitleMenu = 13,
  StageSelect = 14,
  ExtraMenu = 15,
  Config = 16,
  CharacterSelect = 17,
  ArsMagnaSelect = 18,
  DifficultySelect = 19,
  StageTitle = 20,
  StageResult = 21,
  RankingEntry = 22,
  RankingView = 23,
  ArcanaGallery = 24,
  ReplaySelect = 25,
  Ending = 26,
  // 27 is never set.
  AfterGameMenu = 28,
  Transition = 29,
  BossNovel = 30,
  Quitting = 31,
  Finished = 32,
};

// Number of state values, 0..32, for tables indexed by state.
inline constexpr int kGameStateCount = 33;

constexpr int StateIndex(GameState s) { return static_cast<int>(s); }

extern GameState g_GameState;  // initial 19; start-up stores 11
inline int CurrentState() { return static_cast<int>(g_GameState); }

// Sets the state with its menu cursor and column, zeroes the state counter,
// fades and shake, and starts the music of the states that have one.
void ChangeState(int8_t state, int32_t cursor, int32_t column);
inline void ChangeState(GameState state, int32_t cursor, int32_t column) {
  ChangeState(static_cast<int8_t>(state), cursor, column);
}

// Stores a state without ChangeState: the counter, the music and the other
// screen values stay.
void SetStateDirect(GameState state);

// The state a running transition leaves (GameState::Transition shows it
// until the target screen takes over).
int TransitionFromState();
// Puts the globals of the floors above this one that a program leaves
// behind (the transition record, the saved progress, the screens' own
// values) back to their values before start-up: the tests' fresh program.
// The game flow defines it.
void ResetUpperFloorGlobals();

// --- State of the game flow (32-bit unless noted).
extern int g_SelectPhase;        // heroine/special/difficulty select phase, 1..7
extern int g_ScreenPhase2;       // second screen phase byte; 1 after ChangeState
extern int g_BgmCaptionTimer;    // 480 when stage or boss music starts; result fade
extern int g_NoNovelMode;        // the run has no novel scenes
extern int g_PracticeMode;       // single-stage play from the stage select
extern int g_RunContinues;       // a story run goes on to its next stage
extern int g_StartAtBoss;        // single-stage play starts at the boss
extern float g_MenuFade;         // the select screens' fade value
// The menu screens' shared fade; the end-of-game menu counts it up to 101
// and takes its input from 100 on.
extern float g_FadeInStep;
extern int g_GameOverCounter;    // 0 until the game-over menu shows
extern int g_PageMusic;          // music number of the last page that changed the music

// 1 or 2 while the stage or boss novel pages are loaded.
extern int g_NovelScriptSet;
