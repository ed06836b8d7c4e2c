#include "core/input_moment.h"

#include <algorithm>

#include "core/frame_schedule.h"

namespace {

// `a` - `b` on the wrapping millisecond clock, 0 when `a` is not later.
std::uint32_t Since(std::uint32_t a, std::uint32_t b) {
  const auto d = static_cast<std::int32_t>(a - b);
  return d > 0 ? static_cast<std::uint32_t>(d) : 0;
}

// What this update loses beyond the mean of the run before it, in whole ms
// rounded down: a steady machine's losses differ by the millisecond the
// 16 and 17 ms steps take turns with, which is no loss of its own.
std::uint32_t LossBeyondTheRun(const InputPace& pace, std::int32_t lost) {
  const int count = std::min(pace.slowInARow, kLossesKept);
  std::int64_t sum = 0;
  for (int i = 0; i < count; ++i) sum += pace.lossesMs[static_cast<std::size_t>((pace.slowInARow - 1 - i) % kLossesKept)];
  const std::int64_t beyond = std::int64_t{lost} * count - sum;
  return beyond > 0 ? static_cast<std::uint32_t>(beyond / count) : 0;
}

}  // namespace

plat::ReadMoment NextReadMoment(InputPace& pace, std::uint32_t nowMs, std::uint32_t scheduledMs, bool backToBack) {
  if (!pace.started) {
    pace = InputPace{};
    pace.started = true;
    pace.lastNowMs = nowMs;
    pace.lastMomentMs = nowMs;
    return plat::ReadMoment{nowMs, nowMs};
  }
  const std::uint32_t gap = Since(nowMs, pace.lastNowMs);
  const std::uint32_t step = Since(scheduledMs, pace.lastMomentMs);
  const std::int32_t lost = static_cast<std::int32_t>(gap) - static_cast<std::int32_t>(step);
  const std::uint32_t late = Since(nowMs, scheduledMs);
  // A step that a second's close lengthened measures no frame of the loop.
  const bool measures = step <= kLongestStepMs;
  const bool stall = lost > static_cast<std::int32_t>(kLongestStepMs);
  const bool slow = backToBack && lost >= 0;
  std::uint32_t& allowance = pace.catchUpAllowanceMs;
  std::uint32_t owed = late;
  if (slow && measures && pace.slowInARow + 1 >= kFallingBehindAfter) {
    // It falls behind for good: what it is behind it will never make up.
    owed = std::min(late, LossBeyondTheRun(pace, lost));
  } else if (slow && allowance > 0) {
    if (late > allowance) allowance = owed = std::min(late, gap);
  } else if (slow && !stall && late > kUnevenBehindMs) {
    // Its uneven frames left it too far behind: now it must catch up.
    allowance = owed = std::min(late, gap);
  } else if (stall && allowance == 0) {
    allowance = owed + kLongestStepMs;
  }
  if (owed == 0) allowance = 0;
  if (measures) {
    if (slow) {
      pace.lossesMs[static_cast<std::size_t>(pace.slowInARow % kLossesKept)] = lost;
      ++pace.slowInARow;
    } else {
      pace.slowInARow = 0;
    }
  }
  const plat::ReadMoment read{nowMs - owed, pace.lastNowMs};
  pace.lastNowMs = nowMs;
  pace.lastMomentMs = read.asOfMs;
  return read;
}
