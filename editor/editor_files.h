// The editor's files, all made of packed enemy records:
// - the edit-page file ./data/enemydata/enemy_stage<s>_<word>.txt: ten pages
//   of 220 records, page p at (p - 1) x 220 x 11,223;
// - ./text/RegisterEnemy.txt: ten blocks of a count and room for 500
//   records, block b at (b - 1) x 5,611,504: the live enemies in spawn-time
//   order, then the page's special records;
// - the stage table ./data/enemydata/stage<s>_<word>.txt exported for normal
//   play (quality level 3): a count and the records in play units.
// Every save is written beside its file and renamed over it; a save that
// finds no file makes a blank one and writes into it. A file of the wrong
// length is refused with a message and left as it is.
#pragma once

#include <string>

inline constexpr long kEditFilePageBytes = 220L * 11223L;          // 2,469,060
inline constexpr long kEditFileBytes = 10L * kEditFilePageBytes;   // 24,690,600
inline constexpr long kRegisterBlockBytes = 500L * 11223L + 4L;    // 5,611,504
inline constexpr long kRegisterFileBytes = 10L * kRegisterBlockBytes;  // 56,115,040

// "./data/enemydata/enemy_stage%d_%s.txt", "./text/RegisterEnemy.txt" and
// "./data/enemydata/stage%d_%s.txt"; the word is "page", "knight", "queen"
// or "king" by difficulty 1..4, "page" for any other value.
std::string EditPageFilePath(int stage, int difficulty);
std::string RegisteredEnemyFilePath();
std::string ExportedTablePath(int stage, int difficulty);

// Page g_ScreenPhase of the edit-page file of g_Stage and g_Difficulty.
void SaveEditPage();
// Page g_EditorLoadSlot into the edit page.
void LoadEditPage();
// Block g_ScreenPhase: the live enemies and the special records.
void SaveRegisteredEnemies();
// Block g_EditorLoadSlot: its enemies become the live enemies, its special
// records the page's records 200 onward.
void LoadRegisteredEnemies();
// The live enemies and the special records, in play units.
void ExportStageEnemyFile();
