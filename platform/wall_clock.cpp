/*
 * Returns std::time's count of seconds as a fixed 64-bit integer.
 */
#include "platform/wall_clock.h"

#include <ctime>

namespace plat {

std::int64_t WallClockSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace plat
