// The pack tool's table against the game loaders' own name tables: every
// file a loader can open must be a file the tool writes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/asset_tables.h"
#include "tools/asset_table.h"

namespace {

std::set<std::string> ToolEntries() {
  std::set<std::string> names;
  for (const packtool::AssetFile& f : packtool::ExpandAssetTable(packtool::AssetTable())) {
    names.insert(packtool::EntryName(f));
  }
  return names;
}

std::string Missing(const std::set<std::string>& have, const std::vector<::AssetFile>& wanted) {
  std::string missing;
  for (const ::AssetFile& f : wanted) {
    const std::string entry = f.folder + "/" + f.name;
    if (have.count(entry) == 0) missing += entry + "\n";
  }
  return missing;
}

TEST(LoaderNames, EveryTextureALoaderReadsIsInTheTable) {
  const std::set<std::string> have = ToolEntries();
  EXPECT_EQ(Missing(have, AllTextureFiles(16)), "");
  EXPECT_EQ(Missing(have, AllTextureFiles(32)), "");
}

TEST(LoaderNames, EverySoundBlobALoaderReadsIsInTheTable) {
  EXPECT_EQ(Missing(ToolEntries(), AllSoundBlobFiles()), "");
}

TEST(LoaderNames, TheUiFontIsInTheTable) {
  EXPECT_EQ(ToolEntries().count("font/azukiP.ttf"), 1u);
}

}  // namespace
