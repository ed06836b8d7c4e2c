// The game folder the players get: every file of the table that the game
// also reads loose lies beside the pack, byte for byte as the pack holds it,
// and the game reads each stage table from there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/globals.h"
#include "core/pack_services.h"
#include "platform/test_files.h"
#include "world/enemy_table_file.h"
#include "tools/asset_table.h"

namespace {

class GameFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Entered());
    ASSERT_TRUE(plat::test::LayOutGameFolder("."));
    oldRoot_ = PackRootName();
    SetPackRootName((std::filesystem::current_path() / "data").string());
  }
  void TearDown() override { SetPackRootName(oldRoot_); }

  plat::test::ScratchFolder scratch_;
  std::string oldRoot_;
};

TEST_F(GameFolder, HoldsEveryLooseFileAsThePackHoldsIt) {
  int loose = 0;
  for (const packtool::AssetFile& f : packtool::ExpandAssetTable(packtool::AssetTable())) {
    if (!f.row->loose) continue;
    ++loose;
    const std::string path = packtool::LoosePath(f);
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    const PackBlob entry = ReadPackFile(f.folder.c_str(), f.name.c_str());
    ASSERT_FALSE(entry.Empty()) << packtool::EntryName(f);
    EXPECT_EQ(plat::test::ReadFileBytes(path),
              plat::test::Bytes(entry.bytes.get(), entry.bytes.get() + entry.size))
        << path;
  }
  EXPECT_GT(loose, 0);
}

TEST_F(GameFolder, TheGameReadsEveryStageTableFromIt) {
  // Only the table is filled: no enemy objects are made.
  const EnemyObjectHooks hooks = g_EnemyObjectHooks;
  g_EnemyObjectHooks = {};
  for (int stage = 1; stage <= 6; ++stage) {
    for (int difficulty = 1; difficulty <= 4; ++difficulty) {
      g_Stage = stage;
      g_Difficulty = difficulty;
      LoadEnemyDataFromFile();  // ends the program when the file is missing
      EXPECT_GT(g_StageEnemyCount, EnemyTableTailLength(stage)) << stage << "/" << difficulty;
    }
  }
  g_EnemyObjectHooks = hooks;
  g_Stage = 1;
  g_Difficulty = 1;
}

}  // namespace
