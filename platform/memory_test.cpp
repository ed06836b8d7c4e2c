#include "platform/memory.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <vector>

namespace {

// The software renderer allocates and frees a few megabytes of scratch
// blocks every frame; with the heap policy set, freeing them keeps the heap
// as it is instead of shrinking it (and flushing every core's TLB) each time.
TEST(MemoryTest, FreedScratchBlocksStayWithTheHeap) {
  plat::MapLargeBlocks();
  plat::ReleaseFreeMemory();
  std::vector<void*> blocks;
  for (int i = 0; i < 256; ++i) blocks.push_back(std::malloc(16 * 1024));  // 4 MiB, below the map bound
  const std::size_t grown = mallinfo2().arena;
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
  EXPECT_EQ(mallinfo2().arena, grown);

  // An explicit release after a load still gives it back.
  plat::ReleaseFreeMemory();
  EXPECT_LT(mallinfo2().fordblks, std::size_t{4} * 1024 * 1024);
}

}  // namespace
