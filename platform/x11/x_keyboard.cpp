/*
 * Reads which keys are down straight from the X server and gives them as the program's own key
 * numbers. AskXKeys finds the display behind an SDL window, makes sure the table from X keycode to
 * key number belongs to that display, then walks the server's key bitmap through it. The table is
 * built by matching the server's XKB key names against a fixed list of scancodes. It is kept in
 * one shared, locked object between calls, so an ordinary call asks only for the bitmap.
 */
#include "platform/x11/x_keyboard.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/XKBlib.h>

#include <array>
#include <cstring>
#include <mutex>
#include <string_view>

#include "platform/key_codes.h"

namespace plat {
namespace {

// XKB names a key by its place: the main block's rows from the space bar up
// (AB, AC, AD, AE) and their columns from the left, the others by what they
// are. The keys the game and the editor read, and those beside them.
struct NamedKey {
  // Without padding: "UP" is two characters here, though XKB's name field has four bytes.
  std::string_view name;
  SDL_Scancode scancode;
};

constexpr NamedKey kNamedKeys[] = {
    {"ESC", SDL_SCANCODE_ESCAPE},       {"TLDE", SDL_SCANCODE_GRAVE},       {"AE01", SDL_SCANCODE_1},
    {"AE02", SDL_SCANCODE_2},           {"AE03", SDL_SCANCODE_3},           {"AE04", SDL_SCANCODE_4},
    {"AE05", SDL_SCANCODE_5},           {"AE06", SDL_SCANCODE_6},           {"AE07", SDL_SCANCODE_7},
    {"AE08", SDL_SCANCODE_8},           {"AE09", SDL_SCANCODE_9},           {"AE10", SDL_SCANCODE_0},
    {"AE11", SDL_SCANCODE_MINUS},       {"AE12", SDL_SCANCODE_EQUALS},      {"BKSP", SDL_SCANCODE_BACKSPACE},
    {"TAB", SDL_SCANCODE_TAB},          {"AD01", SDL_SCANCODE_Q},           {"AD02", SDL_SCANCODE_W},
    {"AD03", SDL_SCANCODE_E},           {"AD04", SDL_SCANCODE_R},           {"AD05", SDL_SCANCODE_T},
    {"AD06", SDL_SCANCODE_Y},           {"AD07", SDL_SCANCODE_U},           {"AD08", SDL_SCANCODE_I},
    {"AD09", SDL_SCANCODE_O},           {"AD10", SDL_SCANCODE_P},           {"AD11", SDL_SCANCODE_LEFTBRACKET},
    {"AD12", SDL_SCANCODE_RIGHTBRACKET}, {"RTRN", SDL_SCANCODE_RETURN},     {"CAPS", SDL_SCANCODE_CAPSLOCK},
    {"AC01", SDL_SCANCODE_A},           {"AC02", SDL_SCANCODE_S},           {"AC03", SDL_SCANCODE_D},
    {"AC04", SDL_SCANCODE_F},           {"AC05", SDL_SCANCODE_G},           {"AC06", SDL_SCANCODE_H},
    {"AC07", SDL_SCANCODE_J},           {"AC08", SDL_SCANCODE_K},           {"AC09", SDL_SCANCODE_L},
    {"AC10", SDL_SCANCODE_SEMICOLON},   {"AC11", SDL_SCANCODE_APOSTROPHE},  {"BKSL", SDL_SCANCODE_BACKSLASH},
    {"LFSH", SDL_SCANCODE_LSHIFT},      {"LSGT", SDL_SCANCODE_NONUSBACKSLASH}, {"AB01", SDL_SCANCODE_Z},
    {"AB02", SDL_SCANCODE_X},           {"AB03", SDL_SCANCODE_C},           {"AB04", SDL_SCANCODE_V},
    {"AB05", SDL_SCANCODE_B},           {"AB06", SDL_SCANCODE_N},           {"AB07", SDL_SCANCODE_M},
    {"AB08", SDL_SCANCODE_COMMA},       {"AB09", SDL_SCANCODE_PERIOD},      {"AB10", SDL_SCANCODE_SLASH},
    {"RTSH", SDL_SCANCODE_RSHIFT},      {"LCTL", SDL_SCANCODE_LCTRL},       {"LWIN", SDL_SCANCODE_LGUI},
    {"LALT", SDL_SCANCODE_LALT},        {"SPCE", SDL_SCANCODE_SPACE},       {"RALT", SDL_SCANCODE_RALT},
    {"RWIN", SDL_SCANCODE_RGUI},        {"COMP", SDL_SCANCODE_APPLICATION}, {"RCTL", SDL_SCANCODE_RCTRL},
    {"FK01", SDL_SCANCODE_F1},          {"FK02", SDL_SCANCODE_F2},          {"FK03", SDL_SCANCODE_F3},
    {"FK04", SDL_SCANCODE_F4},          {"FK05", SDL_SCANCODE_F5},          {"FK06", SDL_SCANCODE_F6},
    {"FK07", SDL_SCANCODE_F7},          {"FK08", SDL_SCANCODE_F8},          {"FK09", SDL_SCANCODE_F9},
    {"FK10", SDL_SCANCODE_F10},         {"FK11", SDL_SCANCODE_F11},         {"FK12", SDL_SCANCODE_F12},
    {"PRSC", SDL_SCANCODE_PRINTSCREEN}, {"SCLK", SDL_SCANCODE_SCROLLLOCK},  {"PAUS", SDL_SCANCODE_PAUSE},
    {"INS", SDL_SCANCODE_INSERT},       {"HOME", SDL_SCANCODE_HOME},        {"PGUP", SDL_SCANCODE_PAGEUP},
    {"DELE", SDL_SCANCODE_DELETE},      {"END", SDL_SCANCODE_END},          {"PGDN", SDL_SCANCODE_PAGEDOWN},
    {"UP", SDL_SCANCODE_UP},            {"LEFT", SDL_SCANCODE_LEFT},        {"DOWN", SDL_SCANCODE_DOWN},
    {"RGHT", SDL_SCANCODE_RIGHT},       {"NMLK", SDL_SCANCODE_NUMLOCKCLEAR}, {"KPDV", SDL_SCANCODE_KP_DIVIDE},
    {"KPMU", SDL_SCANCODE_KP_MULTIPLY}, {"KPSU", SDL_SCANCODE_KP_MINUS},    {"KPAD", SDL_SCANCODE_KP_PLUS},
    {"KPEN", SDL_SCANCODE_KP_ENTER},    {"KPDL", SDL_SCANCODE_KP_PERIOD},   {"KP0", SDL_SCANCODE_KP_0},
    {"KP1", SDL_SCANCODE_KP_1},         {"KP2", SDL_SCANCODE_KP_2},         {"KP3", SDL_SCANCODE_KP_3},
    {"KP4", SDL_SCANCODE_KP_4},         {"KP5", SDL_SCANCODE_KP_5},         {"KP6", SDL_SCANCODE_KP_6},
    {"KP7", SDL_SCANCODE_KP_7},         {"KP8", SDL_SCANCODE_KP_8},         {"KP9", SDL_SCANCODE_KP_9},
};

constexpr int kXKeycodes = 256;

// Key number by X keycode (0: none of ours), for the server last asked.
struct KeyNames {
  // Guards both fields below, and stays held while the server is asked.
  std::mutex mutex;
  // Whose names keyOf holds; null when the table must be read before use.
  Display* display = nullptr;
  std::array<std::uint8_t, kXKeycodes> keyOf{};
};

KeyNames& Names() {
  static KeyNames names;
  return names;
}

// A linear search, run once per keycode only when the table is rebuilt. Names outside the list
// give 0, which AskXKeys skips.
std::uint8_t KeyOfName(std::string_view name) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == name) return KeyCodeFromScancode(named.scancode);
  }
  return 0;
}

