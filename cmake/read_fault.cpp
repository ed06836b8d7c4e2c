// The test programs' version of the one read every save file's reader
// makes (platform/file_piece.h): it reads as the game's does, and fails
// where a test says (plat::test::ReadsFailAt). Linked into the test
// programs ahead of the game's libraries, it takes the place of the game's
// own, which no program but a test's goes without.
#include <atomic>
#include <cstddef>
#include <cstdio>

#include "platform/file_piece.h"
#include "platform/test_files.h"

namespace {

std::atomic<std::size_t> g_ReadFaultAt{plat::kWholeFile};

}  // namespace

namespace plat {

void FailReadsAtForTests(std::size_t offset) { g_ReadFaultAt.store(offset, std::memory_order_relaxed); }

bool ReadFilePiece(std::FILE* file, unsigned char* into, std::size_t want, std::size_t before, std::size_t& got) {
  got = std::fread(into, 1, want, file);
  const std::size_t fault = g_ReadFaultAt.load(std::memory_order_relaxed);
  if (before + got > fault) {
    // The bytes before the bad one came; the rest did not.
    got = fault > before ? fault - before : 0;
    return false;
  }
  return std::ferror(file) == 0;
}

}  // namespace plat
