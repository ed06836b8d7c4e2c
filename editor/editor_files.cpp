#include "editor/editor_files.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/globals.h"
#include "core/task_list.h"
#include "editor/editor_state.h"
#include "world/enemy_record.h"
#include "platform/message_box.h"
#include "platform/save_file.h"
#include "world/edit_units.h"
#include "world/enemy_record_io.h"
#include "world/enemy_table_file.h"
#include "stage/game_setup.h"
#include "stage/live_enemies.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kSlots = 10;
constexpr int kBlockRecords = 500;
constexpr char kCaption[] = "error";

const char* Word(int difficulty) {
  static const char* const kWords[4] = {"page", "knight", "queen", "king"};
  return difficulty >= 1 && difficulty <= 4 ? kWords[difficulty - 1] : "page";
}

// "<folder><prefix><stage>_<word>.txt"
std::string TablePath(const char* prefix, int stage, int difficulty) {
  return std::string("./data/enemydata/") + prefix + std::to_string(stage) + "_" + Word(difficulty) + ".txt";
}

// The page's records that a stage keeps at its table's end.
int TailCount() { return EnemyTableTailLength(g_Stage); }

// One record in its packed form, written by the record writer (into
// memory); the record itself is not touched.
void PackInto(const Enemy& record, std::uint8_t* at) {
  Enemy copy = record;
  std::FILE* memory = fmemopen(at, kPackedEnemyRecordSize, "r+b");
  if (memory == nullptr) return;
  WriteEnemyRecord(0, memory, copy);
  std::fclose(memory);
}

void UnpackFrom(const Bytes& image, long offset, Enemy& record) {
  std::size_t cursor = static_cast<std::size_t>(offset);
  ParseEnemyRecord(image.data(), image.size(), cursor, record);
}

bool Holds(const Bytes& image, long offset, long size) {
  return offset >= 0 && size >= 0 && static_cast<std::size_t>(offset + size) <= image.size();
}

void PutInt32(Bytes& image, long offset, std::int32_t value) {
  if (std::uint8_t* at = Holds(image, offset, 4) ? image.data() + offset : nullptr) std::memcpy(at, &value, sizeof value);
}
std::int32_t Int32At(const Bytes& image, long offset) {
  std::int32_t value = 0;
  if (const std::uint8_t* at = Holds(image, offset, 4) ? image.data() + offset : nullptr) {
    std::memcpy(&value, at, sizeof value);
  }
  return value;
}

Enemy BlankRecord() {
  Enemy blank;
  blank.Reset();
  return blank;
}

// The whole of an existing file; Missing when there is none, Unreadable
// when it is there but cannot be opened or read (a disk error, anything but
// a regular file), Damaged when it is not of the file's length.
enum class Found { Whole, Missing, Unreadable, Damaged };

Found ReadWhole(const std::string& path, long expectedSize, Bytes& image) {
  plat::SaveFileStatus status = plat::SaveFileStatus::Missing;
  std::FILE* file = plat::OpenSaveFileForReading(path.c_str(), &status);
  if (status == plat::SaveFileStatus::Missing) return Found::Missing;
  if (file == nullptr) return Found::Unreadable;
  // One byte past the size tells a longer file from a whole one.
  const bool read = plat::ReadUpTo(file, static_cast<std::size_t>(expectedSize) + 1, image);
  std::fclose(file);
  if (!read) return Found::Unreadable;
  return static_cast<long>(image.size()) == expectedSize ? Found::Whole : Found::Damaged;
}

// Of an existing file of the right length, only the `length` bytes from
// `offset` (a page or a block: the loads need no more of it).
Found ReadPart(const std::string& path, long expectedSize, long offset, long length, Bytes& part) {
  plat::SaveFileStatus status = plat::SaveFileStatus::Missing;
  std::FILE* file = plat::OpenSaveFileForReading(path.c_str(), &status);
  if (status == plat::SaveFileStatus::Missing) return Found::Missing;
  if (file == nullptr) return Found::Unreadable;
  Found found = Found::Unreadable;
  const long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
  if (size >= 0 && size != expectedSize) {
    found = Found::Damaged;
  } else if (size == expectedSize && std::fseek(file, offset, SEEK_SET) == 0 &&
             plat::ReadUpTo(file, static_cast<std::size_t>(length), part)) {
    found = part.size() == static_cast<std::size_t>(length) ? Found::Whole : Found::Damaged;
  }
  std::fclose(file);
  return found;
}

