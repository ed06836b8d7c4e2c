/*
 * Guards the key numbering from three sides. The first test pins the numbers of the game's keys to
 * literal values, so that an edit to a constant or a table row cannot quietly change what a saved
 * key map means. The second walks the whole table and checks it against the lookup, and the third
 * checks the 0 result for scancodes that have no number or lie out of range.
 */
#include "platform/key_codes.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <set>

namespace {

// The number is held twice on purpose: key follows the header's constant, while expected is typed
// out, so a changed constant shows up as a difference between them.
struct KeyCase {
  const char* name;
  SDL_Scancode scancode;
  uint8_t key;       // named constant
  uint8_t expected;  // the stored number (saved key maps rely on it)
};

// Every key the game reads, with the number saved key maps use for it.
const KeyCase kGameKeys[] = {
    {"Z", SDL_SCANCODE_Z, plat::key::Z, 0x2C},
    {"S", SDL_SCANCODE_S, plat::key::S, 0x1F},
    {"X", SDL_SCANCODE_X, plat::key::X, 0x2D},
    {"V", SDL_SCANCODE_V, plat::key::V, 0x2F},
    {"C", SDL_SCANCODE_C, plat::key::C, 0x2E},
    {"D", SDL_SCANCODE_D, plat::key::D, 0x20},
    {"F", SDL_SCANCODE_F, plat::key::F, 0x21},
    {"A", SDL_SCANCODE_A, plat::key::A, 0x1E},
    {"W", SDL_SCANCODE_W, plat::key::W, 0x11},
    {"E", SDL_SCANCODE_E, plat::key::E, 0x12},
    {"Q", SDL_SCANCODE_Q, plat::key::Q, 0x10},
    {"R", SDL_SCANCODE_R, plat::key::R, 0x13},
    {"G", SDL_SCANCODE_G, plat::key::G, 0x22},
    {"B", SDL_SCANCODE_B, plat::key::B, 0x30},
    {"Space", SDL_SCANCODE_SPACE, plat::key::Space, 0x39},
    {"Enter", SDL_SCANCODE_RETURN, plat::key::Return, 0x1C},
    {"Escape", SDL_SCANCODE_ESCAPE, plat::key::Escape, 0x01},
    {"Up", SDL_SCANCODE_UP, plat::key::Up, 0xC8},
    {"Down", SDL_SCANCODE_DOWN, plat::key::Down, 0xD0},
    {"Left", SDL_SCANCODE_LEFT, plat::key::Left, 0xCB},
    {"Right", SDL_SCANCODE_RIGHT, plat::key::Right, 0xCD},
    {"LCtrl", SDL_SCANCODE_LCTRL, plat::key::LControl, 0x1D},
    {"RCtrl", SDL_SCANCODE_RCTRL, plat::key::RControl, 0x9D},
    {"LShift", SDL_SCANCODE_LSHIFT, plat::key::LShift, 0x2A},
    {"Tab", SDL_SCANCODE_TAB, plat::key::Tab, 0x0F},
    {"Delete", SDL_SCANCODE_DELETE, plat::key::Delete, 0xD3},
    {"Backspace", SDL_SCANCODE_BACKSPACE, plat::key::Back, 0x0E},
    {"Home", SDL_SCANCODE_HOME, plat::key::Home, 0xC7},
    {"Insert", SDL_SCANCODE_INSERT, plat::key::Insert, 0xD2},
    {"F1", SDL_SCANCODE_F1, plat::key::F1, 0x3B},
    {"F2", SDL_SCANCODE_F2, plat::key::F2, 0x3C},
    {"F3", SDL_SCANCODE_F3, plat::key::F3, 0x3D},
    {"F4", SDL_SCANCODE_F4, plat::key::F4, 0x3E},
    {"F5", SDL_SCANCODE_F5, plat::key::F5, 0x3F},
    {"F6", SDL_SCANCODE_F6, plat::key::F6, 0x40},
    {"F7", SDL_SCANCODE_F7, plat::key::F7, 0x41},
    {"F8", SDL_SCANCODE_F8, plat::key::F8, 0x42},
    {"F9", SDL_SCANCODE_F9, plat::key::F9, 0x43},
    {"1", SDL_SCANCODE_1, plat::key::Num1, 0x02},
    {"2", SDL_SCANCODE_2, plat::key::Num2, 0x03},
    {"3", SDL_SCANCODE_3, plat::key::Num3, 0x04},
    {"4", SDL_SCANCODE_4, plat::key::Num4, 0x05},
    {"5", SDL_SCANCODE_5, plat::key::Num5, 0x06},
    {"6", SDL_SCANCODE_6, plat::key::Num6, 0x07},
    {"7", SDL_SCANCODE_7, plat::key::Num7, 0x08},
    {"8", SDL_SCANCODE_8, plat::key::Num8, 0x09},
    {"9", SDL_SCANCODE_9, plat::key::Num9, 0x0A},
    {"0", SDL_SCANCODE_0, plat::key::Num0, 0x0B},
    {"Keypad 0", SDL_SCANCODE_KP_0, plat::key::Numpad0, 0x52},
    {"Keypad 1", SDL_SCANCODE_KP_1, plat::key::Numpad1, 0x4F},
    {"Keypad 2", SDL_SCANCODE_KP_2, plat::key::Numpad2, 0x50},
    {"Keypad 3", SDL_SCANCODE_KP_3, plat::key::Numpad3, 0x51},
    {"Keypad 4", SDL_SCANCODE_KP_4, plat::key::Numpad4, 0x4B},
    {"Keypad 5", SDL_SCANCODE_KP_5, plat::key::Numpad5, 0x4C},
    {"Keypad 6", SDL_SCANCODE_KP_6, plat::key::Numpad6, 0x4D},
    {"Keypad 7", SDL_SCANCODE_KP_7, plat::key::Numpad7, 0x47},
    {"Keypad 8", SDL_SCANCODE_KP_8, plat::key::Numpad8, 0x48},
    {"Keypad 9", SDL_SCANCODE_KP_9, plat::key::Numpad9, 0x49},
};

// A failure here means existing key maps would load with the wrong keys, so the literal in the
// case list is not the side to adjust.
TEST(KeyCodes, EveryGameKeyHasItsStoredNumber) {
  for (const KeyCase& c : kGameKeys) {
    // Adds the key's name to any failure in this pass of the loop, which would otherwise show bare
    // numbers.
    SCOPED_TRACE(c.name);
    // Checks the constant alone; the next line checks the table row and lookup, so the pair tells
    // which of them moved.
    EXPECT_EQ(c.key, c.expected);
    EXPECT_EQ(plat::KeyCodeFromScancode(c.scancode), c.expected);
  }
}

TEST(KeyCodes, TableMapsEachScancodeOnceAndAgreesWithLookup) {
  int count = 0;
  const plat::KeyCodeEntry* table = plat::KeyCodeTable(&count);
  // Stops the test if the table is empty or badly cut down, since the loop below would pass
  // without checking anything. The bound is loose, so adding keys does not touch it.
  ASSERT_GT(count, 100);
  std::set<int> scancodes;
  for (int i = 0; i < count; ++i) {
    // insert reports false in second when the scancode is already in the set, which exposes a
    // repeated row.
    EXPECT_TRUE(scancodes.insert(table[i].scancode).second) << "scancode " << table[i].scancode << " twice";
    // A row with key 0 would look the same as a missing key to callers of the lookup.
    EXPECT_NE(table[i].key, 0) << "scancode " << table[i].scancode;
    // With a repeated scancode and differing keys, the earlier row would fail here too, because
    // the lookup keeps the later one.
    EXPECT_EQ(plat::KeyCodeFromScancode(table[i].scancode), table[i].key);
  }
}

TEST(KeyCodes, KeysOutsideTheNumberingGiveZero) {
  // SDL_SCANCODE_UNKNOWN is 0, a valid index whose slot has no row.
  EXPECT_EQ(plat::KeyCodeFromScancode(SDL_SCANCODE_UNKNOWN), 0);
  // Also within range but without a row, as the function keys in the table stop at F15.
  EXPECT_EQ(plat::KeyCodeFromScancode(SDL_SCANCODE_F24), 0);
  EXPECT_EQ(plat::KeyCodeFromScancode(-1), 0);
  // The first value past the end of the array; a check written with > instead of >= would let it
  // through.
  EXPECT_EQ(plat::KeyCodeFromScancode(SDL_NUM_SCANCODES), 0);
  EXPECT_EQ(plat::KeyCodeFromScancode(100000), 0);
}

}  // namespace
