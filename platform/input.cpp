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

// A key or a pad button going down or up, or a pad axis moving, stamped
// with the clock's time when it was seen.
enum class Source : uint8_t { Key, PadButton, PadX, PadY };
struct InputChange {
  std::uint32_t atMs;
  Source source;
  uint8_t index;  // the key's number, the button's
  int32_t value;  // 0x80 or 0; an axis scaled to -1000..1000
};

// Changes waiting beyond this many are taken at once, oldest first: a
// window that is never read must not gather them without end.
constexpr std::size_t kMaxPendingChanges = 1024;

// What a read has taken: the keys and the first joystick.
struct HeldInput {
  std::array<uint8_t, kKeyStateSize> keys{};
  JoystickState pad;
};

struct InputDevices {
  std::mutex mutex;
  bool watching = false;
  bool joystickReady = false;
  bool focused = false;
  // The input as the last read left it, and the changes seen since, in
  // order; `latest` has them all applied.
  HeldInput held;
  HeldInput latest;
  std::deque<InputChange> pending;
  SDL_Joystick* joystick = nullptr;
  SDL_JoystickID joystickId = -1;  // the open one's; its events are ours
  int readsWithout = 0;  // reads since the last look for a newly plugged joystick
};

InputDevices& Devices() {
  static InputDevices devices;
  return devices;
}

int32_t ValueOf(const HeldInput& input, Source source, uint8_t index) {
  switch (source) {
    case Source::Key:
      return input.keys[index];
    case Source::PadButton:
      return input.pad.buttons[index];
    case Source::PadX:
      return input.pad.x;
    case Source::PadY:
      return input.pad.y;
  }
  return 0;
}

void Apply(HeldInput& input, const InputChange& c) {
  switch (c.source) {
    case Source::Key:
      input.keys[c.index] = static_cast<uint8_t>(c.value);
      break;
    case Source::PadButton:
      input.pad.buttons[c.index] = static_cast<uint8_t>(c.value);
      break;
    case Source::PadX:
      input.pad.x = c.value;
      break;
    case Source::PadY:
      input.pad.y = c.value;
      break;
  }
}

// Queues a change that changes something (a key's repeats change nothing).
void See(InputDevices& d, Source source, uint8_t index, int32_t value) {
  if (ValueOf(d.latest, source, index) == value) return;
  const InputChange change{TimeMs(), source, index, value};
  Apply(d.latest, change);
  d.pending.push_back(change);
  if (d.pending.size() > kMaxPendingChanges) {
    Apply(d.held, d.pending.front());
    d.pending.pop_front();
  }
}

void ForgetKeys(InputDevices& d) {
  d.held.keys.fill(0);
  d.latest.keys.fill(0);
  std::erase_if(d.pending, [](const InputChange& c) { return c.source == Source::Key; });
}

// The pad as it stands now, taken at once (a joystick just opened, or gone).
void TakePad(InputDevices& d, const JoystickState& pad) {
  d.held.pad = d.latest.pad = pad;
  std::erase_if(d.pending, [](const InputChange& c) { return c.source != Source::Key; });
}

