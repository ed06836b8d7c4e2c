#include "editor/editor_files.h"

#include <errno.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_test_support.h"
#include "editor/page_operations.h"
#include "platform/cp932.h"
#include "testing/read_fault.h"
#include "world/edit_units.h"
#include "world/enemy_record_io.h"
#include "world/enemy_table_file.h"

namespace {

namespace fs = std::filesystem;
using plat::test::Bytes;
using plat::test::ReadFileBytes;
using plat::test::WriteFileBytes;

constexpr long kRecord = kPackedEnemyRecordSize;

// A record's packed bytes, as the record writer lays them out.
Bytes Packed(const Enemy& record) {
  Enemy copy = record;
  Bytes bytes(kRecord, 0);
  std::FILE* memory = fmemopen(bytes.data(), bytes.size(), "r+b");
  WriteEnemyRecord(0, memory, copy);
  std::fclose(memory);
  return bytes;
}

Bytes Slice(const Bytes& file, long at, long size) {
  return Bytes(file.begin() + at, file.begin() + at + size);
}

std::int32_t Le32(const Bytes& file, long at) {
  std::int32_t v = 0;
  std::memcpy(&v, file.data() + at, 4);
  return v;
}

Enemy Blank() {
  Enemy e;
  e.Reset();
  return e;
}

class EditorFilesTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    fs::create_directories("data/enemydata");
    fs::create_directories("text");
    for (int r = 0; r < kEditPageSize; ++r) {
      Page(r).spawnTime = 1000 + r;
      Page(r).startX = static_cast<float>(r);
    }
  }
  static std::string Utf8(const char* cp932) { return plat::Cp932ToUtf8(cp932); }
  // No file but the targets is left in the folder (temporary files went).
  static std::vector<std::string> Files(const char* folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static Task* Live(int slot, int kind, int time) {
    Enemy& e = Slot(slot);
    e.kind = static_cast<std::int8_t>(kind);
    e.spawnTime = time;
    Task* t = MakeLiveEnemy(e);
    e.inUse = 1;
    return t;
  }
};

TEST_F(EditorFilesTest, NamesByStageAndDifficultyWord) {
  EXPECT_EQ(EditPageFilePath(2, 4), "./data/enemydata/enemy_stage2_king.txt");
  EXPECT_EQ(ExportedTablePath(2, 4), "./data/enemydata/stage2_king.txt");
  EXPECT_EQ(EditPageFilePath(6, 0), "./data/enemydata/enemy_stage6_page.txt");
  EXPECT_EQ(ExportedTablePath(3, 3), "./data/enemydata/stage3_queen.txt");
  EXPECT_EQ(RegisteredEnemyFilePath(), "./text/RegisterEnemy.txt");
}

// The first save makes the ten blank pages and writes the page into its
// place at once.
TEST_F(EditorFilesTest, FirstSaveMakesTheBlankFileAndWritesThePage) {
  g_Stage = 2;
  g_Difficulty = 2;
  g_ScreenPhase = 3;
  SaveEditPage();
  const Bytes file = ReadFileBytes("data/enemydata/enemy_stage2_knight.txt");
  ASSERT_EQ(static_cast<long>(file.size()), 24690600L);
  const long page = 4938120L;
  EXPECT_EQ(Slice(file, page, kRecord), Packed(Page(0)));
  EXPECT_EQ(Slice(file, page + 219 * kRecord, kRecord), Packed(Page(219)));
  EXPECT_EQ(Le32(file, page + 57 * kRecord + 1), 1057);  // spawn time of record 57
  const Bytes blank = Packed(Blank());
  for (long r : {0L, 439L, 660L, 2199L}) EXPECT_EQ(Slice(file, r * kRecord, kRecord), blank) << r;
  EXPECT_EQ(messages_, (std::vector<std::string>{Utf8("エディットデータファイルの書き込みに成功しました")}));
  EXPECT_EQ(Files("data/enemydata"), (std::vector<std::string>{"enemy_stage2_knight.txt"}));
}

