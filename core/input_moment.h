// The moment each update reads the keys and the pad as of.
//
// An update on time reads them as they stand. After a stall the frame tick
// runs the updates it is behind back to back to make up the lost time; each
// of those stands for the moment it was due, and reads the keys as they
// stood then, so a tap or a held direction counts for the updates of its own
// time however late they run. Only those updates lag the clock: a machine too
// slow for 60 frames a second runs every update late, but loses no time in
// one piece, so each of its updates reads the keys as they stand.
#pragma once

#include <cstdint>

#include "platform/input.h"

// A stall: while the loop keeps pace (the update before ran on time, or
// the loop was making up a stall), an update that comes this much later
// than both the frame before it took and the schedule's step would have it
// (the loop stood still for most of a frame). A shorter delay counts as a
// slow frame, and so does any delay while the loop runs behind for want
// of speed: it cannot make that time up.
inline constexpr std::uint32_t kStandstillMs = 12;

// What the reads of one run of the loop remember, update to update.
struct InputPace {
  bool started = false;
  std::uint32_t lastNowMs = 0;        // when the last update read
  std::uint32_t lastScheduledMs = 0;  // when it was due
  std::uint32_t lastGapMs = 0;        // how long after the one before it came (0: none before)
  bool lastOnTime = true;             // it ran on time
  std::uint32_t stallLagMs = 0;       // what stalls lost and the updates have not made up
};

// The moment for an update running at `nowMs` that was due at
// `scheduledMs`; `backToBack` when the tick before it ran past its due time
// without waiting. Never earlier than the last update's moment, never later
// than now; its last look is when the update before it read.
plat::ReadMoment NextReadMoment(InputPace& pace, std::uint32_t nowMs, std::uint32_t scheduledMs, bool backToBack);
