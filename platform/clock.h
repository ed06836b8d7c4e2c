// Time: a millisecond clock, sleep, sleep until a time, and yield. Game code uses the free
// functions; tests install a FakeClock to drive time by hand.
#pragma once

#include <atomic>
#include <cstdint>

namespace plat {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::uint32_t NowMs() = 0;           // wraps after ~49 days, like the system timer
  virtual void SleepMs(std::uint32_t ms) = 0;  // 0 gives up the time slice only
  // Sleeps until NowMs() reaches `deadlineMs` (compared with unsigned wrap,
  // so a deadline up to ~24 days ahead); returns at once when it has.
  virtual void SleepUntilMs(std::uint32_t deadlineMs) = 0;
  virtual void YieldThread() = 0;              // give up the rest of the time slice
};

// The real clock (monotonic, milliseconds since the first call).
class SystemClock final : public Clock {
 public:
  std::uint32_t NowMs() override;
  void SleepMs(std::uint32_t ms) override;
  // One sleep on an absolute monotonic deadline: it wakes at the deadline's
  // millisecond, neither a whole scheduler tick late nor spinning.
  void SleepUntilMs(std::uint32_t deadlineMs) override;
  void YieldThread() override;
};

// A clock that only moves when told: SleepMs advances it by the time asked,
// SleepUntilMs to the deadline (when it lies ahead), YieldThread and
// SleepMs(0) by `yieldStepMs` (default 1, so busy-waits end).
class FakeClock final : public Clock {
 public:
  explicit FakeClock(std::uint32_t startMs = 0, std::uint32_t yieldStepMs = 1)
      : now_(startMs), yieldStep_(yieldStepMs) {}
  std::uint32_t NowMs() override { return now_.load(); }
  void SleepMs(std::uint32_t ms) override;
  void SleepUntilMs(std::uint32_t deadlineMs) override;
  void YieldThread() override;
  void Set(std::uint32_t ms) { now_.store(ms); }
  void Advance(std::uint32_t ms) { now_.fetch_add(ms); }
  std::uint32_t sleeps() const { return sleeps_.load(); }  // SleepMs and SleepUntilMs calls so far
  std::uint32_t yields() const { return yields_.load(); }  // YieldThread calls so far

 private:
  std::atomic<std::uint32_t> now_;
  std::uint32_t yieldStep_;
  std::atomic<std::uint32_t> sleeps_{0};
  std::atomic<std::uint32_t> yields_{0};
};

// The clock in use (the system clock unless one is installed).
Clock& CurrentClock();
std::uint32_t TimeMs();
void SleepMs(std::uint32_t ms);
void SleepUntilMs(std::uint32_t deadlineMs);
void YieldThread();

// Installs a clock for its lifetime (tests), then restores the previous one.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& clock);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  Clock* previous_;
};

}  // namespace plat
