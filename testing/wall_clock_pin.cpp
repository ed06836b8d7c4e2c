// The test programs' version of the wall clock (platform/wall_clock.h): it
// reads the system's, or stands at the moment a test pins it to
// (wall_clock_pin.h), so that what the game stamps with the
// date is the same in every run. Linked into the test programs ahead of
// the game's libraries, as the read fault is (read_fault.cpp).
#include <atomic>
#include <cstdint>
#include <ctime>

#include "platform/wall_clock.h"
#include "testing/wall_clock_pin.h"

namespace {

std::atomic<std::int64_t> g_PinnedSeconds{plat::kWallClockRuns};

}  // namespace

namespace plat {

void PinWallClockForTests(std::int64_t seconds) { g_PinnedSeconds.store(seconds, std::memory_order_relaxed); }

std::int64_t WallClockSeconds() {
  const std::int64_t pinned = g_PinnedSeconds.load(std::memory_order_relaxed);
  return pinned != kWallClockRuns ? pinned : static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace plat
