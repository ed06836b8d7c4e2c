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
  // The next wakes a millisecond after its due time: on time, owing
  // nothing, it reads now.
  updates.push_back({1501, 1500, false, 1501});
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

// Each update's moment as the frame tick runs `updates`: never earlier
// than its due time nor the moment before, never later than now.
std::vector<plat::ReadMoment> Moments(const std::vector<Update>& updates) {
  InputPace pace;
  std::vector<plat::ReadMoment> moments;
  for (const Update& u : updates) {
    moments.push_back(NextReadMoment(pace, u.nowMs, u.scheduledMs, u.backToBack));
    const std::uint32_t asOf = moments.back().asOfMs;
    EXPECT_LE(asOf, u.nowMs);
    EXPECT_GE(asOf, u.scheduledMs) << "update " << moments.size() - 1 << " at " << u.nowMs;
    if (moments.size() > 1) {
      EXPECT_GE(asOf, moments[moments.size() - 2].asOfMs);
    }
  }
  return moments;
}

// The first update of `updates` whose moment is not now, or none.
std::size_t FirstNotNow(const std::vector<Update>& updates) {
  const std::vector<plat::ReadMoment> moments = Moments(updates);
  std::size_t i = 0;
  while (i < updates.size() && moments[i].asOfMs == updates[i].nowMs) ++i;
  return i;
}

// `count` frames drawn from `lo` to `hi` ms.
std::vector<std::uint32_t> RandomFrames(std::mt19937& random, std::size_t count, std::uint32_t lo, std::uint32_t hi) {
  std::vector<std::uint32_t> frames;
  for (std::size_t i = 0; i < count; ++i) frames.push_back(std::uniform_int_distribution<std::uint32_t>(lo, hi)(random));
  return frames;
}

// No stall, only frames that are slow, uneven, or slowing down for good or
// in waves: the loop loses no time in one piece worth making up, so each
// update reads as of now and a press is read by the first update after it,
// whether the machine keeps 60 frames a second on average or not; and so it
// does while it runs back to back making up what slow frames lost.
TEST(InputMomentTest, FramesThatAreNoStallReadNow) {
  std::mt19937 random(7);
  auto between = [&random](std::uint32_t lo, std::uint32_t hi) {
    return std::uniform_int_distribution<std::uint32_t>(lo, hi)(random);
  };
  std::vector<std::uint32_t> waves, spells, hiccups;
  while (waves.size() < 3000) waves = waves + Frames(between(20, 60), 4) + RandomFrames(random, between(6, 30), 40, 70);
  while (spells.size() < 3000) spells = spells + RandomFrames(random, between(40, 120), 2, 6) + RandomFrames(random, between(20, 50), 25, 40);
  while (hiccups.size() < 3000) hiccups = hiccups + Frames(between(20, 80), 5) + Frames(between(2, 8), 35);
  const struct {
    const char* name;
    std::vector<std::uint32_t> cycle;
  } patterns[] = {
      {"10/30", {10, 30}},
      {"12/30", {12, 30}},
      {"14/30", {14, 30}},
      {"15/35", {15, 35}},
      {"4/29/4", {4, 29, 4}},
      {"10/10/35", {10, 10, 35}},
      {"random 10-40", RandomFrames(random, 600, 10, 40)},
      {"jitter", RandomFrames(random, 600, 12, 21)},
      {"steady 20 ms", {20}},
      {"steady 33 ms", {33}},
      {"12 frames a second", {85}},
      {"8 frames a second", {125}},
      // A frame of 99 ms is no stall, however quick the others.
      {"5 ms and now and then 99 ms", Frames(30, 5) + Frames(1, 99)},
      {"15 ms, then 50 ms for good", RandomFrames(random, 200, 14, 16) + Frames(3000, 50)},
      {"4 ms, then 45 ms for good", RandomFrames(random, 200, 2, 6) + Frames(3000, 45)},
      {"4 ms, then 45-90 ms for good", Frames(150, 4) + RandomFrames(random, 3000, 45, 90)},
      {"fast, then 8 and 45 ms in turn", Frames(600, 4) + std::vector<std::uint32_t>{8, 45}},
      {"fast, then 8 and 60 ms in turn", Frames(600, 4) + std::vector<std::uint32_t>{8, 60}},
      {"slow, then fast for good", RandomFrames(random, 200, 45, 90) + Frames(3000, 4)},
      {"load in waves", waves},
      {"slow spells, then fast", spells},
      {"runs of 30 ms hiccups", hiccups},
  };
  for (const auto& p : patterns) {
    SCOPED_TRACE(p.name);
    std::vector<std::uint32_t> frames;
    while (frames.size() < 3000) frames = frames + p.cycle;
    const std::vector<Update> updates = Ticks(frames);
    EXPECT_EQ(FirstNotNow(updates), updates.size());
  }
}

