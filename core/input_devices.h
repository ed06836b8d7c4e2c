// Keyboard and first joystick, read once per frame into raw state buffers.
#pragma once

#include <cstdint>

// Joystick state in the classic 272-byte layout; axes run -1000..1000.
struct JoyState {
  int32_t lX, lY, lZ;
  int32_t lRx, lRy, lRz;
  int32_t rglSlider[2];
  uint32_t rgdwPOV[4];
  uint8_t rgbButtons[128];
  int32_t lVX, lVY, lVZ, lVRx, lVRy, lVRz;
  int32_t rglVSlider[2];
  int32_t lAX, lAY, lAZ, lARx, lARy, lARz;
  int32_t rglASlider[2];
  int32_t lFX, lFY, lFZ, lFRx, lFRy, lFRz;
  int32_t rglFSlider[2];
};
static_assert(sizeof(JoyState) == 272);

// One byte per key in DirectInput numbering; high bit = pressed.
extern uint8_t g_KeyState[256];
extern JoyState g_JoyState;
// Joystick button i -> command code; identity until system.bin is read.
extern uint8_t g_ButtonMap[16];
extern uint8_t g_EditorButtonMap[16];

inline bool KeyDown(int key) { return (g_KeyState[key & 0xFF] & 0x80) != 0; }
inline bool JoyButtonDown(int i) { return (g_JoyState.rgbButtons[i] & 0x80) != 0; }

// Program start / end: buffers zeroed, maps to identity.
void InitInputState();
void DestroyInputState();

// The stick counts as pushed beyond this on its -1000..1000 range: a
// direction in the menus and in play.
inline constexpr int32_t kStickPushedBeyond = 800;

// Opens the keyboard and the first joystick. A failure shows its message,
// captioned "error", and returns -1; the game goes on without the device.
int InitInput();
// Refreshes both buffers, keys and pad as one read. A keyboard that cannot
// be read (no focus) keeps the last state; before InitInput nothing is read
// and the buffers stay as they are. Each update reads the devices as they
// stood when it was due, and the frame tick's schedule moves up to the
// moment read (core/input_moment.h, core/frame_schedule.h).
void PollInput();
void ReleaseInput();
