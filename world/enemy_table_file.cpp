/*
 * Loads a stage's enemy table and turns its records into running objects. The disk route reads the
 * whole table in one call; the pack route keeps the file image in memory and handles one record
 * per call, so it has to be prepared before the first spawn call. Both check the bytes first and
 * go on with an empty table if they are refused. Both also read the records of the tail without
 * making objects from them; TailRecord looks those up later. Position, index and table are globals
 * shared by the steps.
 */
#include "world/enemy_table_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/pack_services.h"
#include "core/task_list.h"
#include "platform/message_box.h"
#include "world/task_pools.h"

// Owns the records. Pointers into it, such as those from TailRecord, hold only until StartTable
// assigns it again.
std::vector<Enemy> g_StageEnemyTable;
std::int32_t g_StageEnemyCount = 0;
// Byte position of the next record to read: 4 after the count, then 11,223 more per record.
long g_EnemyFileOffset = 0;
std::int32_t g_EnemyLoadIndex = 0;
std::vector<std::uint8_t> g_EnemyFileImage;
// Set to 1 when the pack route has used up its table; preparing a table leaves it as it is.
std::int32_t g_EnemyTableLoaded = 0;

namespace {

// These three must agree with the offsets in ForEachPackedEnemyField, since the check reads raw
// bytes before any record is parsed.
constexpr int kNextActionOffset = 4;    // inside an action block
constexpr int kChildDelayOffset = 77;
constexpr int kChildRecordOffset = 81;

std::int32_t Int32At(const std::uint8_t* p) {
  std::int32_t v = 0;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The table's count, or 0 (with the message) when the bytes are refused.
std::int32_t CheckedCount(const std::uint8_t* bytes, std::size_t size, int stage) {
  if (EnemyTableProblem(bytes, size, stage) != nullptr) {
    plat::ShowMessageBox("敵データファイルが壊れています。敵なしで続けます", "error");
    return 0;
  }
  return Int32At(bytes);
}

// A fresh table of `count` records, every record reset, the lists cleared.
void StartTable(std::int32_t count) {
  g_StageEnemyCount = count;
  g_StageEnemyTable.assign(static_cast<std::size_t>(count), Enemy{});
  if (g_EnemyObjectHooks.clearLists != nullptr) g_EnemyObjectHooks.clearLists();
  // The readers leave a field alone when its bytes are missing, so the defaults have to be in
  // place before reading.
  for (Enemy& e : g_StageEnemyTable) e.Reset();
}

// The object of a walked record: by kind, kept in spawn order; the record
// is marked in use whether or not an object was made.
void CreateRecordObject(Enemy& record) {
  // Kinds outside 0 to 5, such as the two anchor kinds 7 and 8, get no object here.
  if (record.kind >= 0 && record.kind <= 5 && g_EnemyObjectHooks.create != nullptr) {
    Task* task = g_EnemyObjectHooks.create(record);
    if (task != nullptr && g_EnemyObjectHooks.spawnFrameOf != nullptr) {
      InsertBySpawnFrame(task, g_EnemyObjectHooks.spawnFrameOf);
    }
  }
  record.inUse = 1;
}

}  // namespace

namespace {

// Where the record's floats lie: none may be infinite or NaN.
const std::vector<int>& FloatOffsets() {
  // Built once, on first use. Only the layout matters, so the probe's values play no part.
  static const std::vector<int> offsets = [] {
    std::vector<int> out;
    Enemy probe;
    ForEachPackedEnemyField(probe, [&out](const PackedEnemyField& f) {
      if (f.isFloat) out.push_back(f.offset);
    });
    return out;
  }();
  return offsets;
}

// The most one destroyed enemy can drop: a hundred in every point slot;
// a ten in every ten slot and ten more as ones.
constexpr std::uint32_t kMostDropPoints = 100u * kPointItemSlots;
// One slot more than there are: ten for each slot, plus the last ten given as ones.
constexpr float kMostDropMana = 10.0f * (kManaItemSlots + 1);

const char* RecordValueProblem(const std::uint8_t* record) {
  // The floats go first because a NaN compares false with everything and would pass the mana limit
  // below.
  for (int offset : FloatOffsets()) {
    float v;
    std::memcpy(&v, record + offset, sizeof v);
    if (!std::isfinite(v)) return "a value that is not a number";
  }
  std::uint32_t score;
  float mana;
  std::memcpy(&score, record + kPackedEnemyScoreOffset, sizeof score);
  std::memcpy(&mana, record + kPackedEnemyGaugeGainOffset, sizeof mana);
  if (score > kMostDropPoints) return "more points than the items can carry";
  if (mana > kMostDropMana) return "more mana than the items can carry";
  return nullptr;
}

}  // namespace

// Returns null if the table can be used, otherwise a short reason. The count is checked against
// the size before any record is touched, so the loop stays inside the bytes.
const char* EnemyTableProblem(const std::uint8_t* bytes, std::size_t size, int stage) {
  if (bytes == nullptr || size < static_cast<std::size_t>(kEnemyTableCountSize)) return "no count";
  const std::int32_t count = Int32At(bytes);
  const int tail = EnemyTableTailLength(stage);
  // Also refuses a negative count, which makes the unsigned conversion below sound.
  if (count < tail) return "fewer records than the tail";
  // Worked out in 64 bits, so a huge count cannot wrap to a small size. Ten records need 4 +
  // 112,230 = 112,234 bytes.
  const std::uint64_t needed = static_cast<std::uint64_t>(kEnemyTableCountSize) +
                               static_cast<std::uint64_t>(kPackedEnemyRecordSize) * static_cast<std::uint64_t>(count);
  if (needed > size) return "shorter than its count";
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint8_t* record = bytes + EnemyRecordOffset(i);
    for (int a = 0; a < kEnemyActions; ++a) {
      const std::uint8_t* action = record + kPackedEnemyActionBase + kPackedEnemyActionSize * a;
      // The byte is read unsigned, so a negative stored action shows as 128 or more and is refused
      // too.
      if (action[kNextActionOffset] > 6) return "next action outside 0..6";
      // The child record is an index within the tail: in stage 3 it may be 0 to 9, in stage 4 up
      // to 19. With a delay of 0 it is not checked.
      if (Int32At(action + kChildDelayOffset) != 0 && action[kChildRecordOffset] >= tail) {
        return "child record outside the tail";
      }
    }
    if (const char* problem = RecordValueProblem(record)) return problem;
  }
  return nullptr;
}