TEST_F(EditorFilesTest, SaveOverAnExistingFileTouchesOnlyItsPage) {
  Bytes old(24690600, 0xAB);
  WriteFileBytes("data/enemydata/enemy_stage1_page.txt", old);
  g_ScreenPhase = 3;
  SaveEditPage();
  const Bytes file = ReadFileBytes("data/enemydata/enemy_stage1_page.txt");
  ASSERT_EQ(file.size(), old.size());
  EXPECT_EQ(Slice(file, 0, 4938120), Slice(old, 0, 4938120));
  EXPECT_EQ(Slice(file, 7407180, 24690600 - 7407180), Slice(old, 7407180, 24690600 - 7407180));
  EXPECT_EQ(Slice(file, 4938120 + 100 * kRecord, kRecord), Packed(Page(100)));
  // The page in memory keeps its values (the writer's size rule acts on a copy).
  EXPECT_EQ(Page(0).bulletSize[0][0], Blank().bulletSize[0][0]);
}

// Each of the editor's saves reaches its file in one write, large as the
// files are, whether it makes the file or writes over the old one.
TEST_F(EditorFilesTest, EachSaveReachesItsFileInOneWrite) {
  if (plat::test::WriteCallsSoFar() < 0) GTEST_SKIP() << "the kernel keeps no count of write calls";
  g_Stage = 1;
  g_Difficulty = 1;
  g_ScreenPhase = 2;
  struct Case {
    const char* name;
    void (*save)();
    const char* path;
  } const cases[] = {
      {"edit page", &SaveEditPage, "data/enemydata/enemy_stage1_page.txt"},
      {"registered enemies", &SaveRegisteredEnemies, "text/RegisterEnemy.txt"},
      {"stage table", &ExportStageEnemyFile, "data/enemydata/stage1_page.txt"},
  };
  for (const char* when : {"new file", "over the old one"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + when);
      const long long before = plat::test::WriteCallsSoFar();
      c.save();
      EXPECT_EQ(plat::test::WriteCallsSoFar() - before, 1);
      EXPECT_TRUE(fs::is_regular_file(c.path));
    }
  }
}

TEST_F(EditorFilesTest, LoadReadsItsPageBack) {
  g_ScreenPhase = 7;
  SaveEditPage();
  const Enemy saved = Page(150);
  for (Enemy& e : g_EditPage) e.Reset();
  g_EditorLoadSlot = 7;
  LoadEditPage();
  EXPECT_EQ(Packed(Page(150)), Packed(saved));
  EXPECT_EQ(Page(150).spawnTime, 1150);
  g_EditorLoadSlot = 6;  // a blank page
  LoadEditPage();
  EXPECT_EQ(Page(150).spawnTime, 1);
}

TEST_F(EditorFilesTest, MissingOrDamagedEditFilesAreRefusedAndLeftAlone) {
  LoadEditPage();
  EXPECT_EQ(Page(3).spawnTime, 1003);
  EXPECT_EQ(messages_, (std::vector<std::string>{Utf8("エディットデータファイルが存在していません")}));
  const Bytes shortFile(24690599, 0x11);
  WriteFileBytes("data/enemydata/enemy_stage1_page.txt", shortFile);
  messages_.clear();
  SaveEditPage();
  LoadEditPage();
  EXPECT_EQ(messages_, (std::vector<std::string>{Utf8("エディットデータファイルが壊れているため書き込みませんでした"),
                                                 Utf8("エディットデータファイルが壊れているため読み込みませんでした")}));
  EXPECT_EQ(ReadFileBytes("data/enemydata/enemy_stage1_page.txt"), shortFile);
  EXPECT_EQ(Page(3).spawnTime, 1003);
}

