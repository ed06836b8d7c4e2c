// The moment each update reads the keys and the pad as of.
//
// An update on time reads them as they stand. After a stall the frame tick
// runs the updates it is behind back to back to make up the lost time; each
// of those stands for the moment it was due, and reads the keys as they
// stood then, so a tap or a held direction counts for the updates of its own
// time however late they run. Only those updates lag the clock: a machine
// too slow for 60 frames a second, or one whose frames are uneven, loses no
// time in one piece, so each of its updates reads the keys as they stand.
#pragma once

#include <array>
#include <cstdint>

#include "platform/input.h"

// A stall: an update that comes this much later than the schedule's step
// and the loop's usual frame would have it (the loop stood still for more
// than a frame). A shorter delay is an uneven or slow frame; its short
// catch-up, if any, cannot hold a tap for the menus' repeat delay.
inline constexpr std::uint32_t kStandstillMs = 25;

// How many of the last updates tell the loop's usual frame, by how much each
// came later than the schedule's step: the quarter that came latest is left
// out, so a few stalls or late frames in a row do not move it, and a machine
// whose frames grow slower for good moves it within a few frames.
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
// without waiting. Never earlier than the last update's moment, never later
// than now; its last look is when the update before it read.
plat::ReadMoment NextReadMoment(InputPace& pace, std::uint32_t nowMs, std::uint32_t scheduledMs, bool backToBack);
