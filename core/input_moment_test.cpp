#include "core/input_moment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/frame_schedule.h"
#include "flow/paced_loop_test_support.h"

namespace {

using paced_loop::Ticks;
using paced_loop::Update;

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

// Whether update `i` stalled: it came more than two steps after the moment
// the update before read as of, its step included (the loop stood still,
// or a frame took that long).
bool Stalled(const std::vector<Update>& updates, std::size_t i) {
  return i > 0 && Diff(updates[i].nowMs, updates[i - 1].nowMs) - Diff(updates[i].dueMs, updates[i - 1].asOfMs) >
                      static_cast<std::int32_t>(kLongestStepMs);
}

// What every update keeps to, whatever the frames and the stalls: its
// moment lies between its due time and now, at least 16 ms after the
// moment before (so a tap of 110 ms is read held by 7 updates at most);
// its last look is when the update before read. One that reads as of
// before the update before ran, and does not gain back to back, keeps what
// the loop is behind for the frames to come to make up: no more than
// kUnevenBehindMs, or, making up a stall (since the loop last read the keys
// as they stood), than the furthest behind a stall left it and a step more.
// The first fault, or "".
std::string FaultIn(const std::vector<Update>& updates) {
  std::int32_t stallLeftBehind = 0;  // the furthest, since the loop last read on time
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
    if (Stalled(updates, i)) stallLeftBehind = std::max(stallLeftBehind, Diff(u.nowMs, u.dueMs));
    const std::int32_t owed = Diff(u.nowMs, u.asOfMs);
    const std::int32_t mostBehind = std::max(static_cast<std::int32_t>(kUnevenBehindMs),
                                             stallLeftBehind + static_cast<std::int32_t>(kLongestStepMs));
    if (!GainsBackToBack(updates, i) && Diff(u.asOfMs, before.nowMs) < 0 && owed > mostBehind) {
      return at + "read as of " + std::to_string(owed) + " ms ago, before the update before ran";
    }
    if (owed == 0) stallLeftBehind = 0;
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

// A run of the loop starts anew: what a slow machine's frames told before
// the background, or the catch-up it was in, counts for nothing after. Back
// from the background, frames 13 ms slower than the step are uneven frames
// whose loss is kept: each of three reads its due time.
TEST(InputMomentTest, BackFromTheBackgroundTheLoopStartsAnew) {
  for (const bool inACatchUp : {false, true}) {
    SCOPED_TRACE(inACatchUp ? "after a catch-up that frames of 30 ms ended" : "after falling behind for good");
    InputPace pace;
    std::uint32_t now = 1000;
    plat::ReadMoment read = NextReadMoment(pace, now, now, false);
    // Each frame run back to back, its update due 16 ms after the moment before.
    auto frame = [&](std::uint32_t ms) {
      now += ms;
      read = NextReadMoment(pace, now, read.asOfMs + 16, true);
      return read;
    };
    if (inACatchUp) {
      frame(300);
      for (int i = 0; i < 3; ++i) frame(30);
    } else {
      for (int i = 0; i < kFallingBehindAfter + 2; ++i) frame(100);
    }
    pace.started = false;
    now = 9000;
    read = NextReadMoment(pace, now, now, false);
    for (int i = 0; i < 3; ++i) {
      const std::uint32_t due = read.asOfMs + 16;
      EXPECT_EQ(frame(29).asOfMs, due) << "frame " << i;
    }
  }
}

// `count` frames of `lo` to `hi` ms at random, from `seed`.
std::vector<std::uint32_t> Between(std::size_t count, std::uint32_t lo, std::uint32_t hi, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::uint32_t> frames;
  while (frames.size() < count) frames.push_back(std::uniform_int_distribution<std::uint32_t>(lo, hi)(random));
  return frames;
}

// A machine too slow for 60 frames a second runs all but flat out: once
// the loop has learnt its frames (two dozen updates), its ticks wait for
// less than 2% of the time, light frames after heavy ones included, since
// what heavy ones lose beyond the usual is owed and made up by light ones.
// Steady, from kFallingBehindAfter updates on, it reads the keys as they
// stand, to the millisecond: a press taken in the loop's pump just before
// an update, in the same millisecond as its read, is read by it. So also
// at 5 frames a second, where a second's close comes every 5 updates, and
// once a machine that ran quick frames slows down for good: what it ran
// before does not count.
TEST(InputMomentTest, AMachineTooSlowForSixtyFramesRunsFlatOut) {
  const struct {
    const char* name;
    std::vector<std::uint32_t> frames;
    bool steady;
  } patterns[] = {
      {"10/30", Repeat({10, 30}, 1500), false},
      {"14/30", Repeat({14, 30}, 1500), false},
      {"15/35", Repeat({15, 35}, 1500), false},
      {"10/10/35", Repeat({10, 10, 35}, 1500), false},
      {"8/40", Repeat({8, 40}, 1500), false},
      {"8/45", Repeat({8, 45}, 1500), false},
      {"4/35", Repeat({4, 35}, 1500), false},
      {"steady 18 ms", Frames(1500, 18), true},
      {"steady 20 ms", Frames(1500, 20), true},
      {"steady 25 ms", Frames(1500, 25), true},
      {"steady 33 ms", Frames(1500, 33), true},
      {"20 frames a second", Frames(1500, 50), true},
      {"12 frames a second", Frames(1500, 85), true},
      {"10 frames a second", Frames(1500, 100), true},
      {"8 frames a second", Frames(1500, 125), true},
      {"5 frames a second", Frames(1500, 200), true},
      {"4 ms, then steady 25 ms", Frames(100, 4) + Frames(1400, 25), true},
      {"4 ms, then 10 frames a second", Frames(100, 4) + Frames(1400, 100), true},
  };
  for (const auto& p : patterns) {
    SCOPED_TRACE(p.name);
    const std::vector<Update> updates = Ticks(p.frames);
    ASSERT_EQ(FaultIn(updates), "");
    std::size_t from = kLossesKept;
    while (p.frames[from - 1] != p.frames.back()) ++from;
    if (p.steady) from += kFallingBehindAfter;
    std::uint32_t drawn = 0;
    for (std::size_t i = from; i + 1 < updates.size(); ++i) {
      drawn += p.frames[i];
      if (p.steady) {
        ASSERT_EQ(updates[i].asOfMs, updates[i].nowMs) << "update " << i;
      }
    }
    const std::uint32_t waited = updates.back().nowMs - updates[from].nowMs - drawn;
    EXPECT_LT(waited * 50, drawn) << waited << " ms waited in " << drawn << " ms drawn";
  }
}

// A loop whose quick frames make up its slow ones keeps time on the whole:
// light and heavy frames in turn (10 and 20 ms, 4, 29 and 4), frames of 7 to
// 12 ms with one in ten of 17 to 25 ms (the software renderer's), or frames
// of 5 to 25, 8 to 24, 10 to 22 or 13 to 20 ms at random. What its slow
// frames leave it behind, several in a row more than a frame, is kept for
// its quick frames to make up, and no update gives up time: each reads its
// due time, the tick's pace, unless since it last read the keys as they
// stood the loop has been more than kUnevenBehindMs behind, or has run
// kFallingBehindAfter frames in a row that did not gain (as a machine that
// falls behind for good does).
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
    bool moreThanAFrameBehind;  // its slow frames come several in a row
  } patterns[] = {
      {"10/20", Repeat({10, 20}, 1200), false},
      {"12/20", Repeat({12, 20}, 1200), false},
      {"4/29/4", Repeat({4, 29, 4}, 1200), false},
      {"7-12 ms, one in ten of 17-25", software, false},
      {"random 5-25 ms", Between(1200, 5, 25, 1), true},
      {"random 8-24 ms", Between(1200, 8, 24, 2), true},
      {"random 10-22 ms", Between(1200, 10, 22, 3), true},
      {"random 13-20 ms", Between(1200, 13, 20, 4), true},
  };
  for (const auto& p : patterns) {
    SCOPED_TRACE(p.name);
    const std::vector<Update> updates = Ticks(p.frames);
    ASSERT_EQ(FaultIn(updates), "");
    int behind = 0;
    int beforeTheUpdateBefore = 0;
    bool tooFarBehind = false;  // since the loop last read on time
    int slowInARow = 0;
    for (std::size_t i = 1; i < updates.size(); ++i) {
      // A step that a second's close lengthened neither counts nor breaks a run.
      if (updates[i].dueMs - updates[i - 1].asOfMs <= kLongestStepMs) {
        slowInARow = updates[i].backToBack && !GainsBackToBack(updates, i) ? slowInARow + 1 : 0;
      }
      tooFarBehind = tooFarBehind || updates[i].nowMs - updates[i].dueMs > kUnevenBehindMs ||
                     slowInARow >= kFallingBehindAfter;
      if (!tooFarBehind) {
        ASSERT_EQ(updates[i].asOfMs, updates[i].dueMs) << "update " << i;
      }
      if (updates[i].asOfMs == updates[i].nowMs) tooFarBehind = false;
      behind += updates[i].nowMs != updates[i].dueMs;
      beforeTheUpdateBefore += Diff(updates[i].asOfMs, updates[i - 1].nowMs) < 0;
    }
    EXPECT_GT(behind, 100);
    if (p.moreThanAFrameBehind) {
      EXPECT_GT(beforeTheUpdateBefore, 0) << "the slow frames never left it more than a frame behind";
    }
  }
}

