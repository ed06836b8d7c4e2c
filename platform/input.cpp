#include "platform/input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <mutex>
#include <vector>

#include "platform/clock.h"
#include "platform/key_codes.h"
#include "platform/x11/x_keyboard.h"

namespace plat {
namespace {

// Every source of changes has a slot: the keys by number, then the pad's
// buttons, its two axes and the keyboard focus. A slot's value: 0x80 or 0
// for keys and buttons, -1000..1000 for an axis, 1 or 0 for the focus.
constexpr int kPadButtonSlot = kKeyStateSize;
constexpr int kPadXSlot = kPadButtonSlot + kJoyButtonCount;
constexpr int kPadYSlot = kPadXSlot + 1;
constexpr int kFocusSlot = kPadYSlot + 1;
constexpr int kSlotCount = kFocusSlot + 1;

using Values = std::array<int32_t, kSlotCount>;

struct InputChange {
  std::uint32_t atMs;  // when it counts: when seen, or for a let-go just after the look before
  std::uint16_t slot;
  bool withFocus;  // a key let go as the focus left: counts with the focus's change
  int32_t value;
};

struct InputDevices {
  std::mutex mutex;
  bool watching = false;
  bool joystickReady = false;
  int32_t stickPushedBeyond = 0;
  // The input as the reads have taken it, and as every change seen so far
  // leaves it; the changes between wait in `pending`, in the order seen.
  Values held{};
  Values latest{};
  std::vector<InputChange> pending;
  std::array<int, kSlotCount> waiting{};  // pending changes by slot
  SDL_Joystick* joystick = nullptr;
  SDL_JoystickID joystickId = -1;  // the open one's; its events are ours
  int readsWithout = 0;  // reads since the last look for a newly plugged joystick
  // Keys found down on the X server as the focus came back that SDL did not
  // hold: SDL drops the let-go of a key it does not hold, so the reads ask
  // the server (behind window `serverWindowId`) until the key is let go or
  // SDL tells of it.
  std::bitset<kKeyStateSize> heldOnServersWord;
  std::uint32_t serverWindowId = 0;
  std::uint32_t serverAskedMs = 0;
  // Key let-gos SDL queued last, in a row, with nothing else seen or read
  // between: at a focus loss, the keys SDL lets go of as it tells of it.
  int letGoRun = 0;
};

InputDevices& Devices() {
  static InputDevices devices;
  return devices;
}

bool IsAxis(int slot) { return slot == kPadXSlot || slot == kPadYSlot; }

// Pressed (1), or for an axis pushed one way (1) or the other (-1); else 0.
// A press or a let-go is a change of zone.
int Zone(const InputDevices& d, int slot, int32_t value) {
  if (!IsAxis(slot)) return value != 0 ? 1 : 0;
  if (value > d.stickPushedBeyond) return 1;
  if (value < -d.stickPushedBeyond) return -1;
  return 0;
}

// Wrap-safe: `a` is later than `b`.
bool Later(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) > 0; }

void Drop(InputDevices& d, std::size_t index) {
  --d.waiting[d.pending[index].slot];
  d.pending.erase(d.pending.begin() + static_cast<std::ptrdiff_t>(index));
}

// Queues a change seen at `atMs` that changes something (a key's repeats
// change nothing). True when it queued one.
bool See(InputDevices& d, int slot, int32_t value, std::uint32_t atMs, bool withFocus = false) {
  if (d.latest[slot] == value) return false;
  const bool sameZone = Zone(d, slot, d.latest[slot]) == Zone(d, slot, value);
  d.latest[slot] = value;
  if (sameZone) {
    // A stick moving within its zone is no press: it takes the place of
    // the axis's last waiting change, or of its state when none waits.
    if (d.waiting[slot] == 0) {
      d.held[slot] = value;
      return false;
    }
    for (auto it = d.pending.rbegin(); it != d.pending.rend(); ++it) {
      if (it->slot == slot) {
        it->value = value;
        return false;
      }
    }
  }
  d.pending.push_back(InputChange{atMs, static_cast<std::uint16_t>(slot), withFocus, value});
  if (++d.waiting[slot] > kMaxWaitingPerSource) {
    const auto oldest = std::find_if(d.pending.begin(), d.pending.end(),
                                     [slot](const InputChange& c) { return c.slot == slot; });
    Drop(d, static_cast<std::size_t>(oldest - d.pending.begin()));
  }
  if (d.pending.size() > static_cast<std::size_t>(kMaxWaitingChanges)) {
    d.held[d.pending.front().slot] = d.pending.front().value;
    Drop(d, 0);
  }
  return true;
}

// The focus leaves: SDL lets go of the keys it holds just before it tells
// of the loss (and key releases are not seen while another window has the
// focus, so we let go of any it did not). Those let-gos count with the loss,
// though the clock may have moved on while SDL let go of them.
void LoseFocus(InputDevices& d) {
  const std::uint32_t now = TimeMs();
  int run = d.letGoRun;
  for (auto it = d.pending.rbegin();
       run > 0 && it != d.pending.rend() && it->slot < kKeyStateSize && it->value == 0; ++it, --run) {
    it->withFocus = true;
  }
  for (int key = 0; key < kKeyStateSize; ++key) {
    if (d.latest[key] != 0) See(d, key, 0, now, true);
  }
  See(d, kFocusSlot, 0, now);
  d.heldOnServersWord.reset();
}

// The focus comes back. SDL tells of the modifier keys found down then, but
// not of the others: the keys are taken as the X server holds them (when the
// window is on one), counting with the gain, so that a key held through reads
// held and one pressed while away reads pressed.
void GainFocus(InputDevices& d, std::uint32_t windowId, const XKeys* server) {
  const std::uint32_t now = TimeMs();
  See(d, kFocusSlot, 1, now);
  if (server == nullptr) return;
  d.serverWindowId = windowId;
  d.serverAskedMs = now;
  for (int key = 0; key < kKeyStateSize; ++key) {
    if (!server->known[static_cast<std::size_t>(key)]) continue;
    const bool down = server->down[static_cast<std::size_t>(key)];
    See(d, key, down ? 0x80 : 0, now, !down);
    d.heldOnServersWord.set(static_cast<std::size_t>(key), down);
  }
}

void ClearAll(InputDevices& d) {
  d.held.fill(0);
  d.latest.fill(0);
  d.pending.clear();
  d.waiting.fill(0);
  d.heldOnServersWord.reset();
  d.letGoRun = 0;
}

void SetPad(Values& values, const JoystickState& pad) {
  for (int i = 0; i < kJoyButtonCount; ++i) values[kPadButtonSlot + i] = pad.buttons[i];
  values[kPadXSlot] = pad.x;
  values[kPadYSlot] = pad.y;
}

JoystickState PadOf(const Values& values) {
  JoystickState pad;
  for (int i = 0; i < kJoyButtonCount; ++i) pad.buttons[i] = static_cast<uint8_t>(values[kPadButtonSlot + i]);
  pad.x = values[kPadXSlot];
  pad.y = values[kPadYSlot];
  return pad;
}

// The pad as it stands now, taken at once (a joystick just opened, or gone).
void TakePad(InputDevices& d, const JoystickState& pad) {
  SetPad(d.held, pad);
  SetPad(d.latest, pad);
  std::erase_if(d.pending, [](const InputChange& c) { return c.slot >= kPadButtonSlot && c.slot < kFocusSlot; });
  for (int slot = kPadButtonSlot; slot < kFocusSlot; ++slot) d.waiting[slot] = 0;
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
        const bool letGo = event->type == SDL_KEYUP;
        if (See(d, code, letGo ? 0 : 0x80, TimeMs())) d.letGoRun = letGo ? d.letGoRun + 1 : 0;
        // SDL holds it now (or did), and tells of its let-go.
        d.heldOnServersWord.reset(code);
      }
      break;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
      std::lock_guard lock(d.mutex);
      d.letGoRun = 0;
      if (event->jbutton.which == d.joystickId && event->jbutton.button < kJoyButtonCount) {
        See(d, kPadButtonSlot + event->jbutton.button, event->jbutton.state == SDL_PRESSED ? 0x80 : 0, TimeMs());
      }
      break;
    }
    case SDL_JOYAXISMOTION: {
      std::lock_guard lock(d.mutex);
      d.letGoRun = 0;
      if (event->jaxis.which == d.joystickId && event->jaxis.axis < 2) {
        See(d, event->jaxis.axis == 0 ? kPadXSlot : kPadYSlot, ScaleJoyAxis(event->jaxis.value), TimeMs());
      }
      break;
    }
    case SDL_WINDOWEVENT:
      if (event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        XKeys server;
        const bool asked = AskXKeys(event->window.windowID, true, server);
        std::lock_guard lock(d.mutex);
        d.letGoRun = 0;
        GainFocus(d, event->window.windowID, asked ? &server : nullptr);
      } else if (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        std::lock_guard lock(d.mutex);
        LoseFocus(d);
        d.letGoRun = 0;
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

// Lets SDL look at the pad (its changes reach the watch, not under our
// lock), and opens or closes the first joystick as it comes or goes.
void LookAtPad(InputDevices& d) {
  if (!d.joystickReady) return;
  // With none open, SDL's update only looks for newly plugged devices, which
  // asks the system every time: a few times a second is enough (the window's
  // message pump looks too). One SDL already knows of is opened at once.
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
}

// Asks the X server again for the keys it alone says are held: one let go
// counts as seen now. Once per millisecond at most (a catch-up reads back
// to back).
void LookAtServerKeys(InputDevices& d) {
  std::uint32_t windowId = 0;
  std::uint32_t now = 0;
  {
    std::lock_guard lock(d.mutex);
    if (d.heldOnServersWord.none()) return;
    now = TimeMs();
    if (d.serverAskedMs == now) return;
    d.serverAskedMs = now;
    windowId = d.serverWindowId;
  }
  XKeys server;
  const bool asked = AskXKeys(windowId, false, server);
  std::lock_guard lock(d.mutex);
  for (int key = 0; key < kKeyStateSize; ++key) {
    const auto bit = static_cast<std::size_t>(key);
    // A server no longer asked (the window gone) holds nothing.
    if (!d.heldOnServersWord[bit] || (asked && server.down[bit])) continue;
    See(d, key, 0, now);
    d.heldOnServersWord.reset(bit);
  }
}

// A let-go seen since the last look, the first change of its slot since,
// counts from just after that look (a focus's own change, and the let-gos
// that came with it, count when seen).
void DateLetGos(InputDevices& d, std::uint32_t lastLookMs) {
  Values running = d.held;
  std::array<bool, kSlotCount> looked{};
  for (InputChange& c : d.pending) {
    if (!looked[c.slot] && Later(c.atMs, lastLookMs)) {
      looked[c.slot] = true;
      const bool letGo = Zone(d, c.slot, running[c.slot]) != 0 && Zone(d, c.slot, c.value) == 0;
      if (letGo && !c.withFocus && c.slot != kFocusSlot) c.atMs = lastLookMs + 1;
    }
    running[c.slot] = c.value;
  }
}

// Whether the key of waiting change `i`, a press, is let go again in a
// change seen at `atMs`.
bool LetGoWith(const InputDevices& d, std::size_t i, std::uint32_t atMs) {
  for (std::size_t j = i + 1; j < d.pending.size() && d.pending[j].atMs == atMs; ++j) {
    if (d.pending[j].slot == d.pending[i].slot) return true;
  }
  return false;
}

// Which of the waiting changes a read takes.
enum class Taking {
  // Those due at the read's moment, at most one press or let-go of each
  // slot.
  DueAtMoment,
  // Every change seen so far, at once.
  AllSeen,
};

// Takes the waiting changes `taking` says: each slot's in order; when due
// at `asOfMs`, at most one press or let-go of each, so a tap is read down
// and up by two reads, and a slot's change that waits holds back that
// slot's later ones only.
void TakeChanges(InputDevices& d, std::uint32_t asOfMs, Taking taking) {
  enum : uint8_t { kMoved = 1, kWaits = 2, kLetGoByFocus = 4, kRegained = 8 };
  std::array<uint8_t, kSlotCount> marks{};
  std::uint32_t regainedAtMs = 0;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < d.pending.size(); ++i) {
    const InputChange c = d.pending[i];
    uint8_t& mark = marks[c.slot];
    bool take = taking == Taking::AllSeen;
    if (!take && !(mark & kWaits)) {
      const bool edge = Zone(d, c.slot, d.held[c.slot]) != Zone(d, c.slot, c.value);
      // A key let go as the focus left, and found held as the focus came
      // back (pressed as the gain was seen, not let go with it), all in this
      // read (the updates stop in the background), was held through: it is
      // read held. The focus's own changes are no taps: a loss and a gain
      // that waited together are taken together.
      const bool heldThrough = (mark & kRegained) && c.value != 0 && c.atMs == regainedAtMs &&
                               !LetGoWith(d, i, regainedAtMs);
      if (Later(c.atMs, asOfMs) || (edge && (mark & kMoved) && !heldThrough)) {
        mark |= kWaits;
      } else {
        if (edge && c.slot != kFocusSlot) mark |= kMoved;
        take = true;
      }
    }
    if (take) {
      d.held[c.slot] = c.value;
      --d.waiting[c.slot];
      mark &= static_cast<uint8_t>(~(kLetGoByFocus | kRegained));
      if (c.withFocus) mark |= kLetGoByFocus;
      if (c.slot == kFocusSlot && c.value != 0) {
        regainedAtMs = c.atMs;
        for (int key = 0; key < kKeyStateSize; ++key) {
          if (marks[key] & kLetGoByFocus) marks[key] |= kRegained;
        }
      }
    } else {
      d.pending[kept++] = c;
    }
  }
  d.pending.resize(kept);
}

