// The moment each update reads the keys and the pad as of.
//
// An update on time reads them as they stand. When the loop stands still
// (a stall: the machine busy elsewhere, a frame that takes long, a short
// hiccup as much as a long freeze), the frame tick runs the updates it is
// behind back to back; while they gain on the clock each stands for the
// moment it was due and reads the keys as they stood then, so a tap or a
// held direction counts for the updates of its own time, and a tap moves a
// menu as often as it would have on time. A frame that does not gain ends
// that, what was owed going at once, so a press is read by the first or
// second update after it but in a catch-up that gains, where it counts at
// its own moment.
//
// The arithmetic, update by update, with `gap` the time since the update
// before, `step` the schedule's step between their due times (16 or 17 ms;
// a second's close moves the schedule up to the clock, so that step takes
// in all the loop was behind) and `owed` how far the moment lags the clock:
//
// - The usual frame: each update's overrun (gap - step) is kept for the
//   last kOverrunsKept updates. Of those known, the latest quarter, rounded
//   up, is left out (6 of 24; of one, none), and the latest of the rest is
//   the usual overrun (0 when the loop usually keeps time or gains). So a
//   few stalls in a row do not move it, and a machine that slows down for
//   good moves it within seven frames.
// - A stall: gap >= step + usual overrun + kStallBeyondUsualMs. The first
//   update of a run (at start, back from the background) has nothing to
//   measure against and is never one.
// - An update after a wait, and no stall, owes nothing, even one that
//   overslept.
// - An update run back to back that gains (gap < step) makes up what it
//   gains: owed -= step - gap, down to 0.
// - One that does not gain loses lost = gap - step. A stall in a catch-up
//   (owed > 0) whose loss is no more than the updates since the last loss
//   gained, the loop no further behind than then, adds it: owed += lost.
//   Otherwise what was owed goes: a stall owes its own time only
//   (owed = lost: it reads as of a step after the update before), any
//   other update nothing (owed = 0). So stalls in a row, slow frames, a
//   machine below ten frames a second, or cycles of a hiccup and quick
//   frames that do not make it up, never read a press later than the
//   update after the one that could first have seen it.
// - The moment is now - owed: never before the update's due time nor the
//   moment before, never after now.
#pragma once

#include <array>
#include <cstdint>

#include "platform/input.h"

// How much later than the schedule's step and the loop's usual frame an
// update must come to be a stall. Small, so that a hiccup of a few frames is
// made up as a long stall is (a frame that reads the keys as they stand
// while the loop runs back to back can read a short tap one time too many),
// and above the millisecond or two a wait may oversleep.
inline constexpr std::uint32_t kStallBeyondUsualMs = 5;

// How many of the last updates tell the loop's usual frame.
inline constexpr int kOverrunsKept = 24;

// What the reads of one run of the loop remember, update to update.
struct InputPace {
  bool started = false;  // false: the next update reads now and starts anew, on the same usual frame
  std::uint32_t lastNowMs = 0;        // when the last update read
  std::uint32_t lastScheduledMs = 0;  // when it was due
  std::array<std::int32_t, kOverrunsKept> overrunsMs{};  // the last updates' lateness on the step
  int overrunCount = 0;               // how many of them there are yet
  int nextOverrun = 0;                // the one the next replaces
  std::uint32_t owedMs = 0;           // how far the last moment lagged the clock
  std::uint32_t gainedSinceLossMs = 0;  // what the updates gained since the last that did not gain
};

// The moment for an update running at `nowMs` that was due at
// `scheduledMs`; `backToBack` when the tick before it ran past its due time
// without waiting. Its last look is when the update before it read.
plat::ReadMoment NextReadMoment(InputPace& pace, std::uint32_t nowMs, std::uint32_t scheduledMs, bool backToBack);
