// The date and time of day, as the game stamps them on what it keeps (the
// ranking's rows, the replays' headers and names), in a file of its own:
// the test programs link their own version, which a test can stop at a
// moment of its choosing, so the game carries no such hook.
#pragma once

#include <cstdint>

namespace plat {

// Seconds since 1970 (UTC) by the system's wall clock.
std::int64_t WallClockSeconds();

}  // namespace plat
