// The dates the ranking and the replays store, as local time.
#pragma once

#include <cstdint>
#include <ctime>

// Seconds since 1970 as local time; all zero when the value cannot be
// converted (a date read from a damaged file).
std::tm LocalTimeOf(std::int64_t seconds);
