/*
 * Provides a replaceable millisecond clock. The free functions forward to the clock that g_clock
 * points at, the system clock at first, and ScopedClock swaps that pointer for a while. The system
 * clock counts in 64 bits and hands out the low 32, while the fake one only moves a counter.
 */
#include "platform/clock.h"

#include <time.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <thread>

namespace plat {
namespace {

// The clock's zero: NowMs counts from the first time it is asked.
std::chrono::steady_clock::time_point Start() {
  // A local static is set up once, even when several threads ask first together.
  static const auto start = std::chrono::steady_clock::now();
  return start;
}

// Whole milliseconds since Start, not truncated.
std::int64_t ElapsedMs(std::chrono::steady_clock::time_point now) {
  // On the first call `now` was read just before Start, so the difference can be slightly
  // negative; the cast rounds toward zero.
  return std::chrono::duration_cast<std::chrono::milliseconds>(now - Start()).count();
}

SystemClock g_systemClock;
std::atomic<Clock*> g_clock{&g_systemClock};

}  // namespace

std::uint32_t SystemClock::NowMs() {
  // Truncated to 32 bits on purpose: callers subtract with unsigned wrap.
  return static_cast<std::uint32_t>(ElapsedMs(std::chrono::steady_clock::now()));
}

void SystemClock::SleepMs(std::uint32_t ms) {
  if (ms == 0) {
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

void SystemClock::SleepUntilMs(std::uint32_t deadlineMs) {
  const std::int64_t elapsed = ElapsedMs(std::chrono::steady_clock::now());
  // The signed difference sees across the wrap: deadline 10 at elapsed 0xFFFFFFFA gives 16.
  const auto ahead = static_cast<std::int32_t>(deadlineMs - static_cast<std::uint32_t>(elapsed));
  if (ahead <= 0) return;
  // The steady clock is CLOCK_MONOTONIC: the deadline as an absolute time on it.
  const auto deadline = Start() + std::chrono::milliseconds(elapsed + ahead);
  // Split because tv_nsec must stay below one second.
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch()).count();
  timespec at{};
  at.tv_sec = static_cast<time_t>(ns / 1000000000);
  at.tv_nsec = static_cast<long>(ns % 1000000000);
  // A signal ends the sleep with EINTR; the deadline is absolute, so asking again does not
  // lengthen the wait.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

void SystemClock::YieldThread() { std::this_thread::yield(); }

void FakeClock::SleepMs(std::uint32_t ms) {
  sleeps_.fetch_add(1);
  // Without the step for 0, a loop waiting with SleepMs(0) would never see time pass.
  now_.fetch_add(ms == 0 ? yieldStep_ : ms);
}

void FakeClock::SleepUntilMs(std::uint32_t deadlineMs) {
  sleeps_.fetch_add(1);
  const std::uint32_t now = now_.load();
  if (static_cast<std::int32_t>(deadlineMs - now) > 0) now_.store(deadlineMs);
}

void FakeClock::YieldThread() {
  yields_.fetch_add(1);
  now_.fetch_add(yieldStep_);
}

Clock& CurrentClock() { return *g_clock.load(); }
std::uint32_t TimeMs() { return CurrentClock().NowMs(); }
void SleepMs(std::uint32_t ms) { CurrentClock().SleepMs(ms); }
void SleepUntilMs(std::uint32_t deadlineMs) { CurrentClock().SleepUntilMs(deadlineMs); }
void YieldThread() { CurrentClock().YieldThread(); }

// Only the address is kept, so the clock must outlive this object. Nested scopes must end in
// reverse order for each to restore what it found.
ScopedClock::ScopedClock(Clock& clock) : previous_(g_clock.exchange(&clock)) {}
ScopedClock::~ScopedClock() { g_clock.store(previous_); }

}  // namespace plat