// A save that keeps the rest of the old file first looks at it, and a load
// reads its page or block. An old file that is there but cannot be opened
// or read (a disk error) is not "no file yet", nor a damaged one: the box
// says it could not be read, no blank file is written over it, the file
// stays and so does the editor's page.
TEST_F(EditorFilesTest, AnOldFileThatCannotBeReadIsSaidSoAndLeftAlone) {
  struct Case {
    std::string path;
    long size;
    void (*operation)();
    const char* said;
  } const cases[] = {
      {EditPageFilePath(1, 0), kEditFileBytes, &SaveEditPage, "エディットデータファイルを読み込めないため書き込みませんでした"},
      {RegisteredEnemyFilePath(), kRegisterFileBytes, &SaveRegisteredEnemies,
       "登録データファイルを読み込めないため書き込みませんでした"},
      {EditPageFilePath(1, 0), kEditFileBytes, &LoadEditPage, "エディットデータファイルを読み込めませんでした"},
      {RegisteredEnemyFilePath(), kRegisterFileBytes, &LoadRegisteredEnemies, "登録データファイルを読み込めませんでした"},
  };
  g_ScreenPhase = 3;
  g_EditorLoadSlot = 3;
  Live(0, 0, 5);
  for (const bool open : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.path + (open ? ", open" : ", read"));
      messages_.clear();
      const Bytes old(static_cast<std::size_t>(c.size), 0x3C);
      WriteFileBytes(c.path, old);
      if (open) {
        const plat::test::OpensFail badEntry(c.path.c_str(), EIO);
        c.operation();
      } else {
        const plat::test::ReadsFailAt badSector(0);
        c.operation();
      }
      EXPECT_EQ(messages_, (std::vector<std::string>{Utf8(c.said)}));
      EXPECT_EQ(ReadFileBytes(c.path), old);
      EXPECT_EQ(Page(3).spawnTime, 1003);
      EXPECT_EQ(LiveEnemyCount(), 1);
    }
  }
  EXPECT_EQ(Files("data/enemydata"), (std::vector<std::string>{"enemy_stage1_page.txt"}));
  EXPECT_EQ(Files("text"), (std::vector<std::string>{"RegisterEnemy.txt"}));
}

// Seven live enemies at stage 5 make a block of 27: the enemies in
// spawn-time order, then page records 200 to 219.
TEST_F(EditorFilesTest, RegisteredBlockHoldsTheLiveEnemiesThenTheSpecialRecords) {
  g_Stage = 5;
  const int kinds[7] = {2, 0, 5, 0, 1, 2, 4};
  const int times[7] = {70, 10, 30, 30, 50, 20, 60};
  for (int i = 0; i < 7; ++i) Live(i + 3, kinds[i], times[i]);
  g_ScreenPhase = 2;
  SaveRegisteredEnemies();
  const Bytes file = ReadFileBytes("text/RegisterEnemy.txt");
  ASSERT_EQ(static_cast<long>(file.size()), 56115040L);
  const long block = 5611504L;
  EXPECT_EQ(Le32(file, block), 27);
  EXPECT_EQ(g_StageEnemyCount, 27);
  std::vector<int> written;
  for (int i = 0; i < 27; ++i) written.push_back(Le32(file, block + 4 + i * kRecord + 1));
  std::vector<int> expected = {10, 20, 30, 30, 50, 60, 70};
  for (int r = 200; r < 220; ++r) expected.push_back(1000 + r);
  EXPECT_EQ(written, expected);
  // Of the two at 30, pool A's (kind 0) first.
  EXPECT_EQ(file[static_cast<std::size_t>(block + 4 + 2 * kRecord)], 0);
  EXPECT_EQ(file[static_cast<std::size_t>(block + 4 + 3 * kRecord)], 5);
  // The other blocks are blank: a count of 500.
  for (int b : {0, 2, 9}) EXPECT_EQ(Le32(file, b * block), 500) << b;
  EXPECT_TRUE(messages_.empty());
}

