/*
 * Checks both ways of loading the stage enemy table, from a loose file and from a byte image read
 * one record per call. TableBytes builds the bytes of a table; WriteLoose puts them on disk, or
 * PrepareEnemyTableFromImage takes them directly. The fixture sets hooks that make FakeEnemy
 * objects in a small list, so the tests can read from g_Created and that list which records became
 * objects and in what order. Hooks, table and stage are globals, so they must be set before a load
 * starts.
 */
#include "world/enemy_table_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/task_list.h"
#include "platform/message_box.h"
#include "platform/test_files.h"

namespace {

// The least object the hooks need: its spawn frame for the ordered insert and its file index for
// ListOrder.
struct FakeEnemy : Move {
  FakeEnemy(TaskList* owner, std::int32_t frame, int index)
      : Move(owner, 0.0f, 0.0f), spawnFrame(frame), fileIndex(index) {}
  std::int32_t spawnFrame;
  int fileIndex;
};

// Borrowed from the fixture's list_. The hooks are plain function pointers and can capture
// nothing, so they reach the list through this global.
TaskList* g_FakeList = nullptr;
std::vector<int> g_Created;  // file indices in creation order

Task* CreateFake(Enemy& record) {
  void* slot = g_FakeList->Take();
  if (slot == nullptr) return nullptr;
  // The subtraction holds only while the record is an element of g_StageEnemyTable itself; a copy
  // would give a meaningless index.
  const auto index = static_cast<int>(&record - g_StageEnemyTable.data());
  g_Created.push_back(index);
  // Built in place: the slot belongs to the list, whose slot size SetUp takes from FakeEnemy.
  return new (slot) FakeEnemy(g_FakeList, record.spawnTime, index);
}

// The cast relies on g_FakeList holding nothing but FakeEnemy objects.
std::int32_t FrameOf(const Task* t) { return static_cast<const FakeEnemy*>(t)->spawnFrame; }

void ClearFakes() { g_FakeList->Clear(); }

// The file indices from head to tail of the list. The walk ends at the active sentinel, not at
// null.
std::vector<int> ListOrder() {
  std::vector<int> order;
  for (Task* t = g_FakeList->First(); t != g_FakeList->ActiveSentinel(); t = t->next) {
    order.push_back(static_cast<FakeEnemy*>(t)->fileIndex);
  }
  return order;
}

// A table file: records with the given spawn frames, in-use 0 as stored.
std::vector<std::uint8_t> TableBytes(const std::vector<int>& frames) {
  // The offset of the record after the last one is the size of the whole file. The size is settled
  // here because the stream below writes straight into this buffer and cannot grow it.
  std::vector<std::uint8_t> bytes(
      static_cast<std::size_t>(EnemyRecordOffset(static_cast<int>(frames.size()))), 0);
  std::FILE* f = fmemopen(bytes.data(), bytes.size(), "r+");
  const auto count = static_cast<std::int32_t>(frames.size());
  std::fwrite(&count, 1, 4, f);
  // Records start behind the 4-byte count; each write returns the offset for the next.
  long offset = 4;
  for (int frame : frames) {
    Enemy e;
    e.Reset();
    e.spawnTime = frame;
    e.kind = 1;
    e.inUse = 0;
    offset = WriteEnemyRecord(offset, f, e);
  }
  // Closing flushes what the stream still buffers into bytes, so it has to come before the return.
  std::fclose(f);
  return bytes;
}

// Frames 100, 110, 120 and so on, so a record's frame tells its place: the last of 25 has 340.
std::vector<int> Ascending(int n) {
  std::vector<int> frames;
  for (int i = 0; i < n; ++i) frames.push_back(100 + 10 * i);
  return frames;
}

class EnemyTableFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // WriteLoose writes to "./", so no test may go on outside its scratch folder.
    ASSERT_TRUE(scratch_.Entered());
    // The 40 slots exceed the 15 objects that the longest table here makes.
    list_ = std::make_unique<TaskList>(static_cast<int>(sizeof(FakeEnemy)), 40);
    g_FakeList = list_.get();
    g_Created.clear();
    saved_ = g_EnemyObjectHooks;
    g_EnemyObjectHooks = {CreateFake, FrameOf, ClearFakes};
    g_EnemyTableLoaded = 0;
  }
  void TearDown() override {
    list_->Clear();
    g_EnemyObjectHooks = saved_;
    g_FakeList = nullptr;
    g_StageEnemyTable.clear();
  }

  // Writes the table under the name the loader will look for, replacing an earlier one, and
  // returns the folder to pass to the loader.
  std::string WriteLoose(int stage, int difficulty, const std::vector<std::uint8_t>& bytes) {
    // The test's own folder: other runs of it may be going on.
    const std::string folder = "./";
    const std::string path = folder + EnemyTableFileName(stage, difficulty);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return folder;
  }

  std::unique_ptr<TaskList> list_;
  EnemyObjectHooks saved_;
  plat::test::ScratchFolder scratch_;
};