// Runs as each event is queued, on the thread that queues it.
int SDLCALL WatchEvent(void*, SDL_Event* event) {
  InputDevices& d = Devices();
  switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const uint8_t code = KeyCodeFromScancode(event->key.keysym.scancode);
      if (code != 0) {
        std::lock_guard lock(d.mutex);
        See(d, Source::Key, code, event->type == SDL_KEYDOWN ? 0x80 : 0);
      }
      break;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
      std::lock_guard lock(d.mutex);
      if (event->jbutton.which == d.joystickId && event->jbutton.button < kJoyButtonCount) {
        See(d, Source::PadButton, event->jbutton.button, event->jbutton.state == SDL_PRESSED ? 0x80 : 0);
      }
      break;
    }
    case SDL_JOYAXISMOTION: {
      std::lock_guard lock(d.mutex);
      if (event->jaxis.which == d.joystickId && event->jaxis.axis < 2) {
        See(d, event->jaxis.axis == 0 ? Source::PadX : Source::PadY, 0, ScaleJoyAxis(event->jaxis.value));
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
  std::lock_guard lock(d.mutex);
  d.joystickId = -1;
  TakePad(d, JoystickState{});
}

// The open joystick's axes and buttons as SDL holds them now.
JoystickState PadNow(SDL_Joystick* joystick) {
  JoystickState state;
  const int axes = SDL_JoystickNumAxes(joystick);
  if (axes > 0) state.x = ScaleJoyAxis(SDL_JoystickGetAxis(joystick, 0));
  if (axes > 1) state.y = ScaleJoyAxis(SDL_JoystickGetAxis(joystick, 1));
  const int buttons = std::min(SDL_JoystickNumButtons(joystick), kJoyButtonCount);
  for (int i = 0; i < buttons; ++i) state.buttons[i] = SDL_JoystickGetButton(joystick, i) ? 0x80 : 0;
  return state;
}

// Applies the waiting changes seen before `asOfMs` (all of them when
// `every`).
void TakeChanges(InputDevices& d, std::uint32_t asOfMs, bool every) {
  // Keys by number, then the pad's buttons.
  std::array<bool, kKeyStateSize + kJoyButtonCount> pressedNow{};
  while (!d.pending.empty()) {
    const InputChange c = d.pending.front();
    // Wrap-safe: a change seen at or after the moment waits for its read.
    if (!every && static_cast<std::int32_t>(c.atMs - asOfMs) >= 0) break;
    const bool axis = c.source == Source::PadX || c.source == Source::PadY;
    const std::size_t slot = c.source == Source::Key ? c.index : kKeyStateSize + c.index;
    // A press and its let-go taken by one read would cancel out (both seen
    // during a stall): the let-go and what follows wait for the next read.
    if (!axis && c.value == 0 && pressedNow[slot]) break;
    Apply(d.held, c);
    if (!axis) pressedNow[slot] = c.value != 0;
    d.pending.pop_front();
  }
}

bool ReadKeysUpTo(uint8_t state[kKeyStateSize], std::uint32_t asOfMs, bool every) {
  InputDevices& d = Devices();
  std::lock_guard lock(d.mutex);
  if (!d.watching || !d.focused) return false;
  TakeChanges(d, asOfMs, every);
  std::memcpy(state, d.held.keys.data(), kKeyStateSize);
  return true;
}

bool ReadPadUpTo(JoystickState& state, std::uint32_t asOfMs, bool every) {
  state = JoystickState{};
  InputDevices& d = Devices();
  if (!d.joystickReady) return false;
  // With none open, SDL's update only looks for newly plugged devices, which
  // asks the system every time: a few times a second is enough (the window's
  // message pump looks too). One SDL already knows of is opened at once.
  // The update sends the pad's changes to the watch (not under our lock).
  constexpr int kReadsPerLook = 15;
  if (d.joystick || SDL_NumJoysticks() > 0 || ++d.readsWithout >= kReadsPerLook) {
    d.readsWithout = 0;
    SDL_JoystickUpdate();
  }
  if (d.joystick && !SDL_JoystickGetAttached(d.joystick)) CloseJoystick(d);
  if (!d.joystick && SDL_NumJoysticks() > 0) {
    d.joystick = SDL_JoystickOpen(0);
    if (d.joystick) {
      // What it holds as it comes is held from the start.
      const JoystickState now = PadNow(d.joystick);
      std::lock_guard lock(d.mutex);
      d.joystickId = SDL_JoystickInstanceID(d.joystick);
      TakePad(d, now);
    }
  }
  if (!d.joystick) return false;
  std::lock_guard lock(d.mutex);
  TakeChanges(d, asOfMs, every);
  state = d.held.pad;
  return true;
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
      if (keys[sc] && code != 0) d.held.keys[code] = d.latest.keys[code] = 0x80;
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

bool ReadKeyboard(uint8_t state[kKeyStateSize], std::uint32_t asOfMs) { return ReadKeysUpTo(state, asOfMs, false); }

bool ReadKeyboard(uint8_t state[kKeyStateSize]) { return ReadKeysUpTo(state, 0, true); }

bool ReadJoystick(JoystickState& state, std::uint32_t asOfMs) { return ReadPadUpTo(state, asOfMs, false); }

bool ReadJoystick(JoystickState& state) { return ReadPadUpTo(state, 0, true); }

}  // namespace plat
