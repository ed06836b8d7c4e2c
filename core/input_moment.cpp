#include "core/input_moment.h"

#include <algorithm>

#include "core/frame_schedule.h"

namespace {

// `a` - `b` on the wrapping millisecond clock, 0 when `a` is not later.
std::uint32_t Since(std::uint32_t a, std::uint32_t b) {
  const auto d = static_cast<std::int32_t>(a - b);
  return d > 0 ? static_cast<std::uint32_t>(d) : 0;
}

// What the loop loses on the step an update, on the whole: the mean of the
// kept losses in whole ms, 0 when the loop keeps time or gains, its slow
// frames made up by quick ones.
std::uint32_t UsualLoss(const InputPace& pace) {
  std::int64_t sum = 0;
  for (int i = 0; i < pace.lossCount; ++i) sum += pace.lossesMs[static_cast<std::size_t>(i)];
  return sum > 0 ? static_cast<std::uint32_t>(sum / pace.lossCount) : 0;
}

void KeepLoss(InputPace& pace, std::int32_t lost) {
  pace.lossesMs[static_cast<std::size_t>(pace.nextLoss)] = lost;
  pace.nextLoss = (pace.nextLoss + 1) % kLossesKept;
  pace.lossCount = std::min(pace.lossCount + 1, kLossesKept);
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
    // Run back to back, it does not gain: every press seen before the
    // update before ran is read now. On a loop that keeps time on the whole
    // what it is behind is kept up to that, for its quick frames to make
    // up; on one that falls behind, only this update's loss beyond the
    // usual one, the rest given up, so that it reads about now. (After a
    // wait the due time is after the update before ran: reading it keeps
    // the pace of a loop that wakes a little late.)
    const std::uint32_t usual = UsualLoss(pace);
    owed = usual == 0 ? std::min(late, gap) : std::min(late, Since(static_cast<std::uint32_t>(lost), usual));
  }
  const std::uint32_t moment = nowMs - owed;
  // A step that a second's close lengthened measures no frame of the loop.
  if (step <= kLongestStepMs) KeepLoss(pace, lost);
  const plat::ReadMoment read{moment, pace.lastNowMs};
  pace.lastNowMs = nowMs;
  pace.lastMomentMs = moment;
  return read;
}
