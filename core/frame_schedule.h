// The frame tick's schedule within its one-second window.
//
// Tick n of a window may end FrameDueOffsetMs(n) into it, moved up by
// g_ScheduleSlipMs: an update that reads the keys as of a moment later than
// its due time moves the schedule up to that moment (MoveScheduleUpTo), so
// the ticks after it are due a step after one another from there and the
// time in between is not made up. The read rule (core/input_moment.h), on
// a frame run back to back that does not gain, gives up what the loop is
// behind beyond what that frame may owe; the schedule gives it up with it,
// so the tick never runs updates back to back for time the reads do not
// owe. When nothing falls behind,
// every update reads its due time and nothing moves. A window still closes
// on the clock, a thousand ms after it opened, and the close moves the
// schedule up to the clock too.
#pragma once

#include <cstdint>

// Opens the first window at `nowMs`, as the program starts: no tick begun
// in it, nothing moved, and no tick before the first to have run late.
void StartSchedule(std::uint32_t nowMs);

// Tick n of a second may end n * 1000 / 60 ms into it, truncated (16, 33,
// 50, 66, ... 1000 for ticks 1 to 60), before any move.
std::uint32_t FrameDueOffsetMs(std::uint32_t frameInSecond);

// So a tick's update is due 16 or 17 ms after the one before, but for the
// first of a window, which its close may have moved up further.
inline constexpr std::uint32_t kLongestStepMs = 17;

// When the running tick's update was due to run: at the end of the tick
// before it (g_SecondStart for the first tick of a second), the moves so far
// included.
std::uint32_t ScheduledUpdateMs();

// Takes the running tick's update to have been due at `momentMs` when that
// is later than ScheduledUpdateMs(): the tick, and every tick after it in the
// window, ends that much later.
void MoveScheduleUpTo(std::uint32_t momentMs);
