#include "core/input_moment.h"

#include <algorithm>

namespace {

// `a` - `b` on the wrapping millisecond clock, 0 when `a` is not later.
std::uint32_t Since(std::uint32_t a, std::uint32_t b) {
  const auto d = static_cast<std::int32_t>(a - b);
  return d > 0 ? static_cast<std::uint32_t>(d) : 0;
}

// The loop's usual frame: the gap three quarters up the kept ones.
std::uint32_t UsualGap(const InputPace& pace) {
  std::array<std::uint32_t, kGapsKept> gaps = pace.gapsMs;
  const auto end = gaps.begin() + pace.gapCount;
  const auto usual = gaps.begin() + (pace.gapCount - 1) * 3 / 4;
  std::nth_element(gaps.begin(), usual, end);
  return *usual;
}

void KeepGap(InputPace& pace, std::uint32_t gap) {
  pace.gapsMs[static_cast<std::size_t>(pace.nextGap)] = gap;
  pace.nextGap = (pace.nextGap + 1) % kGapsKept;
  pace.gapCount = std::min(pace.gapCount + 1, kGapsKept);
}

}  // namespace

plat::ReadMoment NextReadMoment(InputPace& pace, std::uint32_t nowMs, std::uint32_t scheduledMs, bool backToBack) {
  if (!pace.started) {
    pace = InputPace{};
    pace.started = true;
    pace.lastNowMs = nowMs;
    pace.lastScheduledMs = scheduledMs;
    return plat::ReadMoment{nowMs, nowMs};
  }
  const std::uint32_t gap = Since(nowMs, pace.lastNowMs);
  const std::uint32_t step = Since(scheduledMs, pace.lastScheduledMs);
  const std::uint32_t late = Since(nowMs, scheduledMs);
  // The first gap has no frame before it to measure a stall against. A
  // second's close moves the schedule up to the clock, and updates stopped
  // in the background leave as long a step as a gap: neither is a stall.
  const std::uint32_t expected = pace.gapCount > 0 ? std::max(UsualGap(pace), step) : gap;
  const auto gained = static_cast<std::int32_t>(step) - static_cast<std::int32_t>(gap);
  if (!backToBack) {
    // On time: nothing is owed.
    pace.stallLagMs = 0;
  } else if (gap >= expected + kStandstillMs) {
    // The loop stood still: what it lost beyond its usual frame is owed.
    pace.stallLagMs += gap - expected;
    pace.slackMs = kStandstillMs;
  } else {
    // Making up: what the update gains on the schedule. A long frame
    // between short ones costs some slack; once the loop has fallen a
    // standstill further behind, it is too slow to make the rest up.
    if (gained > 0) pace.stallLagMs -= std::min(pace.stallLagMs, static_cast<std::uint32_t>(gained));
    pace.slackMs = std::min<std::int32_t>(kStandstillMs, pace.slackMs + gained);
    if (pace.slackMs < 0) pace.stallLagMs = 0;
  }
  // Never more than the frame tick is behind: a second it closes drops the
  // rest.
  pace.stallLagMs = std::min(pace.stallLagMs, late);
  const plat::ReadMoment read{nowMs - pace.stallLagMs, pace.lastNowMs};
  KeepGap(pace, gap);
  pace.lastNowMs = nowMs;
  pace.lastScheduledMs = scheduledMs;
  return read;
}
