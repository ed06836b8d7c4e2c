// The game state: one global number from 0 to 32.
#pragma once

#include <cstdint>

enum class GameState : std::int32_t {
  EditorEdit = 0,
  EditorRegister = 1,
  EditorNumberPad = 2,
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
