// The moment each update reads the keys and the pad as of.
//
// An update on time reads them as they stand. After a stall the frame tick
// runs the updates it is behind back to back to make up the lost time; each
// of those stands for the moment it was due, and reads the keys as they
// stood then, so a tap or a held direction counts for the updates of its own
// time however late they run. Only those updates lag the clock: a machine
// too slow for 60 frames a second, one whose frames are uneven, or one that
// hiccups for less than a stall, loses no time in one piece worth making up
// that way, so each of its updates reads the keys as they stand and a press
// is read by the first update after it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/input.h"

// A stall: an update that comes this long after the one before (the loop
// stood still for about this long, while it drew or while it waited)...
inline constexpr std::uint32_t kStallMs = 100;
// ...and at least this much later than the schedule's step and the loop's
// usual frame would have it, so that a machine whose frames take 100 ms or
// more is not stalling at every frame. Also how much further behind the
// loop may fall, while it makes a stall up, before it counts as too slow to
// make it up.
inline constexpr std::uint32_t kStandstillMs = 25;

// How many of the last updates tell the loop's usual frame, by how much each
// came later than the schedule's step: the quarter that came latest
// (rounded up) is left out, so a few stalls or late frames in a row do not
// move it, and a machine whose frames grow slower for good moves it within
// a few frames.
inline constexpr int kOverrunsKept = 24;

// What the reads of one run of the loop remember, update to update.
struct InputPace {
  bool started = false;  // false: the next update reads now and starts anew, on the same usual frame
  std::uint32_t lastNowMs = 0;        // when the last update read
  std::uint32_t lastScheduledMs = 0;  // when it was due
  std::array<std::int32_t, kOverrunsKept> overrunsMs{};  // the last updates' lateness on the step
  int overrunCount = 0;               // how many of them there are yet
  int nextOverrun = 0;                // the one the next replaces
  std::uint32_t stallLagMs = 0;       // what stalls lost and the updates have not made up
  // How much further behind the loop may fall, since the last stall or its
  // last gain, before it counts as too slow to make the lag up.
  std::int32_t slackMs = 0;
};

// The moment for an update running at `nowMs` that was due at
// `scheduledMs`; `backToBack` when the tick before it ran past its due time
// without waiting. Never earlier than the update's due time nor the last
// update's moment, never later than now; its last look is when the update
// before it read.
plat::ReadMoment NextReadMoment(InputPace& pace, std::uint32_t nowMs, std::uint32_t scheduledMs, bool backToBack);
