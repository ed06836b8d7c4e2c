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

// How long after its due time update `i` ran.
std::int32_t Lateness(const std::vector<Update>& updates, std::size_t i) {
  return static_cast<std::int32_t>(updates[i].nowMs - updates[i].scheduledMs);
}

// Whether update `i` runs back to back in a catch-up that gains on the
// clock: it gained (came sooner after the update before than the
// schedule's step between them), or stalled (came 5 ms or more later than
// its step) losing no more than the updates since the last one that lost
// had gained, the loop no further behind than then.
bool MakesUp(const std::vector<Update>& updates, std::size_t i) {
  if (i == 0 || !updates[i].backToBack) return false;
  if (Lateness(updates, i) < Lateness(updates, i - 1)) return true;
  if (Lateness(updates, i) < Lateness(updates, i - 1) + static_cast<std::int32_t>(kStallBeyondUsualMs)) return false;
  for (std::size_t k = i - 1; k > 0; --k) {
    if (Lateness(updates, k) >= Lateness(updates, k - 1)) return Lateness(updates, i) <= Lateness(updates, k);
  }
  return false;
}

// Each update's moment as the frame tick runs `updates`: never earlier
// than its due time nor the moment before, never later than now; and but
// in a catch-up that gains on the clock, never earlier than the update
// before ran, so whatever that update could have seen is read.
std::vector<plat::ReadMoment> Moments(const std::vector<Update>& updates) {
  InputPace pace;
  std::vector<plat::ReadMoment> moments;
  for (std::size_t i = 0; i < updates.size(); ++i) {
    const Update& u = updates[i];
    moments.push_back(NextReadMoment(pace, u.nowMs, u.scheduledMs, u.backToBack));
    const std::uint32_t asOf = moments.back().asOfMs;
    EXPECT_LE(asOf, u.nowMs);
    EXPECT_GE(asOf, u.scheduledMs) << "update " << i << " at " << u.nowMs;
    if (i > 0) {
      EXPECT_GE(asOf, moments[i - 1].asOfMs);
      if (!MakesUp(updates, i)) {
        EXPECT_GE(asOf, updates[i - 1].nowMs) << "update " << i << " at " << u.nowMs;
      }
    }
  }
  return moments;
}

// `count` frames drawn from `lo` to `hi` ms.
std::vector<std::uint32_t> RandomFrames(std::mt19937& random, std::size_t count, std::uint32_t lo, std::uint32_t hi) {
  std::vector<std::uint32_t> frames;
  for (std::size_t i = 0; i < count; ++i) frames.push_back(std::uniform_int_distribution<std::uint32_t>(lo, hi)(random));
  return frames;
}

// No stall, only frames that are slow or uneven from the start: once the
// loop's usual frame is known (the first two dozen updates tell it), it is
// their pace, so each update reads as of now and a press is read by the
// first update after it, whether the machine keeps 60 frames a second on
// average or not; and so it does while it runs back to back making up what
// slow frames lost.
TEST(InputMomentTest, FramesThatAreNoStallReadNow) {
  std::mt19937 random(7);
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
      {"8/45", {8, 45}},
      // A frame of 21 ms on a step of 16 is a stall of 5 ms.
      {"jitter up to 20 ms", RandomFrames(random, 600, 12, 20)},
      {"steady 20 ms", {20}},
      {"steady 33 ms", {33}},
      {"12 frames a second", {85}},
      {"8 frames a second", {125}},
      {"5 frames a second", {200}},
  };
  for (const auto& p : patterns) {
    SCOPED_TRACE(p.name);
    std::vector<std::uint32_t> frames;
    while (frames.size() < 3000) frames = frames + p.cycle;
    const std::vector<Update> updates = Ticks(frames);
    const std::vector<plat::ReadMoment> moments = Moments(updates);
    for (std::size_t i = kOverrunsKept; i < updates.size(); ++i) {
      ASSERT_EQ(moments[i].asOfMs, updates[i].nowMs) << "update " << i;
    }
  }
}

