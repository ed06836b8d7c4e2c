#include "platform/memory.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Resident pages among those wholly inside the blocks (each `bytes` long),
// past the allocator's own words at a block's start, which a freed block
// keeps. A page given back to the system, or no longer mapped, is not.
std::size_t ResidentPages(const std::vector<void*>& blocks, std::size_t bytes) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  std::size_t resident = 0;
  for (void* block : blocks) {
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    for (std::uintptr_t at = (start + 64 + page - 1) / page * page; at + page <= start + bytes; at += page) {
      unsigned char in = 0;
      if (mincore(reinterpret_cast<void*>(at), page, &in) == 0 && (in & 1) != 0) ++resident;
    }
  }
  return resident;
}

// The software renderer allocates and frees a few megabytes of scratch
// blocks every frame; with the heap policy set, freeing them keeps the heap
// as it is instead of shrinking it (and flushing every core's TLB) each time.
TEST(MemoryTest, FreedScratchBlocksStayWithTheHeap) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks in its quarantine, apart from the heap";
#endif
  plat::MapLargeBlocks();
  plat::ReleaseFreeMemory();
  constexpr std::size_t kBlock = 16 * 1024;
  std::vector<void*> blocks;
  for (int i = 0; i < 256; ++i) {  // 4 MiB, below the map bound, written as the renderer does
    blocks.push_back(std::malloc(kBlock));
    std::memset(blocks.back(), 0x5A, kBlock);
  }
  const std::size_t grown = mallinfo2().arena;
  const std::size_t written = ResidentPages(blocks, kBlock);
  ASSERT_GT(written, 0u);
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
  EXPECT_EQ(mallinfo2().arena, grown);
  EXPECT_EQ(ResidentPages(blocks, kBlock), written);

  // An explicit release after a load still gives it back. Counted by the
  // blocks' own pages: the heap's free total also holds what earlier work
  // left free below a block still in use, which no release can return.
  plat::ReleaseFreeMemory();
  EXPECT_EQ(ResidentPages(blocks, kBlock), 0u);
}

}  // namespace
