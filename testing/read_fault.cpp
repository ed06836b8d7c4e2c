// The test programs' version of the one open and the one read every save
// file's reader makes, and of the look at and the stream of a save's new
// file (platform/file_piece.h): they do as the game's do, and fail where a
// test says (read_fault.h). Linked into the test programs ahead of the
// game's libraries, they take the place of the game's own, which no program
// but a test's goes without.
#include <errno.h>
#include <fcntl.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/file_piece.h"
#include "testing/read_fault.h"

namespace {

std::atomic<std::size_t> g_ReadFaultAt{plat::kWholeFile};

std::mutex g_OpenFaultMutex;
std::string g_OpenFaultPath;
int g_OpenFaultError = 0;

std::atomic<plat::NewFileFault> g_NewFileFault{plat::NewFileFault::None};

}  // namespace

namespace plat {

void FailReadsAtForTests(std::size_t offset) { g_ReadFaultAt.store(offset, std::memory_order_relaxed); }

void FailOpensForTests(const char* path, int error) {
  std::lock_guard lock(g_OpenFaultMutex);
  g_OpenFaultPath = path != nullptr ? path : "";
  g_OpenFaultError = error;
}

void FailNewFilesForTests(NewFileFault fault) { g_NewFileFault.store(fault, std::memory_order_relaxed); }

int OpenFilePiece(const char* path, int flags) {
  {
    std::lock_guard lock(g_OpenFaultMutex);
    if (g_OpenFaultError != 0 && g_OpenFaultPath == path) {
      errno = g_OpenFaultError;
      return -1;
    }
  }
  return ::open(path, flags);
}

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

int LookAtNewFilePiece(int fd, struct stat& st) {
  if (g_NewFileFault.load(std::memory_order_relaxed) == NewFileFault::Look) {
    errno = EIO;
    return -1;
  }
  return ::fstat(fd, &st);
}

std::FILE* StreamOfNewFilePiece(int fd) {
  if (g_NewFileFault.load(std::memory_order_relaxed) == NewFileFault::Stream) {
    errno = EIO;
    return nullptr;
  }
  return ::fdopen(fd, "w+b");
}

}  // namespace plat
