#include "core/frame_schedule.h"

#include "core/globals.h"

namespace {

// How long tick n may take after tick n - 1 ends, before any move.
std::uint32_t StepMs(std::uint32_t frameInSecond) {
  return FrameDueOffsetMs(frameInSecond) - FrameDueOffsetMs(frameInSecond - 1);
}

}  // namespace

void OpenScheduleWindow(std::uint32_t nowMs) {
  g_SecondStart = nowMs;
  g_FrameInSecond = 0;
}

void BeginScheduledTick() {
  g_FrameInSecond += 1;
  // The first tick of a window counts from its opening, nothing moved.
  g_FrameDueMs = (g_FrameInSecond == 1 ? 0 : g_FrameDueMs) + StepMs(g_FrameInSecond);
}

std::uint32_t FrameDueOffsetMs(std::uint32_t frameInSecond) {
  return static_cast<std::uint32_t>(static_cast<double>(frameInSecond) * 1000.0 / 60.0);
}

std::uint32_t ScheduledUpdateMs() {
  return g_SecondStart + (g_FrameInSecond > 0 ? g_FrameDueMs - StepMs(g_FrameInSecond) : 0);
}

void MoveScheduleUpTo(std::uint32_t momentMs) {
  const auto later = static_cast<std::int32_t>(momentMs - ScheduledUpdateMs());
  if (later > 0) g_FrameDueMs += static_cast<std::uint32_t>(later);
}
