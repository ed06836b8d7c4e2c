// The frame tick's schedule within its one-second window.
//
// Tick n of a window may end g_FrameDueMs into it: FrameDueOffsetMs(n) on a
// schedule nothing moved. An update that reads the keys as of a moment
// later than its due time moves the schedule up to that moment
// (MoveScheduleUpTo; the moment is the read rule's, core/input_moment.h),
// so the ticks after it are due a step after one another from there and
// the time in between is not made up. A window closes on the clock, a
// thousand ms after it opened, and the next opens at that moment, giving
// up what is still behind.
#pragma once

#include <cstdint>

// Opens a window at `nowMs`, as the program starts and as a second closes:
// no tick begun in it, and its first tick will count from there, nothing
// moved.
void OpenScheduleWindow(std::uint32_t nowMs);

// Begins the window's next tick: it may end a step after the one before.
void BeginScheduledTick();

// Tick n of a second may end n * 1000 / 60 ms into it, truncated (16, 33,
// 50, 66, ... 1000 for ticks 1 to 60), before any move.
std::uint32_t FrameDueOffsetMs(std::uint32_t frameInSecond);

// So a tick's update is due 16 or 17 ms after the one before, but for the
// first of a window, which its opening may have moved up further.
inline constexpr std::uint32_t kLongestStepMs = 17;

// When the running tick's update was due to run: at the end of the tick
// before it (the window's opening for its first tick), the moves so far
// included.
std::uint32_t ScheduledUpdateMs();

// Takes the running tick's update to have been due at `momentMs` when that
// is later than ScheduledUpdateMs(): the tick, and every tick after it in the
// window, ends that much later.
void MoveScheduleUpTo(std::uint32_t momentMs);
