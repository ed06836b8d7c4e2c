// Reads a known list of pack files ahead of their use on a few threads of
// their own (each with its own file manager), so the slow part of a pack
// read (decrypting and inflating) runs in parallel while the user of the
// bytes takes them one by one, in list order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

#include "core/asset_tables.h"
#include "core/pack_services.h"
#include "platform/threads.h"

class PackPrefetch {
 public:
  // An entry with an empty name is not read (its blob stays empty). At
  // most `window` files are held ahead of the last one taken.
  PackPrefetch(std::vector<AssetFile> files, int workers, std::size_t window);
  // Stops the readers and waits for them.
  ~PackPrefetch();
  PackPrefetch(const PackPrefetch&) = delete;
  PackPrefetch& operator=(const PackPrefetch&) = delete;

  std::size_t Size() const { return files_.size(); }
  // The bytes of file i, once read (each index once, in increasing order).
  PackBlob Take(std::size_t i);

 private:
  void Work();

  std::vector<AssetFile> files_;
  std::vector<PackBlob> blobs_;
  std::vector<char> ready_;
  std::size_t next_ = 0;   // next index a reader claims
  std::size_t taken_ = 0;  // indices below this were taken
  std::size_t window_;
  bool stop_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<plat::Thread> readers_;
};
