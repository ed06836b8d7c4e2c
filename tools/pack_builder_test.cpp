/*
 * Tests the pack builder from end to end on a small sample of the real asset table. Each test
 * builds entries from the installed fonts and licence, then checks them one way: against a build
 * with another thread count, through the platform's pack reader, or as loose files on disk.
 * Entries pair with files by index, so the order of the sample must hold throughout. The tests
 * that write do so inside a scratch folder, entered before any path is formed.
 */
#include "tools/pack_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/pack.h"
#include "platform/test_files.h"

namespace packtool {
namespace {

// A few files of every kind.
std::vector<AssetFile> Sample() {
  std::vector<AssetFile> out;
  for (const AssetFile& f : ExpandAssetTable(AssetTable())) {
    const bool pick = f.name == "16_STG_BEAT_NUM_3.dds" || f.name == "32_ADV_CHARA2_STAND3.dds" ||
                      f.name == "Normal2.ogg" || f.name == "siora_12.ogg" ||
                      f.name == "Interlude_Stage2.txt" || f.name == "MinorArcanaPageData.txt" ||
                      f.name == "stage3_queen.txt" || f.name == "azukiP.ttf" ||
                      f.name == "IPA_Font_License.txt";
    if (pick) out.push_back(f);
  }
  return out;
}

// EXPECT is used because googletest's fatal ASSERT macros need a function returning void. When a
// source is missing, the failure message shows its path.
PackSources Sources() {
  PackSources s;
  EXPECT_EQ(ReadDefaultSources(s), "");
  return s;
}

TEST(PackBuilder, EntriesAreTheSameWhateverTheThreads) {
  const std::vector<AssetFile> files = Sample();
  // One match for each of the nine names above; a renamed table row would otherwise shrink the
  // sample unnoticed.
  ASSERT_EQ(files.size(), 9u);
  const PackSources sources = Sources();
  const std::vector<PackEntry> one = MakePackEntries(files, sources, 1);
  const std::vector<PackEntry> three = MakePackEntries(files, sources, 3);
  // Stops here if the count differs, since the loop indexes by the position in files.
  ASSERT_EQ(one.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(one[i].name, EntryName(files[i]));
    EXPECT_FALSE(one[i].bytes.empty()) << one[i].name;
    EXPECT_EQ(one[i].bytes, three[i].bytes) << one[i].name;
  }
}

TEST(PackBuilder, ThePackReaderFindsEveryEntry) {
  const std::vector<AssetFile> files = Sample();
  std::vector<PackEntry> entries = MakePackEntries(files, Sources(), 2);
  // WritePack takes its entries by non-const reference, so the comparison uses a copy made
  // beforehand.
  const std::vector<PackEntry> expected = entries;
  plat::test::ScratchFolder scratch;  // other runs of this test may be going on
  ASSERT_TRUE(scratch.Entered());
  const std::string root = (std::filesystem::current_path() / "tool_pack_test").string();
  // The archive path is derived from the same root that SetRootPath receives below, so writer and
  // reader agree on the place.
  ASSERT_TRUE(WritePack(plat::PackArchivePath(root.c_str()), "test-password", entries));

  plat::PackCore* core = plat::CreatePackCore();
  plat::PackFileManager* manager = core->CreateFileManager();
  core->SetFileManager(manager);
  manager->SetRootPath(0, root.c_str(), "test-password");
  for (std::size_t i = 0; i < files.size(); ++i) {
    manager->SetCurrentPath(files[i].folder.c_str());
    plat::PackFile* file = manager->OpenFile(files[i].name.c_str());
    std::vector<std::uint8_t> bytes(file->GetSize());
    file->Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    file->Release();
    EXPECT_EQ(bytes, expected[i].bytes) << expected[i].name;
  }
  // A wrong password reads nothing.
  manager->SetRootPath(0, root.c_str(), "wrong");
  manager->SetCurrentPath("font");
  // This name is in the sample, so the loop has already read it with the right password.
  plat::PackFile* font = manager->OpenFile("azukiP.ttf");
  EXPECT_EQ(font->GetSize(), 0u);
  font->Release();
  manager->Release();
  core->Release();
}

TEST(PackBuilder, LooseFilesAreTheEntriesBytesAtTheirPlaces) {
  const std::vector<AssetFile> files = Sample();
  const std::vector<PackEntry> entries = MakePackEntries(files, Sources(), 2);
  plat::test::ScratchFolder scratch;
  ASSERT_TRUE(scratch.Entered());
  const std::filesystem::path folder = std::filesystem::current_path() / "tool_loose_test";
  ASSERT_TRUE(WriteLooseFiles(folder.string(), files, entries));
  std::vector<std::string> written;
  // Directory iteration has no specified order, so comparing the list unsorted works only while
  // one file is expected.
  for (const auto& f : std::filesystem::recursive_directory_iterator(folder)) {
    if (f.is_regular_file()) written.push_back(f.path().lexically_relative(folder).string());
  }
  // Only the stage table of the sample is read loose.
  EXPECT_EQ(written, std::vector<std::string>{"data/enemydata/stage3_queen.txt"});
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files[i].row->loose) {
      std::vector<std::uint8_t> bytes;
      EXPECT_TRUE(ReadWholeFile((folder / LoosePath(files[i])).string(), bytes));
      EXPECT_EQ(bytes, entries[i].bytes);
    }
  }
  // Entries that do not match the files write nothing.
  EXPECT_FALSE(WriteLooseFiles(folder.string(), files, {}));
}

}  // namespace
}  // namespace packtool
