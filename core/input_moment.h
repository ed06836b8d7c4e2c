// The moment each update reads the keys and the pad as of, which is also
// when the frame tick takes that update to have been due: the schedule
// moves up to it (MoveScheduleUpTo, core/frame_schedule.h).
//
// An update reads the keys as they stood when it was due. When the loop
// stands still (the machine busy elsewhere, a frame that takes long, a
// short hiccup as much as a long freeze) the frame tick runs the updates it
// is behind back to back; while they gain on the clock each stands for its
// own due time, so a tap or a held direction counts for the updates of its
// own time. An update run back to back that does not gain owes no more
// than the time since the update before, and on a loop that falls behind
// for good only its own loss beyond the usual one; the schedule gives up
// the rest, as a second's close gives up what is still behind. So:
//
// - No update is ever due less than a step (16 or 17 ms) after the one
//   before, and each reads as of its due time: a tap of up to 110 ms is read
//   held by at most 7 updates, fewer than a menu's repeat delay of 8,
//   however the loop stalls, and nothing ever runs back to back reading the
//   keys as they stand.
// - A press is read by the first or second update after it: outside a
//   catch-up that gains, an update reads as of no earlier than the update
//   before ran (after a wait its due time is later than that). Only while
//   a catch-up gains does a press wait longer, for the update due at its
//   moment.
//
// The arithmetic, update by update, with `gap` the time since the update
// before read, `step` the time between their due times (16 or 17 ms; a
// second's close moves the schedule up to the clock, so that step takes in
// all the loop was behind), `lost` = gap - step (below 0: it gained),
// `late` how long after its due time the update runs, and `owed` how far
// its moment lags the clock:
//
// - The usual loss U, what the loop loses an update on the whole: each
//   update's `lost` is kept for the last kLossesKept updates (but for an
//   update whose step a second's close lengthened, which measures no
//   frame), and U is their mean in whole ms, 0 when below 1. A loop whose
//   quick frames make up its slow ones keeps time on the whole: U is 0. On
//   a machine too slow for 60 frames a second, U is what each frame loses.
// - The first update of a run (at start, back from the background) has
//   nothing to measure against: owed = 0.
// - An update after a wait (the tick before it waited for its due time,
//   maybe oversleeping, maybe standing still in that wait), or one run back
//   to back that gains (lost < 0): owed = late, it reads its due time.
// - One run back to back that does not gain: with U 0, owed = min(late,
//   gap): a stall, a hiccup or a slow frame keeps what the loop is behind,
//   up to the time since the update before, for the quick frames after it
//   to make up. With U above 0, owed = min(late, max(0, lost - U)): a frame
//   as slow as the usual one reads about now, one slower owes its loss
//   beyond the usual one. What earlier updates owed beyond that is given
//   up.
// - The moment is now - owed: never before the update's due time nor the
//   moment before, never after now.
#pragma once

#include <array>
#include <cstdint>

#include "platform/input.h"

// How many of the last updates tell the loop's usual loss.
inline constexpr int kLossesKept = 24;

// What the reads of one run of the loop remember, update to update.
struct InputPace {
  bool started = false;  // false: the next update reads now and starts anew, on the same usual loss
  std::uint32_t lastNowMs = 0;     // when the last update read
  std::uint32_t lastMomentMs = 0;  // the moment it read as of, when it was due
  std::array<std::int32_t, kLossesKept> lossesMs{};  // the last updates' `lost`
  int lossCount = 0;  // how many of them there are yet
  int nextLoss = 0;   // the one the next replaces
};

// The moment for an update running at `nowMs` that was due at
// `scheduledMs`, on a schedule that moved up to the moment before;
// `backToBack` when the tick before it ran past its due time without
// waiting. Its last look is when the update before it read.
plat::ReadMoment NextReadMoment(InputPace& pace, std::uint32_t nowMs, std::uint32_t scheduledMs, bool backToBack);
