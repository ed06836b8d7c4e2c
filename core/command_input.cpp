#include "core/command_input.h"

#include <cstring>
#include <functional>
#include <iterator>

#include "core/game_state.h"
#include "core/globals.h"
#include "core/input_devices.h"
#include "platform/key_codes.h"
#include "core/state_commands.h"

namespace {

ActionFlags g_ActionStorage{};
DirectionFlags g_DirectionStorage{};

constexpr int kMenuRepeat = 8;
constexpr int kEditorRepeat = 6;

int State() { return static_cast<int>(g_GameState); }

bool UpHeld() { return KeyDown(plat::key::Up) || g_JoyState.lY < -kStickPushedBeyond; }
bool DownHeld() { return KeyDown(plat::key::Down) || g_JoyState.lY > kStickPushedBeyond; }
bool LeftHeld() { return KeyDown(plat::key::Left) || g_JoyState.lX < -kStickPushedBeyond; }
bool RightHeld() { return KeyDown(plat::key::Right) || g_JoyState.lX > kStickPushedBeyond; }

// The key or pad button whose command the handlers are taking (its bit, as
// HeldButtons gives it), 0 for none.
std::uint32_t g_CommandButton = 0;

// Sends one fixed code; the handler takes a pointer, so pass a local copy.
void SendCode(uint8_t code) {
  uint8_t c = code;
  OnCommandButton(&c);
}

// A button's command, sent as that button's.
void SendButtonCode(std::uint32_t button, uint8_t* code) {
  g_CommandButton = button;
  OnCommandButton(code);
  g_CommandButton = 0;
}

struct KeyCode {
  int key;
  uint8_t code;
};

// Menu and pause keys, in reading order.
constexpr KeyCode kMenuKeys[] = {
    {plat::key::Return, kCodeEnter}, {plat::key::Space, kCodeSpace}, {plat::key::Z, 0}, {plat::key::X, 2}, {plat::key::C, 4},
    {plat::key::V, 3},               {plat::key::D, 5},              {plat::key::S, 1}, {plat::key::F, 6},
};

// Each menu key sends a code of its own, below the pad's bits: the code is
// the key's bit in HeldButtons.
constexpr bool MenuKeyCodesFitTheirBits() {
  std::uint32_t seen = 0;
  for (const KeyCode& k : kMenuKeys) {
    if (k.code >= kFirstPadButtonBit || (seen & (1u << k.code)) != 0) return false;
    seen |= 1u << k.code;
  }
  return true;
}
static_assert(MenuKeyCodesFitTheirBits());

void SendMenuKey(const KeyCode& k) {
  uint8_t code = k.code;
  SendButtonCode(1u << k.code, &code);
}

// Editor keys, in reading order (Home repeats code 26 on purpose).
constexpr KeyCode kEditorKeys[] = {
    {plat::key::A, 1},       {plat::key::Z, 2},      {plat::key::S, 3},       {plat::key::X, 4},      {plat::key::D, 5},
    {plat::key::C, 6},       {plat::key::Delete, 7}, {plat::key::Back, 8},    {plat::key::Space, 9},  {plat::key::Return, 10},
    {plat::key::W, 11},      {plat::key::E, 12},     {plat::key::Q, 13},      {plat::key::R, 14},     {plat::key::F, 15},
    {plat::key::V, 16},      {plat::key::F5, 26},    {plat::key::F7, 27},     {plat::key::F6, 28},    {plat::key::F8, 29},
    {plat::key::F9, 30},     {plat::key::Tab, 17},   {plat::key::LShift, 18}, {plat::key::F1, 20},    {plat::key::F2, 21},
    {plat::key::F3, 24},     {plat::key::F4, 25},    {plat::key::G, 22},      {plat::key::B, 23},     {plat::key::Home, 26},
    {plat::key::Insert, 31},
};

constexpr int kMainDigits[10] = {plat::key::Num0, plat::key::Num1, plat::key::Num2, plat::key::Num3, plat::key::Num4,
                                 plat::key::Num5, plat::key::Num6, plat::key::Num7, plat::key::Num8, plat::key::Num9};
constexpr int kPadDigits[10] = {plat::key::Numpad0, plat::key::Numpad1, plat::key::Numpad2, plat::key::Numpad3,
                                plat::key::Numpad4, plat::key::Numpad5, plat::key::Numpad6, plat::key::Numpad7,
                                plat::key::Numpad8, plat::key::Numpad9};

// Directions; each accepted one marks the frame as seen when asked to.
void MapDirections(bool markSeen) {
  if (UpHeld()) {
    OnCommandUp();
    if (markSeen) g_InputSeen = 1;
  }
  if (DownHeld()) {
    OnCommandDown();
    if (markSeen) g_InputSeen = 1;
  }
  if (LeftHeld()) {
    OnCommandLeft();
    if (markSeen) g_InputSeen = 1;
  }
  if (RightHeld()) {
    OnCommandRight();
    if (markSeen) g_InputSeen = 1;
  }
}

// Joystick buttons pass the map entry itself, so the config screen can
// rewrite it.
void MapButtons(uint8_t* map, bool markSeen) {
  for (int i = 0; i < 16; ++i) {
    if (JoyButtonDown(i)) {
      SendButtonCode(1u << (kFirstPadButtonBit + i), &map[i]);
      if (markSeen) g_InputSeen = 1;
    }
  }
}

void DecayDelay() {
  if (g_InputRepeatDelay > 0) --g_InputRepeatDelay;
}

}  // namespace

