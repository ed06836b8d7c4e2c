// The read fault the tests make (plat::test::ReadsFailAt): a save file's
// read fails where told, keeping the bytes before it. (The programs made of
// the game's code have no such hook: program_tests/shipped_programs_test.cpp.)
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>

#include "platform/save_file.h"
#include "platform/test_files.h"
#include "testing/read_fault.h"

namespace {

using plat::test::Bytes;

constexpr std::size_t kFileSize = 200000;  // four pieces of the reader

Bytes FileBytes() {
  Bytes file(kFileSize);
  for (std::size_t i = 0; i < kFileSize; ++i) file[i] = static_cast<unsigned char>(i * 7 + 3);
  return file;
}

TEST(ReadFault, AReadFailsWhereTheTestSaysKeepingTheBytesBefore) {
  plat::test::ScratchFolder scratch;
  ASSERT_TRUE(scratch.Entered());
  const Bytes file = FileBytes();
  plat::test::WriteFileBytes("file.bin", file);
  struct Case {
    std::size_t fault;
    bool read;          // ReadUpTo's answer
    std::size_t kept;   // the bytes it gives
  } const cases[] = {
      {0, false, 0},
      {1, false, 1},
      {65536, false, 65536},   // the first piece whole, the second fails
      {150001, false, 150001},
      {kFileSize - 1, false, kFileSize - 1},
      {kFileSize, true, kFileSize},  // past the last byte: the file reads
      {plat::kWholeFile, true, kFileSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    Bytes bytes;
    bool read = false;
    {
      const plat::test::ReadsFailAt fault(c.fault);
      std::FILE* f = plat::OpenSaveFileForReading("file.bin", nullptr);
      ASSERT_NE(f, nullptr);
      read = plat::ReadUpTo(f, plat::kWholeFile, bytes);
      std::fclose(f);
    }
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(bytes, Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(c.kept)));
  }
  // The fault ends with its scope.
  std::FILE* f = plat::OpenSaveFileForReading("file.bin", nullptr);
  ASSERT_NE(f, nullptr);
  Bytes bytes;
  EXPECT_TRUE(plat::ReadUpTo(f, plat::kWholeFile, bytes));
  std::fclose(f);
  EXPECT_EQ(bytes, file);
}

}  // namespace
