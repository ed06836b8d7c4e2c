// The editor's own files as the editor reads them: a page of the edit-page
// file (ロード) or a block of ./text/RegisterEnemy.txt (the registration
// page's ロード), for a stage with the short tail and one with the long
// tail. What was read then goes on as in the editor: a loaded page's
// records are spawned as live enemies, and the live enemies and the page's
// special records are exported as the stage table, which the game reads
// as it reads any table.
//
// The files are megabytes and refused unless whole, so an input is a
// selector byte and a piece of the file: bit 0 the registered-enemy file
// (else the edit-page file), bits 1 to 4 the page or block (mod 10), bit 5
// the file is the piece alone (a file of the wrong length), bit 6 stage 5
// (else stage 2). Otherwise the piece is laid over the page or block of a
// file the editor made blank.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "core/globals.h"
#include "core/trig_table.h"
#include "editor/editor_files.h"
#include "editor/editor_state.h"
#include "editor/page_operations.h"
#include "platform/fuzz_harness.h"
#include "stage/game_setup.h"
#include "stage/live_enemies.h"
#include "world/enemy_record.h"
#include "world/enemy_table_file.h"
#include "world/task_pools.h"

namespace {

constexpr std::uint8_t kRegisterBit = 0x01;
constexpr std::uint8_t kWholeFileBit = 0x20;
constexpr std::uint8_t kLongTailBit = 0x40;

// The editor's stores as editor mode makes them, once; the pools are kept
// from one input to the next as the program keeps them.
void EnterEditor() {
  static bool made = false;
  if (!made) {
    BuildTrigTables();
    if (*kGamePools[0].list == nullptr) CreateGamePools();
    made = true;
  }
  g_EditorMode = 1;
  g_Difficulty = 1;
  ResetEditorValues();
  Enemy blank;
  blank.Reset();
  g_EditPage.assign(kEditPageSize, blank);
  g_RegisteredEnemies.assign(520, blank);
  g_ChildEnemyRecords.assign(kChildEnemyRecordCount, Enemy{});
}

void LeaveEditor() {
  EditorClearRegistered();
  g_EditPage.clear();
  g_RegisteredEnemies.clear();
  g_ChildEnemyRecords.clear();
  g_StageEnemyTable.clear();
  g_StageEnemyCount = 0;
  g_EnemyTableLoaded = 0;
  g_EditorMode = 0;
  g_Stage = 1;
}

// The two files as the editor's first saves make them, with a blank page
// and no live enemies (made once, in the run's own folder).
const FuzzBytes& BlankFile(bool registered) {
  static FuzzBytes files[2];
  FuzzBytes& file = files[registered ? 1 : 0];
  if (file.empty()) {
    const int stage = g_Stage;
    g_Stage = 2;
    g_ScreenPhase = 1;
    const std::string path = registered ? RegisteredEnemyFilePath() : EditPageFilePath(2, 1);
    std::filesystem::remove(path);
    if (registered) {
      SaveRegisteredEnemies();
    } else {
      SaveEditPage();
    }
    file = ReadFuzzFile(path);
    std::filesystem::remove(path);
    g_Stage = stage;
  }
  return file;
}

// The files on disk are tens of megabytes: each stays a blank file, and an
// input's piece is written over it in place and taken back out afterwards.
struct DiskFile {
  bool blank = false;  // the whole blank file is on disk
  long pieceAt = 0;    // where the last piece went
  std::size_t pieceLength = 0;
};

void WriteAt(const std::string& path, long offset, const std::uint8_t* bytes, std::size_t n) {
  if (n == 0) return;
  std::FILE* file = std::fopen(path.c_str(), "r+b");
  if (file == nullptr) return;
  if (std::fseek(file, offset, SEEK_SET) == 0) std::fwrite(bytes, 1, n, file);
  std::fclose(file);
}

DiskFile& DiskOf(const std::string& path) {
  static std::map<std::string, DiskFile> files;
  return files[path];
}

void Place(const std::string& path, const FuzzBytes& blank, long offset, const std::uint8_t* piece, std::size_t n) {
  DiskFile& disk = DiskOf(path);
  if (!disk.blank) {
    WriteFuzzFile(path, blank.data(), blank.size());
    disk = DiskFile{true, 0, 0};
  } else {
    WriteAt(path, disk.pieceAt, blank.data() + disk.pieceAt, disk.pieceLength);
  }
  if (offset < 0 || static_cast<std::size_t>(offset) >= blank.size()) return;
  disk.pieceAt = offset;
  disk.pieceLength = std::min(n, blank.size() - static_cast<std::size_t>(offset));
  WriteAt(path, offset, piece, disk.pieceLength);
}

void PlaceWhole(const std::string& path, const std::uint8_t* bytes, std::size_t n) {
  WriteFuzzFile(path, bytes, n);
  DiskOf(path).blank = false;  // the next piece starts from a blank file again
}

// A record the editor writes: kind, time and a few of every part's values.
Enemy SampleRecord(int i) {
  Enemy e;
  e.Reset();
  e.kind = static_cast<std::int8_t>(i % 6);
  e.spawnTime = 60 + 45 * i;
  e.startX = 700.0f;
  e.startY = 80.0f + 60.0f * static_cast<float>(i);
  e.durability = 50.0f;
  e.colour = i % 7;
  e.actionEnabled[1] = 1;
  e.nextAction[0] = 1;
  e.speed[0] = 300.0f;
  e.moveShape[0][0] = static_cast<std::int8_t>(i % 4);
  e.phaseAngle[0][0] = 1800.0f;
  e.fireTime[0][0] = 30;
  e.bulletCount[0][0] = 3;
  e.bulletSpeed[0][0] = 400.0f;
  e.fanAngle[0][0] = 300.0f;
  e.childDelay[0] = i == 1 ? 40 : 0;
  e.childRecord[0] = 1;
  return e;
}

}  // namespace

