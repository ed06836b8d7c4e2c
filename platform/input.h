// Keyboard and the first joystick, read by the game once per frame.
//
// The keyboard is a 256-byte state indexed by the key numbers of
// platform/key_codes.h (high bit = pressed). It is read only while one of
// our windows has the keyboard focus; otherwise the caller keeps its
// previous state. Key and focus events are watched as SDL queues them, so
// they count whoever pumps the event loop (and synthetic events pushed with
// SDL_PushEvent count too).
//
// The joystick is the first one attached; one plugged in later is found at
// the next read. Its X and Y axes come scaled to -1000..1000, its first 16
// buttons as 0x80 (pressed) or 0, taken from SDL's joystick events. Read it
// on the thread that pumps events.
//
// Every change (a key, a pad button, a stick axis, the keyboard focus) is
// stamped with the clock's time (platform/clock.h) when it is seen, and a
// read stands for a moment: it takes the changes seen up to it, keys and pad
// from one timeline. Each key, button, stick axis and the focus keeps its own
// changes in order, and a read takes at most one press or let-go of each
// (for a stick axis: one move into or out of its pushed zone), so a tap seen
// whole by one read is still read down once and up once, and two taps never
// merge into one hold. What waits for one of them holds back no other.
// The focus is no tap: a read takes all of its changes due, and a key let
// go as the focus left and found held as it came back, both in one read,
// is read held; so the first read after the focus comes back reads the
// keys as they stand. On an X server SDL tells only of the modifier keys
// found down as the focus comes back, so the keys are then taken as the
// server holds them; one it holds that SDL was not told of is asked of the
// server again at each read until it is let go (SDL would drop that
// let-go; the reads ask on the thread that pumps events). Elsewhere (the
// offscreen driver, Wayland) the keys are those SDL tells of.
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

// Changes waiting for a read: each key, button or stick axis keeps at most
// this many (a burst of taps made while nobody reads, during a stall, loses
// its oldest beyond 16 taps), and all of them together at most
// kMaxWaitingChanges (beyond, the oldest is taken at once).
inline constexpr int kMaxWaitingPerSource = 32;
inline constexpr int kMaxWaitingChanges = 1024;

struct JoystickState {
  int32_t x = 0;  // -1000 (left) .. 1000 (right)
  int32_t y = 0;  // -1000 (up) .. 1000 (down)
  uint8_t buttons[kJoyButtonCount] = {};  // 0x80 pressed, else 0
};

// What a read gives.
struct InputState {
  // Filled only when `keysRead`: one of our windows had the keyboard focus
  // at the moment read.
  uint8_t keys[kKeyStateSize] = {};
  bool keysRead = false;
  // Centred and released when there is no joystick (`padRead` false).
  JoystickState pad;
  bool padRead = false;
};

// The moment a read stands for.
struct ReadMoment {
  // Changes seen at or before this time are taken; later ones wait.
  std::uint32_t asOfMs = 0;
  // When the reader last looked at the input (the read before). A change
  // is seen only when the reader next looks, so no one can tell when since
  // that look it was made: a let-go seen since (the first change of its key
  // since) counts from just after the look, a press from when it was seen,
  // the shortest hold the player can have made. After a stall, the let-go
  // counts from the moment the loop stood still.
  std::uint32_t lastLookMs = 0;
};

// Starts watching the keyboard and opens the joystick subsystem. A stick
// axis counts as pushed beyond +-`stickPushedBeyond` (on -1000..1000): its
// moves within one zone (pushed one way, the other, or neither) are not
// presses or let-gos. Safe to call again after ShutdownInputDevices. False
// when SDL cannot give us events.
bool InitInputDevices(int32_t stickPushedBeyond);
// Stops watching, closes the joystick. Safe without a prior init.
void ShutdownInputDevices();

// Reads the keys and the pad as they stood at `moment` (opening a joystick
// attached since the last read, whose state as it comes is held at once).
void ReadInput(InputState& state, const ReadMoment& moment);
// Takes every change seen so far at once.
void ReadInput(InputState& state);

// True when a keyboard focus is held by one of our windows, as last seen.
bool KeyboardFocused();

// SDL axis value (-32768..32767) to -1000..1000.
int32_t ScaleJoyAxis(int16_t value);

}  // namespace plat
