#include "core/input_devices.h"

#include <cstring>

#include "platform/input.h"
#include "platform/message_box.h"

uint8_t g_KeyState[256] = {};
JoyState g_JoyState = {};
uint8_t g_ButtonMap[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
uint8_t g_EditorButtonMap[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

namespace {

// Set when set-up finished; the devices are read and released only then.
bool g_InputReady = false;
std::uint32_t g_InputMomentMs = 0;

void IdentityMaps() {
  for (int i = 0; i < 16; ++i) {
    g_ButtonMap[i] = static_cast<uint8_t>(i);
    g_EditorButtonMap[i] = static_cast<uint8_t>(i);
  }
}

}  // namespace

void InitInputState() {
  std::memset(g_KeyState, 0, sizeof g_KeyState);
  std::memset(&g_JoyState, 0, sizeof g_JoyState);
  IdentityMaps();
  g_InputReady = false;
  g_InputMomentMs = 0;
}

void DestroyInputState() { ReleaseInput(); }

int InitInput() {
  if (!plat::InitInputDevices()) {
    plat::ShowMessageBox("DirectInputオブジェクトの初期化に失敗しました", "error",
                         plat::MessageIcon::Error);
    return -1;
  }
  // First read of the keyboard; without focus the buffer stays zero.
  std::memset(g_KeyState, 0, sizeof g_KeyState);
  plat::ReadKeyboard(g_KeyState);
  g_InputReady = true;
  return 0;
}

void PollInput() {
  if (!g_InputReady) return;
  uint8_t keys[plat::kKeyStateSize];
  // A keyboard that cannot be read (window in the background) keeps the
  // previous frame's state.
  if (plat::ReadKeyboard(keys, g_InputMomentMs)) std::memcpy(g_KeyState, keys, sizeof g_KeyState);
  // Only the first joystick is read; its axes already run -1000..1000.
  plat::JoystickState joy;
  plat::ReadJoystick(joy, g_InputMomentMs);
  std::memset(&g_JoyState, 0, sizeof g_JoyState);
  g_JoyState.lX = joy.x;
  g_JoyState.lY = joy.y;
  for (int i = 0; i < plat::kJoyButtonCount; ++i) g_JoyState.rgbButtons[i] = joy.buttons[i];
}

void SetInputMoment(std::uint32_t ms) { g_InputMomentMs = ms; }

void ReleaseInput() {
  if (!g_InputReady) return;
  plat::ShutdownInputDevices();
  g_InputReady = false;
}