ActionFlags* g_ActionFlags = &g_ActionStorage;
DirectionFlags* g_DirectionFlags = &g_DirectionStorage;
int32_t g_PrevActionFlags[8] = {};
int32_t g_InputRepeatDelay = 0;
int32_t g_InputSeen = 0;

void ClearActionFlags() { std::memset(g_ActionFlags, 0, sizeof(ActionFlags)); }
void ClearDirectionFlags() { std::memset(g_DirectionFlags, 0, sizeof(DirectionFlags)); }
void ClearCommandRecords() {
  ClearActionFlags();
  ClearDirectionFlags();
}

void MapPlayKeys() {
  MapDirections(false);
  MapButtons(g_ButtonMap, false);
  for (const KeyCode& k : kMenuKeys) {
    if (KeyDown(k.key)) SendMenuKey(k);
  }
  if (KeyDown(plat::key::A)) SendCode(7);
}

void MapPlayKeysAlt() {
  if (g_InputRepeatDelay == 0) {
    MapDirections(true);
    MapButtons(g_ButtonMap, true);
    // Only directions and pad buttons start the repeat delay, so a held key
    // acts every frame while nothing else is held; while the delay runs no
    // key is read at all, and a tap that falls inside it goes unseen.
    for (const KeyCode& k : kMenuKeys) {
      if (KeyDown(k.key)) SendMenuKey(k);
    }
    if (g_InputSeen) g_InputRepeatDelay += kMenuRepeat;
  }
  DecayDelay();
}

void MapState16Keys() {
  if (g_InputRepeatDelay == 0) {
    MapDirections(true);
    if (KeyDown(plat::key::Z)) {
      SendCode(kCodeConfigDecide);
      g_InputSeen = 1;
    }
    bool lastButton = false;
    for (int i = 0; i < 16; ++i) {
      if (JoyButtonDown(i)) {
        OnCommandButton(&g_ButtonMap[i]);
        g_InputSeen = 1;
        if (i == 15) lastButton = true;
      }
    }
    // Button 15 adds its own delay; the general one follows only otherwise.
    if (lastButton) {
      g_InputRepeatDelay += kMenuRepeat;
    } else if (g_InputSeen) {
      g_InputRepeatDelay += kMenuRepeat;
    }
  }
  DecayDelay();
}