// After a stall, in a frame's drawing or in its wait, the quick frames
// that make it up may hold one slow frame, or a few once they have gained
// what those lose: the catch-up keeps what the stall left the loop behind
// and a step more. Whether the slow frame comes first or a few frames in,
// every update reads its due time and the loop is due where it would have
// been without the stall once it has caught up.
TEST(InputMomentTest, OneSlowFrameInACatchUpDoesNotEndIt) {
  for (const bool inWait : {false, true})
  for (const std::uint32_t stallMs : {95u, 155u, 305u})
  for (const std::size_t quick : {0u, 1u, 4u})
  for (const std::uint32_t slowMs : {18u, 25u, 33u}) {
    SCOPED_TRACE(testing::Message() << "a stall of " << stallMs << " ms" << (inWait ? " in a wait" : "") << ", "
                                    << quick << " quick frames, then one of " << slowMs << " ms");
    const std::uint32_t stallFrameMs = inWait ? 4 : stallMs;
    const std::map<std::size_t, std::uint32_t> stalledInWait =
        inWait ? std::map<std::size_t, std::uint32_t>{{60, stallMs - 4}} : std::map<std::size_t, std::uint32_t>{};
    const std::vector<std::uint32_t> frames = Frames(60, 4) + Frames(1, stallFrameMs) + Frames(quick, 4) +
                                              Frames(1, slowMs) + Frames(12, 4) + Frames(1, slowMs) + Frames(60, 4);
    const std::vector<Update> updates = Ticks(frames, stalledInWait);
    const std::vector<Update> without = Ticks(Frames(frames.size(), 4));
    ASSERT_EQ(FaultIn(updates), "");
    for (std::size_t i = 0; i < updates.size(); ++i) {
      ASSERT_EQ(updates[i].asOfMs, updates[i].dueMs) << "update " << i;
    }
    ASSERT_NE(updates[62 + quick].nowMs, updates[62 + quick].dueMs) << "the slow frame came in the catch-up";
    EXPECT_EQ(updates.back().dueMs, without.back().dueMs);
    EXPECT_EQ(updates.back().nowMs, updates.back().dueMs) << "caught up";
  }
}

