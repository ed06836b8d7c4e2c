/*
 * Tests the pack reader and writer by making archives in a temporary directory and reading them
 * back through core, manager and file. Good archives come from PackWriter or from a checked-in
 * zip; the damage tests then change chosen bytes, found by walking or scanning the zip headers,
 * and expect an empty file. The reader's pool of open archives is shared by the whole process, so
 * the fixture closes it after each test. Several tests depend on that pool noticing that an
 * archive was rewritten under the same path.
 */
#include "platform/pack.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/golden_frame.h"
#include "platform/test_files.h"

namespace fs = std::filesystem;

namespace {

using plat::test::ReadFileBytes;
using plat::test::WriteFileBytes;

// The checked-in zip is read with this password too, so a change here also needs that archive made
// again.
constexpr char kPassword[] = "test-pack-password-0123456789abcdefghij";

std::vector<uint8_t> BytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// Repeatable noise: the same size and seed give the same bytes. Each step lets the 32-bit state
// wrap and keeps its top byte; seed 7 gives the state 1025555898 first, hence the byte 61.
std::vector<uint8_t> Pattern(size_t n, uint32_t seed) {
  std::vector<uint8_t> v(n);
  uint32_t x = seed;
  for (auto& b : v) {
    x = x * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(x >> 24);
  }
  return v;
}

// Reads one file the way the game's read sites do; empty when size is 0.
std::vector<uint8_t> ReadFromPack(const std::string& root, const char* password, const char* folder,
                                  const char* name) {
  plat::PackCore* core = plat::CreatePackCore();
  plat::PackFileManager* manager = core->CreateFileManager();
  // The manager now has two references, the caller's and the core's. Both releases at the end are
  // needed to free it.
  core->SetFileManager(manager);
  manager->SetRootPath(0, root.c_str(), password);
  manager->SetCurrentPath(folder);
  plat::PackFile* file = manager->OpenFile(name);
  std::vector<uint8_t> data(file->GetSize());
  // For an empty file the vector may hand over a null pointer; Read then returns 0, which still
  // equals the size.
  EXPECT_EQ(file->Read(data.data(), file->GetSize()), data.size());
  file->Release();
  manager->Release();
  core->Release();
  return data;
}

// Gives each test its own directory and a root name in it. The root has no ".pak", because
// SetRootPath adds it; a test that touches the archive file itself must append it.
class PackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quintara-pack-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    root_ = (dir_ / "data").string();
    // At 300000 bytes this is larger than the 65536-byte chunk the reader fetches at a time, so
    // reading it back takes several rounds.
    big_ = Pattern(300000, 7);
  }
  void TearDown() override {
    // The pool outlives the test and may hold idle handles on this archive; they are closed before
    // the directory goes.
    plat::FinalizePack();
    // With an error code, a failed clean-up does not throw out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Other tests rely on this content: Logo.dds must stay the second entry for the tampering test,
  // and the header test expects eight entries. The two names under "case" differ only in the case
  // of one letter, and "same.bin" exists in two folders with different text.
  void WriteStandardPack(const char* password = kPassword) {
    plat::PackWriter writer(root_ + ".pak", password);
    writer.Add("gadget/stg/32_STG_POINT1.dds", BytesOf("point one"));
    writer.Add("other/Logo.dds", big_);
    writer.Add("one/same.bin", BytesOf("from folder one"));
    writer.Add("two/same.bin", BytesOf("from folder two"));
    writer.Add("case/Name.txt", BytesOf("upper"));
    writer.Add("case/name.txt", BytesOf("lower"));
    writer.Add("top.txt", BytesOf("at the top"));
    writer.Add("sound/VOICE/siora/siora_1.ogg", BytesOf("voice"));
    ASSERT_TRUE(writer.Finish());
  }

  fs::path dir_;
  std::string root_;
  std::vector<uint8_t> big_;
};

