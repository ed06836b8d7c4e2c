#include "core/input_moment.h"

#include <algorithm>

namespace {

// `a` - `b` on the wrapping millisecond clock, 0 when `a` is not later.
std::uint32_t Since(std::uint32_t a, std::uint32_t b) {
  const auto d = static_cast<std::int32_t>(a - b);
  return d > 0 ? static_cast<std::uint32_t>(d) : 0;
}

}  // namespace

plat::ReadMoment NextReadMoment(InputPace& pace, std::uint32_t nowMs, std::uint32_t scheduledMs, bool backToBack) {
  if (!pace.started) {
    pace = InputPace{true, nowMs, scheduledMs, 0, !backToBack, 0};
    return plat::ReadMoment{nowMs, nowMs};
  }
  const std::uint32_t gap = Since(nowMs, pace.lastNowMs);
  const std::uint32_t step = Since(scheduledMs, pace.lastScheduledMs);
  const std::uint32_t late = Since(nowMs, scheduledMs);
  // The first gap has no frame before it to measure a stall against.
  const bool keepingPace = pace.lastOnTime || pace.stallLagMs > 0;
  const bool standstill =
      keepingPace && pace.lastGapMs > 0 && gap >= std::max(pace.lastGapMs, step) + kStandstillMs;
  if (standstill) {
    pace.stallLagMs += gap - step;
  } else if (backToBack && gap < step) {
    // Making up: what the update gains on the schedule.
    pace.stallLagMs -= std::min(pace.stallLagMs, step - gap);
  } else {
    // On time, or running slow: nothing is being made up.
    pace.stallLagMs = 0;
  }
  // A second closed by the frame tick drops what was still behind.
  pace.stallLagMs = std::min(pace.stallLagMs, late);
  const plat::ReadMoment read{nowMs - pace.stallLagMs, pace.lastNowMs};
  pace.lastNowMs = nowMs;
  pace.lastScheduledMs = scheduledMs;
  pace.lastGapMs = std::max<std::uint32_t>(gap, 1);
  pace.lastOnTime = !backToBack;
  return read;
}
