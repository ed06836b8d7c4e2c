/*
 * Feeds hand-made keyboard, stick and button states to the input mappers and checks what comes out
 * in the action and direction records, the button maps, the menu cursor and the editor globals. A
 * test presses something, runs UpdateCommandInput for one or more frames, or calls a single
 * mapper, then compares. Everything passes through globals, so the table-driven tests call SetUp
 * again for each row; without that, held keys and a running repeat delay would leak from one row
 * into the next.
 */
#include "core/command_input.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/globals.h"
#include "core/input_devices.h"
#include "editor/editor_state.h"
#include "flow/game_state_machine.h"

namespace {

// Key numbers as the saved key maps and the keyboard state use them.
constexpr int kZ = 0x2C, kS = 0x1F, kX = 0x2D, kV = 0x2F, kC = 0x2E, kD = 0x20, kF = 0x21,
              kA = 0x1E, kSpace = 0x39, kEnter = 0x1C, kDown = 0xD0, kUp = 0xC8;

class CommandInputTest : public ::testing::Test {
 protected:
  // The base state of a test: nothing pressed, no repeat delay, play unpaused with control type 0.
  // A test sets only what differs, after this has run.
  void SetUp() override {
    ResetGlobalsToInitialValues();
    std::memset(g_KeyState, 0, sizeof g_KeyState);
    std::memset(&g_JoyState, 0, sizeof g_JoyState);
    // Identity maps: button i sends code i. A swap then shows as an entry that no longer equals
    // its index.
    for (int i = 0; i < 16; ++i) g_ButtonMap[i] = g_EditorButtonMap[i] = static_cast<uint8_t>(i);
    ClearCommandRecords();
    // With no delay left over, the first frame's input is accepted at once, which the repeat
    // counts below rely on.
    g_InputRepeatDelay = 0;
    g_InputSeen = 0;
    g_Paused = 0;
    g_PauseFade = 0;
    g_PlayerAlive = 1;
    g_ControlType = 0;
    g_EditorMode = 0;
    g_GameState = GameState::StagePlay;
  }
  // Sets the high bit, DirectInput's mark for a key that is down. There is no matching release;
  // SetUp clears the whole array.
  void Press(int key) { g_KeyState[key] = 0x80; }
  // The action entries that are set, as a bit mask.
  static int ActionMask() {
    // Any nonzero entry counts as set: entries 0 and 4 give 1 + 16 = 17. Comparing whole masks
    // also catches an entry that was set in addition to the expected one.
    int mask = 0;
    for (int k = 0; k < kActionCount; ++k) {
      if (g_ActionFlags->flags[k]) mask |= 1 << k;
    }
    return mask;
  }
};

struct PlayKeyCase {
  int key;
  int controlType;
  int actionMask;  // 0: the key does nothing in play
};

// The control type decides whether S, C and D do anything: S acts under type 2, D under type 1,
// and C under types 0 and 1.
TEST_F(CommandInputTest, PlayKeysSetTheirActionEntryByControlType) {
  const PlayKeyCase cases[] = {
      {kZ, 0, 1 << 0}, {kZ, 1, 1 << 0}, {kZ, 2, 1 << 0},
      {kS, 0, 0},      {kS, 1, 0},      {kS, 2, 1 << 1},
      {kX, 0, 1 << 2}, {kX, 2, 1 << 2}, {kV, 1, 1 << 3},
      {kC, 0, 1 << 4}, {kC, 1, 1 << 4}, {kC, 2, 0},
      {kD, 0, 0},      {kD, 1, 1 << 5}, {kD, 2, 0},
      {kF, 0, 1 << 6}, {kA, 0, 1 << 7}, {kA, 2, 1 << 7},
      // Enter (10) and Space (9) have no action entry.
      {kEnter, 0, 0},  {kSpace, 1, 0},
  };
  for (const PlayKeyCase& c : cases) {
    SetUp();
    g_ControlType = c.controlType;
    Press(c.key);
    UpdateCommandInput();
    EXPECT_EQ(ActionMask(), c.actionMask) << "key " << c.key << " type " << c.controlType;
  }
}

// The action record has entries 0 to 7, so a map byte of 8 or more must not be used as an index
// into it. The mask sees only those eight entries, hence the extra byte comparison of the
// direction record.
TEST_F(CommandInputTest, ButtonMapBytesOfEightAndAboveWriteNothing) {
  DirectionFlags before{};
  std::memcpy(&before, g_DirectionFlags, sizeof before);
  // Includes 8, the first value past the record, and 255, the largest a map byte can hold. The
  // records are not cleared between codes, so a stray write by one code would also fail the checks
  // after it.
  const uint8_t codes[] = {8, 9, 10, 20, 31, 127, 255};
  for (uint8_t code : codes) {
    g_ButtonMap[0] = code;
    g_JoyState.rgbButtons[0] = 0x80;
    MapPlayKeys();
    EXPECT_EQ(ActionMask(), 0) << int(code);
    EXPECT_EQ(std::memcmp(&before, g_DirectionFlags, sizeof before), 0) << int(code);
  }
  // A map byte that is a real code still works through the map.
  g_ButtonMap[0] = 3;
  MapPlayKeys();
  EXPECT_EQ(ActionMask(), 1 << 3);
}

// Negative lX is left and positive lY is down. The first half goes one past the threshold for left
// and down, the second stays exactly on it for right and up.
TEST_F(CommandInputTest, PlayDirectionsFromArrowsAndStick) {
  g_JoyState.lX = -801;
  g_JoyState.lY = 801;
  UpdateCommandInput();
  EXPECT_EQ(g_DirectionFlags->left, 1);
  EXPECT_EQ(g_DirectionFlags->down, 1);
  EXPECT_EQ(g_DirectionFlags->up, 0);
  EXPECT_EQ(g_DirectionFlags->right, 0);
  // 800 is inside the dead zone.
  ClearDirectionFlags();
  g_JoyState.lX = 800;
  g_JoyState.lY = -800;
  UpdateCommandInput();
  EXPECT_EQ(g_DirectionFlags->right, 0);
  EXPECT_EQ(g_DirectionFlags->up, 0);
}

// Frames of `frames` on which a held Down moved the title-menu cursor.
int CursorMovesOver(int frames) {
  // Compares the cursor before and after each frame, so a wrap from one end of the menu to the
  // other counts as a move too. The caller must already hold the key.
  int moves = 0;
  for (int f = 0; f < frames; ++f) {
    const int before = g_MenuCursor;
    UpdateCommandInput();
    if (g_MenuCursor != before) ++moves;
  }
  return moves;
}

TEST_F(CommandInputTest, HeldDirectionRepeatsEveryEightFramesInMenusSixInEditorMode) {
  g_GameState = GameState::TitleMenu;
  g_StateCounter = 0;
  g_MenuCursor = 0;
  Press(kDown);
  EXPECT_EQ(CursorMovesOver(17), 3);  // frames 0, 8, 16
  // Drops the held key and the remaining delay, so that the editor-mode count starts at its own
  // frame 0.
  SetUp();
  g_GameState = GameState::TitleMenu;
  g_EditorMode = 1;
  Press(kDown);
  EXPECT_EQ(CursorMovesOver(13), 3);  // frames 0, 6, 12
}

TEST_F(CommandInputTest, PlayDirectionActsEveryFrame) {
  Press(kUp);
  for (int f = 0; f < 5; ++f) {
    // Cleared every frame, so a 1 can only come from this frame's mapping and not from an earlier
    // one.
    ClearDirectionFlags();
    UpdateCommandInput();
    EXPECT_EQ(g_DirectionFlags->up, 1) << f;
  }
}

TEST_F(CommandInputTest, PauseMenuKeysActEveryFrameButtonsEveryEight) {
  g_Paused = 1;
  Press(kZ);
  for (int f = 0; f < 10; ++f) {
    ClearActionFlags();
    UpdateCommandInput();
    EXPECT_EQ(g_ActionFlags->flags[0], 1) << f;
  }
  SetUp();
  g_Paused = 1;
  g_JoyState.rgbButtons[0] = 0x80;
  int accepted = 0;
  for (int f = 0; f < 17; ++f) {
    ClearActionFlags();
    UpdateCommandInput();
    accepted += g_ActionFlags->flags[0];
  }
  // Frames 0, 8 and 16 of the 17 accept the held button; the key above got through on all its
  // frames.
  EXPECT_EQ(accepted, 3);
}

// The same keys mean other things here than in play: X sets entry 1 instead of 2, and F sets entry
// 4 instead of 6.
TEST_F(CommandInputTest, NovelPageKeys) {
  struct Case {
    int key;
    int entry;
  } const cases[] = {{kZ, 0}, {kX, 1}, {kV, 3}, {kF, 4}};
  for (const Case& c : cases) {
    SetUp();
    g_GameState = GameState::InterStageNovel;
    Press(c.key);
    UpdateCommandInput();
    EXPECT_EQ(ActionMask(), 1 << c.entry) << c.key;
  }
}

TEST_F(CommandInputTest, ConfigKeyZSendsTwentyWhichOnlyTheExitRowTakes) {
  g_GameState = GameState::Config;
  // Row 7 has a code of its own to assign (2 under control type 0), so a Z treated as an
  // assignment would disturb the identity map.
  g_MenuCursor = 7;
  Press(kZ);
  UpdateCommandInput();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(g_ButtonMap[i], i);
}

struct AssignCase {
  int row;
  int controlType;
  int button;
  uint8_t expectButton;   // the pressed button's new code
  int otherEntry;         // the entry that held the code before (-1: none)
};

// With row 7 and control type 0, button 5 takes code 2, and entry 2, which held it, gets button
// 5's old code 5. In the rows marked -1 the config row has no code, so button 9 keeps its 9.
TEST_F(CommandInputTest, AssignJoystickButtonSwapsTheRowsCode) {
  const AssignCase cases[] = {
      {6, 0, 5, 0, 0},  {7, 0, 5, 2, 2},  {7, 2, 5, 1, 1},  {8, 1, 9, 3, 3},
      {9, 2, 9, 3, 3},  {10, 1, 9, 5, 5}, {11, 0, 12, 7, 7}, {12, 2, 12, 6, 6},
      {10, 0, 9, 9, -1}, {10, 2, 9, 9, -1}, {13, 0, 9, 9, -1},
  };
  for (const AssignCase& c : cases) {
    SetUp();
    g_GameState = GameState::Config;
    g_MenuCursor = c.row;
    g_ControlType = c.controlType;
    g_JoyState.rgbButtons[c.button] = 0x80;
    MapState16Keys();
    EXPECT_EQ(g_ButtonMap[c.button], c.expectButton) << "row " << c.row << " type " << c.controlType;
    if (c.otherEntry >= 0) {
      EXPECT_EQ(g_ButtonMap[c.otherEntry], c.button) << "row " << c.row;
    }
  }
}

TEST_F(CommandInputTest, ConfigButtonRepeatsEveryEightFrames) {
  g_GameState = GameState::Config;
  g_MenuCursor = 7;
  g_JoyState.rgbButtons[15] = 0x80;
  int changes = 0;
  for (int f = 0; f < 17; ++f) {
    const uint8_t before = g_ButtonMap[15];
    UpdateCommandInput();
    if (g_ButtonMap[15] != before) ++changes;
  }
  // 15 -> 2, 2 -> 2 (already the row's code), then 2 again: the swaps at
  // frames 0, 8 and 16 leave one visible change.
  EXPECT_EQ(changes, 1);
  // The repeats must not swap the pair back: button 15 keeps the row's code, and entry 2 keeps the
  // 15 it got in exchange.
  EXPECT_EQ(g_ButtonMap[15], 2);
  EXPECT_EQ(g_ButtonMap[2], 15);
}

// Three entries hold 7 before the call: 3 and 9 from the lines below, and 7 from the identity map.
// Button 5 takes the 7, and all three get its old value 5, so no other entry here still holds 7.
TEST_F(CommandInputTest, SwapButtonAssignmentOnTheNumberPad) {
  g_EditorButtonMap[3] = 7;
  g_EditorButtonMap[9] = 7;
  g_MenuCursor = 7;
  uint8_t* pressed = &g_EditorButtonMap[5];
  SwapButtonAssignment(pressed);
  EXPECT_EQ(g_EditorButtonMap[5], 7);
  EXPECT_EQ(g_EditorButtonMap[3], 5);
  EXPECT_EQ(g_EditorButtonMap[9], 5);
  EXPECT_EQ(g_EditorButtonMap[7], 5);
}

struct EditorKeyCase {
  int key;
  int record;  // g_EditorRecord after the key, from 100
  int link;    // g_EditorLink after the key, from 5
  int action;  // g_EditorAction after the key, from 3
};

// Each row states all three values, so a key that also changed one of the other two would fail.
// The link starts at 5, not 0, so that the reset by F9 shows, and F8 takes it down by 10 to -5,
// below zero.
TEST_F(CommandInputTest, EditorKeysSendTheirCodes) {
  const EditorKeyCase cases[] = {
      {0x11 /* W */, 99, 5, 3},      {0x12 /* E */, 101, 5, 3},
      {0x10 /* Q */, 90, 5, 3},      {0x13 /* R */, 110, 5, 3},
      {0x21 /* F */, 100, 5, 4},     {0x2F /* V */, 100, 5, 2},
      {0x3F /* F5 */, 100, 6, 3},    {0x41 /* F7 */, 100, 4, 3},
      {0x40 /* F6 */, 100, 15, 3},   {0x42 /* F8 */, 100, -5, 3},
      {0x43 /* F9 */, 100, 0, 3},    {0xC7 /* Home */, 100, 6, 3},
  };
  for (const EditorKeyCase& c : cases) {
    SetUp();
    g_EditorMode = 1;
    g_GameState = GameState::EditorEdit;
    g_EditorRecord = 100;
    g_EditorLink = 5;
    g_EditorAction = 3;
    Press(c.key);
    UpdateCommandInput();
    EXPECT_EQ(g_EditorRecord, c.record) << c.key;
    EXPECT_EQ(g_EditorLink, c.link) << c.key;
    EXPECT_EQ(g_EditorAction, c.action) << c.key;
  }
}

}  // namespace