void FuzzEditorFiles(const std::uint8_t* data, std::size_t size) {
  std::filesystem::create_directories("data/enemydata");
  std::filesystem::create_directories("text");
  EnterEditor();
  const std::uint8_t selector = size > 0 ? data[0] : 0;
  const std::uint8_t* piece = size > 0 ? data + 1 : data;
  const std::size_t n = size > 0 ? size - 1 : 0;
  const bool registered = (selector & kRegisterBit) != 0;
  const int slot = (selector >> 1) % 16 % 10 + 1;
  const FuzzBytes& blank = BlankFile(registered);
  g_Stage = (selector & kLongTailBit) != 0 ? 5 : 2;
  const std::string path = registered ? RegisteredEnemyFilePath() : EditPageFilePath(g_Stage, 1);
  if ((selector & kWholeFileBit) != 0) {
    PlaceWhole(path, piece, n);
  } else {
    Place(path, blank, (slot - 1) * (registered ? kRegisterBlockBytes : kEditFilePageBytes), piece, n);
  }
  g_EditorLoadSlot = slot;
  if (registered) {
    LoadRegisteredEnemies();
  } else {
    LoadEditPage();
    g_EditorSpawnFirst = 1;
    g_EditorSpawnCount = kEditPageOrdinary;
    EditorSpawnRegistered();
  }
  EditorCollectLiveEnemies();
  ExportStageEnemyFile();
  // The export read back as a game (not the editor) reads a table; the
  // loose reader's own damage is the enemy-table format's.
  g_EditorMode = 0;
  g_StageEnemyTable.clear();
  PrepareEnemyTableFromImage(ReadFuzzFile(ExportedTablePath(g_Stage, 1)));
  for (int frame = 0; frame < 1000 && g_EnemyTableLoaded == 0; ++frame) SpawnNextEnemyRecord();
  LeaveEditor();
}

FuzzSeeds EditorFileSeeds(const FuzzPack&) {
  // Pages and blocks the editor saves, cut down to their first records
  // (a block with its count and its special records).
  FuzzSeeds seeds;
  std::filesystem::create_directories("data/enemydata");
  std::filesystem::create_directories("text");
  const int kShown = 4;
  for (int stage : {2, 5}) {
    EnterEditor();
    g_Stage = stage;
    for (int i = 0; i < kShown; ++i) g_EditPage[static_cast<std::size_t>(i)] = SampleRecord(i);
    g_EditPage[kEditPageOrdinary] = SampleRecord(5);
    g_ScreenPhase = stage == 2 ? 1 : 3;
    const std::uint8_t slotBits = static_cast<std::uint8_t>((g_ScreenPhase - 1) << 1);
    const std::uint8_t stageBit = stage == 5 ? kLongTailBit : 0;

    const std::string page = EditPageFilePath(stage, 1);
    std::filesystem::remove(page);
    SaveEditPage();
    const FuzzBytes pageFile = ReadFuzzFile(page);
    const long pageAt = (g_ScreenPhase - 1) * kEditFilePageBytes;
    if (pageFile.size() == static_cast<std::size_t>(kEditFileBytes)) {
      FuzzBytes seed{static_cast<std::uint8_t>(slotBits | stageBit)};
      seed.insert(seed.end(), pageFile.begin() + pageAt, pageFile.begin() + pageAt + kShown * 11223L);
      seeds.files.push_back(std::move(seed));
    }

    g_EditorSpawnFirst = 1;
    g_EditorSpawnCount = kShown;
    EditorSpawnRegistered();
    std::filesystem::remove(RegisteredEnemyFilePath());
    SaveRegisteredEnemies();
    const FuzzBytes blockFile = ReadFuzzFile(RegisteredEnemyFilePath());
    const long blockAt = (g_ScreenPhase - 1) * kRegisterBlockBytes;
    const long used = 4 + static_cast<long>(g_StageEnemyCount) * 11223L;
    if (blockFile.size() == static_cast<std::size_t>(kRegisterFileBytes) && used <= kRegisterBlockBytes) {
      FuzzBytes seed{static_cast<std::uint8_t>(kRegisterBit | slotBits | stageBit)};
      seed.insert(seed.end(), blockFile.begin() + blockAt, blockFile.begin() + blockAt + used);
      seeds.files.push_back(std::move(seed));
    }
    LeaveEditor();
  }
  for (int stage : {2, 5}) {
    std::filesystem::remove(EditPageFilePath(stage, 1));
    std::filesystem::remove(ExportedTablePath(stage, 1));
  }
  std::filesystem::remove(RegisteredEnemyFilePath());
  EnterEditor();
  BlankFile(false);
  BlankFile(true);
  LeaveEditor();
  return seeds;
}
