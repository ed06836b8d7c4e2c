// The frame tick's schedule within its one-second window.
#pragma once

#include <cstdint>

// Tick n of a second may end n * 1000 / 60 ms into it, truncated (16, 33,
// 50, 66, ... 1000 for ticks 1 to 60).
std::uint32_t FrameDueOffsetMs(std::uint32_t frameInSecond);

// When the running tick's update was due to run: at the end of the tick
// before it (g_SecondStart for the first tick of a second).
std::uint32_t ScheduledUpdateMs();