TEST_F(PackTest, RoundTripThroughTheEngineSteps) {
  WriteStandardPack();
  EXPECT_EQ(ReadFromPack(root_, kPassword, "gadget/stg", "32_STG_POINT1.dds"), BytesOf("point one"));
  EXPECT_EQ(ReadFromPack(root_, kPassword, "other", "Logo.dds"), big_);
  EXPECT_EQ(ReadFromPack(root_, kPassword, "sound/VOICE/siora", "siora_1.ogg"), BytesOf("voice"));
  EXPECT_EQ(ReadFromPack(root_, kPassword, "", "top.txt"), BytesOf("at the top"));
  // Trimming the slashes leaves "/" empty, so both spellings of the top folder look up plain
  // "top.txt".
  EXPECT_EQ(ReadFromPack(root_, kPassword, "/", "top.txt"), BytesOf("at the top"));
}

TEST_F(PackTest, OneManagerFollowsItsCurrentFolder) {
  WriteStandardPack();
  plat::PackCore* core = plat::CreatePackCore();
  plat::PackFileManager* manager = core->CreateFileManager();
  core->SetFileManager(manager);
  manager->Release();  // the core keeps it
  ASSERT_EQ(core->GetFileManager(), manager);
  manager->SetRootPath(0, root_.c_str(), kPassword);
  // Going back to "one" shows that each call replaces the folder. Were it joined to the last one,
  // the second pass would look for "one/two/same.bin".
  for (const char* folder : {"one", "two", "one"}) {
    manager->SetCurrentPath(folder);
    plat::PackFile* f = manager->OpenFile("same.bin");
    std::string got(f->GetSize(), '\0');
    f->Read(got.data(), f->GetSize());
    f->Release();
    EXPECT_EQ(got, std::string("from folder ") + folder);
  }
  // The core holds the last reference to the manager, so this frees both.
  core->Release();
}

TEST_F(PackTest, ExactNameFirstThenAnyCase) {
  WriteStandardPack();
  // With both spellings in the archive, a lookup that ignored case from the start would find the
  // same entry for both names.
  EXPECT_EQ(ReadFromPack(root_, kPassword, "case", "Name.txt"), BytesOf("upper"));
  EXPECT_EQ(ReadFromPack(root_, kPassword, "case", "name.txt"), BytesOf("lower"));
  // No entry is spelled this way, so the exact lookup fails and the one that ignores case finds
  // it.
  EXPECT_EQ(ReadFromPack(root_, kPassword, "GADGET/Stg", "32_stg_point1.DDS"), BytesOf("point one"));
}

// The cases give up at different steps. Unknown entries fail both name lookups, and "gadget" shows
// that subfolders are not searched. An empty or null name and an empty root stop before any
// archive is borrowed; a root without a file stops when the pool finds nothing on disk.
TEST_F(PackTest, MissingThingsGiveSizeZeroAndReadNothing) {
  WriteStandardPack();
  struct Case {
    std::string root;
    const char* folder;
    const char* name;
  } cases[] = {
      {root_, "gadget/stg", "missing.dds"},
      {root_, "no/such/folder", "32_STG_POINT1.dds"},
      {root_, "gadget", "32_STG_POINT1.dds"},
      {root_, "gadget/stg", ""},
      {root_, "gadget/stg", nullptr},
      {(dir_ / "nothing").string(), "gadget/stg", "32_STG_POINT1.dds"},
      {"", "gadget/stg", "32_STG_POINT1.dds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " / " + (c.name ? c.name : "(null)"));
    plat::PackCore* core = plat::CreatePackCore();
    plat::PackFileManager* manager = core->CreateFileManager();
    // This manager is never installed in the core, so its one reference belongs to the test and
    // the release below frees it.
    manager->SetRootPath(0, c.root.c_str(), kPassword);
    manager->SetCurrentPath(c.folder);
    plat::PackFile* f = manager->OpenFile(c.name);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetSize(), 0u);
    // Known bytes in the buffer show that reading an empty file leaves it untouched. There is no
    // terminator, hence the comparison of exactly four bytes.
    char buffer[4] = {'k', 'e', 'e', 'p'};
    EXPECT_EQ(f->Read(buffer, sizeof buffer), 0u);
    EXPECT_EQ(std::memcmp(buffer, "keep", 4), 0);
    f->Release();
    manager->Release();
    core->Release();
  }
}

TEST_F(PackTest, ManagerWithoutRootGivesSizeZero) {
  plat::PackCore* core = plat::CreatePackCore();
  plat::PackFileManager* manager = core->CreateFileManager();
  // With no root set the archive path is empty, and OpenFile returns an empty file without asking
  // the pool.
  plat::PackFile* f = manager->OpenFile("anything");
  EXPECT_EQ(f->GetSize(), 0u);
  f->Release();
  manager->Release();
  core->Release();
}

