// The pinned wall clock (plat::test::WallClockPinnedAt) is the test
// programs' own: in them the clock stands where a test pins it and runs
// again after; the game program has no such hook at all.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "programs/program_symbols_test_support.h"
#include "platform/test_files.h"
#include "platform/wall_clock.h"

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

// The game reads the system's clock: neither the pin nor the call that
// sets it is in the program.
TEST(WallClockPin, TheGameHasNone) {
  const std::string symbols = program_test::GameSymbols();
  ASSERT_FALSE(symbols.empty()) << "nm could not list the game's symbols";
  EXPECT_EQ(symbols.find("PinWallClock"), std::string::npos);
  EXPECT_NE(symbols.find("plat::WallClockSeconds()"), std::string::npos) << "the game's own clock";
}

}  // namespace
