#include "core/frame_schedule.h"

#include "core/globals.h"

std::uint32_t FrameDueOffsetMs(std::uint32_t frameInSecond) {
  return static_cast<std::uint32_t>(static_cast<double>(frameInSecond) * 1000.0 / 60.0);
}

std::uint32_t ScheduledUpdateMs() {
  return g_SecondStart + (g_FrameInSecond > 0 ? FrameDueOffsetMs(g_FrameInSecond - 1) : 0);
}