TEST_F(EnemyTableFile, LooseTableMakesObjectsForAllButTheTail) {
  struct Case {
    int stage;
    int objects;
  };
  // Of 25 records, stage 2 keeps a tail of 10 and makes 15 objects; stage 5 keeps 20 and makes 5.
  for (const Case c : {Case{2, 15}, Case{5, 5}}) {
    SetUp();
    const std::string folder = WriteLoose(c.stage, 3, TableBytes(Ascending(25)));
    ASSERT_TRUE(LoadEnemyDataFromFileAt(folder.c_str(), c.stage, 3));
    EXPECT_EQ(g_StageEnemyCount, 25);
    ASSERT_EQ(g_StageEnemyTable.size(), 25u);
    EXPECT_EQ(static_cast<int>(g_Created.size()), c.objects);
    for (int i = 0; i < 25; ++i) {
      // inUse turns 1 only for records that got an object; the frame check shows that the tail was
      // read all the same.
      EXPECT_EQ(g_StageEnemyTable[static_cast<std::size_t>(i)].inUse, i < c.objects ? 1 : 0) << i;
      EXPECT_EQ(g_StageEnemyTable[static_cast<std::size_t>(i)].spawnTime, 100 + 10 * i);
    }
    TearDown();
  }
}

TEST_F(EnemyTableFile, ObjectsAreKeptInSpawnOrderWithTiesInFileOrder) {
  // Stage 1: ten tail records follow the five walked ones.
  std::vector<int> frames = {10, 30, 20, 20, 5};
  for (int i = 0; i < 10; ++i) frames.push_back(50000);
  const std::string folder = WriteLoose(1, 1, TableBytes(frames));
  ASSERT_TRUE(LoadEnemyDataFromFileAt(folder.c_str(), 1, 1));
  // By frame: 5 is record 4, 10 is record 0, the two 20s are records 2 and 3 in file order, 30 is
  // record 1.
  EXPECT_EQ(ListOrder(), (std::vector<int>{4, 0, 2, 3, 1}));
}

TEST_F(EnemyTableFile, MissingLooseFileIsReported) {
  // Given a folder, the loader reports by its result and does not end the program.
  EXPECT_FALSE(LoadEnemyDataFromFileAt("/nonexistent-folder/", 1, 1));
}

// The stage's own table missing (the test's folder has no data/): the box,
// then the program ends with a failure's status, not as a normal end.
TEST_F(EnemyTableFile, AMissingStageTableEndsTheProgramWithAFailureAfterItsBox) {
  // This style runs the test binary afresh for the child process instead of going on from a fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The last argument is matched against the child's standard error, so the box's text has to
  // appear there.
  EXPECT_EXIT(
      {
        g_Stage = 1;
        g_Difficulty = 1;
        LoadEnemyDataFromFile();
      },
      ::testing::ExitedWithCode(EXIT_FAILURE),
      reinterpret_cast<const char*>(u8"登録データファイルが存在していません。ゲームを終了します"));
}