TEST_F(PackTest, WrongPasswordReadsLikeAMissingFile) {
  WriteStandardPack();
  EXPECT_TRUE(ReadFromPack(root_, "not-the-password", "gadget/stg", "32_STG_POINT1.dds").empty());
  EXPECT_TRUE(ReadFromPack(root_, "", "other", "Logo.dds").empty());
  // SetRootPath keeps a null password as an empty string, so this takes the same way as the line
  // above. Handles go back to the pool after a failed read too, which is why the correct password
  // is tried last on the same archive.
  EXPECT_TRUE(ReadFromPack(root_, nullptr, "other", "Logo.dds").empty());
  // The right password still works afterwards (no handle left in a bad state).
  EXPECT_EQ(ReadFromPack(root_, kPassword, "other", "Logo.dds"), big_);
}

TEST_F(PackTest, DamagedArchiveReadsLikeAMissingFile) {
  WriteStandardPack();
  const fs::path pak = root_ + ".pak";
  std::vector<uint8_t> bytes = ReadFileBytes(pak);
  ASSERT_GT(bytes.size(), 1000u);

  // Truncated: the directory at the end is gone.
  WriteFileBytes(pak, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)));
  // Without its directory the file does not open as a zip, so the pool has no handle to lend or
  // keep, and the next content is opened from scratch.
  EXPECT_TRUE(ReadFromPack(root_, kPassword, "gadget/stg", "32_STG_POINT1.dds").empty());

  // Not a zip at all.
  WriteFileBytes(pak, Pattern(4096, 3));
  EXPECT_TRUE(ReadFromPack(root_, kPassword, "gadget/stg", "32_STG_POINT1.dds").empty());
}

TEST_F(PackTest, TamperedEntryFailsItsCheckAndOthersStillRead) {
  WriteStandardPack();
  const fs::path pak = root_ + ".pak";
  std::vector<uint8_t> bytes = ReadFileBytes(pak);
  // Second local entry is the large one; flip a byte in the middle of its data.
  size_t pos = 0;
  // Steps from one local header to the next: 30 fixed bytes, the name, the extra field, then the
  // stored data. For the first entry the name takes 28 bytes, so its data starts at 58 plus the
  // extra length. This needs the compressed size to be filled in in the local header.
  for (int entry = 0; entry < 2; ++entry) {
    ASSERT_EQ(bytes[pos], 'P');
    ASSERT_EQ(bytes[pos + 1], 'K');
    const size_t nameLen = bytes[pos + 26] | bytes[pos + 27] << 8;
    const size_t extraLen = bytes[pos + 28] | bytes[pos + 29] << 8;
    const size_t compressed = bytes[pos + 18] | bytes[pos + 19] << 8 | bytes[pos + 20] << 16 |
                              static_cast<size_t>(bytes[pos + 21]) << 24;
    const size_t data = pos + 30 + nameLen + extraLen;
    if (entry == 1) {
      // The middle of the large entry lies in its encrypted data, far from the salt in front and
      // the authentication code behind.
      bytes[data + compressed / 2] ^= 0x01;
      break;
    }
    pos = data + compressed;
  }
  WriteFileBytes(pak, bytes);
  EXPECT_TRUE(ReadFromPack(root_, kPassword, "other", "Logo.dds").empty());
  EXPECT_EQ(ReadFromPack(root_, kPassword, "gadget/stg", "32_STG_POINT1.dds"), BytesOf("point one"));
}

