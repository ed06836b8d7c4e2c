/*
 * Checks lock re-entry, waiting, joining on destruction and the event's flag, using real threads.
 * Each thread's result is read only after a wait or join, so the outcome does not hang on
 * scheduling.
 */
#include "platform/threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace plat {
namespace {

TEST(ThreadsTest, LockIsReentrantForItsHolder) {
  RecursiveLock lock;
  lock.Enter();
  lock.Enter();  // a plain mutex would hang here
  int shared = 0;
  Thread other = StartThread([&] {
    std::lock_guard<RecursiveLock> guard(lock);
    shared += 1;
  });
  // An increment let in too early would be overwritten here and leave 41; after both Leaves it
  // gives 42.
  shared = 41;  // still held twice: the other thread cannot have run its part
  lock.Leave();
  lock.Leave();
  other.Join();
  EXPECT_EQ(shared, 42);
}

TEST(ThreadsTest, StartedThreadRunsAndCanBeWaitedFor) {
  std::atomic<int> runs{0};
  Thread thread = StartThread([&] { runs.fetch_add(1); });
  EXPECT_TRUE(thread.WaitMs(60000));
  EXPECT_FALSE(thread.Running());
  EXPECT_EQ(runs.load(), 1);
  Thread never;
  EXPECT_FALSE(never.Running());
  EXPECT_TRUE(never.WaitMs(0));
  never.Join();
}

TEST(ThreadsTest, DroppingTheHandleWaitsForTheThread) {
  std::vector<int> order;
  std::mutex mutex;
  {
    Thread thread = StartThread([&] {
      std::lock_guard<std::mutex> guard(mutex);
      order.push_back(1);
    });
  }
  // No lock is needed here: the handle's destructor has already joined the thread.
  order.push_back(2);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(ThreadsTest, NamedEventIsKeptAndNeverWaitedOn) {
  NamedEvent event("STGLoad");
  EXPECT_EQ(event.Name(), "STGLoad");
  EXPECT_FALSE(event.Signalled());
  event.Set();
  EXPECT_TRUE(event.Signalled());
}

}  // namespace
}  // namespace plat
