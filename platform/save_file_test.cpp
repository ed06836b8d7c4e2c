#include "platform/save_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/test_as_user.h"
#include "platform/test_files.h"
#include "testing/read_fault.h"

namespace {

namespace fs = std::filesystem;
using plat::OpenSaveFileForReading;
using plat::SaveFileStatus;
using plat::SaveFileWriter;
using plat::test::Bytes;
using plat::test::ReadFileBytes;
using plat::test::WriteFileBytes;

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch_.Entered()); }
  plat::test::ScratchFolder scratch_;
};

SaveFileStatus StatusOf(const char* path) {
  SaveFileStatus status = SaveFileStatus::Opened;
  std::FILE* f = OpenSaveFileForReading(path, &status);
  if (f != nullptr) std::fclose(f);
  EXPECT_EQ(f != nullptr, status == SaveFileStatus::Opened) << path;
  return status;
}

// Only a regular file is read; a FIFO (which would wait for a writer), a
// device or a folder in its place is there but unreadable, and never blocks.
TEST_F(SaveFileTest, OnlyRegularFilesOpen) {
  WriteFileBytes("plain.bin", Bytes{1, 2, 3});
  fs::create_directory("folder.bin");
  ASSERT_EQ(mkfifo("fifo.bin", 0666), 0);
  EXPECT_EQ(StatusOf("plain.bin"), SaveFileStatus::Opened);
  EXPECT_EQ(StatusOf("missing.bin"), SaveFileStatus::Missing);
  EXPECT_EQ(StatusOf("plain.bin/below"), SaveFileStatus::Missing);  // a file where a folder would be
  EXPECT_EQ(StatusOf("folder.bin"), SaveFileStatus::Unreadable);
  EXPECT_EQ(StatusOf("fifo.bin"), SaveFileStatus::Unreadable);
  EXPECT_EQ(StatusOf("/dev/null"), SaveFileStatus::Unreadable);
  EXPECT_EQ(StatusOf(nullptr), SaveFileStatus::Unreadable);

  SaveFileStatus status = SaveFileStatus::Missing;
  std::FILE* f = OpenSaveFileForReading("plain.bin", &status);
  ASSERT_NE(f, nullptr);
  unsigned char b[4] = {};
  EXPECT_EQ(std::fread(b, 1, 4, f), 3u);
  EXPECT_EQ(b[2], 3);
  std::fclose(f);
}

TEST_F(SaveFileTest, FileWithoutReadPermissionIsUnreadable) {
  plat::test::AsOrdinaryUser([] {
    WriteFileBytes("locked.bin", Bytes{1});
    ASSERT_EQ(chmod("locked.bin", 0), 0);
    EXPECT_EQ(StatusOf("locked.bin"), SaveFileStatus::Unreadable);
    ASSERT_EQ(chmod("locked.bin", 0644), 0);
    EXPECT_EQ(StatusOf("locked.bin"), SaveFileStatus::Opened);
  });
}

// The new version replaces the old one by name: the old file itself (here
// also reachable through a second link) is never written into, and nothing
// is left beside it.
TEST_F(SaveFileTest, CommitRenamesANewFileOverTheOld) {
  WriteFileBytes("save.bin", Bytes{1, 2, 3, 4, 5, 6});
  ASSERT_EQ(link("save.bin", "old-link.bin"), 0);
  {
    SaveFileWriter writer("save.bin");
    ASSERT_TRUE(writer.Made());
    writer.Put(0, "ab", 2);
    EXPECT_EQ(ReadFileBytes("save.bin"), (Bytes{1, 2, 3, 4, 5, 6})) << "untouched until the commit";
    EXPECT_TRUE(writer.Commit());
  }
  EXPECT_EQ(ReadFileBytes("save.bin"), (Bytes{'a', 'b'}));
  EXPECT_EQ(ReadFileBytes("old-link.bin"), (Bytes{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);
}

TEST_F(SaveFileTest, UncommittedOrFailedWritesLeaveTheOldFile) {
  WriteFileBytes("save.bin", Bytes{9, 9});
  {
    SaveFileWriter writer("save.bin");
    ASSERT_TRUE(writer.Made());
    writer.Put(0, "partial", 7);
  }  // dropped, as after a failed write
  EXPECT_EQ(ReadFileBytes("save.bin"), (Bytes{9, 9}));
  EXPECT_FALSE(fs::exists("save.bin.tmp"));

  // A folder cannot be renamed over: the commit fails and cleans up.
  fs::create_directory("dir.bin");
  SaveFileWriter over("dir.bin");
  ASSERT_TRUE(over.Made());
  EXPECT_FALSE(over.Commit());
  EXPECT_TRUE(fs::is_directory("dir.bin"));
  EXPECT_FALSE(fs::exists("dir.bin.tmp"));

  SaveFileWriter nowhere("no-such-folder/save.bin");
  EXPECT_FALSE(nowhere.Made());
  EXPECT_FALSE(nowhere.Commit());
}

// A new file made but then refused (its look or its stream fails, as a
// disk error makes them) is removed: nothing is left beside the old file.
TEST_F(SaveFileTest, ANewFileThatFailsOnceMadeIsRemoved) {
  WriteFileBytes("save.bin", Bytes{7, 7, 7});
  for (const plat::NewFileFault fault : {plat::NewFileFault::Look, plat::NewFileFault::Stream}) {
    SCOPED_TRACE(fault == plat::NewFileFault::Look ? "look" : "stream");
    {
      const plat::test::NewFilesFail badNewFile(fault);
      SaveFileWriter writer("save.bin");
      EXPECT_FALSE(writer.Made());
      EXPECT_FALSE(writer.Commit());
      EXPECT_FALSE(fs::exists("save.bin.tmp"));
    }
    EXPECT_EQ(ReadFileBytes("save.bin"), (Bytes{7, 7, 7}));
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
  }
}

}  // namespace