// Where an entry's stored bytes start and how many there are, found by
// walking the local headers.
struct StoredSpan {
  size_t at = 0;
  size_t size = 0;
};
// The walk ends at the first record that is not a local header, normally the directory. A name
// that is not found fails the test and gives a span of size 0, which the caller's size check then
// stops on.
StoredSpan FindStored(const std::vector<uint8_t>& zip, const std::string& name) {
  size_t pos = 0;
  while (pos + 30 <= zip.size() && zip[pos] == 'P' && zip[pos + 1] == 'K' && zip[pos + 2] == 3) {
    const size_t nameLen = zip[pos + 26] | zip[pos + 27] << 8;
    const size_t extraLen = zip[pos + 28] | zip[pos + 29] << 8;
    const size_t stored = zip[pos + 18] | zip[pos + 19] << 8 | zip[pos + 20] << 16 |
                          static_cast<size_t>(zip[pos + 21]) << 24;
    const size_t data = pos + 30 + nameLen + extraLen;
    if (std::string(zip.begin() + static_cast<long>(pos) + 30, zip.begin() + static_cast<long>(pos + 30 + nameLen)) == name) {
      return {data, stored};
    }
    pos = data + stored;
  }
  ADD_FAILURE() << name << " not found";
  return {};
}

// A pack rebuilt with a standard zip tool: 7-Zip writes AES entries in the
// AE-2 form (CRC field 0, integrity by the authentication code alone),
// stored or deflated. scripts/make-zip-fixtures made the file.
TEST_F(PackTest, StandardZipToolEntriesInTheAe2FormRead) {
  const std::vector<uint8_t> zip = ReadFileBytes(plat::SourcePath("platform/testdata/ae2_7zip.zip"));
  ASSERT_FALSE(zip.empty());
  // Placed under the root's name, the zip goes through the same reading steps as a pack from
  // PackWriter.
  WriteFileBytes(root_ + ".pak", zip);
  std::string words;
  // Must equal the text inside the archive: 200 lines of 44 bytes, 8800 in all.
  for (int i = 0; i < 200; ++i) words += "the quick brown fox jumps over the lazy dog\n";
  EXPECT_EQ(ReadFromPack(root_, kPassword, "folder", "hello.txt"), BytesOf("Hello from a standard zip tool.\n"));
  EXPECT_EQ(ReadFromPack(root_, kPassword, "folder", "words.txt"), BytesOf(words));
  EXPECT_EQ(ReadFromPack(root_, kPassword, "", "tiny.txt"), BytesOf("tiny"));
  EXPECT_TRUE(ReadFromPack(root_, "not-the-password", "folder", "words.txt").empty());
}

// AE-2 still has its authentication code checked: one flipped bit in the
// data or in the code itself reads as nothing, stored or deflated.
TEST_F(PackTest, DamagedAe2EntriesReadAsNothing) {
  const std::vector<uint8_t> zip = ReadFileBytes(plat::SourcePath("platform/testdata/ae2_7zip.zip"));
  for (const char* name : {"folder/hello.txt", "folder/words.txt"}) {
    const StoredSpan span = FindStored(zip, name);
    // An AES-256 entry carries 28 bytes besides its data: 16 of salt, 2 to check the password and
    // 10 of authentication code. A larger size means there is data to damage.
    ASSERT_GT(span.size, 28u);
    for (const size_t at : {span.at + 20, span.at + span.size - 3}) {  // data, code
      std::vector<uint8_t> damaged = zip;
      damaged[at] ^= 0x01;
      WriteFileBytes(root_ + ".pak", damaged);
      // Skips the seven characters of "folder/", as the folder is passed separately.
      EXPECT_TRUE(ReadFromPack(root_, kPassword, "folder", name + 7).empty()) << name << " " << at - span.at;
    }
  }
}