// Writes the image beside the file and renames it over the old one.
bool WriteWhole(const std::string& path, const Bytes& image) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  return plat::WriteSaveFile(path.c_str(), image);
}

// A new edit-page file: ten pages of blank records.
Bytes BlankEditFile() {
  Bytes image(static_cast<std::size_t>(kEditFileBytes), 0);
  PackInto(BlankRecord(), image.data());
  for (long r = 1; r < kEditFileBytes / kPackedEnemyRecordSize; ++r) {
    std::memcpy(image.data() + r * kPackedEnemyRecordSize, image.data(), kPackedEnemyRecordSize);
  }
  return image;
}

// A new registered-enemy file: ten blocks of the count 500 and blank records.
Bytes BlankRegisterFile() {
  Bytes image(static_cast<std::size_t>(kRegisterFileBytes), 0);
  Bytes blank(kPackedEnemyRecordSize, 0);
  PackInto(BlankRecord(), blank.data());
  for (int b = 0; b < kSlots; ++b) {
    const long block = b * kRegisterBlockBytes;
    PutInt32(image, block, kBlockRecords);
    for (int r = 0; r < kBlockRecords; ++r) {
      std::memcpy(image.data() + block + 4 + static_cast<long>(r) * kPackedEnemyRecordSize, blank.data(),
                  blank.size());
    }
  }
  return image;
}

// The records a registered save or an export writes: the live enemies in
// spawn-time order, then the page's special records.
std::vector<const Enemy*> LiveAndSpecialRecords() {
  std::vector<const Enemy*> records;
  for (Task* enemy : LiveEnemiesBySpawnTime()) records.push_back(RecordOfEnemy(enemy));
  for (int i = 0; i < TailCount(); ++i) {
    const auto at = static_cast<std::size_t>(kEditPageOrdinary + i);
    if (at < g_EditPage.size()) records.push_back(&g_EditPage[at]);
  }
  return records;
}

bool SlotInRange(int slot) { return slot >= 1 && slot <= kSlots; }

void Say(const char* text) { plat::ShowMessageBox(text, kCaption); }

}  // namespace

std::string EditPageFilePath(int stage, int difficulty) {
  return TablePath("enemy_stage", stage, difficulty);
}
std::string RegisteredEnemyFilePath() { return "./text/RegisterEnemy.txt"; }
std::string ExportedTablePath(int stage, int difficulty) {
  return TablePath("stage", stage, difficulty);
}

void SaveEditPage() {
  const int page = g_ScreenPhase;
  if (!SlotInRange(page)) return;
  const std::string path = EditPageFilePath(g_Stage, g_Difficulty);
  Bytes image;
  switch (ReadWhole(path, kEditFileBytes, image)) {
    case Found::Unreadable:
      Say("エディットデータファイルを読み込めないため書き込みませんでした");
      return;
    case Found::Damaged:
      Say("エディットデータファイルが壊れているため書き込みませんでした");
      return;
    case Found::Missing:
      image = BlankEditFile();
      break;
    case Found::Whole:
      break;
  }
  g_EnemyFileOffset = (page - 1) * kEditFilePageBytes;
  for (int r = 0; r < kEditPageSize && r < static_cast<int>(g_EditPage.size()); ++r) {
    PackInto(g_EditPage[static_cast<std::size_t>(r)], image.data() + g_EnemyFileOffset);
    g_EnemyFileOffset += kPackedEnemyRecordSize;
  }
  if (!WriteWhole(path, image)) {
    Say("エディットデータファイルの書き込みに失敗しました");
    return;
  }
  Say("エディットデータファイルの書き込みに成功しました");
}

void LoadEditPage() {
  const int page = g_EditorLoadSlot;
  if (!SlotInRange(page)) return;
  const long start = (page - 1) * kEditFilePageBytes;
  Bytes image;
  switch (ReadPart(EditPageFilePath(g_Stage, g_Difficulty), kEditFileBytes, start, kEditFilePageBytes, image)) {
    case Found::Missing:
      Say("エディットデータファイルが存在していません");
      return;
    case Found::Unreadable:
      Say("エディットデータファイルを読み込めませんでした");
      return;
    case Found::Damaged:
      Say("エディットデータファイルが壊れているため読み込みませんでした");
      return;
    case Found::Whole:
      break;
  }
  g_EnemyFileOffset = start;
  for (int r = 0; r < kEditPageSize && r < static_cast<int>(g_EditPage.size()); ++r) {
    UnpackFrom(image, g_EnemyFileOffset - start, g_EditPage[static_cast<std::size_t>(r)]);
    g_EnemyFileOffset += kPackedEnemyRecordSize;
  }
}

