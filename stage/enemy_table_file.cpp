/*
 * Fills g_StageEnemyTable from a stage's enemy data and turns its records into objects, by one of
 * two routes. The loose-file route reads the whole table in a single call. The pack route loads an
 * image of the file first, and each call of SpawnNextEnemyRecord then takes one record from it
 * until g_EnemyTableLoaded becomes 1. Both start with a bounded count and a reset table, and both
 * carry the read position from record to record in g_EnemyFileOffset. Records in the tail of the
 * table are read like the others but get no object.
 */
#include "stage/enemy_table_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "core/globals.h"
#include "core/pack_services.h"
#include "core/task_list.h"
#include "platform/message_box.h"

std::vector<Enemy> g_StageEnemyTable;
std::int32_t g_StageEnemyCount = 0;
long g_EnemyFileOffset = 0;
std::int32_t g_EnemyLoadIndex = 0;
std::vector<std::uint8_t> g_EnemyFileImage;
std::int32_t g_EnemyTableLoaded = 0;
EnemyObjectHooks g_EnemyObjectHooks;

namespace {

// A damaged count must not ask for more records than the bytes could hold
// even in part; a negative one stands for none.
std::int32_t BoundedCount(std::int32_t stored, long totalBytes) {
  if (stored <= 0 || totalBytes <= kEnemyTableCountSize) return 0;
  // Rounds up, so a record that is only partly present still counts: bytes for two and a half
  // records after the count give a room of 3.
  const long room = (totalBytes - kEnemyTableCountSize + kPackedEnemyRecordSize - 1) /
                    kPackedEnemyRecordSize;
  // The cast cannot overflow, because room is used only when it is no larger than stored.
  return stored < room ? stored : static_cast<std::int32_t>(room);
}

// A fresh table of `count` records, every record reset, the lists cleared.
void StartTable(std::int32_t count) {
  g_StageEnemyCount = count;
  // Replacing the contents ends the life of the old records, so no reference into the previous
  // table may be used after this.
  g_StageEnemyTable.assign(static_cast<std::size_t>(count), Enemy{});
  if (g_EnemyObjectHooks.clearLists != nullptr) g_EnemyObjectHooks.clearLists();
  for (Enemy& e : g_StageEnemyTable) e.Reset();
}

// The object of a walked record: by kind, kept in spawn order; the record
// is marked in use whether or not an object was made.
void CreateRecordObject(Enemy& record) {
  // Kinds outside 0 to 5 get no object, and neither does any record while the create hook is
  // unset. Without spawnFrameOf the object stays where its creation put it.
  if (record.kind >= 0 && record.kind <= 5 && g_EnemyObjectHooks.create != nullptr) {
    Task* task = g_EnemyObjectHooks.create(record);
    if (task != nullptr && g_EnemyObjectHooks.spawnFrameOf != nullptr) {
      InsertBySpawnFrame(task, g_EnemyObjectHooks.spawnFrameOf);
    }
  }
  record.inUse = 1;
}

}  // namespace

// The task must already be linked into its list, with the others in order of frame. The strict
// comparison keeps equal frames in order of creation: with 10, 20, 30 in the list, a new 20 goes
// just before the 30. When no earlier task has a later frame, the walk stops at the task itself
// and nothing moves.
void InsertBySpawnFrame(Task* task, std::int32_t (*spawnFrameOf)(const Task*)) {
  TaskList* list = task->list;
  const std::int32_t frame = spawnFrameOf(task);
  for (Task* t = list->First(); t != list->ActiveSentinel() && t != task; t = t->next) {
    if (spawnFrameOf(t) > frame) {
      TaskList::MoveNode(t, t->previous, task);  // (next, previous, node)
      return;
    }
  }
}