// A stall is an update that comes 100 ms or more after the one before, and
// 25 ms or more later than the schedule's step and the loop's usual frame
// would have it: such an update reads as of a step after the update before
// it; one that comes a millisecond sooner reads now. On a loop that keeps
// time (frames of 5 ms), the 100 ms tell; on a machine of 12 frames a second
// (usual frame 85 ms, with steps of 16 and 17 ms, so 68 or 69 ms late),
// the 25 ms beyond it.
TEST(InputMomentTest, AStallIsAnUpdateAHundredMillisecondsAfterTheOneBefore) {
  const struct {
    std::uint32_t frameMs;  // the machine's frames
    std::uint32_t longMs;   // then one frame of this
    bool stall;
  } rows[] = {
      {5, 99, false}, {5, 100, true}, {85, 104, false}, {85, 111, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.longMs << " ms after frames of " << row.frameMs);
    const std::vector<Update> updates = Ticks(Frames(40, row.frameMs) + Frames(1, row.longMs) + Frames(1, 5));
    const std::vector<plat::ReadMoment> moments = Moments(updates);
    for (std::size_t i = 0; i < 41; ++i) ASSERT_EQ(moments[i].asOfMs, updates[i].nowMs) << "update " << i;
    const Update& before = updates[40];
    const Update& after = updates[41];
    ASSERT_EQ(after.nowMs - before.nowMs, row.longMs);
    EXPECT_EQ(moments[41].asOfMs, row.stall ? before.nowMs + (after.scheduledMs - before.scheduledMs) : after.nowMs);
  }
}

// The usual frame leaves out the latest quarter of the last 24 updates. A
// loop that keeps time but for updates 120 ms late now and then (each the
// loop's own stall, each followed by one back on time): with six of those
// among the last 24, the next such update is a stall still; with seven,
// 120 ms late is the loop's usual frame and it reads now.
TEST(InputMomentTest, TheUsualFrameLeavesOutTheLatestQuarter) {
  for (const std::size_t slow : {6u, 7u}) {
    SCOPED_TRACE(testing::Message() << slow << " late updates of 24");
    std::vector<Update> updates;
    for (std::uint32_t tick = 0; tick < 32; ++tick) {
      const std::uint32_t due = 1000 + FrameDueOffsetMs(tick);
      const bool late = tick == 31 || (tick >= 8 && (tick - 8) % 3 == 1 && (tick - 8) / 3 < slow);
      updates.push_back({late ? due + 120 : due, due, late, 0});
    }
    const std::vector<plat::ReadMoment> moments = Moments(updates);
    ASSERT_NE(moments[9].asOfMs, updates[9].nowMs) << "the first is a stall";
    EXPECT_EQ(moments[31].asOfMs == updates[31].nowMs, slow == 7u) << "the one after them";
  }
}