// An entry whose directory record names an encryption nobody decodes (the
// strong-encryption flag) reads as nothing, and the archive is given back
// whole (the sanitizer build checks nothing of it is left behind); the
// other entries still read.
TEST_F(PackTest, EntryOfAnUnknownEncryptionReadsAsNothing) {
  std::vector<uint8_t> zip = ReadFileBytes(plat::SourcePath("platform/testdata/ae2_7zip.zip"));
  const std::string name = "folder/hello.txt";
  bool found = false;
  // Scans every offset for a directory record, whose name starts 46 bytes in; the bound keeps both
  // comparisons inside the file. Only the directory is changed, the local header stays as it was.
  for (size_t pos = 0; pos + 46 + name.size() <= zip.size(); ++pos) {
    if (std::memcmp(&zip[pos], "PK\x01\x02", 4) == 0 && std::equal(name.begin(), name.end(), zip.begin() + static_cast<long>(pos) + 46)) {
      zip[pos + 8] = 0x41;  // encrypted, strong encryption
      zip[pos + 9] = 0;
      zip[pos + 10] = 8;  // deflated, not the AES marker
      zip[pos + 11] = 0;
      found = true;
    }
  }
  ASSERT_TRUE(found);
  WriteFileBytes(root_ + ".pak", zip);
  EXPECT_TRUE(ReadFromPack(root_, kPassword, "folder", "hello.txt").empty());
  // The other spelling reaches the same entry through the lookup that ignores case and must be
  // refused there as well.
  EXPECT_TRUE(ReadFromPack(root_, kPassword, "FOLDER", "HELLO.TXT").empty());
  EXPECT_EQ(ReadFromPack(root_, kPassword, "", "tiny.txt"), BytesOf("tiny"));
  plat::PackFileManager* manager = new plat::PackFileManager();
  manager->SetRootPath(0, root_.c_str(), kPassword);
  // RootReadable judges by the first entry with data and does not go on to a later one, so a
  // readable tiny.txt does not help.
  EXPECT_FALSE(manager->RootReadable());  // the first entry is the one refused
  manager->Release();
}

// The pack tool's AE-1 entries keep their CRC checked as well.
TEST_F(PackTest, Ae1EntryWithAWrongCrcReadsAsNothing) {
  WriteStandardPack();
  std::vector<uint8_t> bytes = ReadFileBytes(root_ + ".pak");
  // Every copy of top.txt's CRC (local header and directory) gets one bit flipped.
  const std::string name = "top.txt";
  // The two kinds of record differ in the bytes after "PK", and keep the CRC at different places:
  // 14 in the local header, 16 in the directory. Both copies are changed alike so that they still
  // agree. The encrypted data and its authentication code stay as written, which leaves the CRC as
  // the reason to refuse the entry.
  for (size_t pos = 0; pos + 46 < bytes.size(); ++pos) {
    if (bytes[pos] != 'P' || bytes[pos + 1] != 'K') continue;
    if (bytes[pos + 2] == 3 && bytes[pos + 3] == 4 && std::equal(name.begin(), name.end(), bytes.begin() + static_cast<long>(pos) + 30)) {
      bytes[pos + 14] ^= 0x01;
    }
    if (bytes[pos + 2] == 1 && bytes[pos + 3] == 2 && std::equal(name.begin(), name.end(), bytes.begin() + static_cast<long>(pos) + 46)) {
      bytes[pos + 16] ^= 0x01;
    }
  }
  WriteFileBytes(root_ + ".pak", bytes);
  EXPECT_TRUE(ReadFromPack(root_, kPassword, "", "top.txt").empty());
  EXPECT_EQ(ReadFromPack(root_, kPassword, "one", "same.bin"), BytesOf("from folder one"));
}

// Start-up's check: the archive opens and an entry reads with the password.
TEST_F(PackTest, RootIsReadableOnlyWithItsPasswordAndWhole) {
  // A new manager for each check, made without a core; the single release frees it.
  const auto readable = [&](const char* password) {
    plat::PackFileManager* manager = new plat::PackFileManager();
    manager->SetRootPath(0, root_.c_str(), password);
    const bool ok = manager->RootReadable();
    manager->Release();
    return ok;
  };
  EXPECT_FALSE(readable(kPassword)) << "no archive";
  WriteStandardPack();
  EXPECT_TRUE(readable(kPassword));
  // The archive opens and lists its names under any password, so only reading an entry can tell a
  // wrong one.
  EXPECT_FALSE(readable("not-the-password"));
  EXPECT_FALSE(readable(""));
  const std::vector<uint8_t> whole = ReadFileBytes(root_ + ".pak");
  // The last 30 bytes include the record that closes the directory. Earlier checks left an idle
  // handle on the whole pack; the changed size makes the pool drop it instead of answering from
  // it.
  WriteFileBytes(root_ + ".pak", std::vector<uint8_t>(whole.begin(), whole.end() - 30));
  EXPECT_FALSE(readable(kPassword)) << "cut short";
  WriteFileBytes(root_ + ".pak", Pattern(4096, 5));
  EXPECT_FALSE(readable(kPassword)) << "not a zip";
}

