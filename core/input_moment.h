// The moment each update reads the keys and the pad as of, which is also
// when the frame tick takes that update to have been due: the schedule
// moves up to it (MoveScheduleUpTo, core/frame_schedule.h).
//
// An update reads the keys as they stood when it was due. When the loop
// stands still (the machine busy elsewhere, a frame that takes long, a
// short hiccup as much as a long freeze) the frame tick runs the updates it
// is behind back to back; while they gain on the clock each stands for its
// own due time, so a tap or a held direction counts for the updates of its
// own time. An update that does not gain ends that: it owes only what it
// lost beyond the loop's usual frame, and the schedule gives up the rest,
// as a second's close gives up what is still behind. So:
//
// - No update is ever due less than a step (16 or 17 ms) after the one
//   before, and each reads as of its due time: a tap of up to 110 ms is read
//   held by at most 7 updates, fewer than a menu's repeat delay of 8,
//   however the loop stalls, and nothing ever runs back to back reading the
//   keys as they stand.
// - A press is read by the first or second update after it: an update run
//   back to back that does not gain reads as of a step after the one before
//   ran or later, one after a wait as of a due time after it. Only while a
//   catch-up gains does a press wait longer, for the update due at its
//   moment.
//
// The arithmetic, update by update, with `gap` the time since the update
// before read, `step` the time between their due times (16 or 17 ms; a
// second's close moves the schedule up to the clock, so that step takes in
// all the loop was behind), `lost` = gap - step (below 0: it gained),
// `late` how long after its due time the update runs, and `owed` how far
// its moment lags the clock:
//
// - The usual overrun U: each update's `lost` is kept for the last
//   kOverrunsKept updates. Of those known, the latest quarter, rounded up,
//   is left out (6 of 24; of one, none), and the latest of the rest is U
//   (0 when the loop usually keeps time or gains). So a few stalls in a row
//   do not move it, and a machine that slows down for good moves it within
//   seven frames.
// - The first update of a run (at start, back from the background) has
//   nothing to measure against: owed = 0.
// - An update after a wait (the tick before it waited for its due time,
//   maybe oversleeping, maybe standing still in that wait), or one run back
//   to back that gains (lost < 0): owed = late, it reads its due time.
// - One run back to back that does not gain: owed = min(late, max(0,
//   lost - U)). A stall owes its own time beyond the usual frame; a frame as
//   slow as the loop's usual one reads now; what earlier updates owed is
//   given up.
// - The moment is now - owed: never before the update's due time nor the
//   moment before, never after now.
#pragma once

#include <array>
#include <cstdint>

#include "platform/input.h"

// How many of the last updates tell the loop's usual frame.
inline constexpr int kOverrunsKept = 24;

// What the reads of one run of the loop remember, update to update.
struct InputPace {
  bool started = false;  // false: the next update reads now and starts anew, on the same usual frame
  std::uint32_t lastNowMs = 0;     // when the last update read
  std::uint32_t lastMomentMs = 0;  // the moment it read as of, when it was due
  std::array<std::int32_t, kOverrunsKept> overrunsMs{};  // the last updates' `lost`
  int overrunCount = 0;  // how many of them there are yet
  int nextOverrun = 0;   // the one the next replaces
};

// The moment for an update running at `nowMs` that was due at
// `scheduledMs`, on a schedule that moved up to the moment before;
// `backToBack` when the tick before it ran past its due time without
// waiting. Its last look is when the update before it read.
plat::ReadMoment NextReadMoment(InputPace& pace, std::uint32_t nowMs, std::uint32_t scheduledMs, bool backToBack);
