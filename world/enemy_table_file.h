// The stage enemy table: loaded from the pack folder "enemydata" (spread
// over frames, eleven records a frame) or from the loose folder
// ./data/enemydata/ (quality level 3, and the editor's files).
#pragma once

#include <cstdint>
#include <vector>

#include "world/enemy_record.h"
#include "world/enemy_record_io.h"

class Task;
class TaskList;

// The stage's records in file order; the last 10 (stages 1 to 3) or 20
// (stages 4 to 6) are the tail that bosses and enemies read by index.
extern std::vector<Enemy> g_StageEnemyTable;
extern std::int32_t g_StageEnemyCount;
extern long g_EnemyFileOffset;              // running offset into the file or image
extern std::int32_t g_EnemyLoadIndex;       // next record of the pack path
extern std::vector<std::uint8_t> g_EnemyFileImage;  // the pack file's bytes
extern std::int32_t g_EnemyTableLoaded;     // pack path done

// How a record becomes a game object: by default the enemy classes
// (EnemyTypeA..F in their lists); tests put their own. Without them no
// object is made and only the table is filled.
struct EnemyObjectHooks {
  // Takes a slot and constructs the object of kind 0..5 (EnemyTypeA..F)
  // with the record and angle offset 0; returns it (its list is the one it
  // was linked into), or null when nothing was made.
  Task* (*create)(Enemy& record) = nullptr;
  // The spawn frame of the record an enemy object was made from.
  std::int32_t (*spawnFrameOf)(const Task* task) = nullptr;
  // Clears the six enemy lists, EnemyTypeA first.
  void (*clearLists)() = nullptr;
};
extern EnemyObjectHooks g_EnemyObjectHooks;

// Moves `task`, just linked at the tail of its list, in front of the first
// object whose record's spawn frame is strictly greater; equal frames keep
// their order.
void InsertBySpawnFrame(Task* task, std::int32_t (*spawnFrameOf)(const Task*));

// Whole loose table of g_Stage and g_Difficulty; a missing file shows the
// message and ends the program with a failure's status (EXIT_FAILURE).
void LoadEnemyDataFromFile();
// Reads the pack file whole and prepares the table; then one record per
// call of SpawnNextEnemyFromPack until g_EnemyTableLoaded is set.
void LoadEnemyDataFromPack();
void SpawnNextEnemyFromPack();
// One call of SpawnNextEnemyFromPack (its body).
void SpawnNextEnemyRecord();

// Why a table file's bytes cannot be used for `stage`, or null when they
// can: the count must be there, not negative, hold at least the tail (10 or
// 20 records) and fit the bytes; every action's next action must be 0..6,
// and a child spawn must name a record of the tail. A refused table shows
// a message and leaves the stage without enemies; the load still completes.
const char* EnemyTableProblem(const std::uint8_t* bytes, std::size_t size, int stage);

// The same two paths with the stage, difficulty and loose folder given
// (tests and the editor); the no-argument forms read the globals.
bool LoadEnemyDataFromFileAt(const char* folder, int stage, int difficulty);
void PrepareEnemyTableFromImage(std::vector<std::uint8_t> image);

// A tail record of the table by its distance from the end (editor mode: the
// fixed index); null when the table does not hold it.
Enemy* TailRecord(int fromEnd, int editorIndex);
