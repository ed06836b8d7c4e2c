#include "platform/save_file.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/file_piece.h"

namespace plat {

std::FILE* OpenSaveFileForReading(const char* path, SaveFileStatus* status) {
  SaveFileStatus result = SaveFileStatus::Unreadable;
  std::FILE* file = nullptr;
  // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for
  // one. O_NOCTTY: a terminal in its place must not become ours.
  const int fd = path != nullptr ? OpenFilePiece(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
  if (fd < 0) {
    if (path != nullptr && (errno == ENOENT || errno == ENOTDIR)) result = SaveFileStatus::Missing;
  } else {
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flags != -1 &&
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) {
      file = ::fdopen(fd, "rb");
    }
    if (file != nullptr) {
      result = SaveFileStatus::Opened;
    } else {
      ::close(fd);
    }
  }
  if (status != nullptr) *status = result;
  return file;
}

bool ReadUpTo(std::FILE* file, std::size_t limit, std::vector<unsigned char>& bytes) {
  bytes.clear();
  if (file == nullptr) return false;
  // A piece at a time: the limit may be far beyond the file's end.
  constexpr std::size_t kPiece = 64 * 1024;
  while (bytes.size() < limit) {
    const std::size_t at = bytes.size();
    const std::size_t want = std::min(kPiece, limit - at);
    bytes.resize(at + want);
    std::size_t got = 0;
    const bool read = ReadFilePiece(file, bytes.data() + at, want, at, got);
    bytes.resize(at + got);
    if (!read) return false;
    if (got < want) break;
  }
  return true;
}

SaveFileWriter::SaveFileWriter(const char* path) : path_(path != nullptr ? path : "") {
  if (path_.empty()) return;
  temp_ = path_ + ".tmp";
  // A leftover of an interrupted save is replaced; a link there is not
  // followed and anything but a regular file is refused.
  const int fd = ::open(temp_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                        0666);
  if (fd < 0) {
    temp_.clear();
    return;
  }
  struct stat st {};
  const bool looked = LookAtNewFilePiece(fd, st) == 0;
  // Anything but a regular file was there before and is not ours to remove.
  if (looked && !S_ISREG(st.st_mode)) {
    ::close(fd);
    temp_.clear();
    return;
  }
  if (looked) file_ = StreamOfNewFilePiece(fd);
  if (file_ == nullptr) {
    // The open made (or emptied) the file: a refused save leaves nothing.
    ::close(fd);
    Discard();
    return;
  }
  // Unbuffered: the one write at the commit reaches the file as it is, not
  // cut to the stream's buffer length (a refusal only leaves it buffered).
  std::setvbuf(file_, nullptr, _IONBF, 0);
}

SaveFileWriter::~SaveFileWriter() { Discard(); }

void SaveFileWriter::Discard() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

void SaveFileWriter::Put(std::size_t at, const void* data, std::size_t size) {
  if (size == 0) return;
  if (bytes_.size() < at + size) bytes_.resize(at + size);
  std::memcpy(bytes_.data() + at, data, size);
}

bool SaveFileWriter::Commit() { return CommitBytes(bytes_); }

bool SaveFileWriter::CommitBytes(std::span<const unsigned char> bytes) {
  if (file_ == nullptr) return false;
  const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
  const bool flushed = written && std::fflush(file_) == 0 && !std::ferror(file_) && ::fsync(::fileno(file_)) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!flushed || !closed || ::rename(temp_.c_str(), path_.c_str()) != 0) {
    Discard();
    return false;
  }
  temp_.clear();
  return true;
}

bool WriteSaveFile(const char* path, std::span<const unsigned char> bytes) {
  SaveFileWriter writer(path);
  return writer.CommitBytes(bytes);
}

void FailWritesPastTheSizeLimit() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace plat