void SaveRegisteredEnemies() {
  const int block = g_ScreenPhase;
  if (!SlotInRange(block)) return;
  const std::vector<const Enemy*> records = LiveAndSpecialRecords();
  // A block holds 500 records; more would run into the next block.
  if (records.size() > static_cast<std::size_t>(kBlockRecords)) {
    Say("登録できるのは500件までです。敵を減らしてから保存してください");
    return;
  }
  const std::string path = RegisteredEnemyFilePath();
  Bytes image;
  switch (ReadWhole(path, kRegisterFileBytes, image)) {
    case Found::Unreadable:
      Say("登録データファイルを読み込めないため書き込みませんでした");
      return;
    case Found::Damaged:
      Say("登録データファイルが壊れているため書き込みませんでした");
      return;
    case Found::Missing:
      image = BlankRegisterFile();
      break;
    case Found::Whole:
      break;
  }
  const auto n = static_cast<std::int32_t>(records.size());
  g_StageEnemyCount = n;
  g_EnemyFileOffset = (block - 1) * kRegisterBlockBytes;
  PutInt32(image, g_EnemyFileOffset, n);
  g_EnemyFileOffset += 4;
  for (const Enemy* record : records) {
    PackInto(*record, image.data() + g_EnemyFileOffset);
    g_EnemyFileOffset += kPackedEnemyRecordSize;
  }
  if (!WriteWhole(path, image)) Say("登録データファイルの書き込みに失敗しました");
}

void LoadRegisteredEnemies() {
  const int block = g_EditorLoadSlot;
  if (!SlotInRange(block)) return;
  const long start = (block - 1) * kRegisterBlockBytes;
  Bytes image;
  switch (ReadPart(RegisteredEnemyFilePath(), kRegisterFileBytes, start, kRegisterBlockBytes, image)) {
    case Found::Missing:
      Say("登録データファイルが存在していません");
      return;
    case Found::Unreadable:
      Say("登録データファイルを読み込めませんでした");
      return;
    case Found::Damaged:
      Say("登録データファイルが壊れているため読み込みませんでした");
      return;
    case Found::Whole:
      break;
  }
  g_EnemyFileOffset = start;
  // A count the block cannot hold is held to the block.
  const std::int32_t count = std::clamp(Int32At(image, g_EnemyFileOffset - start), 0, kBlockRecords);
  g_EnemyFileOffset += 4;
  g_StageEnemyCount = count;
  const int live = std::max(count - TailCount(), 0);

  for (TaskList* list : EnemyKindLists()) {
    if (list != nullptr) list->Clear();
  }
  // Every slot goes: a slot left in use without its enemy would come back
  // as a live enemy after the next test play.
  const int slots = std::min(kRegisteredSlots, static_cast<int>(g_RegisteredEnemies.size()));
  for (int s = 0; s < slots; ++s) g_RegisteredEnemies[static_cast<std::size_t>(s)].Reset();
  for (int i = 0; i < live && i < slots; ++i) {
    Enemy& record = g_RegisteredEnemies[static_cast<std::size_t>(i)];
    UnpackFrom(image, g_EnemyFileOffset - start, record);
    MakeLiveEnemy(record);
    record.inUse = 1;
    g_EnemyFileOffset += kPackedEnemyRecordSize;
  }
  for (int i = 0; i < count - live; ++i) {
    const auto at = static_cast<std::size_t>(kEditPageOrdinary + i);
    if (at >= g_EditPage.size()) break;
    UnpackFrom(image, g_EnemyFileOffset - start, g_EditPage[at]);
    g_EnemyFileOffset += kPackedEnemyRecordSize;
  }
}

void ExportStageEnemyFile() {
  const std::vector<const Enemy*> records = LiveAndSpecialRecords();
  const auto n = static_cast<std::int32_t>(records.size());
  Bytes image(static_cast<std::size_t>(EnemyRecordOffset(n)), 0);
  g_StageEnemyCount = n;
  PutInt32(image, 0, n);
  g_EnemyFileOffset = kEnemyTableCountSize;
  for (const Enemy* record : records) {
    Enemy stored = *record;
    ConvertToPlayUnits(stored);
    PackInto(stored, image.data() + g_EnemyFileOffset);
    g_EnemyFileOffset += kPackedEnemyRecordSize;
  }
  if (!WriteWhole(ExportedTablePath(g_Stage, g_Difficulty), image)) {
    Say("敵データファイルの書き出しに失敗しました");
  }
}
