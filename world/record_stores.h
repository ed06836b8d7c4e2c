// The enemy records made at run time, and the editor's record arrays.
#pragma once

#include <vector>

#include "world/enemy_record.h"

inline constexpr int kChildEnemyRecordCount = 300;
inline constexpr int kEditPageRecords = 220;
inline constexpr int kEditorTableRecords = 520;

// Records of enemies made at run time (children, segments, twins); a record
// is free while its in-use word is 0. Made by InitGame, reset by every
// StartStage.
extern std::vector<Enemy> g_ChildEnemyRecords;
// The editor's record arrays (editor mode only; empty otherwise).
extern std::vector<Enemy> g_EditPage;
extern std::vector<Enemy> g_RegisteredEnemies;

// Index of the first child record whose in-use word is 0, or -1 when all
// are in use. TakeChildRecord also resets it and marks it in use.
int FindFreeChildRecord();
Enemy* TakeChildRecord();
