#include "stage/game_setup.h"

#include <gtest/gtest.h>

#include "core/command_input.h"
#include "core/globals.h"
#include "core/input_devices.h"
#include "platform/test_files.h"
#include "core/trig_table.h"
#include "frontend/save_data.h"

namespace {

using plat::test::ScratchFolder;

class GameSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Entered());
    ResetGlobalsToInitialValues();
  }
  void TearDown() override { FreeTrigTables(); }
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
  g_SaveData.settings = {25, 50, 75, 2, 123456, 7};
  for (int i = 0; i < 16; ++i) {
    g_SaveData.buttonMapStore[i] = static_cast<std::uint8_t>(15 - i);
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

}  // namespace