TEST_F(PackTest, WriterStoresEncryptedEntriesWithFixedTimes) {
  WriteStandardPack();
  const std::vector<uint8_t> bytes = ReadFileBytes(root_ + ".pak");
  auto contains = [&](const std::string& s) {
    return std::search(bytes.begin(), bytes.end(), s.begin(), s.end()) != bytes.end();
  };
  EXPECT_FALSE(contains("from folder one"));
  EXPECT_FALSE(contains(kPassword));

  // Every local header: AES (method 99), time 00:00, date 1980-01-01, and an
  // AES extra field asking for 256-bit keys over deflate.
  size_t pos = 0;
  int entries = 0;
  while (pos + 30 <= bytes.size() && bytes[pos] == 'P' && bytes[pos + 1] == 'K' && bytes[pos + 2] == 3 &&
         bytes[pos + 3] == 4) {
    SCOPED_TRACE(entries);
    // Zip numbers are little-endian: the bytes 0x21 0x00 read as 0x21.
    const auto u16 = [&](size_t at) { return static_cast<unsigned>(bytes[at] | bytes[at + 1] << 8); };
    EXPECT_EQ(u16(pos + 6) & 1u, 1u) << "encrypted flag";
    EXPECT_EQ(u16(pos + 8), 99u) << "method";
    EXPECT_EQ(u16(pos + 10), 0u) << "time";
    // The date packs years since 1980, month and day, with the day in the low five bits: 0x21 is 1
    // * 32 + 1, so year 0, month 1, day 1.
    EXPECT_EQ(u16(pos + 12), 0x21u) << "date";
    const size_t nameLen = u16(pos + 26);
    const size_t extraLen = u16(pos + 28);
    bool sawAes = false;
    // The extra area is a run of fields, each with a 2-byte id, a 2-byte length and that many
    // bytes. Stepping by 4 + len passes over fields of other kinds.
    for (size_t e = pos + 30 + nameLen; e + 4 <= pos + 30 + nameLen + extraLen;) {
      const unsigned id = u16(e);
      const unsigned len = u16(e + 2);
      if (id == 0x9901) {
        sawAes = true;
        EXPECT_EQ(bytes[e + 8], 3) << "key strength";
        EXPECT_EQ(u16(e + 9), 8u) << "inner method";
      }
      e += 4 + len;
    }
    EXPECT_TRUE(sawAes);
    const size_t compressed = bytes[pos + 18] | bytes[pos + 19] << 8 | bytes[pos + 20] << 16 |
                              static_cast<size_t>(bytes[pos + 21]) << 24;
    pos += 30 + nameLen + extraLen + compressed;
    ++entries;
  }
  // One for each Add in WriteStandardPack. A wrong length on the way would end the walk early and
  // show up here as a smaller count.
  EXPECT_EQ(entries, 8);
}

TEST_F(PackTest, WriterReplacesAnEntryAddedTwice) {
  plat::PackWriter writer(root_ + ".pak", kPassword);
  writer.Add("other/a.txt", BytesOf("first"));
  // Add overwrites the bytes of a name it already has, so the archive gets one entry for it, at
  // its first position.
  writer.Add("other/a.txt", BytesOf("second"));
  writer.Add("other/empty.txt", {});
  ASSERT_TRUE(writer.Finish());
  EXPECT_EQ(ReadFromPack(root_, kPassword, "other", "a.txt"), BytesOf("second"));
  // An entry without data reads exactly like a missing one: ReadEntryAt returns empty bytes for
  // size 0.
  EXPECT_TRUE(ReadFromPack(root_, kPassword, "other", "empty.txt").empty());
}

TEST_F(PackTest, WriterFailsOnAnUnwritablePath) {
  plat::PackWriter writer((dir_ / "no-such-dir" / "data.pak").string(), kPassword);
  // Adding only collects bytes in memory; the failure comes from Finish, which cannot create its
  // ".part" file in a missing directory.
  writer.Add("a", BytesOf("x"));
  EXPECT_FALSE(writer.Finish());
}

