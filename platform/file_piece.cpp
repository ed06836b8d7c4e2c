#include "platform/file_piece.h"

namespace plat {

bool ReadFilePiece(std::FILE* file, unsigned char* into, std::size_t want, std::size_t /*before*/,
                   std::size_t& got) {
  got = std::fread(into, 1, want, file);
  return std::ferror(file) == 0;
}

}  // namespace plat