// A frame that leaves the loop further behind than its catch-up allows
// ends it: frames of 40 ms or more straight after a stall at once, frames
// of 30 to 33 ms at the second (the catch-up allows one slow frame). That
// update reads as of when the
// update before ran, so every press that one could have seen is read, and
// the schedule gives up the rest, the update after it due a step after its
// moment. The catch-up then allows no more than that: each slow frame after
// it reads as of when the update before ran too.
TEST(InputMomentTest, AFrameThatLeavesTheLoopFurtherBehindEndsTheCatchUp) {
  for (const std::uint32_t stallMs : {95u, 155u, 305u})
  for (const std::uint32_t slowMs : {30u, 33u, 40u, 60u}) {
    SCOPED_TRACE(testing::Message() << "a stall of " << stallMs << " ms, then frames of " << slowMs << " ms");
    const std::vector<Update> updates = Ticks(Frames(20, 4) + Frames(1, stallMs) + Frames(5, slowMs) + Frames(40, 4));
    ASSERT_EQ(FaultIn(updates), "");
    const std::size_t first = 22;
    const std::size_t cut = first + (slowMs < 40 ? 1 : 0);
    for (std::size_t i = 21; i < cut; ++i) EXPECT_EQ(updates[i].asOfMs, updates[i].dueMs) << "update " << i;
    ASSERT_GT(updates[cut - 1].nowMs - updates[cut - 1].asOfMs, 20u) << "the catch-up was under way";
    for (std::size_t i = cut; i < first + 5; ++i) {
      ASSERT_TRUE(updates[i].backToBack);
      EXPECT_EQ(updates[i].asOfMs, updates[i - 1].nowMs) << "update " << i;
      EXPECT_GT(updates[i].asOfMs, updates[i].dueMs) << "update " << i << ": nothing was given up";
      EXPECT_LE(updates[i + 1].dueMs - updates[i].asOfMs, kLongestStepMs) << "update " << i;
    }
  }
}

