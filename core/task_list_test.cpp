/*
 * Tests the object pool through Probe, a small game object that writes to a log whenever it is
 * updated or destroyed. The log shows the order of calls, Ids() shows the order of the active
 * list, and FreeCount() shows whether the slots came back. Most cases use a pool of four, small
 * enough to exhaust and to follow slot by slot. Probe finds its pool through g_TestList, so the
 * fixture sets that pointer before an object is made.
 */
#include "core/task_list.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

namespace {

// The pool that Probe's helpers and constructor use; null between tests.
TaskList* g_TestList = nullptr;

// A game object that records its updates and can be told to die or to
// spawn a follower while it updates.
class Probe : public Move {
 public:
  TASK_POOL_HELPERS(g_TestList)

  Probe(int id, std::vector<int>* log) : Move(g_TestList, 0.0f, 0.0f), id_(id), log_(log) {}
  ~Probe() override {
    // A destruction is logged as the negative id, so ids start at 1 to keep the two kinds of entry
    // apart.
    if (log_) log_->push_back(-id_);
  }

  static Probe* Make(int id, std::vector<int>* log) {
    void* slot = PoolTake();
    // The slot is checked before construction, because an exhausted pool returns null and nothing
    // may be built there.
    return slot ? new (slot) Probe(id, log) : nullptr;
  }

  int Update() override {
    log_->push_back(id_);
    // The new object is linked at the tail while the walk is still running, so the same walk
    // reaches it.
    if (spawnOnUpdate) Make(spawnOnUpdate, log_);
    return dieOnUpdate ? 0 : 1;
  }

  int id() const { return id_; }
  bool dieOnUpdate = false;
  int spawnOnUpdate = 0;

 private:
  int id_;
  std::vector<int>* log_;
};

class TaskListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The element size is that of Probe, not of Move, since a slot has to hold the whole object.
    list_ = new TaskList(static_cast<int>(sizeof(Probe)), 4);
    g_TestList = list_;
  }
  void TearDown() override {
    // Comes before the delete because the pool's destructor runs no object destructors. Probes
    // still alive log their end here, while log_ exists.
    list_->Clear();
    delete list_;
    g_TestList = nullptr;
  }
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (Task* t = list_->First(); t != list_->ActiveSentinel(); t = t->next) ids.push_back(static_cast<Probe*>(t)->id());
    return ids;
  }
  void ExpectSelfLinked() const {
    Task* s = list_->ActiveSentinel();
    EXPECT_EQ(s->next, s);
    EXPECT_EQ(s->previous, s);
  }

  TaskList* list_ = nullptr;
  std::vector<int> log_;
};

TEST_F(TaskListTest, CapacityIsExactAndTheFreedSlotIsReusedFirst) {
  std::vector<Probe*> made;
  for (int i = 1; i <= 4; ++i) made.push_back(Probe::Make(i, &log_));
  for (Probe* p : made) ASSERT_NE(p, nullptr);
  EXPECT_EQ(list_->FreeCount(), 0);
  // All four slots are in use, so Take returns null and no constructor runs.
  EXPECT_EQ(Probe::Make(5, &log_), nullptr);
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4}));  // the failed take changed nothing

  Probe* third = made[2];
  DeleteTask(third);
  EXPECT_EQ(log_, (std::vector<int>{-3}));  // the class destructor ran
  EXPECT_EQ(list_->FreeCount(), 1);
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 4}));

  Probe* again = Probe::Make(6, &log_);
  EXPECT_EQ(static_cast<void*>(again), static_cast<void*>(third));
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 4, 6}));  // appended at the tail

  DeleteTask(made[0]);
  DeleteTask(made[1]);
  // Objects 1 and 2 were freed in that order, so the slot of 2 is at the head of the free list.
  EXPECT_EQ(static_cast<void*>(Probe::Make(7, &log_)), static_cast<void*>(made[1]));  // last freed first
}

TEST_F(TaskListTest, SlotsComeInOrderAndGivenOnesFirst) {
  const auto step = static_cast<std::ptrdiff_t>(sizeof(Probe));
  auto* first = reinterpret_cast<std::byte*>(Probe::Make(1, &log_));
  auto* second = reinterpret_cast<std::byte*>(Probe::Make(2, &log_));
  EXPECT_EQ(second - first, step);
  DeleteTask(reinterpret_cast<Probe*>(first));
  EXPECT_EQ(reinterpret_cast<std::byte*>(Probe::Make(3, &log_)), first);
  // With the freed slot used up again, Take goes on to the third slot, which was never taken.
  EXPECT_EQ(reinterpret_cast<std::byte*>(Probe::Make(4, &log_)), second + step);
  EXPECT_EQ(list_->FreeCount(), 1);
}

