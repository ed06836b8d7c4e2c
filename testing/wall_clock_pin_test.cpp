// The pinned wall clock (plat::test::WallClockPinnedAt): the clock stands
// where a test pins it and runs again after. (The game has no such hook:
// program_tests/shipped_programs_test.cpp.)
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

#include "platform/wall_clock.h"
#include "testing/wall_clock_pin.h"

namespace {

TEST(WallClockPin, StandsWhereTheTestPinsItAndRunsAgainAfter) {
  for (std::int64_t pinned : {std::int64_t{0}, std::int64_t{946598400}, std::int64_t{4102444800}}) {
    const plat::test::WallClockPinnedAt clock(pinned);
    EXPECT_EQ(plat::WallClockSeconds(), pinned);
    EXPECT_EQ(plat::WallClockSeconds(), pinned);
  }
  const auto before = static_cast<std::int64_t>(std::time(nullptr));
  const std::int64_t now = plat::WallClockSeconds();
  const auto after = static_cast<std::int64_t>(std::time(nullptr));
  EXPECT_GE(now, before);
  EXPECT_LE(now, after);
}

}  // namespace