// Outside a catch-up, what uneven frames leave the loop behind is kept for
// its quick frames to make up, up to kUnevenBehindMs: light and heavy
// frames in turn that lose on the whole (10 and 30 ms, 14 and 30, 5, 30
// and 30) read their due times until the update that would be more than
// that behind; it reads as of when the update before ran, and from then on
// the loop keeps no more than that: each update reads as of no earlier
// than the update before ran, or gains, until the loop runs on time again
// (as the second's close brings it). Then uneven frames may leave it that
// far behind once more.
TEST(InputMomentTest, UnevenFramesKeepWhatTheyLeaveBehindUpToATenthOfASecond) {
  const struct {
    const char* name;
    std::vector<std::uint32_t> cycle;
  } patterns[] = {{"10/30", {10, 30}}, {"14/30", {14, 30}}, {"5/30/30", {5, 30, 30}}};
  for (const auto& p : patterns) {
    SCOPED_TRACE(p.name);
    const std::vector<std::uint32_t> uneven = Repeat(p.cycle, 150);
    const std::vector<Update> updates = Ticks(Frames(30, 4) + uneven + Frames(60, 4) + uneven);
    ASSERT_EQ(FaultIn(updates), "");
    for (const std::size_t from : {std::size_t{30}, 30 + uneven.size() + 60}) {
      std::size_t cut = from;
      while (cut < from + uneven.size() && updates[cut].asOfMs == updates[cut].dueMs) ++cut;
      ASSERT_LT(cut, from + uneven.size()) << "never cut, from update " << from;
      const Update& u = updates[cut];
      EXPECT_GT(u.nowMs - u.dueMs, kUnevenBehindMs) << "update " << cut;
      EXPECT_LE(updates[cut - 1].nowMs - updates[cut - 1].asOfMs, kUnevenBehindMs) << "update " << cut - 1;
      EXPECT_EQ(u.asOfMs, updates[cut - 1].nowMs) << "update " << cut;
      for (std::size_t i = cut + 1; i < from + uneven.size() && updates[i].asOfMs != updates[i].nowMs; ++i) {
        ASSERT_TRUE(GainsBackToBack(updates, i) || Diff(updates[i].asOfMs, updates[i - 1].nowMs) >= 0) << "update " << i;
      }
    }
  }
}

// Whatever the frames and the stalls, every update keeps to its bounds:
// steady, uneven (frames of 2 to 30 ms at random among them), slowing or
// speeding up for good, in waves, hiccups alone,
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
      switch (between(0, 8)) {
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
        case 7:  // a long stall, which a second's close may cut short
          frames.push_back(between(600, 1200));
          break;
        default:  // frames of 2-30, 3-27 or 5-28 ms at random, that keep time on the whole
          for (std::uint32_t i = between(60, 200), low = between(2, 5); i > 0; --i) frames.push_back(between(low, 33 - low));
          break;
      }
    }
    const std::vector<Update> updates = Ticks(frames, inWait);
    ASSERT_EQ(FaultIn(updates), "") << "game " << game;
  }
}

}  // namespace
