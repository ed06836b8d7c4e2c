#include "core/input_moment.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One update as the frame tick runs it, and the moment it must read as of.
struct Update {
  std::uint32_t nowMs;
  std::uint32_t scheduledMs;
  bool backToBack;
  std::uint32_t asOfMs;
};

// Each update's moment, and its last look: when the update before it read.
void Play(const std::vector<Update>& updates, std::uint32_t base = 0) {
  InputPace pace;
  for (std::size_t i = 0; i < updates.size(); ++i) {
    const Update& u = updates[i];
    const plat::ReadMoment m = NextReadMoment(pace, base + u.nowMs, base + u.scheduledMs, u.backToBack);
    EXPECT_EQ(m.asOfMs - base, u.asOfMs) << "update " << i;
    EXPECT_EQ(m.lastLookMs - base, updates[i > 0 ? i - 1 : 0].nowMs) << "update " << i;
  }
}

// On time, every update reads the keys as they stand, even one that woke a
// millisecond after its due time.
TEST(InputMomentTest, OnTimeUpdatesReadNow) {
  Play({
      {1000, 1000, false, 1000},
      {1016, 1016, false, 1016},
      {1034, 1033, false, 1034},
      {1050, 1050, false, 1050},
  });
}

// A stall of 300 ms in the drawing of the frame due at 1016: the updates
// that make it up, back to back (each 4 ms), read as of their due times,
// the first of them after a standstill; the loop then keeps pace again.
TEST(InputMomentTest, TheUpdatesThatMakeUpAStallReadTheirDueTimes) {
  std::vector<Update> updates = {
      {1000, 1000, false, 1000},
      {1016, 1016, false, 1016},
      {1320, 1033, true, 1033},
  };
  // Due times of ticks 3 to 29 of the second; the catch-up gains 12 or 13
  // ms an update until it runs on time.
  std::uint32_t now = 1320;
  for (std::uint32_t tick = 3; tick < 30; ++tick) {
    const auto due = 1000 + static_cast<std::uint32_t>(tick * 1000.0 / 60.0);
    const bool late = now + 4 > due;
    now = late ? now + 4 : due;
    updates.push_back({now, due, late, due});
  }
  ASSERT_EQ(updates.back().nowMs, updates.back().scheduledMs) << "caught up";
  Play(updates);
}

// The same on a clock about to wrap.
TEST(InputMomentTest, AStallAcrossTheClocksWrap) {
  Play(
      {
          {0, 0, false, 0},
          {16, 16, false, 16},
          {320, 33, true, 33},
          {324, 50, true, 50},
      },
      0xFFFFFF00u);
}

// A machine too slow for 60 frames a second runs every update late, back to
// back, but loses no time in one piece: each update reads as of now, at 20,
// 25 and 33 ms a frame.
TEST(InputMomentTest, ASlowMachineReadsNow) {
  for (const std::uint32_t frameMs : {20u, 25u, 33u}) {
    SCOPED_TRACE(frameMs);
    std::vector<Update> updates = {{1000, 1000, false, 1000}};
    for (std::uint32_t tick = 1; tick < 60; ++tick) {
      const std::uint32_t now = 1000 + tick * frameMs;
      const auto due = 1000 + static_cast<std::uint32_t>(tick * 1000.0 / 60.0);
      updates.push_back({now, due, true, now});
    }
    Play(updates);
  }
}

// A machine running behind for want of speed cannot make up a stall: it
// reads as of now through one as through its slow frames.
TEST(InputMomentTest, AMachineRunningBehindReadsNowThroughAStall) {
  Play({
      {1000, 1000, false, 1000},
      {1025, 1016, true, 1025},
      {1050, 1033, true, 1050},
      {1375, 1050, true, 1375},  // a stall of 300 ms
      {1400, 1066, true, 1400},
  });
}

// An update that comes 11 ms later than the frame before it and the
// schedule's step is a slow frame: it reads as of now. One that comes 12 ms
// later is a stall: it reads its due time.
TEST(InputMomentTest, AStallIsAnUpdateTwelveMillisecondsLate) {
  Play({
      {1000, 1000, false, 1000},
      {1016, 1016, false, 1016},
      {1044, 1033, true, 1044},
      {1050, 1050, false, 1050},
      {1078, 1066, true, 1066},
      {1083, 1083, false, 1083},
  });
}

// When the frame tick closes a second, what is still behind is dropped:
// the first update of the next second reads now.
TEST(InputMomentTest, ASecondsCloseDropsWhatIsBehind) {
  Play({
      {1000, 1000, false, 1000},
      {1016, 1016, false, 1016},
      {1820, 1033, true, 1033},
      // The tick of that update closed the second at 1824.
      {1824, 1824, true, 1824},
      {1840, 1840, false, 1840},
  });
}

// Slow frames, then one that runs back to back and gains on the schedule
// (a heavy scene, then a light one): nothing was lost in one piece, so it
// reads as of now, however late it runs.
TEST(InputMomentTest, AnUpdateGainingAfterSlowOnesReadsNow) {
  Play({
      {1000, 1000, false, 1000},
      {1030, 1016, true, 1030},
      {1060, 1033, true, 1060},
      {1065, 1050, true, 1065},
  });
}

// Back from the background (updates off, ticks still paced): the loop kept
// its schedule, so the first update reads as of now.
TEST(InputMomentTest, BackFromTheBackgroundReadsNow) {
  Play({
      {1000, 1000, false, 1000},
      {5000, 5000, false, 5000},
  });
}

}  // namespace