// Fills keyOf by keycode. On failure keyOf is left as it was, so the caller must keep track of
// whether it is valid.
bool ReadKeyNames(Display* display, std::array<std::uint8_t, kXKeycodes>& keyOf) {
  // The 0 asks for no part of the map: the description is only there for XkbGetNames to fill.
  XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
  if (keyboard == nullptr) return false;
  const bool named = XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success && keyboard->names != nullptr &&
                     keyboard->names->keys != nullptr;
  if (named) {
    // Keycodes outside this server's range must not keep numbers from an earlier read.
    keyOf.fill(0);
    // An int counter, since max_key_code can be 255 and a one-byte counter would wrap to 0 and
    // never end.
    for (int code = keyboard->min_key_code; code <= keyboard->max_key_code && code < kXKeycodes; ++code) {
      const char* name = keyboard->names->keys[code].name;
      // A four-character name such as "AE01" fills the field and has no terminator, so the length
      // is capped; "UP" stops at its first zero byte.
      keyOf[static_cast<std::size_t>(code)] = KeyOfName(std::string_view(name, strnlen(name, XkbKeyNameLength)));
    }
  }
  // Reached with or without names, so the description is freed either way.
  XkbFreeKeyboard(keyboard, 0, True);
  return named;
}

// The X display SDL's window is on, or null.
Display* XDisplayOf(std::uint32_t windowId) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return nullptr;
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (window == nullptr) return nullptr;
  SDL_SysWMinfo info;
  // SDL reads the version to know which layout of the struct the caller was built with, so it must
  // be set before the call.
  SDL_VERSION(&info.version);
  // info.info is a union: its x11 member means something only once the subsystem is checked.
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

}  // namespace

bool AskXKeys(std::uint32_t windowId, bool freshNames, XKeys& keys) {
  Display* display = XDisplayOf(windowId);
  if (display == nullptr) return false;
  KeyNames& names = Names();
  std::lock_guard lock(names.mutex);
  if (freshNames || names.display != display) {
    // Forgotten before the read, so that if it fails the next call reads again even without
    // freshNames.
    names.display = nullptr;
    if (!ReadKeyNames(display, names.keyOf)) return false;
    names.display = display;
  }
  // One bit per keycode: 256 / 8 = 32 bytes, the size XQueryKeymap writes.
  char down[kXKeycodes / 8];
  XQueryKeymap(display, down);
  // Cleared only after the last failure return, which keeps the caller's keys intact on false.
  keys = XKeys{};
  for (int code = 0; code < kXKeycodes; ++code) {
    const std::uint8_t key = names.keyOf[static_cast<std::size_t>(code)];
    if (key == 0) continue;
    keys.known.set(key);
    // Keycode 116 is bit 4 of byte 14 (14 * 8 + 4). If two keycodes share a key number, either one
    // being down marks it down.
    if ((static_cast<unsigned char>(down[code / 8]) >> (code % 8)) & 1U) keys.down.set(key);
  }
  return true;
}

}  // namespace plat