// A stall is an update that comes at least 5 ms later than the schedule's
// step and the loop's usual frame would have it: it reads as of a step
// after the update before it; one that comes a millisecond sooner reads
// now. On a loop that keeps time (frames of 5 ms, step 17 ms there), a
// frame of 22 ms; on a machine of 12 frames a second (frames of 85 ms,
// steps of 16 and 17 ms, so a usual overrun of 69 ms), one of 90 or 91 ms.
TEST(InputMomentTest, AStallIsAnUpdateFiveMillisecondsLaterThanItsUsualFrame) {
  const struct {
    std::uint32_t frameMs;  // the machine's frames
    std::uint32_t longMs;   // then one frame of this
    bool stall;
  } rows[] = {
      {5, 21, false}, {5, 22, true}, {5, 60, true}, {5, 99, true}, {85, 89, false}, {85, 91, true},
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
// loop that keeps time but for a frame of 30 ms now and then (13 or 14 ms
// late, each a stall at first, each made up by the next): with six of those
// among the last 24, the next such frame is a stall still; with seven, it
// is the loop's usual frame, and the update after it reads now.
TEST(InputMomentTest, TheUsualFrameLeavesOutTheLatestQuarter) {
  for (const std::size_t slow : {6u, 7u}) {
    SCOPED_TRACE(testing::Message() << slow << " late frames of 24");
    std::vector<std::uint32_t> frames = Frames(8, 5);
    for (std::size_t i = 0; i < slow; ++i) frames = frames + std::vector<std::uint32_t>{30, 5, 5};
    frames = frames + Frames(32 - frames.size(), 5) + Frames(1, 30) + Frames(1, 5);
    const std::vector<Update> updates = Ticks(frames);
    const std::vector<plat::ReadMoment> moments = Moments(updates);
    ASSERT_NE(moments[9].asOfMs, updates[9].nowMs) << "the first is a stall";
    EXPECT_EQ(moments[33].asOfMs == updates[33].nowMs, slow == 7u) << "the one after them";
  }
}

// A stall counts wherever the loop stood still (drawing a frame, or
// waiting for its due time) and whatever came before it: a frame that
// overran its due time, a second's close that dropped a catch-up, the first
// updates of a run. It owes its own time only: of stalls in a row, the
// last's is made up, what an earlier one still owed is dropped. A long
// frame or a hiccup in a catch-up that loses no more than the catch-up
// gained since its last loss throws away nothing still owed. From the last
// stall until the loop is back on time, each update reads as of its due
// time, as late again as the update before that stall ran after its own,
// and as of now once that is made up.
TEST(InputMomentTest, AStallOwesItsOwnTime) {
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
    std::size_t stallUpdate;  // the first update after the last stall
    std::map<std::size_t, std::uint32_t> stalledInWait = {};
  } rows[] = {
      // Most of a quick frame is its wait: a stall there is a stall all the
      // same, though the tick before the update waited.
      {"while it waits", Frames(30, 5) + Frames(60, 5), 31, {{30, 200}}},
      {"while it waits, after a late frame", Frames(29, 5) + Frames(1, 25) + Frames(61, 5), 31, {{30, 300}}},
      {"while it waits, then in a frame", Frames(30, 5) + Frames(1, 205) + Frames(60, 5), 31, {{29, 100}}},
      {"after a late frame", Frames(30, 5) + Frames(1, 25) + Frames(1, 205) + Frames(60, 5), 32},
      {"after a stall", Frames(30, 5) + Frames(1, 305) + Frames(1, 105) + Frames(60, 5), 32},
      {"three in a row", Frames(30, 5) + Frames(1, 105) + Frames(1, 205) + Frames(1, 105) + Frames(60, 5), 33},
      {"after a second's close", cutShort + Frames(close - cutShort.size(), 5) + Frames(1, 205) + Frames(60, 5), close + 1},
      {"in the first updates", Frames(2, 5) + Frames(1, 305) + Frames(60, 5), 3},
      {"two in a row in the first updates", Frames(2, 5) + Frames(1, 305) + Frames(1, 205) + Frames(60, 5), 4},
      {"with long frames in its catch-up",
       Frames(30, 5) + Frames(1, 305) + Frames(5, 5) + Frames(1, 27) + Frames(5, 5) + Frames(1, 27) + Frames(60, 5),
       31},
      {"with hiccups in its catch-up",
       Frames(30, 5) + Frames(1, 305) + Frames(5, 5) + Frames(1, 45) + Frames(5, 5) + Frames(1, 60) + Frames(60, 5),
       31},
      // Two frames in a row that lose: the second, a stall, owes its own.
      {"with a hiccup and a stall in a row in its catch-up",
       Frames(10, 5) + Frames(1, 305) + Frames(5, 5) + Frames(1, 60) + Frames(1, 105) + Frames(60, 5), 18},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<Update> updates = Ticks(row.frames, row.stalledInWait);
    const std::vector<plat::ReadMoment> moments = Moments(updates);
    const Update& before = updates[row.stallUpdate - 1];
    const std::uint32_t behind = before.nowMs - before.scheduledMs;
    std::size_t madeUp = 0;
    for (std::size_t i = row.stallUpdate; i < updates.size() && (updates[i].backToBack || i == row.stallUpdate); ++i) {
      EXPECT_EQ(moments[i].asOfMs, std::min(updates[i].nowMs, updates[i].scheduledMs + behind))
          << "update " << i << " at " << updates[i].nowMs;
      madeUp += moments[i].asOfMs != updates[i].nowMs;
    }
    EXPECT_GT(madeUp, 5u);
  }
}

// A frame that does not gain, after a stall, ends its making up: what was
// owed goes, and the update reads as of now, or, a stall itself, as of a
// step after the update before. So a stall followed by slow frames for good
// (below ten frames a second too), or by cycles of a hiccup and quick frames
// that do not make it up, reads every press by the first or second update
// after it; and once the loop's usual frame has caught up with slow frames
// (seven of them), they read now.
TEST(InputMomentTest, AFrameThatDoesNotGainEndsTheMakingUp) {
  const struct {
    const char* name;
    std::vector<std::uint32_t> cycle;  // after the stall, for good
    bool stalls;                       // its first frame that does not gain is a stall
    bool settles;                      // from the eighth frame on, each update reads now
  } rows[] = {
      {"20 ms", {20}, false, true},
      {"40 ms", {40}, true, true},
      {"60 ms", {60}, true, true},
      {"90 ms", {90}, true, true},
      {"150 ms", {150}, true, true},
      {"4 and 35 ms in turn", {4, 35}, true, false},
      {"90, 4, 4 and 4 ms", {90, 4, 4, 4}, true, false},
      {"60 and 4 ms", {60, 4}, true, false},
      {"80, 4 and 4 ms", {80, 4, 4}, true, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::uint32_t> frames = Frames(60, 5) + Frames(1, 155);
    while (frames.size() < 400) frames = frames + row.cycle;
    const std::vector<Update> updates = Ticks(frames);
    const std::vector<plat::ReadMoment> moments = Moments(updates);
    ASSERT_EQ(moments[61].asOfMs, updates[60].nowMs + (updates[61].scheduledMs - updates[60].scheduledMs))
        << "the stall";
    std::size_t first = 62;
    while (updates[first].nowMs - updates[first - 1].nowMs < updates[first].scheduledMs - updates[first - 1].scheduledMs) {
      ++first;
    }
    EXPECT_EQ(moments[first].asOfMs,
              row.stalls ? updates[first - 1].nowMs + (updates[first].scheduledMs - updates[first - 1].scheduledMs)
                         : updates[first].nowMs)
        << "update " << first;
    if (row.settles) {
      for (std::size_t i = 69; i < 200; ++i) EXPECT_EQ(moments[i].asOfMs, updates[i].nowMs) << "update " << i;
    }
  }
}

// A stall made up until the loop runs on time again: the update after the
// first wait owes nothing, though the wait overslept by a few ms (too few
// for a stall) and the update before it, the last of the catch-up, ran 10
// ms late still reading as of its due time.
TEST(InputMomentTest, AnUpdateAfterAWaitOwesNothing) {
  const std::vector<std::uint32_t> frames = Frames(30, 5) + Frames(1, 201) + Frames(60, 5);
  std::size_t wait = 31;
  for (const std::vector<Update> ticks = Ticks(frames); ticks[wait + 1].backToBack;) ++wait;
  for (const std::uint32_t overslept : {0u, 2u, 4u}) {
    SCOPED_TRACE(testing::Message() << "overslept by " << overslept << " ms");
    const std::vector<Update> updates = Ticks(frames, {{wait, overslept}});
    const std::vector<plat::ReadMoment> moments = Moments(updates);
    ASSERT_EQ(updates[wait].nowMs, updates[wait].scheduledMs + 10) << "the last update of the catch-up";
    ASSERT_EQ(moments[wait].asOfMs, updates[wait].scheduledMs);
    ASSERT_FALSE(updates[wait + 1].backToBack);
    ASSERT_EQ(updates[wait + 1].nowMs, updates[wait + 1].scheduledMs + overslept);
    EXPECT_EQ(moments[wait + 1].asOfMs, updates[wait + 1].nowMs);
  }
}

}  // namespace
