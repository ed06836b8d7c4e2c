// Threads and locks: a re-entrant lock, started threads that can be waited
// for, and named events that are created and never waited on.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace plat {

// Re-entrant for the thread that holds it. Works with std::lock_guard.
class RecursiveLock {
 public:
  void Enter() { mutex_.lock(); }
  void Leave() { mutex_.unlock(); }
  void lock() { mutex_.lock(); }
  void unlock() { mutex_.unlock(); }

 private:
  std::recursive_mutex mutex_;
};

// A started thread. Destroying a handle waits for the thread to end.
class Thread {
 public:
  Thread();
  Thread(Thread&&) noexcept;
  Thread& operator=(Thread&&) noexcept;  // waits for the thread it replaces
  ~Thread();

  bool Running() const;          // started and not yet finished
  bool WaitMs(std::uint32_t ms); // true once the thread has finished (false on timeout)
  void Join();                   // waits without limit; harmless when never started

 private:
  friend Thread StartThread(std::function<void()> body);
  struct State;
  std::shared_ptr<State> state_;
};

// Runs body on a new thread. A handle without a thread is returned only if the
// system cannot start one (Running() false at once).
Thread StartThread(std::function<void()> body);

// A named auto-reset event: created, kept, signalled at most; nothing waits.
class NamedEvent {
 public:
  explicit NamedEvent(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  void Set() { signalled_ = true; }
  bool Signalled() const { return signalled_; }

 private:
  std::string name_;
  std::atomic<bool> signalled_{false};
};

}  // namespace plat