void Read(InputState& state, const ReadMoment& moment, Taking taking) {
  InputDevices& d = Devices();
  LookAtPad(d);
  LookAtServerKeys(d);
  std::lock_guard lock(d.mutex);
  state.keysRead = false;
  state.padRead = false;
  state.pad = JoystickState{};
  d.letGoRun = 0;
  if (!d.watching) return;
  if (taking == Taking::DueAtMoment && !d.pending.empty()) DateLetGos(d, moment.lastLookMs);
  TakeChanges(d, moment.asOfMs, taking);
  state.keysRead = d.held[kFocusSlot] != 0;
  if (state.keysRead) {
    for (int key = 0; key < kKeyStateSize; ++key) state.keys[key] = static_cast<uint8_t>(d.held[key]);
  }
  state.padRead = d.joystick != nullptr;
  if (state.padRead) state.pad = PadOf(d.held);
}

}  // namespace

int32_t ScaleJoyAxis(int16_t value) {
  const int32_t v = value;
  return v < 0 ? v * kJoyAxisMax / 32768 : v * kJoyAxisMax / 32767;
}

bool InitInputDevices(int32_t stickPushedBeyond) {
  InputDevices& d = Devices();
  if (d.watching) return true;
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
  d.joystickReady = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  {
    std::lock_guard lock(d.mutex);
    ClearAll(d);
    d.stickPushedBeyond = stickPushedBeyond;
    // Keys already held and a focus already given before we started watching.
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int sc = 0; keys && sc < count; ++sc) {
      const uint8_t code = KeyCodeFromScancode(sc);
      if (keys[sc] && code != 0) d.held[code] = d.latest[code] = 0x80;
    }
    d.held[kFocusSlot] = d.latest[kFocusSlot] = SDL_GetKeyboardFocus() != nullptr ? 1 : 0;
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
  ClearAll(d);
}

bool KeyboardFocused() {
  InputDevices& d = Devices();
  std::lock_guard lock(d.mutex);
  return d.watching && d.latest[kFocusSlot] != 0;
}

void ReadInput(InputState& state, const ReadMoment& moment) { Read(state, moment, Taking::DueAtMoment); }

void ReadInput(InputState& state) { Read(state, ReadMoment{}, Taking::AllSeen); }

}  // namespace plat
