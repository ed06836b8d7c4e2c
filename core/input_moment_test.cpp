#include "core/input_moment.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "core/frame_schedule.h"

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

// A machine running behind for want of speed still stood still in a stall:
// the stall's update reads as of a step after the update before, and the
// next as of their due times. It cannot make the time up, so once it has
// fallen a standstill further behind it reads as of now again.
TEST(InputMomentTest, AMachineRunningBehindDropsAStallItCannotMakeUp) {
  Play({
      {1000, 1000, false, 1000},
      {1025, 1016, true, 1025},
      {1050, 1033, true, 1050},
      {1375, 1050, true, 1067},  // a stall of 300 ms
      {1400, 1066, true, 1083},
      {1425, 1083, true, 1100},
      {1450, 1100, true, 1117},
      {1475, 1116, true, 1475},
  });
}

// Once the loop has kept time for a while, an update that comes 24 ms
// later than the schedule's step is a slow frame: it reads as of now. One
// that comes 25 ms later is a stall: it reads its due time.
TEST(InputMomentTest, AStallIsAnUpdateTwentyFiveMillisecondsLate) {
  std::vector<Update> updates;
  for (std::uint32_t tick = 0; tick < 30; ++tick) {
    const std::uint32_t due = 1000 + FrameDueOffsetMs(tick);
    updates.push_back({due, due, false, due});
  }
  // Ticks 30 to 36 of the second are due at 1500, 1516, 1533, 1550, 1566,
  // 1583 and 1600.
  for (const Update& u : std::vector<Update>{{1500, 1500, false, 1500},
                                             {1540, 1516, true, 1540},
                                             {1545, 1533, true, 1545},
                                             {1550, 1550, false, 1550},
                                             {1591, 1566, true, 1566},
                                             {1595, 1583, true, 1583},
                                             {1600, 1600, false, 1600}}) {
    updates.push_back(u);
  }
  Play(updates);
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

// The updates the frame tick runs from 1000 ms when frame i's update and
// drawing take frameMs[i]: it waits for each frame's due time when early,
// else runs the next back to back, and closes a second a thousand ms after
// the last one closed. A frame in `stalledInWait` stands still that many ms
// while it waits for its due time (if it waits): it wakes late, but it
// waited, so the update after it does not count as back to back.
std::vector<Update> Ticks(const std::vector<std::uint32_t>& frameMs,
                          const std::map<std::size_t, std::uint32_t>& stalledInWait = {}) {
  std::vector<Update> updates;
  std::uint32_t secondStart = 1000;
  std::uint32_t frameInSecond = 0;
  std::uint32_t now = 1000;
  bool backToBack = false;
  for (std::size_t i = 0; i < frameMs.size(); ++i) {
    ++frameInSecond;
    updates.push_back({now, secondStart + FrameDueOffsetMs(frameInSecond - 1), backToBack, 0});
    now += frameMs[i];
    const std::uint32_t due = secondStart + FrameDueOffsetMs(frameInSecond);
    backToBack = now >= due;
    now = std::max(now, due);
    if (const auto stall = stalledInWait.find(i); !backToBack && stall != stalledInWait.end()) now += stall->second;
    if (now - secondStart >= 1000) {
      secondStart = now;
      frameInSecond = 0;
    }
  }
  return updates;
}

// `count` frames of `ms`.
std::vector<std::uint32_t> Frames(std::size_t count, std::uint32_t ms) { return std::vector<std::uint32_t>(count, ms); }

std::vector<std::uint32_t> operator+(std::vector<std::uint32_t> a, const std::vector<std::uint32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Uneven frames lose no time in one piece: each update reads as of now,
// whether the machine keeps 60 frames a second on average or not.
TEST(InputMomentTest, UnevenFramesReadNow) {
  std::mt19937 random(7);
  std::vector<std::uint32_t> tenToForty, jitter;
  for (int i = 0; i < 600; ++i) {
    tenToForty.push_back(std::uniform_int_distribution<std::uint32_t>(10, 40)(random));
    jitter.push_back(std::uniform_int_distribution<std::uint32_t>(12, 21)(random));
  }
  const struct {
    const char* name;
    std::vector<std::uint32_t> cycle;
  } patterns[] = {
      {"10/30", {10, 30}}, {"12/30", {12, 30}},       {"14/30", {14, 30}},        {"15/35", {15, 35}},
      {"4/29/4", {4, 29, 4}}, {"10/10/35", {10, 10, 35}}, {"random 10-40", tenToForty}, {"jitter", jitter},
  };
  for (const auto& p : patterns) {
    SCOPED_TRACE(p.name);
    std::vector<std::uint32_t> frames;
    while (frames.size() < 600) frames = frames + p.cycle;
    std::vector<Update> updates = Ticks(frames);
    for (Update& u : updates) u.asOfMs = u.nowMs;
    Play(updates);
  }
}

// A stall counts wherever the loop stood still (drawing a frame, or
// waiting for its due time) and whatever came before it: a frame that
// overran its due time, a stall of its own, a second's close that dropped a
// catch-up; and a
// long frame in a catch-up throws away nothing still owed. Each update from
// the stall's until the loop is back on time reads as of its due time (give
// or take the few ms the frame before the stall overran; a long frame's
// extra is slowness, not standstill, and the updates after it read that
// much further on).
TEST(InputMomentTest, AStallCountsWhateverCameBeforeIt) {
  // A stall of 300 ms on frame 40 is still being made up as its second
  // closes at frame 60: the update that opens the next second runs back to
  // back.
  const std::vector<std::uint32_t> cutShort = Frames(40, 5) + Frames(1, 305);
  std::size_t close = cutShort.size();
  {
    const std::vector<Update> ticks = Ticks(cutShort + Frames(60, 5));
    while (ticks[close].scheduledMs != ticks[close].nowMs) ++close;
  }
  const struct {
    const char* name;
    std::vector<std::uint32_t> frames;
    std::size_t stallUpdate;  // the first update after the stall
    std::uint32_t aheadMs;    // how far ahead of its due time an update may read
    std::map<std::size_t, std::uint32_t> stalledInWait = {};
  } rows[] = {
      // Most of a quick frame is its wait: a stall there is a stall all the
      // same, though the tick before the update waited.
      {"while it waits", Frames(30, 5) + Frames(60, 5), 31, 10, {{30, 200}}},
      {"while it waits, after a late frame", Frames(29, 5) + Frames(1, 25) + Frames(61, 5), 31, 10, {{30, 300}}},
      {"while it waits, then in a frame", Frames(30, 5) + Frames(1, 205) + Frames(60, 5), 30, 10, {{29, 100}}},
      {"after a late frame", Frames(30, 5) + Frames(1, 25) + Frames(1, 205) + Frames(60, 5), 32, 10},
      {"after a stall", Frames(30, 5) + Frames(1, 305) + Frames(1, 105) + Frames(60, 5), 31, 10},
      {"three in a row", Frames(30, 5) + Frames(1, 105) + Frames(1, 205) + Frames(1, 105) + Frames(60, 5), 31, 10},
      {"after a second's close", cutShort + Frames(close - cutShort.size(), 5) + Frames(1, 205) + Frames(60, 5), close + 1, 10},
      {"with long frames in its catch-up",
       Frames(30, 5) + Frames(1, 305) + Frames(5, 5) + Frames(1, 27) + Frames(5, 5) + Frames(1, 27) + Frames(60, 5),
       31, 30},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<Update> updates = Ticks(row.frames, row.stalledInWait);
    InputPace pace;
    std::size_t madeUp = 0;
    for (std::size_t i = 0; i < updates.size(); ++i) {
      const Update& u = updates[i];
      const plat::ReadMoment m = NextReadMoment(pace, u.nowMs, u.scheduledMs, u.backToBack);
      if (i < row.stallUpdate) {
        continue;
      } else if (!u.backToBack && i > row.stallUpdate) {
        break;
      }
      EXPECT_LE(m.asOfMs, u.scheduledMs + row.aheadMs) << "update " << i << " at " << u.nowMs;
      ++madeUp;
    }
    EXPECT_GT(madeUp, 15u);
  }
}

}  // namespace