TEST_F(PackTest, ARewrittenPackIsReadAfresh) {
  WriteStandardPack();
  // This read leaves an idle handle on the old archive in the pool. The new pack is written as a
  // separate file and renamed over it, so its inode differs and the next borrow discards that
  // handle.
  EXPECT_EQ(ReadFromPack(root_, kPassword, "one", "same.bin"), BytesOf("from folder one"));
  {
    plat::PackWriter writer(root_ + ".pak", kPassword);
    writer.Add("one/same.bin", BytesOf("rewritten"));
    ASSERT_TRUE(writer.Finish());
  }
  EXPECT_EQ(ReadFromPack(root_, kPassword, "one", "same.bin"), BytesOf("rewritten"));
}

TEST_F(PackTest, PartialReadCopiesOnlyWhatFits) {
  WriteStandardPack();
  plat::PackCore* core = plat::CreatePackCore();
  plat::PackFileManager* manager = core->CreateFileManager();
  manager->SetRootPath(0, root_.c_str(), kPassword);
  manager->SetCurrentPath("gadget/stg");
  plat::PackFile* f = manager->OpenFile("32_STG_POINT1.dds");
  // Seven dashes and a terminator. Five of the nine bytes of "point one" are copied, and the two
  // dashes after them show that nothing was written past the requested count.
  char buffer[8] = "-------";
  EXPECT_EQ(f->Read(buffer, 5), 5u);
  EXPECT_EQ(std::string(buffer, 7), "point--");
  f->Release();
  manager->Release();
  core->Release();
}

TEST_F(PackTest, TwoThreadsReadInTwoFolders) {
  WriteStandardPack();
  // Each thread has its own core and manager, so only the pool of archive handles is shared.
  // Results are counted in an int per thread and checked after the joins.
  auto reader = [this](const char* folder, const char* expected, const char* otherName, int* failures) {
    plat::PackCore* core = plat::CreatePackCore();
    plat::PackFileManager* manager = core->CreateFileManager();
    core->SetFileManager(manager);
    manager->SetRootPath(0, root_.c_str(), kPassword);
    manager->SetCurrentPath(folder);
    for (int i = 0; i < 200; ++i) {
      // Every tenth pass, 20 of 200, asks for a file that lives in another folder, so failed
      // lookups mix with good reads on the pooled handles.
      plat::PackFile* f = manager->OpenFile(i % 10 == 9 ? otherName : "same.bin");
      std::string got(f->GetSize(), '\0');
      f->Read(got.data(), f->GetSize());
      f->Release();
      if (i % 10 == 9) {
        if (!got.empty()) ++*failures;  // the other folder's file is not here
      } else if (got != expected) {
        ++*failures;
      }
    }
    manager->Release();
    core->Release();
  };
  int failuresOne = 0;
  int failuresTwo = 0;
  std::thread a(reader, "one", "from folder one", "Logo.dds", &failuresOne);
  std::thread b(reader, "two", "from folder two", "32_STG_POINT1.dds", &failuresTwo);
  a.join();
  b.join();
  EXPECT_EQ(failuresOne, 0);
  EXPECT_EQ(failuresTwo, 0);
}

TEST(PackNames, EntryAndArchiveNames) {
  EXPECT_EQ(plat::PackEntryName("gadget/stg", "32_STG_POINT1.dds"), "gadget/stg/32_STG_POINT1.dds");
  // Without trimming the trailing slash the entry would become "sound/BGM//STAGE1_BGM.ogg" and
  // never match.
  EXPECT_EQ(plat::PackEntryName("sound/BGM/", "STAGE1_BGM.ogg"), "sound/BGM/STAGE1_BGM.ogg");
  EXPECT_EQ(plat::PackEntryName("/font", "azukiP.ttf"), "font/azukiP.ttf");
  EXPECT_EQ(plat::PackEntryName("", "a.txt"), "a.txt");
  EXPECT_EQ(plat::PackEntryName("/", "a.txt"), "a.txt");
  EXPECT_EQ(plat::PackEntryName(nullptr, "a.txt"), "a.txt");
  EXPECT_EQ(plat::PackEntryName("stage\\stage1", "a.dds"), "stage/stage1/a.dds");
  EXPECT_EQ(plat::PackArchivePath("data"), "data.pak");
  EXPECT_EQ(plat::PackArchivePath("/tmp/x/data"), "/tmp/x/data.pak");
  // An empty root stays empty rather than becoming ".pak"; the manager takes an empty path to mean
  // that no root is set.
  EXPECT_EQ(plat::PackArchivePath(""), "");
}

}  // namespace
