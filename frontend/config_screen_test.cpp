#include "frontend/config_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/command_input.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/input_devices.h"
#include "core/state_commands.h"
#include "records/save_data.h"
#include "frontend/screen_test_fixture.h"
#include "platform/test_files.h"
#include "sound/sound_manager.h"

namespace {

class ConfigScreenTest : public frontend_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    g_BgmOff = 1;
    g_VoiceOff = 1;
    g_QualityLevel = 3;  // leave without a transition
    for (int i = 0; i < 16; ++i) g_ButtonMap[i] = static_cast<std::uint8_t>(i);
    g_BgmVolume = g_EffectVolume = g_VoiceVolume = 0;
    g_ControlType = 0;
    ChangeState(GameState::Config, 2, 1);
  }
  void TearDown() override {
    for (int c = 0; c < kSoundChannelCount; ++c) g_SoundRequest[c] = 0;
    for (int i = 0; i < 16; ++i) g_ButtonMap[i] = static_cast<std::uint8_t>(i);
    g_ControlType = 0;
    ScreenTest::TearDown();
  }
  static void Button(int code) {
    std::uint8_t c = static_cast<std::uint8_t>(code);
    OnCommandButton(&c);
  }
};

// The rows the cursor stops on: row 10 (the left turn) exists only under
// control type B; the cursor wraps from END to the music row.
TEST_F(ConfigScreenTest, RowsByControlType) {
  const std::vector<int> typeA = {3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 2};
  const std::vector<int> typeB = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 2};
  for (int type : {0, 1, 2}) {
    g_ControlType = type;
    g_MenuCursor = 2;
    std::vector<int> down;
    do {
      OnCommandDown();
      down.push_back(g_MenuCursor);
    } while (g_MenuCursor != 2);
    EXPECT_EQ(down, type == 1 ? typeB : typeA) << "type " << type;
    std::vector<int> up;
    do {
      OnCommandUp();
      up.push_back(g_MenuCursor);
    } while (g_MenuCursor != 2);
    std::vector<int> reversed(down.rbegin() + 1, down.rend());
    reversed.push_back(2);
    EXPECT_EQ(up, reversed) << "type " << type;
  }
}

TEST_F(ConfigScreenTest, VolumesMoveByFiveWithinTheRange) {
  g_MenuCursor = 2;
  OnCommandRight();  // already at full volume
  EXPECT_EQ(g_BgmVolume, 0);
  OnCommandLeft();
  EXPECT_EQ(g_BgmVolume, 5);  // shown as 95
  for (int i = 0; i < 25; ++i) OnCommandLeft();
  EXPECT_EQ(g_BgmVolume, 100);  // silent, and no further
  g_MenuCursor = 4;
  OnCommandLeft();
  EXPECT_EQ(g_VoiceVolume, 5);
  EXPECT_EQ(g_BgmVolume, 100);
}