TEST_F(EditorFilesTest, ABlockOverFiveHundredRecordsIsRefused) {
  // Room for 495 live enemies of kind 0.
  auto big = std::make_unique<TaskList>(static_cast<int>(sizeof(EnemyTypeA)), 500);
  TaskList* old = g_EnemyTypeAList;
  g_EnemyTypeAList = big.get();
  for (int i = 0; i < 491; ++i) Live(i, 0, i + 10);
  SaveRegisteredEnemies();
  EXPECT_FALSE(fs::exists("text/RegisterEnemy.txt"));
  EXPECT_EQ(messages_.size(), 1u);
  // 490 and the ten special records fit.
  EditorDeleteMarked();
  messages_.clear();
  SaveRegisteredEnemies();
  EXPECT_TRUE(messages_.empty());
  const Bytes file = ReadFileBytes("text/RegisterEnemy.txt");
  EXPECT_EQ(g_StageEnemyCount, 500);
  EXPECT_EQ(Le32(file, 4 + 489 * kRecord + 1), 500);
  EXPECT_EQ(Le32(file, 4 + 490 * kRecord + 1), 1200);
  big->Clear();
  g_EnemyTypeAList = old;
}

// Block 2 with 30 records at stage 2: 20 live enemies, then the ten
// special records onto the page.
TEST_F(EditorFilesTest, LoadMakesTheBlocksEnemiesLiveAndFillsTheSpecialRecords) {
  g_Stage = 2;
  for (int i = 0; i < 30; ++i) {
    Page(i).kind = static_cast<std::int8_t>(i % 3);
    Page(i).spawnTime = 500 - i;
  }
  g_EditorSpawnFirst = 1;
  g_EditorSpawnCount = 20;
  EditorSpawnRegistered();
  for (int i = 0; i < 10; ++i) Page(200 + i) = Page(20 + i);
  g_ScreenPhase = 2;
  SaveRegisteredEnemies();
  // Something else stands in the editor before the load.
  EditorClearRegistered();
  Live(45, 4, 9);
  for (int r = 200; r < 220; ++r) Page(r).Reset();
  g_EditorLoadSlot = 2;
  LoadRegisteredEnemies();
  EXPECT_EQ(g_StageEnemyCount, 30);
  EXPECT_EQ(LiveEnemyCount(), 20);
  for (int s = 0; s < 20; ++s) EXPECT_EQ(Slot(s).inUse, 1) << s;
  EXPECT_EQ(Slot(45).inUse, 0);  // no slot is left in use without its enemy
  EXPECT_EQ(g_EnemyTypeEList->Count(), 0);
  EXPECT_EQ(LiveTimes().front(), 481);
  EXPECT_EQ(Page(200).spawnTime, 480);
  EXPECT_EQ(Page(209).spawnTime, 471);
  EXPECT_EQ(Page(210).spawnTime, 1);
}

TEST_F(EditorFilesTest, ALoadedCountIsHeldToTheBlock) {
  g_ScreenPhase = 1;
  SaveRegisteredEnemies();  // a blank file, block 1 with its ten special records
  Bytes file = ReadFileBytes("text/RegisterEnemy.txt");
  plat::test::PutLe32(file, 5611504L * 3, 0x7FFFFFFF);
  plat::test::PutLe32(file, 5611504L * 4, static_cast<std::uint32_t>(-8));
  WriteFileBytes("text/RegisterEnemy.txt", file);
  g_EditorLoadSlot = 4;
  LoadRegisteredEnemies();
  EXPECT_EQ(g_StageEnemyCount, 500);
  EXPECT_EQ(Slot(489).inUse, 1);
  EXPECT_EQ(Slot(490).inUse, 0);
  g_EditorLoadSlot = 5;
  LoadRegisteredEnemies();
  EXPECT_EQ(g_StageEnemyCount, 0);
  EXPECT_EQ(LiveEnemyCount(), 0);
}

