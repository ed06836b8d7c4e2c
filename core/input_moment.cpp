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
    pace.owedMs = 0;
    pace.gainedSinceLossMs = 0;
    return plat::ReadMoment{nowMs, nowMs};
  }
  const std::uint32_t gap = Since(nowMs, pace.lastNowMs);
  const std::uint32_t step = Since(scheduledMs, pace.lastScheduledMs);
  const auto gained = static_cast<std::int32_t>(step) - static_cast<std::int32_t>(gap);
  // The first gap of a run has no frame before it to measure a stall
  // against. A second's close moves the schedule up to the clock, and
  // updates stopped in the background leave as long a step as a gap:
  // neither is a stall.
  const bool stall = pace.overrunCount > 0 && gap >= step + UsualOverrun(pace) + kStallBeyondUsualMs;
  if (!stall && !backToBack) {
    // On time: nothing is owed.
    pace.owedMs = 0;
    pace.gainedSinceLossMs = 0;
  } else if (gained > 0) {
    // Making up: each update stands for its due time.
    pace.owedMs = static_cast<std::uint32_t>(std::max<std::int64_t>(0, std::int64_t{pace.owedMs} - gained));
    pace.gainedSinceLossMs += static_cast<std::uint32_t>(gained);
  } else {
    // A frame that does not gain: a stall (the loop stood still, while it
    // drew or while it waited for its due time), or a slow frame. A stall
    // in a catch-up goes on with it, adding its own time, if the frames
    // since the last loss gained at least what it loses, the loop no
    // further behind than then. Otherwise what was owed goes, so every
    // press seen before the update before is read now; a stall owes its own
    // time, reading as of a step after the update before.
    const auto lost = static_cast<std::uint32_t>(-gained);
    if (stall && pace.owedMs > 0 && lost <= pace.gainedSinceLossMs) {
      pace.owedMs += lost;
    } else {
      pace.owedMs = stall ? lost : 0;
    }
    pace.gainedSinceLossMs = 0;
  }
  const plat::ReadMoment read{nowMs - pace.owedMs, pace.lastNowMs};
  KeepOverrun(pace, -gained);
  pace.lastNowMs = nowMs;
  pace.lastScheduledMs = scheduledMs;
  return read;
}
