#include "core/input_moment.h"

#include <algorithm>

namespace {

// `a` - `b` on the wrapping millisecond clock, 0 when `a` is not later.
std::uint32_t Since(std::uint32_t a, std::uint32_t b) {
  const auto d = static_cast<std::int32_t>(a - b);
  return d > 0 ? static_cast<std::uint32_t>(d) : 0;
}

// How much later than the step the loop's usual frame comes: three
// quarters up the kept overruns (until there are enough of them, the
// longest, so that few frames tell nothing too short), none when it usually
// keeps time or gains.
std::uint32_t UsualOverrun(const InputPace& pace) {
  std::array<std::int32_t, kOverrunsKept> overruns = pace.overrunsMs;
  const auto end = overruns.begin() + pace.overrunCount;
  const auto usual =
      overruns.begin() + (pace.overrunCount < kOverrunsKept ? pace.overrunCount - 1 : pace.overrunCount * 3 / 4);
  std::nth_element(overruns.begin(), usual, end);
  return static_cast<std::uint32_t>(std::max(*usual, 0));
}

void KeepOverrun(InputPace& pace, std::int32_t overrun) {
  pace.overrunsMs[static_cast<std::size_t>(pace.nextOverrun)] = overrun;
  pace.nextOverrun = (pace.nextOverrun + 1) % kOverrunsKept;
  pace.overrunCount = std::min(pace.overrunCount + 1, kOverrunsKept);
}

}  // namespace

plat::ReadMoment NextReadMoment(InputPace& pace, std::uint32_t nowMs, std::uint32_t scheduledMs, bool backToBack) {
  if (!pace.started) {
    // The loop's usual frame is kept from before.
    pace.started = true;
    pace.lastNowMs = nowMs;
    pace.lastScheduledMs = scheduledMs;
    pace.stallLagMs = 0;
    pace.slackMs = 0;
    return plat::ReadMoment{nowMs, nowMs};
  }
  const std::uint32_t gap = Since(nowMs, pace.lastNowMs);
  const std::uint32_t step = Since(scheduledMs, pace.lastScheduledMs);
  const std::uint32_t late = Since(nowMs, scheduledMs);
  // The first gap has no frame before it to measure a stall against. A
  // second's close moves the schedule up to the clock, and updates stopped
  // in the background leave as long a step as a gap: neither is a stall.
  const std::uint32_t expected = pace.overrunCount > 0 ? step + UsualOverrun(pace) : gap;
  const auto gained = static_cast<std::int32_t>(step) - static_cast<std::int32_t>(gap);
  if (gap >= expected + kStandstillMs) {
    // The loop stood still, while it drew or while it waited for its due
    // time: the update stands for the moment a step after the one before,
    // and the frame tick makes up all it is behind.
    pace.stallLagMs += gap - step;
    pace.slackMs = kStandstillMs;
  } else if (!backToBack) {
    // On time: nothing is owed.
    pace.stallLagMs = 0;
  } else if (pace.stallLagMs > 0) {
    // Making up: each update stands for its due time, so the lag takes off
    // what it gains on the schedule, and a long frame between short ones
    // adds what it loses. Once the loop has fallen a standstill further
    // behind since it last gained, it is too slow to make the lag up; only
    // what a frame loses up to the usual frame counts for that: a hiccup
    // beyond it is the loop standing still, not its pace.
    pace.stallLagMs = static_cast<std::uint32_t>(std::max<std::int64_t>(0, std::int64_t{pace.stallLagMs} - gained));
    const auto usual = static_cast<std::int32_t>(UsualOverrun(pace));
    pace.slackMs = std::min<std::int32_t>(kStandstillMs, pace.slackMs + std::max(gained, -usual));
    if (pace.slackMs < 0) pace.stallLagMs = 0;
  }
  // Never more than the frame tick is behind: a second it closes drops the
  // rest.
  pace.stallLagMs = std::min(pace.stallLagMs, late);
  const plat::ReadMoment read{nowMs - pace.stallLagMs, pace.lastNowMs};
  KeepOverrun(pace, -gained);
  pace.lastNowMs = nowMs;
  pace.lastScheduledMs = scheduledMs;
  return read;
}
