#include "core/input_moment.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/frame_schedule.h"
#include "core/globals.h"
#include "flow/frame_loop.h"
#include "platform/clock.h"

namespace {

// One update as the frame tick ran it, and the moment it read as of.
struct Update {
  std::uint32_t nowMs;
  std::uint32_t dueMs;  // before its read moved the schedule up
  bool backToBack;      // the tick before it did not wait
  std::uint32_t asOfMs;
  std::uint32_t lastLookMs;
};

// What the loop below runs.
struct Run {
  plat::FakeClock* clock = nullptr;
  const std::vector<std::uint32_t>* frameMs = nullptr;
  const std::map<std::size_t, std::uint32_t>* stalledInWait = nullptr;
  InputPace pace;
  std::size_t tick = 0;
  std::vector<Update> updates;
};
Run* g_Run = nullptr;

// The update reads as PollInput does: the moment, then the schedule moved
// up to it. A stall in the wait of the tick before comes first.
void ReadStep() {
  Run& run = *g_Run;
  const bool waited = g_LastTickWaited != 0;
  if (const auto stall = run.stalledInWait->find(run.tick - 1); run.tick > 0 && waited && stall != run.stalledInWait->end()) {
    run.clock->Advance(stall->second);
  }
  const std::uint32_t now = run.clock->NowMs();
  const std::uint32_t due = ScheduledUpdateMs();
  const plat::ReadMoment moment = NextReadMoment(run.pace, now, due, !waited);
  MoveScheduleUpTo(moment.asOfMs);
  run.updates.push_back({now, due, run.tick > 0 && !waited, moment.asOfMs, moment.lastLookMs});
}

// Frame i's drawing takes frameMs[i].
void DrawStep(RenderResources*, DeviceContext*) {
  Run& run = *g_Run;
  run.clock->Advance((*run.frameMs)[run.tick]);
  ++run.tick;
}

// The updates the frame tick runs from `startMs` when frame i's drawing
// takes frameMs[i]; a frame in `stalledInWait` stands still that many ms
// more once it has waited for its due time (if it waited), before the next
// update.
std::vector<Update> Ticks(const std::vector<std::uint32_t>& frameMs,
                          const std::map<std::size_t, std::uint32_t>& stalledInWait = {},
                          std::uint32_t startMs = 1000) {
  ResetGlobalsToInitialValues();
  plat::FakeClock clock(startMs);
  plat::ScopedClock use(clock);
  Run run;
  run.clock = &clock;
  run.frameMs = &frameMs;
  run.stalledInWait = &stalledInWait;
  g_Run = &run;
  StartSchedule(startMs);
  g_GameState = GameState::Title;
  const FrameSteps steps{&ReadStep, &DrawStep};
  while (run.tick < frameMs.size()) FrameTick(nullptr, nullptr, nullptr, steps);
  g_Run = nullptr;
  ResetGlobalsToInitialValues();
  return run.updates;
}

// `count` frames of `ms`.
std::vector<std::uint32_t> Frames(std::size_t count, std::uint32_t ms) { return std::vector<std::uint32_t>(count, ms); }

std::vector<std::uint32_t> operator+(std::vector<std::uint32_t> a, const std::vector<std::uint32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// `cycle` over and over until there are `count` frames.
std::vector<std::uint32_t> Repeat(const std::vector<std::uint32_t>& cycle, std::size_t count) {
  std::vector<std::uint32_t> frames;
  while (frames.size() < count) frames = frames + cycle;
  return frames;
}

std::int32_t Diff(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b); }

// Whether update `i` ran back to back and gained on the schedule: it came
// sooner after the update before than its due time after the moment before.
bool GainsBackToBack(const std::vector<Update>& updates, std::size_t i) {
  return i > 0 && updates[i].backToBack &&
         Diff(updates[i].nowMs, updates[i - 1].nowMs) < Diff(updates[i].dueMs, updates[i - 1].asOfMs);
}

// What every update keeps to, whatever the frames and the stalls: its
// moment lies between its due time and now, at least 16 ms after the
// moment before (so a tap of 110 ms is read held by 7 updates at most), and
// but in a catch-up that gains, no earlier than the update before ran (so
// whatever that one could have seen is read); its last look is when the
// update before read. The first fault, or "".
std::string FaultIn(const std::vector<Update>& updates) {
  for (std::size_t i = 0; i < updates.size(); ++i) {
    const Update& u = updates[i];
    const std::string at = "update " + std::to_string(i) + " at " + std::to_string(u.nowMs) + ": ";
    if (Diff(u.asOfMs, u.nowMs) > 0) return at + "read after now";
    if (Diff(u.asOfMs, u.dueMs) < 0) return at + "read before its due time";
    if (i == 0) continue;
    const Update& before = updates[i - 1];
    if (u.lastLookMs != before.nowMs) return at + "its last look is not when the update before read";
    if (Diff(u.asOfMs, before.asOfMs) < 16) {
      return at + "read " + std::to_string(Diff(u.asOfMs, before.asOfMs)) + " ms after the moment before";
    }
    if (!GainsBackToBack(updates, i) && Diff(u.asOfMs, before.nowMs) < 0) {
      return at + "read as of " + std::to_string(u.asOfMs) + ", before the update before ran";
    }
  }
  return "";
}

// On time, each update reads the keys as of its due time, even one that
// woke a few ms after it: so the schedule never moves, and the ticks end
// when those of a loop that wakes on the dot do.
TEST(InputMomentTest, AnUpdateOnTimeReadsItsDueTimeAndTheScheduleKeepsItsPace) {
  const std::vector<std::uint32_t> frames = Frames(200, 5);
  std::mt19937 random(3);
  std::map<std::size_t, std::uint32_t> oversleeps;
  for (std::size_t i = 0; i < frames.size(); ++i) oversleeps[i] = std::uniform_int_distribution<std::uint32_t>(0, 4)(random);
  const std::vector<Update> onTheDot = Ticks(frames);
  const std::vector<Update> late = Ticks(frames, oversleeps);
  ASSERT_EQ(FaultIn(late), "");
  ASSERT_EQ(late.size(), onTheDot.size());
  int woke = 0;
  for (std::size_t i = 0; i < late.size(); ++i) {
    ASSERT_EQ(late[i].dueMs, onTheDot[i].dueMs) << "update " << i;
    ASSERT_EQ(late[i].asOfMs, late[i].dueMs) << "update " << i;
    ASSERT_EQ(onTheDot[i].asOfMs, onTheDot[i].nowMs) << "update " << i;
    woke += late[i].nowMs != late[i].dueMs;
  }
  EXPECT_GT(woke, 100);
}

// A stall of 300 ms in a frame's drawing, or in its wait, on a loop that
// keeps time: the updates that make it up run back to back (4 ms each) and
// read as of their due times, the first of them after a standstill, until
// the loop runs on time again. Nothing is given up: every update is due
// when it was before the stall.
TEST(InputMomentTest, TheUpdatesThatMakeUpAStallReadTheirDueTimes) {
  for (const bool inWait : {false, true}) {
    SCOPED_TRACE(inWait ? "in the wait" : "in a frame");
    const std::vector<std::uint32_t> frames = Frames(30, 4) + Frames(1, inWait ? 4 : 304) + Frames(60, 4);
    const std::vector<Update> updates = inWait ? Ticks(frames, {{30, 300}}) : Ticks(frames);
    const std::vector<Update> without = Ticks(Frames(91, 4));
    ASSERT_EQ(FaultIn(updates), "");
    int behind = 0;
    for (std::size_t i = 0; i < updates.size(); ++i) {
      ASSERT_EQ(updates[i].dueMs, without[i].dueMs) << "update " << i;
      ASSERT_EQ(updates[i].asOfMs, updates[i].dueMs) << "update " << i;
      behind += updates[i].nowMs != updates[i].dueMs;
    }
    EXPECT_GT(behind, 20);
    EXPECT_EQ(updates.back().nowMs, updates.back().dueMs) << "caught up";
  }
}

// The same on a clock about to wrap.
TEST(InputMomentTest, AStallAcrossTheClocksWrap) {
  const std::vector<Update> updates = Ticks(Frames(3, 4) + Frames(1, 304) + Frames(40, 4), {}, 0xFFFFFF80u);
  ASSERT_EQ(FaultIn(updates), "");
  for (std::size_t i = 0; i < updates.size(); ++i) ASSERT_EQ(updates[i].asOfMs, updates[i].dueMs) << "update " << i;
  EXPECT_NE(updates[5].nowMs, updates[5].dueMs);
}

// A stall of 800 ms that the loop cannot make up before its second
// closes: the close gives up what is still behind, and the first update of
// the next second reads now, its due time.
TEST(InputMomentTest, ASecondsCloseGivesUpWhatIsBehind) {
  const std::vector<Update> updates = Ticks(Frames(40, 4) + Frames(1, 804) + Frames(60, 4));
  ASSERT_EQ(FaultIn(updates), "");
  std::size_t next = 41;
  while (next < updates.size() && updates[next].dueMs - updates[next - 1].asOfMs < 100) ++next;
  ASSERT_LT(next, updates.size()) << "no second closed";
  EXPECT_EQ(updates[next].asOfMs, updates[next].nowMs);
  for (std::size_t i = 41; i < next; ++i) EXPECT_EQ(updates[i].asOfMs, updates[i].dueMs) << "update " << i;
}

// Back from the background (updates off, ticks still paced): the first
// update, a run of its own, reads now.
TEST(InputMomentTest, BackFromTheBackgroundReadsNow) {
  InputPace pace;
  NextReadMoment(pace, 1000, 1000, false);
  pace.started = false;
  const plat::ReadMoment moment = NextReadMoment(pace, 5007, 5000, false);
  EXPECT_EQ(moment.asOfMs, 5007u);
  EXPECT_EQ(moment.lastLookMs, 5007u);
}

// A machine too slow for 60 frames a second runs all but flat out: once
// the loop's usual loss has learnt its frames (two dozen updates), its ticks
// wait for less than 2% of the time, light frames after heavy ones
// included, since what heavy ones lose beyond the usual loss is owed and
// made up by light ones. Steady, it reads the keys as they stand (a
// millisecond before at most: the step between due times is 16 or 17 ms),
// so a press is read by the first update after it.
TEST(InputMomentTest, AMachineTooSlowForSixtyFramesRunsFlatOut) {
  const struct {
    const char* name;
    std::vector<std::uint32_t> cycle;
    bool steady;
  } patterns[] = {
      {"10/30", {10, 30}, false},   {"14/30", {14, 30}, false},   {"15/35", {15, 35}, false},
      {"10/10/35", {10, 10, 35}, false}, {"8/40", {8, 40}, false}, {"8/45", {8, 45}, false},
      {"4/35", {4, 35}, false},     {"steady 18 ms", {18}, true}, {"steady 20 ms", {20}, true},
      {"steady 33 ms", {33}, true}, {"12 frames a second", {85}, true}, {"8 frames a second", {125}, true},
      {"5 frames a second", {200}, true},
  };
  for (const auto& p : patterns) {
    SCOPED_TRACE(p.name);
    const std::vector<std::uint32_t> frames = Repeat(p.cycle, 1500);
    const std::vector<Update> updates = Ticks(frames);
    ASSERT_EQ(FaultIn(updates), "");
    std::uint32_t drawn = 0;
    for (std::size_t i = kLossesKept; i + 1 < updates.size(); ++i) {
      drawn += frames[i];
      if (p.steady) {
        ASSERT_LE(updates[i].nowMs - updates[i].asOfMs, 1u) << "update " << i;
      }
    }
    const std::uint32_t waited = updates.back().nowMs - updates[kLossesKept].nowMs - drawn;
    EXPECT_LT(waited * 50, drawn) << waited << " ms waited in " << drawn << " ms drawn";
  }
}

// A loop whose quick frames make up its slow ones keeps time on the whole,
// its usual loss 0: light and heavy frames in turn (10 and 20 ms, 4, 29
// and 4), or frames of 7 to 12 ms with one in ten of 17 to 25 ms (the
// software renderer's): once the usual loss has learnt them (two dozen
// updates), each slow frame owes its loss, the quick ones make it up, and
// no update gives up time: each reads its due time, 60 a second.
TEST(InputMomentTest, ALoopThatKeepsTimeOnTheWholeKeepsItsPace) {
  std::mt19937 random(9);
  std::vector<std::uint32_t> software;
  while (software.size() < 1200) {
    software.push_back(std::uniform_int_distribution<std::uint32_t>(0, 9)(random) == 0
                           ? std::uniform_int_distribution<std::uint32_t>(17, 25)(random)
                           : std::uniform_int_distribution<std::uint32_t>(7, 12)(random));
  }
  const struct {
    const char* name;
    std::vector<std::uint32_t> frames;
  } patterns[] = {
      {"10/20", Repeat({10, 20}, 1200)},
      {"12/20", Repeat({12, 20}, 1200)},
      {"4/29/4", Repeat({4, 29, 4}, 1200)},
      {"7-12 ms, one in ten of 17-25", software},
  };
  for (const auto& p : patterns) {
    SCOPED_TRACE(p.name);
    const std::vector<Update> updates = Ticks(p.frames);
    ASSERT_EQ(FaultIn(updates), "");
    int behind = 0;
    for (std::size_t i = kLossesKept; i < updates.size(); ++i) {
      ASSERT_EQ(updates[i].asOfMs, updates[i].dueMs) << "update " << i;
      behind += updates[i].nowMs != updates[i].dueMs;
    }
    EXPECT_GT(behind, 100);
  }
}

// After a stall, a frame that does not gain ends the catch-up: it owes no
// more than the time since the update before, so it reads as of no
// earlier than when that one ran, and the schedule gives up the rest of the
// stall, the update after it due a step after its moment. So it goes
// whether the slow frame comes first or a few frames into the catch-up, is
// 1 or 17 ms slower than the step, or is a second stall.
TEST(InputMomentTest, AFrameThatDoesNotGainEndsTheCatchUp) {
  for (const std::uint32_t stallMs : {95u, 155u, 305u})
  for (const std::size_t quick : {0u, 1u, 2u, 4u})
  for (const std::uint32_t slowMs : {18u, 25u, 34u, 60u, 205u}) {
    SCOPED_TRACE(testing::Message() << "a stall of " << stallMs << " ms, " << quick << " quick frames, then one of "
                                    << slowMs << " ms");
    const std::vector<Update> updates =
        Ticks(Frames(60, 4) + Frames(1, stallMs) + Frames(quick, 4) + Frames(1, slowMs) + Frames(40, 4));
    ASSERT_EQ(FaultIn(updates), "");
    const std::size_t slow = 62 + quick;
    const Update& before = updates[slow - 1];
    const Update& after = updates[slow + 1];
    ASSERT_TRUE(updates[slow].backToBack);
    ASSERT_GT(before.nowMs - before.asOfMs, 20u) << "the catch-up was under way";
    EXPECT_GE(updates[slow].asOfMs, before.nowMs);
    EXPECT_GT(updates[slow].asOfMs, updates[slow].dueMs) << "nothing was given up";
    EXPECT_LE(after.dueMs - updates[slow].asOfMs, 17u);
  }
}

// Whatever the frames and the stalls, every update keeps to its bounds:
// steady, uneven, slowing or speeding up for good, in waves, hiccups alone,
// in runs and in cycles, stalls in a frame or in its wait, alone, two or
// three in a row with a few quick frames between, catch-ups with a frame
// 1 to 17 ms slower than the step or with one frame in ten of 17 to 25 ms,
// seconds' closes cutting catch-ups short.
TEST(InputMomentTest, EveryUpdateKeepsItsBoundsWhateverTheFrames) {
  std::mt19937 random(17);
  auto between = [&random](std::uint32_t lo, std::uint32_t hi) {
    return std::uniform_int_distribution<std::uint32_t>(lo, hi)(random);
  };
  for (int game = 0; game < 400; ++game) {
    std::vector<std::uint32_t> frames;
    std::map<std::size_t, std::uint32_t> inWait;
    const std::uint32_t lo = between(1, 14);
    const std::uint32_t hi = lo + between(0, 12);
    while (frames.size() < 600) {
      switch (between(0, 7)) {
        case 0:  // quick or uneven frames
          for (std::uint32_t i = between(5, 60); i > 0; --i) frames.push_back(between(lo, hi));
          break;
        case 1:  // slow frames
          for (std::uint32_t i = between(3, 40); i > 0; --i) frames.push_back(between(17, 200));
          break;
        case 2:  // stalls in a row, a few quick frames between
          for (std::uint32_t i = between(1, 3); i > 0; --i) {
            frames.push_back(between(50, 600));
            for (std::uint32_t q = between(0, 4); q > 0; --q) frames.push_back(between(2, 8));
          }
          break;
        case 3:  // a hiccup or a stall whose catch-up holds a frame slower than the step
          frames.push_back(between(0, 1) ? between(40, 99) : between(150, 300));
          for (std::uint32_t q = between(0, 4); q > 0; --q) frames.push_back(between(2, 8));
          frames.push_back(between(17, 34));
          break;
        case 4:  // catch-up frames of 7 to 12 ms, one in ten of 17 to 25
          frames.push_back(between(100, 400));
          for (std::uint32_t q = between(10, 60); q > 0; --q) frames.push_back(between(0, 9) ? between(7, 12) : between(17, 25));
          break;
        case 5:  // a stall in the wait
          inWait[frames.size()] = between(20, 500);
          frames.push_back(between(1, 8));
          break;
        case 6:  // hiccups in cycles
          for (std::uint32_t i = between(2, 10); i > 0; --i) {
            frames.push_back(between(30, 99));
            for (std::uint32_t q = between(1, 4); q > 0; --q) frames.push_back(4);
          }
          break;
        default:  // a long stall, which a second's close may cut short
          frames.push_back(between(600, 1200));
          break;
      }
    }
    const std::vector<Update> updates = Ticks(frames, inWait);
    ASSERT_EQ(FaultIn(updates), "") << "game " << game;
  }
}

}  // namespace
