#include "core/frame_schedule.h"

#include "core/globals.h"

void StartSchedule(std::uint32_t nowMs) {
  g_SecondStart = nowMs;
  g_FrameInSecond = 0;
  g_ScheduleSlipMs = 0;
  g_LastTickWaited = 1;
}

std::uint32_t FrameDueOffsetMs(std::uint32_t frameInSecond) {
  return static_cast<std::uint32_t>(static_cast<double>(frameInSecond) * 1000.0 / 60.0);
}

std::uint32_t ScheduledUpdateMs() {
  return g_SecondStart + g_ScheduleSlipMs + (g_FrameInSecond > 0 ? FrameDueOffsetMs(g_FrameInSecond - 1) : 0);
}

void MoveScheduleUpTo(std::uint32_t momentMs) {
  const auto later = static_cast<std::int32_t>(momentMs - ScheduledUpdateMs());
  if (later <= 0) return;
  g_ScheduleSlipMs += static_cast<std::uint32_t>(later);
  g_FrameDueMs += static_cast<std::uint32_t>(later);
}
