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
    pace.lastMomentMs = nowMs;
    return plat::ReadMoment{nowMs, nowMs};
  }
  const std::uint32_t gap = Since(nowMs, pace.lastNowMs);
  const std::uint32_t step = Since(scheduledMs, pace.lastMomentMs);
  const std::int32_t lost = static_cast<std::int32_t>(gap) - static_cast<std::int32_t>(step);
  const std::uint32_t late = Since(nowMs, scheduledMs);
  std::uint32_t owed = late;
  if (backToBack && lost >= 0) {
    // Run back to back, it does not gain: what earlier updates owed goes,
    // and a stall owes only its own time beyond the loop's usual frame, so
    // every press seen before the update before ran is read now. (After a
    // wait the due time is after the update before ran: reading it keeps
    // the pace of a loop that wakes a little late.)
    const std::uint32_t beyondUsual = Since(static_cast<std::uint32_t>(lost), UsualOverrun(pace));
    owed = std::min(late, beyondUsual);
  }
  const std::uint32_t moment = nowMs - owed;
  KeepOverrun(pace, lost);
  const plat::ReadMoment read{moment, pace.lastNowMs};
  pace.lastNowMs = nowMs;
  pace.lastMomentMs = moment;
  return read;
}
