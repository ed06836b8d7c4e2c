// The moment each update reads the keys and the pad as of, which is also
// when the frame tick takes that update to have been due: the schedule
// moves up to it (MoveScheduleUpTo, core/frame_schedule.h), so the time
// between its due time and its moment is given up, never run back to back.
//
// An update reads the keys as they stood when it was due. When the loop
// falls behind (the machine busy elsewhere, a frame that takes long, a
// hiccup as much as a long freeze) the frame tick runs the updates it is
// behind back to back; each that reads its due time stands for its own
// moment, so a tap or a held direction counts for the updates of its own
// time. The rule keeps what the loop will make up and gives up the rest:
//
// - A loop whose frames are now quicker, now slower than a step keeps
//   what its slow frames lose, up to kUnevenBehindMs, for its quick frames
//   to make up: it keeps the clock's pace, and a press waits for the update
//   of its moment, that much at most.
// - A stall starts a catch-up: what it left the loop behind, and a step
//   more (one slow frame among the quick ones that make it up), is kept.
// - A frame that leaves the loop further behind than its catch-up, or than
//   kUnevenBehindMs, ends it: the update reads as of when the update before
//   ran, so every press that one could have seen is read, and the loop
//   stays in a catch-up no further behind than that.
// - A loop that falls behind for good, kFallingBehindAfter updates in a row
//   run back to back without gaining, reads about now: each owes only its
//   loss beyond the run's mean, and a steady slow machine reads the keys as
//   they stand, every press taken before an update read by it.
//
// So no update is ever due less than a step (16 or 17 ms) after the one
// before, and each reads as of its due time or later: a tap of up to 110 ms
// is read held by at most 7 updates, fewer than a menu's repeat delay of 8,
// however the loop stalls.
//
// The arithmetic, update by update, with `gap` the time since the update
// before read, `step` the time between their due times (16 or 17 ms; a
// second's close moves the schedule up to the clock, so that step takes in
// all the loop was behind), `lost` = gap - step (below 0: it gained),
// `late` how long after its due time the update runs, and `owed` how far
// its moment lags the clock (the moment is now - owed):
//
// - The first update of a run (at start, back from the background) has
//   nothing to measure against: owed = 0, and no catch-up.
// - An update after a wait (the tick before waited for its due time,
//   maybe oversleeping, maybe standing still in that wait), or one run back
//   to back that gains (lost < 0): owed = late.
// - One run back to back that does not gain (lost >= 0), the n-th such in
//   a row (a step a close lengthened neither counts nor breaks the run):
//   - n >= kFallingBehindAfter: owed = min(late, max(0, floor(lost - the
//     mean `lost` of the run's last kLossesKept before it))).
//   - in a catch-up: owed = late if late <= its allowance; else
//     owed = min(late, gap), and that becomes the allowance.
//   - else a stall (lost > kLongestStepMs, the frame took more than two
//     steps): owed = late.
//   - else: owed = late if late <= kUnevenBehindMs; else owed = min(late,
//     gap), and a catch-up starts with that allowance.
// - A stall outside a catch-up, run back to back or after a wait, starts
//   one: its allowance is owed + kLongestStepMs.
// - An update that owes nothing ends the catch-up.
#pragma once

#include <array>
#include <cstdint>

#include "platform/input.h"

// How many updates in a row run back to back without gaining tell a loop
// that falls behind for good: more than the slow frames a loop that keeps
// time on the whole runs in a row, as few as a slow machine needs to be
// told from one that is catching up.
inline constexpr int kFallingBehindAfter = 12;

// How many of such a run's losses tell its mean.
inline constexpr int kLossesKept = 24;

// How far behind a loop's uneven frames may leave it, outside a catch-up,
// for its quick frames to make up: the longest a press waits then.
inline constexpr std::uint32_t kUnevenBehindMs = 100;

// What the reads of one run of the loop remember, update to update.
struct InputPace {
  bool started = false;  // false: the next update reads now and starts anew
  std::uint32_t lastNowMs = 0;     // when the last update read
  std::uint32_t lastMomentMs = 0;  // the moment it read as of, when it was due
  // The `lost` of the updates run back to back without gaining, in a row
  // up to the last one: the latest kLossesKept of them.
  std::array<std::int32_t, kLossesKept> lossesMs{};
  int slowInARow = 0;  // how many there were, all told
  // How far behind a catch-up may leave the loop; 0 outside one.
  std::uint32_t catchUpAllowanceMs = 0;
};

// The moment for an update running at `nowMs` that was due at
// `scheduledMs`, on a schedule that moved up to the moment before;
// `backToBack` when the tick before it ran past its due time without
// waiting. Its last look is when the update before it read.
plat::ReadMoment NextReadMoment(InputPace& pace, std::uint32_t nowMs, std::uint32_t scheduledMs, bool backToBack);
