// Keyboard and the first joystick, read by the game once per frame.
//
// The keyboard is a 256-byte state indexed by the key numbers of
// platform/key_codes.h (high bit = pressed). It is read only while one of
// our windows has the keyboard focus; otherwise a read fails and the caller
// keeps its previous state. Key and focus events are watched as SDL queues
// them, so they count whoever pumps the event loop (and synthetic events
// pushed with SDL_PushEvent count too).
//
// The joystick is the first one attached; one plugged in later is found at
// the next read. Its X and Y axes come scaled to -1000..1000, its first 16
// buttons as 0x80 (pressed) or 0, taken from SDL's joystick events. Read it
// on the thread that pumps events.
//
// Note for headless runs: an offscreen window never gets the keyboard focus,
// so tests that want keys read push SDL_WINDOWEVENT_FOCUS_GAINED themselves.
#pragma once

#include <cstdint>

namespace plat {

inline constexpr int kKeyStateSize = 256;
inline constexpr int kJoyButtonCount = 16;
inline constexpr int32_t kJoyAxisMin = -1000;
inline constexpr int32_t kJoyAxisMax = 1000;

struct JoystickState {
  int32_t x = 0;  // -1000 (left) .. 1000 (right)
  int32_t y = 0;  // -1000 (up) .. 1000 (down)
  uint8_t buttons[kJoyButtonCount] = {};  // 0x80 pressed, else 0
};

// Starts watching the keyboard and opens the joystick subsystem. Safe to
// call again after ShutdownInput. False when SDL cannot give us events.
bool InitInputDevices();
// Stops watching, closes the joystick. Safe without a prior init.
void ShutdownInputDevices();

// Fills `state` with the keys as they stood just before `asOfMs` (the
// clock of platform/clock.h) and returns true while one of our windows has
// the keyboard focus; otherwise returns false and leaves `state` untouched.
// Each key change is stamped with the time it was seen (the thread that
// pumps events sees it); a read takes the changes seen before its moment,
// in order, and leaves later ones for a later read. So reads made late and
// back to back, each for its own moment, see a tap for as long as it was
// held. A press is seen by at least one read: a let-go taken in the same
// read as its press waits for the next.
bool ReadKeyboard(uint8_t state[kKeyStateSize], std::uint32_t asOfMs);
// The same with every change seen so far.
bool ReadKeyboard(uint8_t state[kKeyStateSize]);

// True when a keyboard focus is held by one of our windows.
bool KeyboardFocused();

// Reads the first joystick (opening one attached since the last read) as
// it stood just before `asOfMs`, as ReadKeyboard reads the keys: its button
// and axis changes are stamped as they are seen, and what it held as it was
// opened is held from then. Returns false and a centred, released state
// when there is none.
bool ReadJoystick(JoystickState& state, std::uint32_t asOfMs);
// The same with every change seen so far.
bool ReadJoystick(JoystickState& state);

// SDL axis value (-32768..32767) to -1000..1000.
int32_t ScaleJoyAxis(int16_t value);

}  // namespace plat