TEST_F(EditorFilesTest, MissingOrShortRegisteredFileIsRefused) {
  Live(0, 0, 5);
  LoadRegisteredEnemies();
  EXPECT_EQ(messages_, (std::vector<std::string>{Utf8("登録データファイルが存在していません")}));
  const Bytes shortFile(5611504, 0);
  WriteFileBytes("text/RegisterEnemy.txt", shortFile);
  SaveRegisteredEnemies();
  LoadRegisteredEnemies();
  EXPECT_EQ(messages_, (std::vector<std::string>{Utf8("登録データファイルが存在していません"),
                                                 Utf8("登録データファイルが壊れているため書き込みませんでした"),
                                                 Utf8("登録データファイルが壊れているため読み込みませんでした")}));
  EXPECT_EQ(ReadFileBytes("text/RegisterEnemy.txt"), shortFile);
  EXPECT_EQ(LiveEnemyCount(), 1);
}

// The exported table holds the records in play units by the same
// conversion the test play uses, and the game's loose-table reader reads
// back the same enemies.
TEST_F(EditorFilesTest, ExportThenLoadGivesTheSameEnemies) {
  g_Stage = 5;
  g_Difficulty = 3;
  Page(0).kind = 0;
  Page(0).spawnTime = 240;
  Page(0).size = 35.0f;
  Page(0).colour = 3;
  Page(0).bulletColour[2][6] = 3;
  Page(0).bulletColour[2][7] = 7;
  Page(0).moveShape[0][0] = 0;
  Page(0).phaseAngle[0][0] = -100.0f;
  Page(0).moveShape[0][1] = 1;
  Page(0).phaseAngle[0][1] = -100.0f;
  Page(1).kind = 1;
  Page(1).spawnTime = 120;
  g_EditorSpawnFirst = 1;
  g_EditorSpawnCount = 2;
  EditorSpawnRegistered();
  ExportStageEnemyFile();
  const Bytes file = ReadFileBytes("data/enemydata/stage5_queen.txt");
  ASSERT_EQ(file.size(), 4u + 22u * kRecord);
  EXPECT_EQ(Le32(file, 0), 22);
  std::vector<const Enemy*> sources = {&Slot(1), &Slot(0)};
  for (int r = 200; r < 220; ++r) sources.push_back(&Page(r));
  for (std::size_t i = 0; i < sources.size(); ++i) {
    Enemy stored = *sources[i];
    ConvertToPlayUnits(stored);
    EXPECT_EQ(Slice(file, 4 + static_cast<long>(i) * kRecord, kRecord), Packed(stored)) << i;
  }
  // The page and the live records keep their editing units.
  EXPECT_EQ(Slot(0).size, 35.0f);
  EXPECT_EQ(Slot(0).colour, 3);
  EXPECT_EQ(Page(0).colour, 3);

  g_EditorMode = 0;
  g_QualityLevel = 3;
  ASSERT_TRUE(LoadEnemyDataFromFileAt("./data/enemydata/", 5, 3));
  ASSERT_EQ(g_StageEnemyCount, 22);
  const Enemy& first = g_StageEnemyTable[1];
  EXPECT_EQ(first.spawnTime, 240);
  EXPECT_EQ(first.kind, 0);
  EXPECT_EQ(first.size, 3.5f);
  EXPECT_EQ(static_cast<std::uint32_t>(first.colour), 0xFF0000FFu);
  EXPECT_EQ(static_cast<std::uint32_t>(first.bulletColour[2][6]), 0xFF0000FFu);
  EXPECT_EQ(first.bulletColour[2][7], 7);
  EXPECT_EQ(first.phaseAngle[0][0], 3590.0f);
  EXPECT_EQ(first.phaseAngle[0][1], -1.0f);
  for (std::size_t i = 0; i < sources.size(); ++i) {
    Enemy stored = *sources[i];
    ConvertToPlayUnits(stored);
    EXPECT_EQ(Packed(g_StageEnemyTable[i]), Packed(stored)) << i;
  }
  g_StageEnemyTable.clear();
  g_EditorMode = 1;
}

}  // namespace