TEST_F(TaskListTest, ErasingEveryObjectDuringAWalkVisitsEachOnce) {
  for (int i = 1; i <= 4; ++i) Probe::Make(i, &log_);
  std::vector<int> visited;
  TaskIter it(list_);
  while (it.HasNext()) {
    visited.push_back(static_cast<Probe*>(it.Next())->id());
    // Steps the cursor back to the predecessor before deleting, so the next Next() returns the
    // object that followed.
    it.EraseCurrent();
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(log_, (std::vector<int>{-1, -2, -3, -4}));
  EXPECT_EQ(list_->FreeCount(), 4);
  ExpectSelfLinked();
}

TEST_F(TaskListTest, ErasingEverySecondObjectKeepsTheWalkOnTrack) {
  for (int i = 1; i <= 4; ++i) Probe::Make(i, &log_);
  std::vector<int> visited;
  TaskIter it(list_);
  while (it.HasNext()) {
    Probe* p = static_cast<Probe*>(it.Next());
    visited.push_back(p->id());
    // Erasing 2 moves the cursor back to 1, whose next is now 3; no object is skipped or seen
    // twice.
    if (p->id() % 2 == 0) it.EraseCurrent();
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(Ids(), (std::vector<int>{1, 3}));
}

TEST_F(TaskListTest, UpdateAllDeletesAtOnceAndReachesObjectsAppendedDuringTheWalk) {
  Probe* a = Probe::Make(1, &log_);
  Probe* b = Probe::Make(2, &log_);
  Probe::Make(3, &log_);
  a->spawnOnUpdate = 10;  // appended at the tail, updated in this walk
  b->dieOnUpdate = true;
  list_->UpdateAll();
  // 2 dies between its own update and that of 3, and 10, created during the update of 1, comes
  // last.
  EXPECT_EQ(log_, (std::vector<int>{1, 2, -2, 3, 10}));
  EXPECT_EQ(Ids(), (std::vector<int>{1, 3, 10}));
  EXPECT_EQ(list_->FreeCount(), 1);
}

TEST_F(TaskListTest, UpdateAllWhoseObjectsAllDieLeavesAnEmptyList) {
  for (int i = 1; i <= 4; ++i) {
    Probe* p = Probe::Make(i, &log_);
    ASSERT_NE(p, nullptr);
    p->dieOnUpdate = true;
  }
  list_->UpdateAll();
  EXPECT_EQ(log_, (std::vector<int>{1, -1, 2, -2, 3, -3, 4, -4}));
  EXPECT_TRUE(list_->Empty());
  EXPECT_EQ(list_->FreeCount(), 4);
  ExpectSelfLinked();
}

TEST_F(TaskListTest, ClearDeletesFirstToLastAndIsHarmlessWhenEmpty) {
  list_->Clear();
  ExpectSelfLinked();
  EXPECT_EQ(list_->FreeCount(), 4);
  for (int i = 1; i <= 3; ++i) Probe::Make(i, &log_);
  list_->Clear();
  EXPECT_EQ(log_, (std::vector<int>{-1, -2, -3}));
  ExpectSelfLinked();
  EXPECT_EQ(list_->FreeCount(), 4);
}

TEST_F(TaskListTest, MoveNodeReordersAndInPlaceChangesNothing) {
  Probe* p1 = Probe::Make(1, &log_);
  Probe* p2 = Probe::Make(2, &log_);
  Probe* p3 = Probe::Make(3, &log_);
  // The node's own neighbours are passed, so it is unlinked and put back where it was.
  TaskList::MoveNode(p2->next, p2->previous, p2);
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3}));
  // Between the sentinel and the first object is the front of the list; 2 then becomes the tail.
  TaskList::MoveNode(p1, list_->ActiveSentinel(), p3);  // to the front
  EXPECT_EQ(Ids(), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(list_->ActiveSentinel()->previous, p2);
  EXPECT_EQ(p1->previous, p3);
}

class Marked : public Move {
 public:
  explicit Marked(TaskList* list) : Move(list, 0.0f, 0.0f) {}
  std::int32_t flag = 0;
};

TEST(TaskListMarkTest, MarkAllSetsTheFlagOfEveryObject) {
  // A local pool handed to the constructor directly, so this test needs neither the fixture nor
  // g_TestList.
  TaskList list(sizeof(Marked), 3);
  Marked* a = new (list.Take()) Marked(&list);
  Marked* b = new (list.Take()) Marked(&list);
  b->flag = 1;
  list.MarkAll(&Marked::flag);
  EXPECT_EQ(a->flag, 1);
  EXPECT_EQ(b->flag, 1);
  TaskList empty(sizeof(Marked), 1);
  empty.MarkAll(&Marked::flag);  // nothing to walk
  list.Clear();
}

}  // namespace