TEST_F(EnemyTableFile, PackPathReadsOneRecordPerCallThenReportsCompletion) {
  // The image comes without a stage, and the stage decides the tail length, so it is set first.
  g_Stage = 2;
  PrepareEnemyTableFromImage(TableBytes(Ascending(25)));
  EXPECT_EQ(g_StageEnemyCount, 25);
  for (int i = 0; i < 24; ++i) {
    SpawnNextEnemyRecord();
    EXPECT_EQ(g_EnemyTableLoaded, 0);
  }
  // The 25th call reads the last record and sets the flag itself; no further call is needed.
  SpawnNextEnemyRecord();
  EXPECT_EQ(g_EnemyTableLoaded, 1);
  EXPECT_TRUE(g_EnemyFileImage.empty());
  EXPECT_EQ(static_cast<int>(g_Created.size()), 15);
  EXPECT_EQ(g_StageEnemyTable[24].spawnTime, 340);
  EXPECT_EQ(g_StageEnemyTable[24].inUse, 0);
}

TEST_F(EnemyTableFile, EmptyPackTableStillCompletes) {
  g_Stage = 1;
  PrepareEnemyTableFromImage({});
  EXPECT_EQ(g_StageEnemyCount, 0);
  // With no record to read, the flag still takes one call.
  SpawnNextEnemyRecord();
  EXPECT_EQ(g_EnemyTableLoaded, 1);
}

