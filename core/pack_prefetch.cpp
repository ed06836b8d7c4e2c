/*
 * Reader threads claim list indices in order under mutex_, read each file outside the lock through
 * a PackSession of their own, then store the blob and set its ready flag. Take waits on the same
 * condition variable for that flag, moves the blob out and advances taken_, which lets the readers
 * claim further.
 */
#include "core/pack_prefetch.h"

#include <algorithm>
#include <utility>

PackPrefetch::PackPrefetch(std::vector<AssetFile> files, int workers, std::size_t window)
    : files_(std::move(files)),
      blobs_(files_.size()),
      ready_(files_.size(), 0),
      window_(std::max<std::size_t>(window, 1)) {
  const int count = std::clamp(workers, 1, 8);
  for (int i = 0; i < count; ++i) readers_.push_back(plat::StartThread([this] { Work(); }));
}

PackPrefetch::~PackPrefetch() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  for (plat::Thread& t : readers_) t.Join();
}

void PackPrefetch::Work() {
  PackSession session;
  std::string folder;
  bool haveFolder = false;
  for (;;) {
    std::size_t j = 0;
    {
      std::unique_lock<std::mutex> hold(mutex_);
      changed_.wait(hold, [this] {
        return stop_ || next_ >= files_.size() || next_ < taken_ + window_;
      });
      if (stop_ || next_ >= files_.size()) return;
      j = next_++;
    }
    PackBlob blob;
    const AssetFile& f = files_[j];
    if (!f.name.empty()) {
      if (!haveFolder || folder != f.folder) {
        session.SetFolder(f.folder.c_str());
        folder = f.folder;
        haveFolder = true;
      }
      blob = ReadPackFile(session.Manager(), f.name.c_str());
    }
    {
      std::lock_guard<std::mutex> hold(mutex_);
      // A nameless entry gets its flag too, otherwise Take would wait for it until stop_.
      blobs_[j] = std::move(blob);
      ready_[j] = 1;
    }
    changed_.notify_all();
  }
}

PackBlob PackPrefetch::Take(std::size_t i) {
  if (i >= files_.size()) return {};
  PackBlob blob;
  {
    std::unique_lock<std::mutex> hold(mutex_);
    // Raising taken_ to i before waiting keeps a jump ahead from blocking for good: with window_
    // 1, index i can only be claimed once taken_ is i.
    taken_ = std::max(taken_, i);  // the reader may run up to `window` past this
    changed_.notify_all();
    changed_.wait(hold, [this, i] { return stop_ || ready_[i] != 0; });
    blob = std::move(blobs_[i]);
    taken_ = std::max(taken_, i + 1);
  }
  changed_.notify_all();
  return blob;
}
