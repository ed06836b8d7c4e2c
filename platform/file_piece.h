// The one read every save file's reader makes (ReadUpTo, save_file.h), in
// a file of its own: the test programs link their own version, which can
// fail a read where a test says, so the game carries no such hook.
#pragma once

#include <cstddef>
#include <cstdio>

namespace plat {

// Reads up to `want` bytes into `into`; `got` is how many came. `before`
// is how many this read of the file took already. False when the read
// failed (an I/O error), not when the file simply ended.
bool ReadFilePiece(std::FILE* file, unsigned char* into, std::size_t want, std::size_t before, std::size_t& got);

}  // namespace plat