bool LoadEnemyDataFromFileAt(const char* folder, int stage, int difficulty) {
  {
    // The lock is taken in separate blocks here and once per record below, so another thread can
    // get in between records. As the mutex is recursive, a hook that locks it again on this thread
    // does not block.
    std::lock_guard<std::recursive_mutex> lock(g_UpdateLock);
    g_EnemyFileOffset = 0;
  }
  const std::string path = std::string(folder) + EnemyTableFileName(stage, difficulty);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;

  {
    std::lock_guard<std::recursive_mutex> lock(g_UpdateLock);
    std::int32_t stored = 0;
    // A file too short to hold the count gives an empty table, and the function still returns
    // true; only a failed open returns false.
    if (std::fread(&stored, 1, sizeof stored, file) != sizeof stored) stored = 0;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    g_EnemyFileOffset = kEnemyTableCountSize;
    StartTable(BoundedCount(stored, size));
  }
  const int tail = EnemyTableTailLength(stage);
  for (std::int32_t i = 0; i < g_StageEnemyCount; ++i) {
    std::lock_guard<std::recursive_mutex> lock(g_UpdateLock);
    Enemy& record = g_StageEnemyTable[static_cast<std::size_t>(i)];
    g_EnemyFileOffset = ReadEnemyRecord(g_EnemyFileOffset, file, record);
    // With 10 records and a tail of 2, indices 0 to 7 become objects and 8 and 9 are only read. A
    // table no longer than its tail makes none.
    if (i < g_StageEnemyCount - tail) CreateRecordObject(record);
  }
  std::fclose(file);
  return true;
}

void LoadEnemyDataFromFile() {
  if (!LoadEnemyDataFromFileAt("./data/enemydata/", g_Stage, g_Difficulty)) {
    plat::ShowMessageBox("登録データファイルが存在していません。ゲームを終了します", "error");
    std::exit(0);
  }
}

// Leaves g_EnemyTableLoaded as it is, so the flag must already be 0 for a waiting caller to notice
// the end of this load.
void PrepareEnemyTableFromImage(std::vector<std::uint8_t> image) {
  g_EnemyFileImage = std::move(image);
  std::int32_t stored = 0;
  if (g_EnemyFileImage.size() >= sizeof stored) {
    std::memcpy(&stored, g_EnemyFileImage.data(), sizeof stored);
  }
  g_EnemyFileOffset = kEnemyTableCountSize;
  StartTable(BoundedCount(stored, static_cast<long>(g_EnemyFileImage.size())));
  g_EnemyLoadIndex = 0;
}

void LoadEnemyDataFromPack() {
  const std::string name = EnemyTableFileName(g_Stage, g_Difficulty);
  PackBlob blob = ReadPackFile("enemydata", name.c_str());
  std::vector<std::uint8_t> image;
  // An empty blob leaves the image empty and the count 0, and the first spawn call then reports
  // completion.
  if (!blob.Empty()) image.assign(blob.bytes.get(), blob.bytes.get() + blob.size);
  PrepareEnemyTableFromImage(std::move(image));
}

void SpawnNextEnemyFromPack() { SpawnNextEnemyRecord(); }

void SpawnNextEnemyRecord() {
  // An empty table (or one already read) still reports completion, so the
  // transition that waits for it can end.
  if (g_EnemyLoadIndex >= g_StageEnemyCount) {
    if (g_EnemyTableLoaded == 0) {
      g_EnemyFileImage.clear();
      g_EnemyFileImage.shrink_to_fit();
      g_EnemyTableLoaded = 1;
    }
    return;
  }
  const int tail = EnemyTableTailLength(g_Stage);
  Enemy& record = g_StageEnemyTable[static_cast<std::size_t>(g_EnemyLoadIndex)];
  auto cursor = static_cast<std::size_t>(g_EnemyFileOffset);
  ParseEnemyRecord(g_EnemyFileImage.data(), g_EnemyFileImage.size(), cursor, record);
  g_EnemyFileOffset = static_cast<long>(cursor);
  if (g_EnemyLoadIndex < g_StageEnemyCount - tail) CreateRecordObject(record);
  ++g_EnemyLoadIndex;
  // The flag goes up in the call that reads the last record: with three records, the third call.
  // Since clear() alone keeps the capacity, shrink_to_fit() asks for the memory back.
  if (g_EnemyLoadIndex == g_StageEnemyCount) {
    g_EnemyFileImage.clear();
    g_EnemyFileImage.shrink_to_fit();
    g_EnemyTableLoaded = 1;
  }
}
