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
    pace = InputPace{true, nowMs, scheduledMs, 0, nowMs, 0};
    return plat::ReadMoment{nowMs, nowMs};
  }
  const std::uint32_t gap = Since(nowMs, pace.lastNowMs);
  const std::uint32_t step = Since(scheduledMs, pace.lastScheduledMs);
  const std::uint32_t late = Since(nowMs, scheduledMs);
  const bool standstill = gap >= std::max(pace.lastGapMs, step) + kStandstillMs;
  const bool gaining = !standstill && backToBack && gap < step;
  if (standstill) {
    pace.stallLagMs += gap - std::min(gap, step);
  } else if (gaining) {
    pace.stallLagMs -= std::min(pace.stallLagMs, step - gap);
  } else {
    // On time, or running slow: nothing is being made up.
    pace.stallLagMs = 0;
  }
  // A second closed by the frame tick drops what was still behind.
  pace.stallLagMs = std::min(pace.stallLagMs, late);
  std::uint32_t lag = pace.stallLagMs;
  if (gaining) lag = std::min(late, std::max(lag, kCatchUpSlackMs));

  std::uint32_t moment = nowMs - lag;
  if (static_cast<std::int32_t>(moment - pace.lastMomentMs) < 0) moment = pace.lastMomentMs;
  const plat::ReadMoment read{moment, pace.lastNowMs};
  pace.lastNowMs = nowMs;
  pace.lastScheduledMs = scheduledMs;
  pace.lastGapMs = gap;
  pace.lastMomentMs = moment;
  return read;
}