void MapMenuKeys() {
  if (g_InputRepeatDelay == 0) {
    MapDirections(true);
    const int state = State();
    if ((state == 4 || state == 9) && (KeyDown(plat::key::LControl) || KeyDown(plat::key::RControl))) {
      SendCode(4);
      g_InputSeen = 1;
    }
    if (state >= 0 && state <= 2) {
      MapButtons(g_EditorButtonMap, true);
      for (int d = 0; d < 10; ++d) {
        if (KeyDown(kMainDigits[d]) || KeyDown(kPadDigits[d])) {
          EditorTypeDigit(d);
          g_InputSeen = 1;
        }
      }
      for (const KeyCode& k : kEditorKeys) {
        if (KeyDown(k.key)) {
          SendCode(k.code);
          g_InputSeen = 1;
        }
      }
    } else {
      MapButtons(g_ButtonMap, true);
      for (const KeyCode& k : kMenuKeys) {
        if (KeyDown(k.key)) {
          SendMenuKey(k);
          g_InputSeen = 1;
        }
      }
    }
    if (g_InputSeen) g_InputRepeatDelay += g_EditorMode ? kEditorRepeat : kMenuRepeat;
  }
  DecayDelay();
}

void UpdateCommandInput() {
  PollInput();
  g_InputSeen = 0;
  const int state = State();
  if (state == 3 || state == 5 || state == 6) {
    if (g_Paused == 0 && g_PlayerAlive == 1) {
      MapPlayKeys();
    } else {
      MapPlayKeysAlt();
    }
  } else if (state == 16) {
    MapState16Keys();
  } else {
    MapMenuKeys();
  }
}

std::uint32_t CommandButton() { return g_CommandButton; }

std::uint32_t HeldButtons() {
  std::uint32_t held = 0;
  for (const KeyCode& k : kMenuKeys) {
    if (KeyDown(k.key)) held |= 1u << k.code;
  }
  for (int i = 0; i < 16; ++i) {
    if (JoyButtonDown(i)) held |= 1u << (kFirstPadButtonBit + i);
  }
  return held;
}

std::uint32_t ButtonsSending(int code) {
  std::uint32_t buttons = 0;
  for (const KeyCode& k : kMenuKeys) {
    if (k.code == code) buttons |= 1u << k.code;
  }
  for (int i = 0; i < 16; ++i) {
    if (g_ButtonMap[i] == code) buttons |= 1u << (kFirstPadButtonBit + i);
  }
  return buttons;
}

int ConfigRowCode(int row, int controlType) {
  // Rows 6..12 by control type 0, 1, 2; -1 = no code on that row.
  static constexpr int kCodes[7][3] = {
      {0, 0, 0}, {2, 2, 1}, {3, 3, 2}, {4, 4, 3}, {-1, 5, -1}, {7, 7, 7}, {6, 6, 6},
  };
  if (row < 6 || row > 12 || controlType < 0 || controlType > 2) return -1;
  return kCodes[row - 6][controlType];
}

void AssignJoystickButton(uint8_t* entry) {
  const int code = ConfigRowCode(g_MenuCursor, g_ControlType);
  if (code < 0) return;
  for (int i = 0; i < 16; ++i) {
    if (g_ButtonMap[i] == code) {
      g_ButtonMap[i] = *entry;
      *entry = static_cast<uint8_t>(code);
      return;
    }
  }
}

void SwapButtonAssignment(uint8_t* entry) {
  // A key sends its code from a byte of its own: it has no entry to take
  // the row's command, and giving its code to the row's button would leave
  // the row without one.
  const std::less<const uint8_t*> before;
  if (before(entry, std::begin(g_EditorButtonMap)) || !before(entry, std::end(g_EditorButtonMap))) return;
  const uint8_t code = static_cast<uint8_t>(g_MenuCursor);
  const uint8_t old = *entry;
  for (int i = 0; i < 16; ++i) {
    if (g_EditorButtonMap[i] == code) g_EditorButtonMap[i] = old;
  }
  *entry = code;
}
