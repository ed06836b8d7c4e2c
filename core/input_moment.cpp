#include "core/input_moment.h"

#include <algorithm>

namespace {

// `a` - `b` on the wrapping millisecond clock, 0 when `a` is not later.
std::uint32_t Since(std::uint32_t a, std::uint32_t b) {
  const auto d = static_cast<std::int32_t>(a - b);
  return d > 0 ? static_cast<std::uint32_t>(d) : 0;
}

// How much later than the step the loop's usual frame comes: the latest of
// the kept overruns once the latest quarter of them (rounded up) is left
// out, none when it usually keeps time or gains. With one known, that one;
// with none, none.
std::uint32_t UsualOverrun(const InputPace& pace) {
  const int count = pace.overrunCount;
  if (count == 0) return 0;
  std::array<std::int32_t, kOverrunsKept> overruns = pace.overrunsMs;
  const int leftOut = (count + 3) / 4;
  const auto usual = overruns.begin() + std::max(0, count - 1 - leftOut);
  std::nth_element(overruns.begin(), usual, overruns.begin() + count);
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
  const std::uint32_t usual = UsualOverrun(pace);
  const auto gained = static_cast<std::int32_t>(step) - static_cast<std::int32_t>(gap);
  // The first gap of a run has no frame before it to measure a stall
  // against. A second's close moves the schedule up to the clock, and
  // updates stopped in the background leave as long a step as a gap:
  // neither is a stall.
  const bool stall = pace.overrunCount > 0 && gap >= kStallMs && gap >= step + usual + kStandstillMs;
  if (stall) {
    // The loop stood still, while it drew or while it waited for its due
    // time: the update stands for the moment a step after the one before,
    // and the frame tick makes up all it is behind. A hiccup shorter than a
    // stall, or a run of slow frames, owes nothing: its updates read the
    // keys as they stand, so a machine that slows down reads every press on
    // time.
    pace.stallLagMs += gap - step;
    pace.slackMs = kStandstillMs;
  } else if (!backToBack) {
    // On time: nothing is owed.
    pace.stallLagMs = 0;
  } else if (pace.stallLagMs > 0) {
    // Making up: each update stands for its due time, so the lag takes off
    // what it gains on the schedule (a second's close moves the schedule up
    // to the clock: all of what is left), and a long frame between short
    // ones adds what it loses. So the lag is never more than the frame tick
    // is behind. Once the loop has fallen a standstill further
    // behind since it last gained, it is too slow to make the lag up; only
    // what a frame loses up to the usual frame counts for that: a hiccup
    // beyond it is the loop standing still, not its pace.
    pace.stallLagMs = static_cast<std::uint32_t>(std::max<std::int64_t>(0, std::int64_t{pace.stallLagMs} - gained));
    pace.slackMs = std::min<std::int32_t>(kStandstillMs,
                                          pace.slackMs + std::max(gained, -static_cast<std::int32_t>(usual)));
    if (pace.slackMs < 0) pace.stallLagMs = 0;
  }
  const plat::ReadMoment read{nowMs - pace.stallLagMs, pace.lastNowMs};
  KeepOverrun(pace, -gained);
  pace.lastNowMs = nowMs;
  pace.lastScheduledMs = scheduledMs;
  return read;
}
