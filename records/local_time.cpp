/*
 * Converts seconds through localtime_r, whose result shares no static buffer between callers.
 */
#include "records/local_time.h"

std::tm LocalTimeOf(std::int64_t seconds) {
  const auto t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) local = std::tm{};
  return local;
}