// A table that cannot be used is refused with a message, the stage goes on
// without enemies, and both paths still report that the load is done.
TEST_F(EnemyTableFile, ABadTableIsRefusedWithAMessageAndTheLoadCompletes) {
  const std::int32_t lie = 1000000;
  const std::int32_t negative = -1;
  // Takes the bytes by value, so each case patches its own copy. The patch must lie inside them.
  auto with = [](std::vector<std::uint8_t> bytes, long at, const void* value, std::size_t n) {
    std::memcpy(bytes.data() + at, value, n);
    return bytes;
  };
  // Action 2 of record 3. The cases patch its next action at +4, its child spawn delay at +77 and
  // the child's record at +81.
  const long action2 = EnemyRecordOffset(3) + kPackedEnemyActionBase + 2 * kPackedEnemyActionSize;
  const std::uint8_t seven = 7;
  const std::uint8_t ten = 10;
  const std::uint8_t nine = 9;
  const std::int32_t delay = 30;
  // Values no drop or move can use: a record's mana, points or any float.
  const long third = EnemyRecordOffset(3);
  // Writes v at the width of its own type, so the argument's type must be that of the field.
  auto value = [&](long at, auto v) { return with(TableBytes(Ascending(12)), third + at, &v, sizeof v); };
  const float infinite = std::numeric_limits<float>::infinity();
  const float notANumber = std::numeric_limits<float>::quiet_NaN();
  // The record number counts only with a delay other than 0, so both are set; the "no child spawn"
  // case leaves the delay 0 and passes with record 10.
  auto childSpawn = [&](std::uint8_t record) {
    return with(with(TableBytes(Ascending(12)), action2 + 77, &delay, 4), action2 + 81, &record, 1);
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool refused;
  };
  std::vector<std::uint8_t> cut = TableBytes(Ascending(12));
  cut.resize(cut.size() - 1);
  // Several cases sit on either side of a limit: child record 9 passes and 10 fails, mana 510
  // passes and 510.5 fails, points 1200000 pass and 1200001 fail.
  const Case cases[] = {
      {"no bytes", {}, true},
      {"three bytes", {1, 0, 0}, true},
      {"negative count", with(TableBytes(Ascending(12)), 0, &negative, 4), true},
      {"count beyond the bytes", with(TableBytes(Ascending(12)), 0, &lie, 4), true},
      {"last record cut short", cut, true},
      {"fewer records than the tail", TableBytes(Ascending(9)), true},
      {"next action 7", with(TableBytes(Ascending(12)), action2 + 4, &seven, 1), true},
      {"child record past the tail", childSpawn(ten), true},
      {"child record at the tail's end", childSpawn(nine), false},
      {"no child spawn, any record", with(TableBytes(Ascending(12)), action2 + 81, &ten, 1), false},
      {"the tail exactly", TableBytes(Ascending(10)), false},
      {"infinite mana", value(kPackedEnemyGaugeGainOffset, infinite), true},
      {"mana of 2^28", value(kPackedEnemyGaugeGainOffset, 268435456.0f), true},
      {"mana just past the ten slots and ten ones", value(kPackedEnemyGaugeGainOffset, 510.5f), true},
      {"mana filling every ten slot and ten ones", value(kPackedEnemyGaugeGainOffset, 510.0f), false},
      {"a mana cost", value(kPackedEnemyGaugeGainOffset, -5.0f), false},
      {"points past every point slot", value(kPackedEnemyScoreOffset, std::uint32_t{1200001}), true},
      {"the largest score", value(kPackedEnemyScoreOffset, std::uint32_t{0xFFFFFFFFu}), true},
      {"points filling every point slot", value(kPackedEnemyScoreOffset, std::uint32_t{1200000}), false},
      {"a start x that is not a number", value(9, notANumber), true},
      {"an infinite bullet speed", value(kPackedEnemyCellBase + 20, -infinite), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(EnemyTableProblem(c.bytes.data(), c.bytes.size(), 1) != nullptr, c.refused);

    std::vector<plat::MessageBoxRecord> boxes;
    plat::SetMessageBoxHandler([&](const plat::MessageBoxRecord& r) { boxes.push_back(r); });
    g_Stage = 1;
    // The case before left the flag at 1, which would keep the loop below from running.
    g_EnemyTableLoaded = 0;
    PrepareEnemyTableFromImage(c.bytes);
    // At most 12 records are read, so 13 calls are enough and a load that never completes still
    // ends the loop.
    for (int i = 0; i < 13 && g_EnemyTableLoaded == 0; ++i) SpawnNextEnemyRecord();
    EXPECT_EQ(g_EnemyTableLoaded, 1);
    EXPECT_EQ(g_StageEnemyCount == 0, c.refused);
    EXPECT_EQ(g_StageEnemyTable.size(), static_cast<std::size_t>(g_StageEnemyCount));
    // Fatal on a mismatch, because boxes[0] is read next.
    ASSERT_EQ(boxes.size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_EQ(boxes[0].caption, "error");
    }

    if (!c.bytes.empty()) {
      const std::string folder = WriteLoose(1, 1, c.bytes);
      // True even for a refused table: the result tells that the file was there, not that its
      // records are used.
      EXPECT_TRUE(LoadEnemyDataFromFileAt(folder.c_str(), 1, 1));
      EXPECT_EQ(g_StageEnemyCount == 0, c.refused);
      // The boxes add up over both paths, so a refused table has shown two by now.
      EXPECT_EQ(boxes.size(), c.refused ? 2u : 0u);
    }
    // The handler refers to this case's boxes, so it is taken out before they go.
    plat::SetMessageBoxHandler({});
  }
}

// The tail is counted by stage: 12 records are enough for stage 3, not 4.
TEST_F(EnemyTableFile, TheTailLengthFollowsTheStage) {
  const std::vector<std::uint8_t> bytes = TableBytes(Ascending(12));
  EXPECT_EQ(EnemyTableProblem(bytes.data(), bytes.size(), 3), nullptr);
  EXPECT_NE(EnemyTableProblem(bytes.data(), bytes.size(), 4), nullptr);
}

}  // namespace
