/*
 * Passes each call straight on to open, fread, fstat or fdopen.
 */
#include "platform/file_piece.h"

#include <fcntl.h>

namespace plat {

int OpenFilePiece(const char* path, int flags) { return ::open(path, flags); }

bool ReadFilePiece(std::FILE* file, unsigned char* into, std::size_t want, std::size_t /*before*/,
                   std::size_t& got) {
  // A short count alone is no failure: only the stream's error flag, which stays set until
  // cleared, gives false.
  got = std::fread(into, 1, want, file);
  return std::ferror(file) == 0;
}

int LookAtNewFilePiece(int fd, struct stat& st) { return ::fstat(fd, &st); }

std::FILE* StreamOfNewFilePiece(int fd) { return ::fdopen(fd, "w+b"); }

}  // namespace plat
