#include "platform/memory.h"

#include <malloc.h>

#include <climits>

namespace plat {

void MapLargeBlocks(std::size_t bytes) {
  mallopt(M_MMAP_THRESHOLD, bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes));
  // Fixing the map threshold also fixes the trim threshold at its 128 KiB
  // default: every frame in which the software renderer freed its scratch
  // memory then shrank the heap, and each shrink flushes the TLB of every
  // core (menus of text ran at a few frames a second). The heap keeps up
  // to 64 MiB free at its top; loads still give memory back through
  // ReleaseFreeMemory.
  mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

void ReleaseFreeMemory() { malloc_trim(0); }

}  // namespace plat
