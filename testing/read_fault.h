// Test support: a save file's read, its open and a save's new file that
// fail where a test says. Only the test programs have it (read_fault.cpp,
// their own version of platform/file_piece.h): the programs read and write
// without such a hook.
#pragma once

#include <cstddef>

#include "platform/save_file.h"

namespace plat {

// From now on every save file's read (plat::ReadUpTo) fails, as a disk
// error does, at the byte `offset` bytes into what one call reads, keeping
// the bytes before it (kWholeFile: never). A real read that fails part way
// through a file cannot be made without root.
void FailReadsAtForTests(std::size_t offset);

// From now on every save file's open for reading (plat::OpenSaveFileForReading)
// of exactly `path` fails with `error`, as a disk's I/O error (EIO) does
// when the file's entry cannot be read (0: never).
void FailOpensForTests(const char* path, int error);

// Where a save's new file (plat::SaveFileWriter) fails once it is made:
// the look at it (fstat) or its stream (fdopen), with EIO.
enum class NewFileFault { None, Look, Stream };

// From now on every save's new file fails at `fault`.
void FailNewFilesForTests(NewFileFault fault);

}  // namespace plat

namespace plat::test {

// For its lifetime every read of a save file fails at the byte `offset`
// bytes into it, as a bad sector part way through the file does, the bytes
// before it read as usual.
class ReadsFailAt {
 public:
  explicit ReadsFailAt(std::size_t offset) { plat::FailReadsAtForTests(offset); }
  ~ReadsFailAt() { plat::FailReadsAtForTests(plat::kWholeFile); }
  ReadsFailAt(const ReadsFailAt&) = delete;
  ReadsFailAt& operator=(const ReadsFailAt&) = delete;
};

// For its lifetime every open of the save file `path` for reading fails
// with `error` (EIO: the disk could not read the file's entry), the way a
// stat of it would fail too.
class OpensFail {
 public:
  OpensFail(const char* path, int error) { plat::FailOpensForTests(path, error); }
  ~OpensFail() { plat::FailOpensForTests(nullptr, 0); }
  OpensFail(const OpensFail&) = delete;
  OpensFail& operator=(const OpensFail&) = delete;
};

// For its lifetime every save's new file fails at `fault` once made.
class NewFilesFail {
 public:
  explicit NewFilesFail(NewFileFault fault) { plat::FailNewFilesForTests(fault); }
  ~NewFilesFail() { plat::FailNewFilesForTests(NewFileFault::None); }
  NewFilesFail(const NewFilesFail&) = delete;
  NewFilesFail& operator=(const NewFilesFail&) = delete;
};

}  // namespace plat::test
