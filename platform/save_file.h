// Files that keep a player's data between runs: opened for reading only
// when they are regular files, and written whole beside the target then
// renamed over it, so a crash or a full disk mid-write leaves the old file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace plat {

enum class SaveFileStatus {
  Opened,      // a regular file, open for reading
  Missing,     // nothing there: the caller may create it
  Unreadable,  // something is there that cannot be read (no permission,
               // a folder, a FIFO or a device): it must be left alone
};

// Opens `path` for binary reading. A FIFO or a device is never opened in a
// way that could block. The caller closes the file (status Opened only).
std::FILE* OpenSaveFileForReading(const char* path, SaveFileStatus* status);

// The 32-bit little-endian value at `b`, as every save file stores its
// numbers.
inline std::uint32_t LoadLe32(const unsigned char* b) {
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

// Stores `v` at `b` as LoadLe32 reads it.
inline void StoreLe32(std::uint32_t v, unsigned char* b) {
  for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Up to `limit` bytes from the file's current position into `bytes`
// (kWholeFile: all that is left). False when the read failed (an I/O error)
// rather than the file simply ending: what was read then is not the file,
// and must not be written back as it.
inline constexpr std::size_t kWholeFile = std::numeric_limits<std::size_t>::max();
bool ReadUpTo(std::FILE* file, std::size_t limit, std::vector<unsigned char>& bytes);

// A new version of a file, written into a temporary file in the same folder
// and put in place by Commit. Its bytes are gathered in memory and reach the
// file in one write at the commit, however many fields they were put in:
// a write a field at a time cost system calls a field and widened the
// moment in which a kill leaves the temporary file half written. Destroying
// an uncommitted writer removes the temporary file and leaves the old one as
// it was.
class SaveFileWriter {
 public:
  explicit SaveFileWriter(const char* path);
  ~SaveFileWriter();
  SaveFileWriter(const SaveFileWriter&) = delete;
  SaveFileWriter& operator=(const SaveFileWriter&) = delete;

  // Whether the temporary file could be made; a writer without one refuses
  // its commit.
  bool Made() const { return file_ != nullptr; }
  // `size` bytes at byte `at` of the new version. What no put reached
  // before the last byte put reads as zeros, as a write past a file's end
  // leaves it.
  void Put(std::size_t at, const void* data, std::size_t size);
  // Writes the bytes put, flushes them to disk and renames the file over
  // the target; false (the target untouched, nothing left beside it) when
  // any step failed.
  bool Commit();

 private:
  friend bool WriteSaveFile(const char* path, std::span<const unsigned char> bytes);
  bool CommitBytes(std::span<const unsigned char> bytes);
  void Discard();

  std::string path_;
  std::string temp_;
  std::FILE* file_ = nullptr;
  std::vector<unsigned char> bytes_;
};

// `bytes` as the whole new version of `path`, through a SaveFileWriter
// (without a copy of them): true once it is in place.
bool WriteSaveFile(const char* path, std::span<const unsigned char> bytes);

// A write past the limit on a file's size (ulimit -f) would end the program
// with SIGXFSZ, a save's new file left half written beside the old one:
// from now on it fails (EFBIG) as any refused write does, and the save says
// so and removes its new file. Each program that saves calls it first.
void FailWritesPastTheSizeLimit();

}  // namespace plat
