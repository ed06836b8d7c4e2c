// Benchmark support: milliseconds on the clocks the benchmarks read.
#pragma once

#include <time.h>

namespace plat::bench {

// (<chrono> cannot be compiled with the game's execution character set.)
inline double ClockMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
inline double WallMs() { return ClockMs(CLOCK_MONOTONIC); }
// The processor time of every thread of the process, the renderer's too: on
// a machine busy with other work it varies much less than the wall clock.
inline double ProcessCpuMs() { return ClockMs(CLOCK_PROCESS_CPUTIME_ID); }

}  // namespace plat::bench
