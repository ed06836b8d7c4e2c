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
#include "records/save_data.h"
#include "tools/asset_table.h"
#include "tools/stage_layouts.h"

namespace {

class GameFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come first: the layout and the tests' relative paths all go by the current folder.
    ASSERT_TRUE(scratch_.Entered());
    ASSERT_TRUE(plat::test::LayOutGameFolder("."));
    // The pack root outlives the test, so the old one is kept here for TearDown to put back.
    oldRoot_ = PackRootName();
    SetPackRootName((std::filesystem::current_path() / "data").string());
  }
  void TearDown() override { SetPackRootName(oldRoot_); }

  plat::test::ScratchFolder scratch_;
  std::string oldRoot_;
};

TEST_F(GameFolder, HoldsEveryLooseFileAsThePackHoldsIt) {
  // Counted so that a table with no loose rows fails at the end instead of passing without a
  // single comparison.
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
  // The hooks are global, so they are copied before being emptied and put back after the loops.
  g_EnemyObjectHooks = {};
  for (int stage = 1; stage <= 6; ++stage) {
    for (int difficulty = 1; difficulty <= 4; ++difficulty) {
      g_Stage = stage;
      g_Difficulty = difficulty;
      LoadEnemyDataFromFile();  // ends the program when the file is missing
      // The count must exceed the tail's length, so a table holding no more than its tail fails.
      EXPECT_GT(g_StageEnemyCount, EnemyTableTailLength(stage)) << stage << "/" << difficulty;
    }
  }
  g_EnemyObjectHooks = hooks;
  g_Stage = 1;
  g_Difficulty = 1;
}

TEST_F(GameFolder, ANewFolderGetsTheStageLayoutsAndTheStageStartReadsThem) {
  const std::vector<std::uint8_t> layouts = packtool::MakeStageLayoutFile();
  EXPECT_EQ(plat::test::ReadFileBytes("system/stage.bin"), plat::test::Bytes(layouts.begin(), layouts.end()));
  EXPECT_FALSE(std::filesystem::exists("layouts"));
  g_Stage = 6;
  // A known filling, so that a load that does nothing shows up wherever the file holds a value
  // other than 1.
  g_MiddleLayout.fill(1);
  g_SaveData.LoadStageFile();
  for (std::size_t i = 0; i < kLayoutSize; ++i) {
    // Stage 6 has slot index 5, and the middle layout begins one layout length into the slot.
    EXPECT_EQ(g_MiddleLayout[i], static_cast<std::int8_t>(layouts[5 * kStageSlotSize + kLayoutSize + i])) << i;
  }
  // The layouts and the stage are globals, so they are set to 1 again for whatever test runs next.
  g_MiddleLayout.fill(1);
  g_Stage = 1;
}

TEST_F(GameFolder, LayingItOutAgainKeepsTheLayoutsTheEditorSaved) {
  g_Stage = 2;
  g_NearLayout.fill(9);
  g_MiddleLayout.fill(9);
  g_FarLayout.fill(9);
  g_SaveData.SaveStageFile();
  // Read after the save and before the second laying out, so the comparison is with the edited
  // file.
  const plat::test::Bytes saved = plat::test::ReadFileBytes("system/stage.bin");
  ASSERT_TRUE(plat::test::LayOutGameFolder("."));
  EXPECT_EQ(plat::test::ReadFileBytes("system/stage.bin"), saved);
  // Stage 2's slot starts one slot length in; finding the 9 there proves the save reached the
  // file, as two equal reads of an unedited file would also match.
  EXPECT_EQ(saved[kStageSlotSize], 9);
  for (auto* layout : {&g_NearLayout, &g_MiddleLayout, &g_FarLayout}) layout->fill(1);
  g_Stage = 1;
}

}  // namespace
