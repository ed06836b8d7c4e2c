#include "setup/environment_file.h"
#include "platform/test_files.h"
#include "testing/read_fault.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test runs in a fresh folder of its own, so ./system is private.
class EnvironmentFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch_.Entered()); }

  static plat::test::Bytes FileBytes() { return plat::test::ReadFileBytes(kEnvironmentFilePath); }
  static void WriteBytes(const plat::test::Bytes& bytes) { plat::test::WriteFileBytes(kEnvironmentFilePath, bytes); }

  plat::test::ScratchFolder scratch_;
};

TEST_F(EnvironmentFileTest, WritesElevenLittleEndianValuesAndCreatesTheFolder) {
  ASSERT_FALSE(fs::exists("system"));
  WriteEnvironmentFile(16, 3, 1, 0, -1, 0x01020304, 1, 0, 0x7fffffff, -2147483647 - 1, 2);
  const std::vector<unsigned char> expected = {
      0x10, 0, 0, 0,  3, 0, 0, 0,  1, 0, 0, 0,  0, 0, 0, 0,
      0xff, 0xff, 0xff, 0xff,  0x04, 0x03, 0x02, 0x01,  1, 0, 0, 0,  0, 0, 0, 0,
      0xff, 0xff, 0xff, 0x7f,  0, 0, 0, 0x80,  2, 0, 0, 0};
  EXPECT_EQ(FileBytes(), expected);

  EnvironmentSettings read;
  EXPECT_EQ(ReadEnvironmentFile(read), 11);
  EXPECT_EQ(read.colourDepth, 16);
  EXPECT_EQ(read.bgmOff, -1);
  EXPECT_EQ(read.windowed, 0x01020304);
  EXPECT_EQ(read.damageNumbers, -2147483647 - 1);
  EXPECT_EQ(read.vsync, 2);
}

TEST_F(EnvironmentFileTest, RewritingTruncatesToFortyFourBytes) {
  WriteBytes(std::vector<unsigned char>(100, 0xAB));
  WriteEnvironmentFile(EnvironmentSettings{});
  const std::vector<unsigned char> expected = {32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0,
                                               0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(FileBytes(), expected);
}

TEST_F(EnvironmentFileTest, MissingFileChangesNothingAndCreatesNothing) {
  std::int32_t v[11];
  for (int i = 0; i < 11; ++i) v[i] = 100 + i;
  ReadEnvironmentFile(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10]);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(v[i], 100 + i);
  EXPECT_FALSE(fs::exists(kEnvironmentFilePath));
}

// A file that is there but cannot be read (a disk error on its open or its
// read, a folder in its place) is not a missing one: nothing is stored and
// the answer says it could not be read, and the file stays as it is.
TEST_F(EnvironmentFileTest, AFileThatCannotBeReadIsNoMissingFile) {
  std::vector<unsigned char> old;
  for (std::int32_t v : {16, 2, 1, 0, 1, 1, 0, 1, 1, 0, 0}) old.insert(old.end(), {static_cast<unsigned char>(v), 0, 0, 0});
  const std::function<int()> read = [] {
    EnvironmentSettings s;
    s.quality = -7;
    const int answer = ReadEnvironmentFile(s);
    EXPECT_EQ(s.quality, -7);
    return answer;
  };
  WriteBytes(old);
  {
    const plat::test::OpensFail badEntry(kEnvironmentFilePath, EIO);
    EXPECT_EQ(read(), kEnvironmentFileUnreadable);
  }
  {
    const plat::test::ReadsFailAt badSector(0);
    EXPECT_EQ(read(), kEnvironmentFileUnreadable);
  }
  {
    const plat::test::ReadsFailAt badSecondValue(6);
    EXPECT_EQ(read(), kEnvironmentFileUnreadable);
  }
  EXPECT_EQ(FileBytes(), old);
  fs::remove(kEnvironmentFilePath);
  fs::create_directory(kEnvironmentFilePath);
  EXPECT_EQ(read(), kEnvironmentFileUnreadable);
  fs::remove(kEnvironmentFilePath);
  EXPECT_EQ(read(), 0);
}

TEST_F(EnvironmentFileTest, ShortFileKeepsEveryValueBeyondItsEnd) {
  // k whole values, and k whole values plus two stray bytes.
  for (int k = 0; k < 11; ++k) {
    for (int extra : {0, 2}) {
      std::vector<unsigned char> bytes;
      for (int i = 0; i < k; ++i) {
        bytes.insert(bytes.end(), {static_cast<unsigned char>(i + 1), 0, 0, 0});
      }
      bytes.insert(bytes.end(), static_cast<std::size_t>(extra), 0x55);
      WriteBytes(bytes);
      std::int32_t v[11];
      for (int i = 0; i < 11; ++i) v[i] = -7;
      ReadEnvironmentFile(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9],
                          &v[10]);
      for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(v[i], i < k ? i + 1 : -7) << "k " << k << " extra " << extra << " value " << i;
      }
      EnvironmentSettings s;
      EXPECT_EQ(ReadEnvironmentFile(s), k);
    }
  }
}

// A file that cannot be written leaves what is there and says so; one that
// can, says that too.
TEST_F(EnvironmentFileTest, UnwritableFileWritesNothingAndReportsIt) {
  EXPECT_TRUE(WriteEnvironmentFile(EnvironmentSettings{}));
  fs::remove_all("system");
  // A folder in the file's place.
  fs::create_directories(kEnvironmentFilePath);
  EXPECT_FALSE(WriteEnvironmentFile(EnvironmentSettings{}));
  EXPECT_TRUE(fs::is_directory(kEnvironmentFilePath));
  EXPECT_FALSE(fs::exists(std::string(kEnvironmentFilePath) + ".tmp"));
  fs::remove_all("system");
  // ./system is a plain file: neither the folder nor the file can be made.
  { std::ofstream("system") << "x"; }
  EXPECT_FALSE(WriteEnvironmentFile(EnvironmentSettings{}));
  EXPECT_TRUE(fs::is_regular_file("system"));
  EXPECT_EQ(fs::file_size("system"), 1u);
}

TEST(EnvironmentValues, ColourAndQualityAsTheGameUsesThem) {
  struct Case {
    std::int32_t stored, colour, quality;
  };
  const Case cases[] = {{16, 16, 3}, {32, 32, 3}, {24, 32, 3}, {0, 32, 0},
                        {-1, 32, 0}, {3, 32, 3},  {4, 32, 3},  {-2147483647 - 1, 32, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(NormaliseColourDepth(c.stored), c.colour) << c.stored;
    EXPECT_EQ(ClampQuality(c.stored), c.quality) << c.stored;
  }
  for (int q = 0; q <= 3; ++q) EXPECT_EQ(ClampQuality(q), q);
}

}  // namespace
