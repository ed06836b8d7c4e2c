// Test support: a wall clock that stands where a test pins it. Only the
// test programs have it (wall_clock_pin.cpp, their own version of
// platform/wall_clock.h): the programs read the system's clock.
#pragma once

#include <cstdint>
#include <limits>

namespace plat {

// The wall clock (plat::WallClockSeconds) stands at `seconds` from now on,
// or runs again (kWallClockRuns).
inline constexpr std::int64_t kWallClockRuns = std::numeric_limits<std::int64_t>::min();
void PinWallClockForTests(std::int64_t seconds);

}  // namespace plat

namespace plat::test {

// For its lifetime the wall clock stands at `seconds` since 1970: what the
// game dates (a ranking row, a replay) is dated alike in every run.
class WallClockPinnedAt {
 public:
  explicit WallClockPinnedAt(std::int64_t seconds) { plat::PinWallClockForTests(seconds); }
  ~WallClockPinnedAt() { plat::PinWallClockForTests(plat::kWallClockRuns); }
  WallClockPinnedAt(const WallClockPinnedAt&) = delete;
  WallClockPinnedAt& operator=(const WallClockPinnedAt&) = delete;
};

}  // namespace plat::test