TEST_F(ConfigScreenTest, ControlTypeCycles) {
  g_MenuCursor = 5;
  std::vector<int> left, right;
  for (int i = 0; i < 3; ++i) {
    OnCommandLeft();
    left.push_back(g_ControlType);
  }
  for (int i = 0; i < 3; ++i) {
    OnCommandRight();
    right.push_back(g_ControlType);
  }
  EXPECT_EQ(left, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(right, (std::vector<int>{1, 2, 0}));
}

// A pad button pressed on an action row takes the row's code; the button
// that had it takes the pressed one's, so the map stays a permutation; one
// map serves every control type.
TEST_F(ConfigScreenTest, AButtonTakesTheRowsAction) {
  g_MenuCursor = 8;  // type A: Ars Magna, code 3
  OnCommandButton(&g_ButtonMap[12]);
  EXPECT_EQ(g_ButtonMap[12], 3);
  EXPECT_EQ(g_ButtonMap[3], 12);
  OnCommandButton(&g_ButtonMap[12]);  // it has it already
  EXPECT_EQ(g_ButtonMap[12], 3);
  EXPECT_EQ(g_ButtonMap[3], 12);
  EXPECT_EQ(ConfigButtonNumber(g_ButtonMap, 3), 13);
  g_ControlType = 2;
  g_MenuCursor = 9;  // type C: Ars Magna on row 9
  EXPECT_EQ(ConfigRowCode(9, 2), 3);
  EXPECT_EQ(ConfigButtonNumber(g_ButtonMap, ConfigRowCode(9, 2)), 13);
  g_MenuCursor = 3;  // not an action row: nothing
  OnCommandButton(&g_ButtonMap[5]);
  EXPECT_EQ(g_ButtonMap[5], 5);
}

// END (the Z key's code 20) writes system.bin with what the screen set and
// returns to the title menu; Z on any other row does nothing.
TEST_F(ConfigScreenTest, EndSavesTheSettings) {
  g_MenuCursor = 3;
  OnCommandLeft();
  OnCommandLeft();  // effects at 90
  g_MenuCursor = 5;
  OnCommandRight();  // type B
  g_MenuCursor = 6;
  OnCommandButton(&g_ButtonMap[9]);  // shot on button 10
  Button(kCodeConfigDecide);
  EXPECT_EQ(g_GameState, GameState::Config);
  g_MenuCursor = kConfigEndRow;
  Button(kCodeConfigDecide);
  EXPECT_EQ(g_GameState, GameState::TitleMenu);

  const plat::test::Bytes bytes = plat::test::ReadFileBytes(kSystemFilePath);
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(kSystemFileSize));
  auto le32 = [&](int at) {
    return static_cast<int>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
  };
  EXPECT_EQ(bytes[16 + 9], 0);  // the game's map: button 10 shoots
  EXPECT_EQ(bytes[16 + 0], 9);
  EXPECT_EQ(le32(32), 1);       // control type
  EXPECT_EQ(le32(36), 0);       // music
  EXPECT_EQ(le32(40), 10);      // effects
  EXPECT_EQ(le32(44), 0);       // voices
}

// A pad button whose code is 0 decides on END as well.
TEST_F(ConfigScreenTest, TheShotButtonDecidesOnEnd) {
  g_MenuCursor = kConfigEndRow;
  OnCommandButton(&g_ButtonMap[1]);  // code 1: nothing
  EXPECT_EQ(g_GameState, GameState::Config);
  OnCommandButton(&g_ButtonMap[0]);
  EXPECT_EQ(g_GameState, GameState::TitleMenu);
  EXPECT_EQ(plat::test::ReadFileBytes(kSystemFilePath).size(), static_cast<std::size_t>(kSystemFileSize));
}

TEST(ConfigScreenRules, VolumeDigits) {
  const struct {
    int shown, hundreds, tens, units;
  } cases[] = {{100, 1, 0, 0}, {95, -1, 9, 5}, {50, -1, 5, 0}, {5, -1, -1, 5}, {0, -1, -1, 0}};
  for (const auto& c : cases) {
    const VolumeDigits d = VolumeDigitsOf(c.shown);
    EXPECT_EQ(d.hundreds, c.hundreds) << c.shown;
    EXPECT_EQ(d.tens, c.tens) << c.shown;
    EXPECT_EQ(d.units, c.units) << c.shown;
  }
}

TEST(ConfigScreenRules, ActionRowsByType) {
  EXPECT_LT(ConfigActionRowOf(10, 0).label, 0);
  EXPECT_GE(ConfigActionRowOf(10, 1).label, 0);
  EXPECT_LT(ConfigActionRowOf(10, 2).label, 0);
  EXPECT_EQ(ConfigActionRowOf(7, 0).x, 292.5f);  // CROSS
  EXPECT_EQ(ConfigActionRowOf(6, 2).x, 287.5f);  // RSHOT
  EXPECT_LT(ConfigActionRowOf(5, 0).label, 0);
  EXPECT_LT(ConfigActionRowOf(13, 1).label, 0);
  for (int row = 6; row <= 12; ++row) {
    for (int type = 0; type < 3; ++type) {
      EXPECT_EQ(ConfigActionRowOf(row, type).label >= 0, ConfigRowCode(row, type) >= 0);
    }
  }
}

// Control type B, the cursor on its left-turn row, volumes 100, 55 and 0,
// and the pause on button 16.
TEST_F(ConfigScreenTest, GoldenTypeB) {
  g_ControlType = 1;
  g_EffectVolume = 45;
  g_VoiceVolume = 100;
  g_MenuCursor = 12;
  OnCommandButton(&g_ButtonMap[15]);
  g_MenuCursor = 10;
  Render();
  ExpectGolden("config_type_b");
}

}  // namespace
