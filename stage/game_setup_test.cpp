/*
 * Checks what game set-up leaves behind and that the heroine parameters survive the trip to
 * editing units and back. The fixture enters a scratch folder and resets the globals before a
 * test, then frees the trig tables and pools that InitGame made. The set-up tests prepare
 * g_SaveData, run InitGame and read the live globals. The parameter test needs no fixture, since
 * it touches only the converters and their edit table.
 */
#include "stage/game_setup.h"

#include <gtest/gtest.h>

#include "core/command_input.h"
#include "core/globals.h"
#include "core/input_devices.h"
#include "platform/test_files.h"
#include "core/trig_table.h"
#include "records/save_data.h"
#include "world/task_pools.h"

namespace {

using plat::test::ScratchFolder;

class GameSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ASSERT stops the set-up here on failure, before the globals are reset; the test body is then
    // skipped as well.
    ASSERT_TRUE(scratch_.Entered());
    ResetGlobalsToInitialValues();
  }
  void TearDown() override {
    FreeTrigTables();
    DestroyAllPools();
  }
  ScratchFolder scratch_;
};

// Without system.bin the stored volumes are 0, which is full volume: the
// live values start at 100 (silent) until set-up copies the stored ones in.
TEST_F(GameSetupTest, AMissingSystemFileGivesFullVolumeAndIdentityMaps) {
  EXPECT_EQ(g_BgmVolume, 100);
  g_SaveData.LoadSystemFile();
  InitGame();
  EXPECT_EQ(g_BgmVolume, 0);
  EXPECT_EQ(g_EffectVolume, 0);
  EXPECT_EQ(g_VoiceVolume, 0);
  EXPECT_EQ(g_ControlType, 0);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(g_ButtonMap[i], g_SaveData.buttonMapStore[i]) << i;
    EXPECT_EQ(g_EditorButtonMap[i], g_SaveData.editorButtonMapStore[i]) << i;
  }
}

TEST_F(GameSetupTest, CopiesTheStoredSettingsIntoTheLiveOnes) {
  // In this order: the three volumes, the control type, the high score and its billions. The
  // values all differ, so a mixed-up index shows.
  g_SaveData.settings = {25, 50, 75, 2, 123456, 7};
  for (int i = 0; i < 16; ++i) {
    g_SaveData.buttonMapStore[i] = static_cast<std::uint8_t>(15 - i);
    // Swaps neighbours: 0 becomes 1 and 1 becomes 0. The other map is reversed, so exchanging the
    // two stores would fail the checks below.
    g_SaveData.editorButtonMapStore[i] = static_cast<std::uint8_t>(i ^ 1);
  }
  InitGame();
  EXPECT_EQ(g_BgmVolume, 25);
  EXPECT_EQ(g_EffectVolume, 50);
  EXPECT_EQ(g_VoiceVolume, 75);
  EXPECT_EQ(g_ControlType, 2);
  EXPECT_EQ(g_HiScore, 123456u);
  EXPECT_EQ(g_HiScoreBillions, 7u);
  EXPECT_EQ(g_ButtonMap[0], 15);
  EXPECT_EQ(g_EditorButtonMap[0], 1);
  EXPECT_EQ(g_NearLayout[0], 1);
  EXPECT_EQ(g_FarLayout[255], 1);
  EXPECT_NE(g_SinTable, nullptr);
}

TEST_F(GameSetupTest, CreatesTheChildRecordsAndThePools) {
  InitGame();
  ASSERT_EQ(g_ChildEnemyRecords.size(), 300u);
  ASSERT_NE(g_EnemyTypeAList, nullptr);
  ASSERT_NE(g_EndingLetterList, nullptr);
  EXPECT_EQ(FindFreeChildRecord(), 0);
  // With record 0 marked by hand, the next take has to skip it and hand out record 1, already
  // marked in use.
  g_ChildEnemyRecords[0].inUse = 1;
  Enemy* taken = TakeChildRecord();
  ASSERT_EQ(taken, &g_ChildEnemyRecords[1]);
  EXPECT_EQ(taken->inUse, 1);
  // With all records in use, the search must give -1 and the take a null pointer.
  for (Enemy& e : g_ChildEnemyRecords) e.inUse = 1;
  EXPECT_EQ(FindFreeChildRecord(), -1);
  EXPECT_EQ(TakeChildRecord(), nullptr);
}

// Editing units: x10 for 1, 2, 6, 7, 8, 11, 12, 16, 17, 18, 20, x1000 for 15,
// the rest as they are (3, 4 and 10 are integers).
TEST(ParamEditUnits, ScalesByParameterAndComesBack) {
  HeroineParamTable stored;
  for (int h = 1; h <= 3; ++h) {
    for (int k = 0; k < HeroineParamTable::kParams; ++k) {
      if (HeroineParamTable::IsInt(k)) {
        stored.SetInt(k, h, 100 * k + h);
      } else {
        // Gives a different value for each heroine of a parameter: k = 15 holds 8.5, 9.5 and 10.5,
        // which become 8500, 9500 and 10500 in editing units.
        stored.SetFloat(k, h, 0.5f * static_cast<float>(k) + static_cast<float>(h));
      }
    }
  }
  ParamsToEditUnits(stored);
  const struct {
    int k;
    float scale;
  } cases[] = {{0, 1}, {1, 10}, {2, 10}, {5, 1}, {6, 10}, {8, 10}, {9, 1}, {13, 1},
               {14, 1}, {15, 1000}, {16, 10}, {19, 1}, {20, 10}};
  for (const auto& c : cases) {
    for (int h = 1; h <= 3; ++h) {
      EXPECT_FLOAT_EQ(g_ParamEditTable.GetFloat(c.k, h), stored.GetFloat(c.k, h) * c.scale) << c.k;
    }
  }
  for (int k : {3, 4, 10}) EXPECT_EQ(g_ParamEditTable.GetInt(k, 2), 100 * k + 2) << k;
  // Index 3k + h of the block for heroine h = 0..2.
  EXPECT_EQ(HeroineParamTable::Slot(15, 3), 47);

  HeroineParamTable back;
  ParamsFromEditUnits(g_ParamEditTable, back);
  for (int h = 1; h <= 3; ++h) {
    for (int k = 0; k < HeroineParamTable::kParams; ++k) {
      if (HeroineParamTable::IsInt(k)) {
        EXPECT_EQ(back.GetInt(k, h), stored.GetInt(k, h));
      } else {
        // Multiplying and then dividing may round, so floats are compared within a few units in
        // the last place, while the integers above must match exactly.
        EXPECT_FLOAT_EQ(back.GetFloat(k, h), stored.GetFloat(k, h)) << k;
      }
    }
  }
}

}  // namespace
