/*
 * Translates SDL scancodes into the one-byte key numbers that saved key maps store. A single
 * hand-written table is the source of truth: it is handed out whole through one accessor, and at
 * compile time it is also expanded into an array indexed by scancode, which the other accessor
 * reads. A new key therefore needs just a constant in the header and a row in the table, and the
 * lookup follows by itself. The data is constant and ready before any code runs, so there is no
 * setup call and no order of calls to respect.
 */
#include "platform/key_codes.h"

#include <SDL2/SDL_scancode.h>

#include <array>

namespace plat {
namespace {

// A scancode may appear in one row at most, because a second row would overwrite the first in the
// lookup while both stayed visible in the table. The reverse does not hold: Backslash, SysRq and
// Mute are each reached from two scancodes, so a search from key number back to scancode can meet
// two rows, and the earlier one comes first. Callers of KeyCodeTable see the rows in exactly this
// order, so put a new one at its scancode's place rather than at the end.
constexpr KeyCodeEntry kTable[] = {
    {SDL_SCANCODE_A, key::A},
    {SDL_SCANCODE_B, key::B},
    {SDL_SCANCODE_C, key::C},
    {SDL_SCANCODE_D, key::D},
    {SDL_SCANCODE_E, key::E},
    {SDL_SCANCODE_F, key::F},
    {SDL_SCANCODE_G, key::G},
    {SDL_SCANCODE_H, key::H},
    {SDL_SCANCODE_I, key::I},
    {SDL_SCANCODE_J, key::J},
    {SDL_SCANCODE_K, key::K},
    {SDL_SCANCODE_L, key::L},
    {SDL_SCANCODE_M, key::M},
    {SDL_SCANCODE_N, key::N},
    {SDL_SCANCODE_O, key::O},
    {SDL_SCANCODE_P, key::P},
    {SDL_SCANCODE_Q, key::Q},
    {SDL_SCANCODE_R, key::R},
    {SDL_SCANCODE_S, key::S},
    {SDL_SCANCODE_T, key::T},
    {SDL_SCANCODE_U, key::U},
    {SDL_SCANCODE_V, key::V},
    {SDL_SCANCODE_W, key::W},
    {SDL_SCANCODE_X, key::X},
    {SDL_SCANCODE_Y, key::Y},
    {SDL_SCANCODE_Z, key::Z},
    {SDL_SCANCODE_1, key::Num1},
    {SDL_SCANCODE_2, key::Num2},
    {SDL_SCANCODE_3, key::Num3},
    {SDL_SCANCODE_4, key::Num4},
    {SDL_SCANCODE_5, key::Num5},
    {SDL_SCANCODE_6, key::Num6},
    {SDL_SCANCODE_7, key::Num7},
    {SDL_SCANCODE_8, key::Num8},
    {SDL_SCANCODE_9, key::Num9},
    {SDL_SCANCODE_0, key::Num0},
    {SDL_SCANCODE_RETURN, key::Return},
    {SDL_SCANCODE_ESCAPE, key::Escape},
    {SDL_SCANCODE_BACKSPACE, key::Back},
    {SDL_SCANCODE_TAB, key::Tab},
    {SDL_SCANCODE_SPACE, key::Space},
    {SDL_SCANCODE_MINUS, key::Minus},
    {SDL_SCANCODE_EQUALS, key::Equals},
    {SDL_SCANCODE_LEFTBRACKET, key::LBracket},
    {SDL_SCANCODE_RIGHTBRACKET, key::RBracket},
    {SDL_SCANCODE_BACKSLASH, key::Backslash},
    {SDL_SCANCODE_NONUSHASH, key::Backslash},  // same key position on ISO boards
    {SDL_SCANCODE_SEMICOLON, key::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, key::Apostrophe},
    {SDL_SCANCODE_GRAVE, key::Grave},
    {SDL_SCANCODE_COMMA, key::Comma},
    {SDL_SCANCODE_PERIOD, key::Period},
    {SDL_SCANCODE_SLASH, key::Slash},
    {SDL_SCANCODE_CAPSLOCK, key::CapsLock},
    {SDL_SCANCODE_F1, key::F1},
    {SDL_SCANCODE_F2, key::F2},
    {SDL_SCANCODE_F3, key::F3},
    {SDL_SCANCODE_F4, key::F4},
    {SDL_SCANCODE_F5, key::F5},
    {SDL_SCANCODE_F6, key::F6},
    {SDL_SCANCODE_F7, key::F7},
    {SDL_SCANCODE_F8, key::F8},
    {SDL_SCANCODE_F9, key::F9},
    {SDL_SCANCODE_F10, key::F10},
    {SDL_SCANCODE_F11, key::F11},
    {SDL_SCANCODE_F12, key::F12},
    {SDL_SCANCODE_PRINTSCREEN, key::SysRq},
    {SDL_SCANCODE_SCROLLLOCK, key::ScrollLock},
    {SDL_SCANCODE_PAUSE, key::Pause},
    {SDL_SCANCODE_INSERT, key::Insert},
    {SDL_SCANCODE_HOME, key::Home},
    {SDL_SCANCODE_PAGEUP, key::PageUp},
    {SDL_SCANCODE_DELETE, key::Delete},
    {SDL_SCANCODE_END, key::End},
    {SDL_SCANCODE_PAGEDOWN, key::PageDown},
    {SDL_SCANCODE_RIGHT, key::Right},
    {SDL_SCANCODE_LEFT, key::Left},
    {SDL_SCANCODE_DOWN, key::Down},
    {SDL_SCANCODE_UP, key::Up},
    {SDL_SCANCODE_NUMLOCKCLEAR, key::NumLock},
    {SDL_SCANCODE_KP_DIVIDE, key::Divide},
    {SDL_SCANCODE_KP_MULTIPLY, key::Multiply},
    {SDL_SCANCODE_KP_MINUS, key::Subtract},
    {SDL_SCANCODE_KP_PLUS, key::Add},
    {SDL_SCANCODE_KP_ENTER, key::NumpadEnter},
    {SDL_SCANCODE_KP_1, key::Numpad1},
    {SDL_SCANCODE_KP_2, key::Numpad2},
    {SDL_SCANCODE_KP_3, key::Numpad3},
    {SDL_SCANCODE_KP_4, key::Numpad4},
    {SDL_SCANCODE_KP_5, key::Numpad5},
    {SDL_SCANCODE_KP_6, key::Numpad6},
    {SDL_SCANCODE_KP_7, key::Numpad7},
    {SDL_SCANCODE_KP_8, key::Numpad8},
    {SDL_SCANCODE_KP_9, key::Numpad9},
    {SDL_SCANCODE_KP_0, key::Numpad0},
    {SDL_SCANCODE_KP_PERIOD, key::Decimal},
    {SDL_SCANCODE_NONUSBACKSLASH, key::Oem102},
    {SDL_SCANCODE_APPLICATION, key::Apps},
    {SDL_SCANCODE_POWER, key::Power},
    {SDL_SCANCODE_KP_EQUALS, key::NumpadEquals},
    {SDL_SCANCODE_F13, key::F13},
    {SDL_SCANCODE_F14, key::F14},
    {SDL_SCANCODE_F15, key::F15},
    {SDL_SCANCODE_MUTE, key::Mute},
    {SDL_SCANCODE_VOLUMEUP, key::VolumeUp},
    {SDL_SCANCODE_VOLUMEDOWN, key::VolumeDown},
    {SDL_SCANCODE_KP_COMMA, key::NumpadComma},
    {SDL_SCANCODE_INTERNATIONAL1, key::Ro},
    {SDL_SCANCODE_INTERNATIONAL2, key::Kana},
    {SDL_SCANCODE_INTERNATIONAL3, key::Yen},
    {SDL_SCANCODE_INTERNATIONAL4, key::Convert},
    {SDL_SCANCODE_INTERNATIONAL5, key::NoConvert},
    {SDL_SCANCODE_SYSREQ, key::SysRq},
    {SDL_SCANCODE_LCTRL, key::LControl},
    {SDL_SCANCODE_LSHIFT, key::LShift},
    {SDL_SCANCODE_LALT, key::LAlt},
    {SDL_SCANCODE_LGUI, key::LWin},
    {SDL_SCANCODE_RCTRL, key::RControl},
    {SDL_SCANCODE_RSHIFT, key::RShift},
    {SDL_SCANCODE_RALT, key::RAlt},
    {SDL_SCANCODE_RGUI, key::RWin},
    {SDL_SCANCODE_AUDIONEXT, key::NextTrack},
    {SDL_SCANCODE_AUDIOPREV, key::PrevTrack},
    {SDL_SCANCODE_AUDIOSTOP, key::MediaStop},
    {SDL_SCANCODE_AUDIOPLAY, key::PlayPause},
    {SDL_SCANCODE_AUDIOMUTE, key::Mute},
    {SDL_SCANCODE_MEDIASELECT, key::MediaSelect},
    {SDL_SCANCODE_MAIL, key::Mail},
    {SDL_SCANCODE_CALCULATOR, key::Calculator},
    {SDL_SCANCODE_COMPUTER, key::MyComputer},
    {SDL_SCANCODE_AC_SEARCH, key::WebSearch},
    {SDL_SCANCODE_AC_HOME, key::WebHome},
    {SDL_SCANCODE_AC_BACK, key::WebBack},
    {SDL_SCANCODE_AC_FORWARD, key::WebForward},
    {SDL_SCANCODE_AC_STOP, key::WebStop},
    {SDL_SCANCODE_AC_REFRESH, key::WebRefresh},
    {SDL_SCANCODE_AC_BOOKMARKS, key::WebFavorites},
    {SDL_SCANCODE_SLEEP, key::Sleep},
};

// The length comes from the array itself, so adding or removing a row needs no second edit. With
// 138 rows of 8 bytes each, 1104 / 8 gives 138.
constexpr int kTableSize = static_cast<int>(sizeof(kTable) / sizeof(kTable[0]));

// Direct index by scancode, built once at compile time.
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> BuildLookup() {
  // The empty braces set every slot to 0, and slots without a row keep it. That is how an unmapped
  // scancode comes to read as "no key".
  std::array<uint8_t, SDL_NUM_SCANCODES> lookup{};
  // Works row by row, so the last row for a scancode would win. For SDL_SCANCODE_A, which is 4,
  // slot 4 receives 0x1E.
  for (const KeyCodeEntry& e : kTable) lookup[static_cast<size_t>(e.scancode)] = e.key;
  return lookup;
}
// Being constexpr forces BuildLookup to run in the compiler, where a row with a scancode outside
// the array is a build error instead of a stray write at run time.
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> kLookup = BuildLookup();

}  // namespace

// The pointer refers to static data, so it stays valid for the life of the program and the caller
// must not free it.
const KeyCodeEntry* KeyCodeTable(int* count) {
  // A null count is accepted, but the table has no end marker, so a caller that walks the rows
  // needs the length.
  if (count) *count = kTableSize;
  return kTable;
}

uint8_t KeyCodeFromScancode(int scancode) {
  // The check must come before the cast below: -1 turned into size_t would be a huge index.
  // SDL_NUM_SCANCODES is 512, so 511 is the last scancode let through.
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  return kLookup[static_cast<size_t>(scancode)];
}

}  // namespace plat
