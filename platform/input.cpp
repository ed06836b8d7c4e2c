#include "platform/input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/clock.h"
#include "platform/key_codes.h"

namespace plat {
namespace {

// A key going down or up, stamped with the clock's time when it was seen.
struct KeyChange {
  std::uint32_t atMs;
  uint8_t code;
  bool down;
};

// Changes waiting beyond this many are taken at once, oldest first: a
// window that is never read must not gather them without end.
constexpr std::size_t kMaxPendingChanges = 1024;

struct InputDevices {
  std::mutex mutex;
  bool watching = false;
  bool joystickReady = false;
  bool focused = false;
  // The keys as the last read left them, and the changes seen since, in
  // order; `latest` has them all applied, so a key's repeats queue nothing.
  std::array<uint8_t, kKeyStateSize> held{};
  std::array<uint8_t, kKeyStateSize> latest{};
  std::deque<KeyChange> pending;
  SDL_Joystick* joystick = nullptr;
  int readsWithout = 0;  // reads since the last look for a newly plugged joystick
};

InputDevices& Devices() {
  static InputDevices devices;
  return devices;
}

void ForgetKeys(InputDevices& d) {
  d.held.fill(0);
  d.latest.fill(0);
  d.pending.clear();
}

// Runs as each event is queued, on the thread that queues it.
int SDLCALL WatchEvent(void*, SDL_Event* event) {
  InputDevices& d = Devices();
  switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const uint8_t code = KeyCodeFromScancode(event->key.keysym.scancode);
      if (code != 0) {
        const bool down = event->type == SDL_KEYDOWN;
        std::lock_guard lock(d.mutex);
        if (d.latest[code] != (down ? 0x80 : 0)) {
          d.latest[code] = down ? 0x80 : 0;
          d.pending.push_back(KeyChange{TimeMs(), code, down});
          if (d.pending.size() > kMaxPendingChanges) {
            d.held[d.pending.front().code] = d.pending.front().down ? 0x80 : 0;
            d.pending.pop_front();
          }
        }
      }
      break;
    }
    case SDL_WINDOWEVENT:
      if (event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        std::lock_guard lock(d.mutex);
        d.focused = true;
      } else if (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Key releases are not seen while another window has the focus.
        std::lock_guard lock(d.mutex);
        d.focused = false;
        ForgetKeys(d);
      }
      break;
    default:
      break;
  }
  return 0;
}

void CloseJoystick(InputDevices& d) {
  if (d.joystick) SDL_JoystickClose(d.joystick);
  d.joystick = nullptr;
}

}  // namespace

int32_t ScaleJoyAxis(int16_t value) {
  const int32_t v = value;
  return v < 0 ? v * kJoyAxisMax / 32768 : v * kJoyAxisMax / 32767;
}

bool InitInputDevices() {
  InputDevices& d = Devices();
  if (d.watching) return true;
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
  d.joystickReady = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  {
    std::lock_guard lock(d.mutex);
    ForgetKeys(d);
    // Keys already held and a focus already given before we started watching.
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int sc = 0; keys && sc < count; ++sc) {
      const uint8_t code = KeyCodeFromScancode(sc);
      if (keys[sc] && code != 0) d.held[code] = d.latest[code] = 0x80;
    }
    d.focused = SDL_GetKeyboardFocus() != nullptr;
  }
  SDL_AddEventWatch(WatchEvent, nullptr);
  d.watching = true;
  return true;
}

void ShutdownInputDevices() {
  InputDevices& d = Devices();
  if (!d.watching) return;
  SDL_DelEventWatch(WatchEvent, nullptr);
  d.watching = false;
  CloseJoystick(d);
  if (d.joystickReady) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  d.joystickReady = false;
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  std::lock_guard lock(d.mutex);
  ForgetKeys(d);
  d.focused = false;
}

bool KeyboardFocused() {
  InputDevices& d = Devices();
  std::lock_guard lock(d.mutex);
  return d.watching && d.focused;
}

namespace {

// Applies the waiting changes seen before `asOfMs` (all of them when
// `every`), then copies the keys out.
bool ReadKeysUpTo(uint8_t state[kKeyStateSize], std::uint32_t asOfMs, bool every) {
  InputDevices& d = Devices();
  std::lock_guard lock(d.mutex);
  if (!d.watching || !d.focused) return false;
  std::array<bool, kKeyStateSize> pressedNow{};
  while (!d.pending.empty()) {
    const KeyChange c = d.pending.front();
    // Wrap-safe: a change seen at or after the moment waits for its read.
    if (!every && static_cast<std::int32_t>(c.atMs - asOfMs) >= 0) break;
    // A press and its let-go taken by one read would cancel out (both seen
    // during a stall): the let-go and what follows wait for the next read.
    if (!c.down && pressedNow[c.code]) break;
    d.held[c.code] = c.down ? 0x80 : 0;
    pressedNow[c.code] = c.down;
    d.pending.pop_front();
  }
  std::memcpy(state, d.held.data(), kKeyStateSize);
  return true;
}

}  // namespace

bool ReadKeyboard(uint8_t state[kKeyStateSize], std::uint32_t asOfMs) { return ReadKeysUpTo(state, asOfMs, false); }

bool ReadKeyboard(uint8_t state[kKeyStateSize]) { return ReadKeysUpTo(state, 0, true); }

bool ReadJoystick(JoystickState& state) {
  state = JoystickState{};
  InputDevices& d = Devices();
  if (!d.joystickReady) return false;
  // With none open, SDL's update only looks for newly plugged devices, which
  // asks the system every time: a few times a second is enough (the window's
  // message pump looks too). One SDL already knows of is opened at once.
  constexpr int kReadsPerLook = 15;
  if (d.joystick || SDL_NumJoysticks() > 0 || ++d.readsWithout >= kReadsPerLook) {
    d.readsWithout = 0;
    SDL_JoystickUpdate();
  }
  if (d.joystick && !SDL_JoystickGetAttached(d.joystick)) CloseJoystick(d);
  if (!d.joystick && SDL_NumJoysticks() > 0) d.joystick = SDL_JoystickOpen(0);
  if (!d.joystick) return false;

  const int axes = SDL_JoystickNumAxes(d.joystick);
  if (axes > 0) state.x = ScaleJoyAxis(SDL_JoystickGetAxis(d.joystick, 0));
  if (axes > 1) state.y = ScaleJoyAxis(SDL_JoystickGetAxis(d.joystick, 1));
  const int buttons = std::min(SDL_JoystickNumButtons(d.joystick), kJoyButtonCount);
  for (int i = 0; i < buttons; ++i) {
    state.buttons[i] = SDL_JoystickGetButton(d.joystick, i) ? 0x80 : 0;
  }
  return true;
}

}  // namespace plat
