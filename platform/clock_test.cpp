/*
 * Checks the fake clock's arithmetic, the free functions through an installed clock, and that the
 * real clock does not wake early. Fake time gives exact expected numbers; the real clock is only
 * held to a lower bound, since a busy machine may wake it late. ScopedClock puts the former clock
 * back when each block or test ends.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(ClockTest, FakeClockMovesOnlyWhenTold) {
  FakeClock clock(1000, 2);
  EXPECT_EQ(clock.NowMs(), 1000u);
  EXPECT_EQ(clock.NowMs(), 1000u);
  clock.SleepMs(100);
  EXPECT_EQ(clock.NowMs(), 1100u);
  clock.YieldThread();
  EXPECT_EQ(clock.NowMs(), 1102u);
  clock.SleepMs(0);  // gives up the slice: a yield step
  EXPECT_EQ(clock.NowMs(), 1104u);
  clock.Advance(6);
  EXPECT_EQ(clock.NowMs(), 1110u);
  clock.Set(0xFFFFFFFF);
  clock.Advance(2);
  EXPECT_EQ(clock.NowMs(), 1u);  // wraps like the system timer
  // SleepMs(100) and SleepMs(0) count; the latter moved by the yield step but is not a counted
  // yield.
  EXPECT_EQ(clock.sleeps(), 2u);
  EXPECT_EQ(clock.yields(), 1u);
}

TEST(ClockTest, BusyWaitThroughTheFreeFunctionsEndsOnAFakeClock) {
  FakeClock clock(5000);
  {
    ScopedClock installed(clock);
    const std::uint32_t start = TimeMs();
    const std::uint32_t due = 16;
    int yields = 0;
    // Each yield adds the default step of 1, so the loop ends at 5016.
    while (TimeMs() - start < due) {
      YieldThread();
      ++yields;
    }
    EXPECT_EQ(yields, 16);
    SleepMs(120);
    EXPECT_EQ(TimeMs(), 5136u);
    EXPECT_EQ(&CurrentClock(), &clock);
  }
  EXPECT_NE(&CurrentClock(), &clock);  // the system clock is back
}

TEST(ClockTest, SleepingUntilADeadlineEndsThereAndNeverEarly) {
  FakeClock fake(1000);
  fake.SleepUntilMs(1016);
  EXPECT_EQ(fake.NowMs(), 1016u);
  fake.SleepUntilMs(1010);  // already passed: the clock stays
  EXPECT_EQ(fake.NowMs(), 1016u);
  fake.Set(0xFFFFFFF0u);
  fake.SleepUntilMs(5);  // ahead across the wrap
  EXPECT_EQ(fake.NowMs(), 5u);
  // The call whose deadline had passed is counted too.
  EXPECT_EQ(fake.sleeps(), 3u);

  SystemClock real;
  for (std::uint32_t ahead : {0u, 1u, 7u, 16u}) {
    const std::uint32_t deadline = real.NowMs() + ahead;
    real.SleepUntilMs(deadline);
    // An early wake-up would make the signed difference negative; an unsigned one could never show
    // it.
    EXPECT_GE(static_cast<std::int32_t>(real.NowMs() - deadline), 0) << ahead;
  }
  real.SleepUntilMs(real.NowMs() - 1000);  // long past: returns at once
}

TEST(ClockTest, NestedClocksRestoreInOrder) {
  FakeClock outer(1);
  FakeClock inner(2);
  ScopedClock a(outer);
  {
    ScopedClock b(inner);
    EXPECT_EQ(TimeMs(), 2u);
  }
  EXPECT_EQ(TimeMs(), 1u);
}

}  // namespace
}  // namespace plat
