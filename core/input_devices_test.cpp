#include "core/input_devices.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(InputDevicesTest, StateStartsReleasedWithIdentityMaps) {
  InitInputState();
  for (int k = 0; k < 256; ++k) ASSERT_EQ(g_KeyState[k], 0) << k;
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(g_ButtonMap[i], i);
    EXPECT_EQ(g_EditorButtonMap[i], i);
  }
  EXPECT_EQ(g_JoyState.lX, 0);
  DestroyInputState();
}

TEST(InputDevicesTest, BeforeSetUpPollingLeavesTheBuffersAlone) {
  InitInputState();
  g_KeyState[0x2C] = 0x80;
  g_JoyState.rgbButtons[3] = 0x80;
  PollInput();
  EXPECT_EQ(g_KeyState[0x2C], 0x80);
  EXPECT_EQ(g_JoyState.rgbButtons[3], 0x80);
  DestroyInputState();
}

TEST(InputDevicesTest, AKeyboardWithoutFocusKeepsTheLastState) {
  InitInputState();
  ASSERT_EQ(InitInput(), 0);
  // No window of ours has the focus in a headless run: the read fails and
  // the previous frame's keys stay; no joystick reads centred and released.
  g_KeyState[0x2C] = 0x80;
  g_JoyState.lX = 900;
  PollInput();
  EXPECT_EQ(g_KeyState[0x2C], 0x80);
  EXPECT_EQ(g_JoyState.lX, 0);
  EXPECT_GE(g_JoyState.lY, -1000);
  EXPECT_LE(g_JoyState.lY, 1000);
  ReleaseInput();
  DestroyInputState();
}

}  // namespace
