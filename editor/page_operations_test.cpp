/*
 * Runs the whole-record operations on the global edit page and checks which records they write, in
 * what order, and what they leave alone. Page contents are set up directly; live enemies are made
 * either by the spawn command or by a helper that builds them the same way. Records often carry a
 * tag in a field the operation does not use, so their origin can still be read after a sort or
 * copy. The tests rely on the fixture for a fresh page, empty slots and the captured messages.
 */
#include "editor/page_operations.h"

#include <gtest/gtest.h>

#include <vector>

#include "editor/editor_test_support.h"
#include "enemy/stage_enemies.h"
#include "platform/cp932.h"

namespace {

// Adds ways to write and read runs of spawn times and to create a live enemy without going through
// the spawn command.
class PageOperationsTest : public EditorTest {
 protected:
  static std::vector<int> Times(int first, int count) {
    std::vector<int> t;
    for (int r = first; r < first + count; ++r) t.push_back(Page(r).spawnTime);
    return t;
  }
  // Records with spawn times t0, t1 ... from record 0, kind `kind`.
  static void PageTimes(const std::vector<int>& times, int kind = 0) {
    for (std::size_t r = 0; r < times.size(); ++r) {
      Page(static_cast<int>(r)).spawnTime = times[r];
      Page(static_cast<int>(r)).kind = static_cast<std::int8_t>(kind);
    }
  }
  // One live enemy on a registered slot, as the spawn command makes it.
  static Task* Live(int slot, int kind, int time) {
    // Kind and time are filled in before MakeLiveEnemy, because they decide which list the enemy
    // joins and where in it. The slot is then marked in use by hand, which MakeLiveEnemy is not
    // relied on to do.
    Enemy& e = Slot(slot);
    e.kind = static_cast<std::int8_t>(kind);
    e.spawnTime = time;
    e.startX = static_cast<float>(slot);
    Task* t = MakeLiveEnemy(e);
    e.inUse = 1;
    return t;
  }
  // The literal is converted from CP932 because the captured messages are compared as UTF-8.
  static std::string LimitMessage() {
    return plat::Cp932ToUtf8("登録最大数を超えた、またはエディットデータ数の上限を超えました");
  }
};

// Which records a paste writes: the destination runs from the first one on
// and stops short of the last `count` records of the page.
TEST_F(PageOperationsTest, PasteWritesOnlyBelowTheLastCountRecords) {
  struct Paste {
    int first;
    int count;
    std::vector<int> written;
  };
  const std::vector<Paste> pastes = {
      {210, 5, {210, 211, 212, 213, 214}}, {216, 5, {}}, {0, 220, {}}, {213, 5, {213, 214}}, {3, 2, {3, 4}}};
  for (const Paste& p : pastes) {
    for (Enemy& e : g_EditPage) e.Reset();
    g_EditorRecord = 100;
    // Kind 3 marks the copies. It is set again in each round because the reset above also wipes
    // the source.
    Page(100).kind = 3;
    g_EditorPasteFirst = p.first;
    g_EditorPasteCount = p.count;
    EditorRepeatPaste();
    std::vector<int> written;
    for (int r = 0; r < kEditPageSize; ++r) {
      // Record 100 is the source and has the mark without being pasted.
      if (r != 100 && Page(r).kind == 3) written.push_back(r);
    }
    EXPECT_EQ(written, p.written) << "first " << p.first << " count " << p.count;
  }
}

// Copy j gets j steps: startX runs 994, 998, then 1002, held at 999. The third speed is 100 +
// 12000, held at 9999, and the third acceleration is -5 + 4.5 = -0.5.
TEST_F(PageOperationsTest, PasteAddsItsStepsPerCopyWithUpperCaps) {
  g_EditorRecord = 7;
  Page(7).spawnTime = 99950;
  Page(7).startX = 990.0f;
  Page(7).startY = -990.0f;
  Page(7).speed[4] = 100.0f;
  Page(7).acceleration[6] = -5.0f;
  g_EditorPasteFirst = 20;
  g_EditorPasteCount = 3;
  g_EditorPasteTimeStep = 60;
  g_EditorPasteXStep = 4.0f;
  g_EditorPasteYStep = -100.0f;
  g_EditorPasteSpeedStep = 4000.0f;
  g_EditorPasteAccelStep = 1.5f;
  EditorRepeatPaste();
  EXPECT_EQ(Times(20, 3), (std::vector<int>{99999, 99999, 99999}));
  EXPECT_EQ(Page(20).startX, 994.0f);
  EXPECT_EQ(Page(21).startX, 998.0f);
  EXPECT_EQ(Page(22).startX, 999.0f);
  EXPECT_EQ(Page(22).startY, -1290.0f);  // no lower cap
  EXPECT_EQ(Page(20).speed[4], 4100.0f);
  EXPECT_EQ(Page(21).speed[4], 8100.0f);
  EXPECT_EQ(Page(22).speed[4], 9999.0f);
  EXPECT_EQ(Page(22).acceleration[6], -0.5f);
  // The source lies outside records 20 to 22, so it keeps its own time.
  EXPECT_EQ(Page(7).spawnTime, 99950);
}

// The first copy overwrites the source with 100 + 10 = 110. The second then starts from 110 and
// adds two steps, giving 130 and not 120.
TEST_F(PageOperationsTest, PasteOntoItsSourceCopiesTheIncrementedSource) {
  g_EditorRecord = 4;
  Page(4).spawnTime = 100;
  g_EditorPasteFirst = 4;
  g_EditorPasteCount = 2;
  g_EditorPasteTimeStep = 10;
  EditorRepeatPaste();
  EXPECT_EQ(Times(4, 2), (std::vector<int>{110, 130}));
}

TEST_F(PageOperationsTest, SortByTimeIsStableWithBlankRecordsLastAndTheTailUntouched) {
  PageTimes({300, 1, 100, 100, 1, 50});
  // Tags each record with its old index, which shows the order among equal times: the two at 100
  // must come out as 2, 3 and the two blanks as 1, 4.
  for (int r = 0; r < 6; ++r) Page(r).startX = static_cast<float>(r);
  for (int r = 6; r < 200; ++r) Page(r).spawnTime = 1;
  // Times this small would move to the front if the records from 200 on took part in the sort.
  Page(200).spawnTime = 5;
  Page(219).spawnTime = 2;
  EditorSortPageByTime(0);
  EXPECT_EQ(Times(0, 7), (std::vector<int>{50, 100, 100, 300, 1, 1, 1}));
  std::vector<float> origin;
  for (int r = 0; r < 6; ++r) origin.push_back(Page(r).startX);
  EXPECT_EQ(origin, (std::vector<float>{5, 2, 3, 0, 1, 4}));
  EXPECT_EQ(Page(200).spawnTime, 5);
  EXPECT_EQ(Page(219).spawnTime, 2);
}

// The spawn times 10 to 15 serve as tags here. The last expected value, 1, belongs to the first
// filler record of kind 4, which sorts between the kinds 3 and 5.
TEST_F(PageOperationsTest, SortByKindIsStableAndOtherModesDoNothing) {
  const std::vector<int> kinds = {3, 0, 5, 0, 3, 1};
  for (std::size_t r = 0; r < kinds.size(); ++r) {
    Page(static_cast<int>(r)).kind = static_cast<std::int8_t>(kinds[r]);
    Page(static_cast<int>(r)).spawnTime = static_cast<int>(r) + 10;
  }
  for (int r = 6; r < 200; ++r) Page(r).kind = 4;
  // Runs while the page is still unsorted, so that a mode wrongly taken as a sort would move
  // record 0.
  EditorSortPageByTime(2);
  EXPECT_EQ(Page(0).kind, 3);
  EditorSortPageByTime(1);
  std::vector<int> got;
  for (int r = 0; r < 6; ++r) got.push_back(Page(r).spawnTime);
  EXPECT_EQ(got, (std::vector<int>{11, 13, 15, 10, 14, 1}));
  EXPECT_EQ(Page(199).kind, 5);
}

// Reset leaves a spawn time of 1, so 77 marks the records that were not touched. From 218 a count
// of 5 reaches only 218 and 219.
TEST_F(PageOperationsTest, ClearStopsAtTheLastRecordAndAHundredClearsAll) {
  for (Enemy& e : g_EditPage) e.spawnTime = 77;
  g_EditorClearFirst = 218;
  g_EditorClearCount = 5;
  EditorClearMarked();
  EXPECT_EQ(Times(216, 4), (std::vector<int>{77, 77, 1, 1}));
  g_EditorClearFirst = 10;
  g_EditorClearCount = 3;
  EditorClearMarked();
  EXPECT_EQ(Times(9, 5), (std::vector<int>{77, 1, 1, 1, 77}));
  // The first index is still 10, yet the records before it are cleared as well.
  g_EditorClearCount = 100;
  EditorClearMarked();
  for (const Enemy& e : g_EditPage) EXPECT_EQ(e.spawnTime, 1);
}

// Starting at record 1 with -500, 400 is held at 1, 0 and 1 stay, 501 becomes 1, 1000 becomes 500
// and -7 is raised to 1. Record 0 lies before the start and keeps 400.
TEST_F(PageOperationsTest, RenumberShiftsFromTheShownRecordAndNeverBelowOne) {
  PageTimes({400, 400, 0, 1, 501, 1000, -7});
  g_EditorRecord = 1;
  g_EditorTimeShift = -500;
  EditorRenumber();
  EXPECT_EQ(Times(0, 7), (std::vector<int>{400, 1, 0, 1, 1, 500, 1}));
  g_EditorTimeShift = 250;
  g_EditorRecord = 219;
  Page(219).spawnTime = 10;
  EditorRenumber();
  EXPECT_EQ(Page(219).spawnTime, 260);
  // One past the page: the command is refused, and record 219 is not shifted a second time.
  g_EditorRecord = 220;
  EditorRenumber();
  EXPECT_EQ(Page(219).spawnTime, 260);
}

// Free slots are filled in order from the page's records; each becomes a
// live enemy of its kind's class, in its list by spawn time.
TEST_F(PageOperationsTest, SpawnFillsFreeSlotsWithLiveEnemiesOfTheirKinds) {
  // With slots 0 and 2 taken, the three records have to go to slots 1, 3 and 4 in page order.
  Slot(0).inUse = 1;
  Slot(2).inUse = 1;
  PageTimes({0, 0, 0, 0, 0});
  Page(3) = Page(4) = Page(5) = Page(0);
  Page(3).kind = 2;
  Page(3).spawnTime = 30;
  Page(4).kind = 5;
  Page(4).spawnTime = 20;
  Page(5).kind = 2;
  Page(5).spawnTime = 10;
  g_EditorSpawnFirst = 4;  // record 3
  g_EditorSpawnCount = 3;
  EditorSpawnRegistered();
  EXPECT_EQ(Slot(1).spawnTime, 30);
  EXPECT_EQ(Slot(3).spawnTime, 20);
  EXPECT_EQ(Slot(4).spawnTime, 10);
  for (int s : {1, 3, 4}) EXPECT_EQ(Slot(s).inUse, 1) << s;
  EXPECT_EQ(Slot(5).inUse, 0);
  ASSERT_EQ(g_EnemyTypeCList->Count(), 2);
  ASSERT_EQ(g_EnemyTypeFList->Count(), 1);
  // The dynamic casts show that the kind picks the class as well as the list: kind 2 gives
  // EnemyTypeC and kind 5 EnemyTypeF.
  EXPECT_NE(dynamic_cast<EnemyTypeC*>(g_EnemyTypeCList->First()), nullptr);
  EXPECT_NE(dynamic_cast<EnemyTypeF*>(g_EnemyTypeFList->First()), nullptr);
  // The list of kind 2 is kept in spawn-time order: slot 4's enemy first.
  EXPECT_EQ(RecordOfEnemy(g_EnemyTypeCList->First()), &Slot(4));
  EXPECT_EQ(RecordOfEnemy(g_EnemyTypeFList->First()), &Slot(3));
  EXPECT_EQ(LiveTimes(), (std::vector<int>{10, 20, 30}));
  EXPECT_TRUE(messages_.empty());
}

// From record 220 only one of two can be spawned, hence the message. From 219 both fit exactly up
// to the page end, and there is none.
TEST_F(PageOperationsTest, SpawnSaysSoWhenThePageOrTheSlotsRunOut) {
  struct Run {
    int first;
    int count;
    int spawned;
    bool message;
  };
  for (const Run& r : std::vector<Run>{{220, 2, 1, true}, {219, 2, 2, false}, {1, 1, 1, false}}) {
    // Lists and slots are emptied in each round so that the enemy count belongs to that round
    // alone.
    for (TaskList* list : EnemyKindLists()) list->Clear();
    for (Enemy& e : g_RegisteredEnemies) e.Reset();
    messages_.clear();
    g_EditorSpawnFirst = r.first;
    g_EditorSpawnCount = r.count;
    EditorSpawnRegistered();
    EXPECT_EQ(LiveEnemyCount(), r.spawned) << r.first;
    EXPECT_EQ(messages_.size(), r.message ? 1u : 0u) << r.first;
  }
  // Every slot in use: nothing is made, and the message.
  for (TaskList* list : EnemyKindLists()) list->Clear();
  for (int s = 0; s < 500; ++s) Slot(s).inUse = 1;
  messages_.clear();
  g_EditorSpawnFirst = 1;
  g_EditorSpawnCount = 1;
  EditorSpawnRegistered();
  EXPECT_EQ(LiveEnemyCount(), 0);
  EXPECT_EQ(messages_, (std::vector<std::string>{LimitMessage()}));
}

// No enemy class exists for kind 7, so nothing goes live, but the slot is still marked as used.
TEST_F(PageOperationsTest, SpawnOfAKindWithoutClassStillTakesTheSlot) {
  Page(0).kind = 7;
  EditorSpawnRegistered();
  EXPECT_EQ(Slot(0).inUse, 1);
  EXPECT_EQ(LiveEnemyCount(), 0);
}

// In spawn-time order the enemies sit on slots 2, 1, 0 and 3. The tie at 40 goes to kind 0 on slot
// 1, although slot 0 was filled first.
TEST_F(PageOperationsTest, DeleteTakesTheNthBySpawnTimeEarlierPoolFirst) {
  Live(0, 2, 40);
  Live(1, 0, 40);
  Live(2, 1, 10);
  Live(3, 0, 90);
  // Four are alive, so a fifth cannot be found and nothing is removed.
  g_EditorDeleteIndex = 5;
  EditorDeleteMarked();
  EXPECT_EQ(LiveEnemyCount(), 4);
  g_EditorDeleteIndex = 2;  // of the two at 40, pool A's comes first
  EditorDeleteMarked();
  EXPECT_EQ(Slot(1).inUse, 0);
  // A time of 1 shows that the record was reset as a whole, not just marked free.
  EXPECT_EQ(Slot(1).spawnTime, 1);
  EXPECT_EQ(Slot(0).inUse, 1);
  EXPECT_EQ(LiveTimes(), (std::vector<int>{10, 40, 90}));
  EXPECT_EQ(g_EnemyTypeCList->Count(), 1);
}

// Kind 0 has the later times 50 and 60 and still comes first; an order by time would start with 5.
// Record 5 follows the last copy and must keep its 1234.
TEST_F(PageOperationsTest, CollectCopiesPoolByPoolNotByTime) {
  Live(0, 1, 5);
  Live(1, 1, 6);
  Live(2, 1, 7);
  Live(3, 0, 50);
  Live(4, 0, 60);
  Page(5).spawnTime = 1234;
  EditorCollectLiveEnemies();
  EXPECT_EQ(Times(0, 6), (std::vector<int>{50, 60, 5, 6, 7, 1234}));
  EXPECT_EQ(Page(0).kind, 0);
  EXPECT_EQ(Page(2).kind, 1);
}

// Uses two kinds and two slots far apart, so clearing just one list or only the first slots would
// be noticed.
TEST_F(PageOperationsTest, ClearingTheRegisteredSlotsDeletesEveryLiveEnemy) {
  Live(0, 0, 5);
  Live(7, 4, 6);
  EditorClearRegistered();
  EXPECT_EQ(LiveEnemyCount(), 0);
  EXPECT_EQ(Slot(7).inUse, 0);
}

}  // namespace
