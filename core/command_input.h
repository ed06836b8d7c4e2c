// Command input: the frame's action and direction records, and the mappers
// that turn the keyboard and joystick state into commands for the handlers.
#pragma once

#include <cstdint>

// Entry k is 1 when command code k arrived this frame.
// Roles in play: 0 shot (type 2: shot right), 1 type 2: shot left,
// 2 cross-range attack, 3 Ars Magna, 4 turn (type 1: face right),
// 5 type 1: face left, 6 pause, 7 slow movement.
// In novel pages 0 is next page and 1 back page.
struct ActionFlags {
  int32_t flags[8];
};

struct DirectionFlags {
  int32_t up;
  int32_t down;
  int32_t right;
  int32_t left;
};

inline constexpr int kActionCount = 8;

// Command codes that are not action entries.
inline constexpr uint8_t kCodeSpace = 9;
inline constexpr uint8_t kCodeEnter = 10;
inline constexpr uint8_t kCodeConfigDecide = 20;

extern ActionFlags* g_ActionFlags;
extern DirectionFlags* g_DirectionFlags;
// Actions 0..6 of the last unpaused play frame.
extern int32_t g_PrevActionFlags[8];

// 0, 1 or 2: the control type of the config screen (kept in system.bin).
extern int32_t g_ControlType;
// Frames left before a held input is accepted again in menus.
extern int32_t g_InputRepeatDelay;
// Set when a mapper accepted any input this frame.
extern int32_t g_InputSeen;

// Zeroes both records.
void ClearCommandRecords();
void ClearDirectionFlags();
void ClearActionFlags();

// Once per frame: refresh the devices, then map by game state.
void UpdateCommandInput();

// The keys of the menus and the pad's buttons, one bit each: bit k (below
// kFirstPadButtonBit) the key that sends command code k, bit
// kFirstPadButtonBit + i the pad's button i (the pad's 16 buttons fill the
// top half of the mask).
inline constexpr int kFirstPadButtonBit = 16;
// Those down in the state last polled, whether or not this frame's mapper
// read them (a menu's repeat delay holds them back for some frames).
std::uint32_t HeldButtons();
// Those that send command code `code` (a pad button by its map entry).
std::uint32_t ButtonsSending(int code);
// While a mapper hands the handlers the command of a menu key or of a pad
// button: that button's bit. Otherwise 0: between commands, and for the
// codes sent by other means (the slow-movement key, the config screen's
// decide, the editor's keys and digits).
std::uint32_t CommandButton();

// The four mappers; they read g_KeyState, g_JoyState and the button maps.
void MapPlayKeys();
void MapPlayKeysAlt();
void MapState16Keys();
void MapMenuKeys();

// Config screen: swaps the code of the selected row into the pressed
// button's map entry.
void AssignJoystickButton(uint8_t* entry);
// Editor number pad: assigns g_MenuCursor to the pressed button (`entry`
// is its byte of g_EditorButtonMap; any other byte, a key's, changes nothing).
void SwapButtonAssignment(uint8_t* entry);

// The config row's command code by control type, or -1 when the row has none.
int ConfigRowCode(int row, int controlType);
