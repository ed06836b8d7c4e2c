#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace plat {
namespace {

SystemClock g_systemClock;
std::atomic<Clock*> g_clock{&g_systemClock};

}  // namespace

std::uint32_t SystemClock::NowMs() {
  static const auto start = std::chrono::steady_clock::now();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // Truncated to 32 bits on purpose: callers subtract with unsigned wrap.
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void SystemClock::SleepMs(std::uint32_t ms) {
  if (ms == 0) {
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

void SystemClock::YieldThread() { std::this_thread::yield(); }

void FakeClock::SleepMs(std::uint32_t ms) {
  sleeps_.fetch_add(1);
  now_.fetch_add(ms == 0 ? yieldStep_ : ms);
}

void FakeClock::YieldThread() {
  yields_.fetch_add(1);
  now_.fetch_add(yieldStep_);
}

Clock& CurrentClock() { return *g_clock.load(); }
std::uint32_t TimeMs() { return CurrentClock().NowMs(); }
void SleepMs(std::uint32_t ms) { CurrentClock().SleepMs(ms); }
void YieldThread() { CurrentClock().YieldThread(); }

ScopedClock::ScopedClock(Clock& clock) : previous_(g_clock.exchange(&clock)) {}
ScopedClock::~ScopedClock() { g_clock.store(previous_); }

}  // namespace plat
