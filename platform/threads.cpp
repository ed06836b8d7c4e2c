/*
 * Runs a body on a std::thread whose handle can poll it, wait with a limit or join. Both sides
 * share one State: the thread sets the finished flag under the mutex and signals it, the handle
 * reads it. WaitMs does not join; Join does, and the destructor and move assignment call it.
 */
#include "platform/threads.h"

#include <chrono>
#include <condition_variable>
#include <system_error>
#include <thread>

namespace plat {

struct Thread::State {
  std::thread thread;
  std::mutex mutex;
  std::condition_variable finishedChanged;
  bool finished = false;
};

Thread::Thread() = default;
Thread::Thread(Thread&&) noexcept = default;

Thread& Thread::operator=(Thread&& other) noexcept {
  if (this != &other) {
    // Dropping a State whose std::thread is still joinable would end the program, so the old
    // thread is joined first.
    Join();
    state_ = std::move(other.state_);
  }
  return *this;
}

Thread::~Thread() { Join(); }

bool Thread::Running() const {
  if (!state_ || !state_->thread.joinable()) return false;
  std::lock_guard<std::mutex> guard(state_->mutex);
  return !state_->finished;
}

bool Thread::WaitMs(std::uint32_t ms) {
  if (!state_ || !state_->thread.joinable()) return true;
  std::unique_lock<std::mutex> lock(state_->mutex);
  // The predicate is tested before sleeping, so an earlier finish returns true at once.
  return state_->finishedChanged.wait_for(lock, std::chrono::milliseconds(ms),
                                          [this] { return state_->finished; });
}

void Thread::Join() {
  if (state_ && state_->thread.joinable()) {
    if (state_->thread.get_id() == std::this_thread::get_id()) {
      state_->thread.detach();  // a thread cannot wait for itself
    } else {
      state_->thread.join();
    }
  }
}

Thread StartThread(std::function<void()> body) {
  Thread handle;
  auto state = std::make_shared<Thread::State>();
  // The program throws no exceptions of its own, but std::thread reports a
  // failed start with one; that becomes a handle without a thread.
  try {
    // The captured state keeps mutex and flag alive when the thread drops its own handle and is
    // detached.
    state->thread = std::thread([state, body = std::move(body)]() mutable {
      body();
      std::lock_guard<std::mutex> guard(state->mutex);
      state->finished = true;
      state->finishedChanged.notify_all();
    });
  } catch (const std::system_error&) {
    return handle;
  }
  handle.state_ = std::move(state);
  return handle;
}

}  // namespace plat
