// The one open and the one read every save file's reader makes
// (OpenSaveFileForReading and ReadUpTo, save_file.h), and the look at and
// the stream of a save's new file (SaveFileWriter), in a file of their own:
// the test programs link their own versions, which can fail them where a
// test says, so the game carries no such hook.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdio>

namespace plat {

// open(2) of `path` with `flags`: the descriptor, or -1 with errno set.
int OpenFilePiece(const char* path, int flags);

// Reads up to `want` bytes into `into`; `got` is how many came. `before`
// is how many this read of the file took already. False when the read
// failed (an I/O error), not when the file simply ended.
bool ReadFilePiece(std::FILE* file, unsigned char* into, std::size_t want, std::size_t before, std::size_t& got);

// fstat(2) of a save's new file just opened: 0, or -1 with errno set.
int LookAtNewFilePiece(int fd, struct stat& st);

// fdopen(3) of a save's new file for writing and reading ("w+b"): the
// stream, or null with the descriptor still open.
std::FILE* StreamOfNewFilePiece(int fd);

}  // namespace plat