// Moves a task already in its list to just before the first one with a later spawn frame. Equal
// frames keep their order: a new 20 after 10, 20, 30 goes between 20 and 30. If no earlier node
// has a later frame, the task stays where it is.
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

// False means only that the file could not be opened; a damaged one gives an empty table and true.
// The folder must end in a separator, as the name is joined directly to it.
bool LoadEnemyDataFromFileAt(const char* folder, int stage, int difficulty) {
  {
    std::lock_guard<std::recursive_mutex> lock(g_UpdateLock);
    g_EnemyFileOffset = 0;
  }
  const std::string path = std::string(folder) + EnemyTableFileName(stage, difficulty);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;

  {
    std::lock_guard<std::recursive_mutex> lock(g_UpdateLock);
    std::vector<std::uint8_t> bytes;
    if (std::fseek(file, 0, SEEK_END) == 0) {
      const long size = std::ftell(file);
      if (size > 0) bytes.resize(static_cast<std::size_t>(size));
      std::fseek(file, 0, SEEK_SET);
      // A partial read is thrown away whole, so the check refuses it for having no count.
      if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
    }
    g_EnemyFileOffset = kEnemyTableCountSize;
    StartTable(CheckedCount(bytes.data(), bytes.size(), stage));
  }
  const int tail = EnemyTableTailLength(stage);
  for (std::int32_t i = 0; i < g_StageEnemyCount; ++i) {
    // Taken anew for each record, so another thread waiting for the lock can get in between
    // records.
    std::lock_guard<std::recursive_mutex> lock(g_UpdateLock);
    Enemy& record = g_StageEnemyTable[static_cast<std::size_t>(i)];
    g_EnemyFileOffset = ReadEnemyRecord(g_EnemyFileOffset, file, record);
    // With 50 records in stage 2, records 0 to 39 may get objects and 40 to 49 are only read.
    if (i < g_StageEnemyCount - tail) CreateRecordObject(record);
  }
  std::fclose(file);
  return true;
}

void LoadEnemyDataFromFile() {
  if (!LoadEnemyDataFromFileAt("./data/enemydata/", g_Stage, g_Difficulty)) {
    plat::ShowMessageBox("登録データファイルが存在していません。ゲームを終了します", "error");
    std::exit(EXIT_FAILURE);
  }
}

void PrepareEnemyTableFromImage(std::vector<std::uint8_t> image) {
  g_EnemyFileImage = std::move(image);
  g_EnemyFileOffset = kEnemyTableCountSize;
  StartTable(CheckedCount(g_EnemyFileImage.data(), g_EnemyFileImage.size(), g_Stage));
  g_EnemyLoadIndex = 0;
}

void LoadEnemyDataFromPack() {
  const std::string name = EnemyTableFileName(g_Stage, g_Difficulty);
  PackBlob blob = ReadPackFile("enemydata", name.c_str());
  std::vector<std::uint8_t> image;
  // A missing pack entry leaves the image empty, which is refused with a message and gives no
  // enemies; the disk route exits the program instead.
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
  // The stage must still be the one the image was checked for, or the tail would start at another
  // record.
  const int tail = EnemyTableTailLength(g_Stage);
  Enemy& record = g_StageEnemyTable[static_cast<std::size_t>(g_EnemyLoadIndex)];
  auto cursor = static_cast<std::size_t>(g_EnemyFileOffset);
  ParseEnemyRecord(g_EnemyFileImage.data(), g_EnemyFileImage.size(), cursor, record);
  g_EnemyFileOffset = static_cast<long>(cursor);
  if (g_EnemyLoadIndex < g_StageEnemyCount - tail) CreateRecordObject(record);
  ++g_EnemyLoadIndex;
  if (g_EnemyLoadIndex == g_StageEnemyCount) {
    // clear alone keeps the capacity; shrink_to_fit asks for the memory back. Completion is
    // reported in the same call that reads the last record.
    g_EnemyFileImage.clear();
    g_EnemyFileImage.shrink_to_fit();
    g_EnemyTableLoaded = 1;
  }
}

// Counts back from the end, 1 being the last record: with 50 records, fromEnd 10 gives index 40.
// In editor mode the editor's index is used instead. An index outside the table, as from fromEnd
// 0, gives null.
Enemy* TailRecord(int fromEnd, int editorIndex) {
  const int index = g_EditorMode ? editorIndex : g_StageEnemyCount - fromEnd;
  if (index < 0 || index >= static_cast<int>(g_StageEnemyTable.size())) return nullptr;
  return &g_StageEnemyTable[static_cast<std::size_t>(index)];
}
