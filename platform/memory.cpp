#include "platform/memory.h"

#include <malloc.h>

#include <climits>

namespace plat {

void MapLargeBlocks(std::size_t bytes) {
  mallopt(M_MMAP_THRESHOLD, bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes));
}

void ReleaseFreeMemory() { malloc_trim(0); }

}  // namespace plat