// A stall counts wherever the loop stood still (drawing a frame, or
// waiting for its due time) and whatever came before it: a frame that
// overran its due time, a stall of its own, a second's close that dropped a
// catch-up, the first updates of a run; and a long frame or a hiccup in a
// catch-up throws away nothing still owed. Each update from the stall's
// until the loop is back on time reads as of its due time, and as late
// again as the update before the stall ran after its own.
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
    std::map<std::size_t, std::uint32_t> stalledInWait = {};
  } rows[] = {
      // Most of a quick frame is its wait: a stall there is a stall all the
      // same, though the tick before the update waited.
      {"while it waits", Frames(30, 5) + Frames(60, 5), 31, {{30, 200}}},
      {"while it waits, after a late frame", Frames(29, 5) + Frames(1, 25) + Frames(61, 5), 31, {{30, 300}}},
      {"while it waits, then in a frame", Frames(30, 5) + Frames(1, 205) + Frames(60, 5), 30, {{29, 100}}},
      {"after a late frame", Frames(30, 5) + Frames(1, 25) + Frames(1, 205) + Frames(60, 5), 32},
      {"after a stall", Frames(30, 5) + Frames(1, 305) + Frames(1, 105) + Frames(60, 5), 31},
      {"three in a row", Frames(30, 5) + Frames(1, 105) + Frames(1, 205) + Frames(1, 105) + Frames(60, 5), 31},
      {"after a second's close", cutShort + Frames(close - cutShort.size(), 5) + Frames(1, 205) + Frames(60, 5), close + 1},
      {"in the first updates", Frames(2, 5) + Frames(1, 305) + Frames(60, 5), 3},
      {"two in a row in the first updates", Frames(2, 5) + Frames(1, 305) + Frames(1, 205) + Frames(60, 5), 3},
      {"with long frames in its catch-up",
       Frames(30, 5) + Frames(1, 305) + Frames(5, 5) + Frames(1, 27) + Frames(5, 5) + Frames(1, 27) + Frames(60, 5),
       31},
      // A hiccup loses more than the usual frame would: the loop stood still
      // a while, it is not too slow to make the stall up.
      {"with hiccups in its catch-up",
       Frames(30, 5) + Frames(1, 305) + Frames(5, 5) + Frames(1, 45) + Frames(5, 5) + Frames(1, 60) +
           Frames(1, 27) + Frames(60, 5),
       31},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<Update> updates = Ticks(row.frames, row.stalledInWait);
    const std::vector<plat::ReadMoment> moments = Moments(updates);
    const Update& before = updates[row.stallUpdate - 1];
    const std::uint32_t behind = before.nowMs - before.scheduledMs;
    std::size_t madeUp = 0;
    for (std::size_t i = row.stallUpdate; i < updates.size() && (updates[i].backToBack || i == row.stallUpdate); ++i) {
      EXPECT_EQ(moments[i].asOfMs, updates[i].scheduledMs + behind) << "update " << i << " at " << updates[i].nowMs;
      ++madeUp;
    }
    EXPECT_GT(madeUp, 15u);
  }
}

// A machine running behind for want of speed still stood still in a stall:
// the stall's update reads as of a step after the update before, and the
// next as of their due times. It cannot make the time up, so once it has
// fallen a standstill further behind it reads as of now again: at once on
// a machine already slow (frames of 25 ms), and on one that slows down in a
// stall's catch-up (frames of 5 ms, then of 25 ms), once its usual frame
// has caught up with it, whatever it gained before.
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
  // A stall of 200 ms made up in part by eight quick frames, then frames of
  // 25 ms from update 20 on: its usual frame is the slow one from update 26,
  // and update 29 has fallen a standstill behind since.
  const std::vector<Update> updates = Ticks(Frames(10, 5) + Frames(1, 205) + Frames(8, 5) + Frames(60, 25));
  const std::vector<plat::ReadMoment> moments = Moments(updates);
  std::size_t i = 11;
  while (i < updates.size() && moments[i].asOfMs != updates[i].nowMs) ++i;
  EXPECT_EQ(i, 29u);
  ASSERT_LT(i, updates.size());
  EXPECT_NE(updates[i].scheduledMs, updates[i].nowMs) << "the second's close dropped it";
}

// A stall made up until the loop runs on time again: the update after the
// first wait owes nothing, though the wait overslept by 4 ms.
TEST(InputMomentTest, AnUpdateAfterAWaitOwesNothing) {
  const std::vector<std::uint32_t> frames = Frames(30, 5) + Frames(1, 205) + Frames(60, 5);
  std::size_t wait = 31;
  for (const std::vector<Update> ticks = Ticks(frames); ticks[wait + 1].backToBack;) ++wait;
  const std::vector<Update> updates = Ticks(frames, {{wait, 4}});
  ASSERT_GT(updates[wait].nowMs, updates[wait].scheduledMs) << "the last update of the catch-up runs late";
  ASSERT_FALSE(updates[wait + 1].backToBack);
  ASSERT_EQ(updates[wait + 1].nowMs, updates[wait + 1].scheduledMs + 4);
  EXPECT_EQ(Moments(updates)[wait + 1].asOfMs, updates[wait + 1].nowMs);
}

}  // namespace
