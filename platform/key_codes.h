// Key numbers of the 256-byte keyboard state: the PC keyboard's set-1 scan
// codes, extended (E0-prefixed) keys with the high bit set. Saved key maps
// store these numbers, so they never change.
#pragma once

#include <cstdint>

namespace plat {
namespace key {

// The lowest number in use. Nothing here may be 0, since KeyCodeFromScancode returns 0 for a key
// without a number.
inline constexpr uint8_t Escape = 0x01;
// The digit row starts at 1, so digits 1 to 9 have the number digit + 1: 5 gives 0x06.
inline constexpr uint8_t Num1 = 0x02;
inline constexpr uint8_t Num2 = 0x03;
inline constexpr uint8_t Num3 = 0x04;
inline constexpr uint8_t Num4 = 0x05;
inline constexpr uint8_t Num5 = 0x06;
inline constexpr uint8_t Num6 = 0x07;
inline constexpr uint8_t Num7 = 0x08;
inline constexpr uint8_t Num8 = 0x09;
inline constexpr uint8_t Num9 = 0x0A;
// Zero sits after 9 on the keyboard and breaks the digit + 1 rule, which would give 0x01, the
// number of Escape.
inline constexpr uint8_t Num0 = 0x0B;
inline constexpr uint8_t Minus = 0x0C;
inline constexpr uint8_t Equals = 0x0D;
inline constexpr uint8_t Back = 0x0E;  // Backspace
inline constexpr uint8_t Tab = 0x0F;
// Letters are numbered along the keyboard's rows, not by the alphabet: this row runs from 0x10 to
// 0x19, the next from 0x1E to 0x26, the last from 0x2C to 0x32. Arithmetic on a character code
// cannot produce them.
inline constexpr uint8_t Q = 0x10;
inline constexpr uint8_t W = 0x11;
inline constexpr uint8_t E = 0x12;
inline constexpr uint8_t R = 0x13;
inline constexpr uint8_t T = 0x14;
inline constexpr uint8_t Y = 0x15;
inline constexpr uint8_t U = 0x16;
inline constexpr uint8_t I = 0x17;
inline constexpr uint8_t O = 0x18;
inline constexpr uint8_t P = 0x19;
inline constexpr uint8_t LBracket = 0x1A;
inline constexpr uint8_t RBracket = 0x1B;
inline constexpr uint8_t Return = 0x1C;  // main Enter
inline constexpr uint8_t LControl = 0x1D;
inline constexpr uint8_t A = 0x1E;
inline constexpr uint8_t S = 0x1F;
inline constexpr uint8_t D = 0x20;
inline constexpr uint8_t F = 0x21;
inline constexpr uint8_t G = 0x22;
inline constexpr uint8_t H = 0x23;
inline constexpr uint8_t J = 0x24;
inline constexpr uint8_t K = 0x25;
inline constexpr uint8_t L = 0x26;
inline constexpr uint8_t Semicolon = 0x27;
inline constexpr uint8_t Apostrophe = 0x28;
inline constexpr uint8_t Grave = 0x29;
inline constexpr uint8_t LShift = 0x2A;
// Two scancodes lead here, SDL_SCANCODE_BACKSLASH and SDL_SCANCODE_NONUSHASH, so the two cannot be
// told apart by key number.
inline constexpr uint8_t Backslash = 0x2B;
inline constexpr uint8_t Z = 0x2C;
inline constexpr uint8_t X = 0x2D;
inline constexpr uint8_t C = 0x2E;
inline constexpr uint8_t V = 0x2F;
inline constexpr uint8_t B = 0x30;
inline constexpr uint8_t N = 0x31;
inline constexpr uint8_t M = 0x32;
inline constexpr uint8_t Comma = 0x33;
inline constexpr uint8_t Period = 0x34;
inline constexpr uint8_t Slash = 0x35;
// Both Shift keys have plain codes, so the right one is not the left one with the high bit set,
// unlike Control and Alt.
inline constexpr uint8_t RShift = 0x36;
inline constexpr uint8_t Multiply = 0x37;  // keypad *
inline constexpr uint8_t LAlt = 0x38;
inline constexpr uint8_t Space = 0x39;
inline constexpr uint8_t CapsLock = 0x3A;
inline constexpr uint8_t F1 = 0x3B;
inline constexpr uint8_t F2 = 0x3C;
inline constexpr uint8_t F3 = 0x3D;
inline constexpr uint8_t F4 = 0x3E;
inline constexpr uint8_t F5 = 0x3F;
inline constexpr uint8_t F6 = 0x40;
inline constexpr uint8_t F7 = 0x41;
inline constexpr uint8_t F8 = 0x42;
inline constexpr uint8_t F9 = 0x43;
// The unbroken run of function keys ends here. F1 + 9 gives 0x44, but one step more gives NumLock;
// F11 and F12 start again at 0x57, and F13 to F15 at 0x64.
inline constexpr uint8_t F10 = 0x44;
inline constexpr uint8_t NumLock = 0x45;
inline constexpr uint8_t ScrollLock = 0x46;
// The keypad is numbered from its top row down, with Subtract and Add in between, so Numpad0 plus
// a digit does not give that digit's key.
inline constexpr uint8_t Numpad7 = 0x47;
inline constexpr uint8_t Numpad8 = 0x48;
inline constexpr uint8_t Numpad9 = 0x49;
inline constexpr uint8_t Subtract = 0x4A;  // keypad -
inline constexpr uint8_t Numpad4 = 0x4B;
inline constexpr uint8_t Numpad5 = 0x4C;
inline constexpr uint8_t Numpad6 = 0x4D;
inline constexpr uint8_t Add = 0x4E;  // keypad +
inline constexpr uint8_t Numpad1 = 0x4F;
inline constexpr uint8_t Numpad2 = 0x50;
inline constexpr uint8_t Numpad3 = 0x51;
inline constexpr uint8_t Numpad0 = 0x52;
inline constexpr uint8_t Decimal = 0x53;  // keypad .
inline constexpr uint8_t Oem102 = 0x56;   // extra key beside left Shift
inline constexpr uint8_t F11 = 0x57;
inline constexpr uint8_t F12 = 0x58;
inline constexpr uint8_t F13 = 0x64;
inline constexpr uint8_t F14 = 0x65;
inline constexpr uint8_t F15 = 0x66;
inline constexpr uint8_t Kana = 0x70;
inline constexpr uint8_t Ro = 0x73;
inline constexpr uint8_t Convert = 0x79;
inline constexpr uint8_t NoConvert = 0x7B;
inline constexpr uint8_t Yen = 0x7D;
// From here on the numbers have the high bit set. This one is Equals with 0x80 added: 0x0D + 0x80
// = 0x8D.
inline constexpr uint8_t NumpadEquals = 0x8D;
inline constexpr uint8_t PrevTrack = 0x90;
inline constexpr uint8_t NextTrack = 0x99;
// The main Enter key's 0x1C with the high bit set, which keeps the two Enter keys distinct in the
// keyboard state.
inline constexpr uint8_t NumpadEnter = 0x9C;
inline constexpr uint8_t RControl = 0x9D;
// Reached from both SDL_SCANCODE_MUTE and SDL_SCANCODE_AUDIOMUTE.
inline constexpr uint8_t Mute = 0xA0;
inline constexpr uint8_t Calculator = 0xA1;
inline constexpr uint8_t PlayPause = 0xA2;
inline constexpr uint8_t MediaStop = 0xA4;
inline constexpr uint8_t VolumeDown = 0xAE;
inline constexpr uint8_t VolumeUp = 0xB0;
inline constexpr uint8_t WebHome = 0xB2;
inline constexpr uint8_t NumpadComma = 0xB3;
// Slash with the high bit set: 0x35 + 0x80 = 0xB5.
inline constexpr uint8_t Divide = 0xB5;  // keypad /
inline constexpr uint8_t SysRq = 0xB7;   // Print Screen
inline constexpr uint8_t RAlt = 0xB8;
// NumLock's 0x45 with the high bit set. The real key sends a longer sequence that begins with E1,
// so this number cannot be read off an E0 prefix as its neighbours can.
inline constexpr uint8_t Pause = 0xC5;
// The navigation keys and arrows reuse the keypad's codes with the high bit set: Home is Numpad7,
// 0x47 + 0x80 = 0xC7, and Up is Numpad8, 0x48 + 0x80 = 0xC8. Masking off the high bit would merge
// them with the keypad.
inline constexpr uint8_t Home = 0xC7;
inline constexpr uint8_t Up = 0xC8;
inline constexpr uint8_t PageUp = 0xC9;
inline constexpr uint8_t Left = 0xCB;
inline constexpr uint8_t Right = 0xCD;
inline constexpr uint8_t End = 0xCF;
inline constexpr uint8_t Down = 0xD0;
inline constexpr uint8_t PageDown = 0xD1;
inline constexpr uint8_t Insert = 0xD2;
inline constexpr uint8_t Delete = 0xD3;
inline constexpr uint8_t LWin = 0xDB;
inline constexpr uint8_t RWin = 0xDC;
inline constexpr uint8_t Apps = 0xDD;
inline constexpr uint8_t Power = 0xDE;
inline constexpr uint8_t Sleep = 0xDF;
inline constexpr uint8_t WebSearch = 0xE5;
inline constexpr uint8_t WebFavorites = 0xE6;
inline constexpr uint8_t WebRefresh = 0xE7;
inline constexpr uint8_t WebStop = 0xE8;
inline constexpr uint8_t WebForward = 0xE9;
inline constexpr uint8_t WebBack = 0xEA;
inline constexpr uint8_t MyComputer = 0xEB;
inline constexpr uint8_t Mail = 0xEC;
// The highest number in use, 237 in decimal, which still fits the 256-byte keyboard state.
inline constexpr uint8_t MediaSelect = 0xED;

}  // namespace key

// One row of the scancode table: an SDL scancode and its key number.
struct KeyCodeEntry {
  // Used as an array index when the lookup is built, so it must lie from 0 to SDL_NUM_SCANCODES -
  // 1. The plain int keeps SDL's headers out of this one.
  int scancode;  // SDL_Scancode value
  // Must not be 0, and need not be unique among the rows.
  uint8_t key;
};

// The whole table, in SDL scancode order; `count` receives its length.
const KeyCodeEntry* KeyCodeTable(int* count);

// Key number of an SDL scancode, 0 for a key the numbering lacks.
uint8_t KeyCodeFromScancode(int scancode);

}  // namespace plat
