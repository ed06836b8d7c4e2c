// The process's heap: big blocks mapped on their own so that freeing them
// gives their memory back, and free memory handed back after loading.
#pragma once

#include <cstddef>

namespace plat {

// Blocks of `bytes` or more get pages of their own, returned to the system
// when freed. (By default the allocator raises this bound each time a big
// block is freed, after which loaded-and-freed files stay resident.) Free
// memory at the heap's top is kept up to 64 MiB rather than returned frame
// by frame.
void MapLargeBlocks(std::size_t bytes = 128 * 1024);

// Returns the free memory the allocator still holds (every thread's pool)
// to the system; for the end of a load, when many buffers have just gone.
void ReleaseFreeMemory();

}  // namespace plat
