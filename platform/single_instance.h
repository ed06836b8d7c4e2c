// One running copy per user: a lock file in the user's runtime directory
// ($XDG_RUNTIME_DIR, else a private 0700 folder /tmp/<name>-<uid>). The first
// copy also listens for a "raise" request from later copies and raises its
// window (best effort).
#pragma once

#include <memory>
#include <string>

namespace plat {

class SingleInstance {
 public:
  // name: a plain word (letters, digits, '-', '_'), e.g. the window class.
  explicit SingleInstance(const std::string& name);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when this process holds the lock (it is the first copy). When false,
  // the first copy has already been asked to raise its window.
  bool IsFirst() const;

  // Folder that holds the lock (for tests and messages).
  const std::string& Directory() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace plat
