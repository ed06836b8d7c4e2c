#include "core/input_devices.h"

#include <cstring>

#include "core/frame_schedule.h"
#include "core/globals.h"
#include "core/input_moment.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/message_box.h"

uint8_t g_KeyState[256] = {};
JoyState g_JoyState = {};
uint8_t g_ButtonMap[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
uint8_t g_EditorButtonMap[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

namespace {

// Set when set-up finished; the devices are read and released only then.
bool g_InputReady = false;
// The pace of the reads since set-up, and the tick of the last read.
InputPace g_InputPace;
std::uint32_t g_LastReadTick = 0;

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
}

void DestroyInputState() { ReleaseInput(); }

int InitInput() {
  if (!plat::InitInputDevices(kStickPushedBeyond)) {
    plat::ShowMessageBox("DirectInputオブジェクトの初期化に失敗しました", "error",
                         plat::MessageIcon::Error);
    return -1;
  }
  // First read of the keyboard; without focus the buffer stays zero.
  std::memset(g_KeyState, 0, sizeof g_KeyState);
  plat::InputState input;
  plat::ReadInput(input);
  if (input.keysRead) std::memcpy(g_KeyState, input.keys, sizeof g_KeyState);
  g_InputPace = InputPace{};
  g_LastReadTick = g_TicksRun;
  g_InputReady = true;
  return 0;
}

void PollInput() {
  if (!g_InputReady) return;
  // Back from the background, where the ticks ran without updates: nothing
  // was lost in one piece, and the keys are read as they stand.
  if (g_TicksRun - g_LastReadTick > 1) g_InputPace.started = false;
  g_LastReadTick = g_TicksRun;
  const plat::ReadMoment moment = NextReadMoment(g_InputPace, plat::TimeMs(), ScheduledUpdateMs(), g_LastTickWaited == 0);
  // The update stands for that moment: the ticks after it are due a step
  // after one another from there, and no update runs back to back for time
  // the reads gave up, reading the keys as they stand.
  MoveScheduleUpTo(moment.asOfMs);
  plat::InputState input;
  plat::ReadInput(input, moment);
  // A keyboard that cannot be read (window in the background) keeps the
  // previous frame's state.
  if (input.keysRead) std::memcpy(g_KeyState, input.keys, sizeof g_KeyState);
  // Only the first joystick is read; its axes already run -1000..1000.
  std::memset(&g_JoyState, 0, sizeof g_JoyState);
  g_JoyState.lX = input.pad.x;
  g_JoyState.lY = input.pad.y;
  for (int i = 0; i < plat::kJoyButtonCount; ++i) g_JoyState.rgbButtons[i] = input.pad.buttons[i];
}

void ReleaseInput() {
  if (!g_InputReady) return;
  plat::ShutdownInputDevices();
  g_InputReady = false;
}
