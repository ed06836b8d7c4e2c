#include "editor/editor_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/command_input.h"
#include "core/heroine_choice.h"
#include "core/input_devices.h"
#include "core/state_commands.h"
#include "editor/editor_test_support.h"
#include "editor/page_operations.h"
#include "platform/cp932.h"
#include "records/save_data.h"

namespace {

class EditorCommandsTest : public EditorTest {
 protected:
  static void Code(int code) {
    std::uint8_t c = static_cast<std::uint8_t>(code);
    OnCommandButton(&c);
  }
  // The rows the cursor stops on going down from `from` until it is back.
  static std::vector<int> RowsDown(int from) {
    g_MenuCursor = from;
    std::vector<int> rows;
    for (int i = 0; i < 30; ++i) {
      OnCommandDown();
      rows.push_back(g_MenuCursor);
      if (g_MenuCursor == from) break;
    }
    return rows;
  }
};

TEST_F(EditorCommandsTest, CursorSkipsTheRowsTheActionHides) {
  g_EditorRecord = 3;
  g_EditorAction = 2;
  Page(3).changeCondition[2] = 2;  // no change value row
  Page(3).moveShape[2][0] = 2;     // no shape rows
  Page(3).moveTarget[2] = 2;       // no target rows
  g_MenuColumn = 2;
  EXPECT_EQ(RowsDown(0), (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 16, 17, 0}));
  Page(3).moveTarget[2] = 1;
  g_MenuCursor = 0;
  OnCommandUp();
  EXPECT_EQ(g_MenuCursor, 18);
}

TEST_F(EditorCommandsTest, RowsOfTheSlotAndChildViews) {
  g_EditorFieldPage = 1;
  g_EditorSlot = 3;  // odd: no fan, line or burst rows
  g_MenuColumn = 2;
  EXPECT_EQ(RowsDown(0), (std::vector<int>{11, 17, 18, 19, 0}));
  g_EditorFieldPage = 2;
  g_MenuColumn = 1;
  EXPECT_EQ(RowsDown(0), (std::vector<int>{1, 0}));
  g_MenuColumn = 3;
  g_MenuCursor = 21;
  OnCommandDown();
  EXPECT_EQ(g_MenuCursor, 0);
}

TEST_F(EditorCommandsTest, ColumnsWrapOntoARowTheyShow) {
  g_EditorRecord = 0;
  Page(0).moveTarget[0] = 2;  // action rows 18 and 19 hidden
  g_MenuColumn = 1;
  g_MenuCursor = 19;
  OnCommandRight();
  EXPECT_EQ(g_MenuColumn, 2);
  EXPECT_EQ(g_MenuCursor, 17);
  OnCommandRight();
  EXPECT_EQ(g_MenuColumn, 3);
  EXPECT_EQ(g_MenuCursor, 17);
  OnCommandRight();
  EXPECT_EQ(g_MenuColumn, 1);
  // The child view has nothing in its middle column.
  g_EditorFieldPage = 2;
  g_MenuCursor = 1;
  OnCommandRight();
  EXPECT_EQ(g_MenuColumn, 3);
  OnCommandLeft();
  EXPECT_EQ(g_MenuColumn, 1);
}

// With the heroine's parameters on show, left and right change column;
// rows run 0..21 in column 1 and 0..10 in the menu.
TEST_F(EditorCommandsTest, RegistrationPageRowsAndColumns) {
  g_GameState = GameState::EditorRegister;
  g_EditorRegisterView = 1;
  g_MenuColumn = 1;
  g_MenuCursor = 21;
  OnCommandDown();
  EXPECT_EQ(g_MenuCursor, 0);
  OnCommandUp();
  EXPECT_EQ(g_MenuCursor, 21);
  OnCommandRight();
  EXPECT_EQ(g_MenuColumn, 2);
  EXPECT_EQ(g_MenuCursor, 10);
  OnCommandDown();
  EXPECT_EQ(g_MenuCursor, 0);
  OnCommandUp();
  EXPECT_EQ(g_MenuCursor, 10);
  OnCommandLeft();
  EXPECT_EQ(g_MenuColumn, 1);
  EXPECT_EQ(g_MenuCursor, 10);
  EXPECT_EQ(g_EditorListOffset, 0);
}

// With the live enemies on show, left and right scroll their list by one,
// over as many positions as there are live enemies; the column stays.
TEST_F(EditorCommandsTest, RegistrationListScrollsOverTheLiveEnemies) {
  g_GameState = GameState::EditorRegister;
  g_EditorRegisterView = 0;
  g_MenuColumn = 2;
  g_MenuCursor = 2;
  OnCommandRight();
  EXPECT_EQ(g_EditorListOffset, 0);  // nothing to scroll
  for (int i = 0; i < 30; ++i) {
    Slot(i).spawnTime = 10 * (i + 1);
    MakeLiveEnemy(Slot(i));
  }
  const std::vector<std::pair<void (*)(), int>> moves = {
      {&OnCommandRight, 1}, {&OnCommandRight, 2}, {&OnCommandLeft, 1}, {&OnCommandLeft, 0}, {&OnCommandLeft, 29},
      {&OnCommandRight, 0},
  };
  for (const auto& [move, offset] : moves) {
    move();
    EXPECT_EQ(g_EditorListOffset, offset);
    EXPECT_EQ(g_MenuColumn, 2);
    EXPECT_EQ(g_MenuCursor, 2);
  }
  g_MenuColumn = 1;
  for (int i = 0; i < 10; ++i) OnCommandRight();
  EXPECT_EQ(g_EditorListOffset, 10);
  EXPECT_EQ(g_MenuColumn, 1);
}

TEST_F(EditorCommandsTest, EditPageCodesStepActionRecordSlotAndLink) {
  struct Step {
    int code;
    int* value;
    int expected;
  };
  g_EditorFieldPage = 1;
  const std::vector<Step> steps = {{15, &g_EditorAction, 1}, {16, &g_EditorAction, 0}, {16, &g_EditorAction, 6},
                                   {12, &g_EditorRecord, 1}, {11, &g_EditorRecord, 0}, {11, &g_EditorRecord, 0},
                                   {14, &g_EditorRecord, 10}, {22, &g_EditorSlot, 1}, {23, &g_EditorSlot, 0},
                                   {28, &g_EditorLink, 10}, {27, &g_EditorLink, 9}, {30, &g_EditorLink, 0},
                                   {9, &g_EditorFieldPage, 2}, {9, &g_EditorFieldPage, 0}};
  for (const Step& s : steps) {
    Code(s.code);
    EXPECT_EQ(*s.value, s.expected) << "code " << s.code;
  }
  // The slot codes act only in the slot view.
  Code(23);
  EXPECT_EQ(g_EditorSlot, 0);
}

TEST_F(EditorCommandsTest, CommandColumnRunsTheRowUnderTheCursor) {
  Page(0).spawnTime = 300;
  Page(1).spawnTime = 100;
  g_MenuColumn = 3;
  g_MenuCursor = 1;
  EditorCommand();
  EXPECT_EQ(Page(0).spawnTime, 100);
  // Not in the command column: nothing.
  g_MenuColumn = 1;
  EditorCommand();
  g_MenuColumn = 3;
  g_MenuCursor = 15;
  g_EditorTimeShift = 5;
  EditorCommand();
  EXPECT_EQ(Page(0).spawnTime, 105);
  // Spawning only from an ordinary record.
  g_MenuCursor = 11;
  g_EditorRecord = 200;
  EditorCommand();
  EXPECT_EQ(LiveEnemyCount(), 0);
  g_EditorRecord = 199;
  EditorCommand();
  EXPECT_EQ(LiveEnemyCount(), 1);
  g_MenuCursor = 21;
  EditorCommand();
  EXPECT_EQ(g_GameState, GameState::EditorButtonPage);
  EXPECT_EQ(g_MenuCursor, 1);
  EXPECT_EQ(g_MenuColumn, 0);
}

// Every state change puts the paste parameters and the load slot back;
// the rest of the editor's values stay.
TEST_F(EditorCommandsTest, StateChangesResetThePasteParameters) {
  g_EditorPasteFirst = 9;
  g_EditorPasteCount = 4;
  g_EditorPasteXStep = 3.0f;
  g_EditorLoadSlot = 6;
  g_EditorClearCount = 50;
  g_MenuColumn = 3;
  g_MenuCursor = 20;
  EditorCommand();
  EXPECT_EQ(g_GameState, GameState::EditorRegister);
  EXPECT_EQ(g_MenuCursor, 1);
  EXPECT_EQ(g_MenuColumn, 2);
  EXPECT_EQ(g_EditorPasteFirst, 0);
  EXPECT_EQ(g_EditorPasteCount, 1);
  EXPECT_EQ(g_EditorPasteXStep, 0.0f);
  EXPECT_EQ(g_EditorLoadSlot, 1);
  EXPECT_EQ(g_EditorClearCount, 50);
}

TEST_F(EditorCommandsTest, RegistrationCodesAndMenu) {
  g_GameState = GameState::EditorRegister;
  SelectedHeroine() = 1;
  Code(12);
  Code(12);
  Code(12);
  EXPECT_EQ(SelectedHeroine(), 3);
  Code(9);
  EXPECT_EQ(g_EditorRegisterView, 1);
  // Menu: collect, then clear the live enemies.
  Slot(0).kind = 1;
  Slot(0).spawnTime = 44;
  MakeLiveEnemy(Slot(0));
  g_MenuColumn = 2;
  g_MenuCursor = 4;
  EditorMenuCommand();
  EXPECT_EQ(Page(0).spawnTime, 44);
  g_MenuCursor = 7;
  EditorMenuCommand();
  EXPECT_EQ(LiveEnemyCount(), 0);
  g_MenuCursor = 8;
  EditorMenuCommand();
  EXPECT_EQ(g_GameState, GameState::Config);
  EXPECT_EQ(g_MenuCursor, 2);
  SelectedHeroine() = 1;
}

// F3 saves the stage's layouts and says nothing; one that cannot write
// stage.bin keeps the old file whole and tells the user once in a run, not
// at every press.
TEST_F(EditorCommandsTest, F3ThatCannotSaveTheLayoutsTellsOnce) {
  // As a fresh program starts: nothing found unreadable or told yet.
  ResetSaveRecordToInitialValues();
  const auto layouts = g_NearLayout;
  g_Stage = 2;
  g_NearLayout.fill(3);
  Code(24);
  EXPECT_TRUE(messages_.empty());
  const plat::test::Bytes before = plat::test::ReadFileBytes(kStageFilePath);
  ASSERT_EQ(before.size(), static_cast<std::size_t>(kStageFileSize));
  std::filesystem::create_directory(std::string(kStageFilePath) + ".tmp");
  g_NearLayout.fill(4);
  Code(24);
  Code(24);
  ResetSaveRecordToInitialValues();
  g_NearLayout = layouts;
  g_Stage = 1;
  EXPECT_EQ(plat::test::ReadFileBytes(kStageFilePath), before);
  EXPECT_EQ(messages_, (std::vector<std::string>{
                           plat::Cp932ToUtf8("ステージデータ(system/stage.bin)の書き込みに失敗しました")}));
}

// The button page gives the pressed button the row's command; the button
// that had it takes the pressed button's old command.
TEST_F(EditorCommandsTest, ButtonPageSwapsTheAssignment) {
  g_GameState = GameState::EditorButtonPage;
  for (int i = 0; i < 16; ++i) g_EditorButtonMap[i] = static_cast<std::uint8_t>(i + 1);
  g_MenuCursor = 3;
  OnCommandButton(&g_EditorButtonMap[4]);
  EXPECT_EQ(g_EditorButtonMap[4], 3);
  EXPECT_EQ(g_EditorButtonMap[2], 5);
  for (int i = 0; i < 16; ++i) g_EditorButtonMap[i] = static_cast<std::uint8_t>(i + 1);
}

// A key's code is no entry of the map: on the command rows it leaves the
// map as it is (it used to give the row's button the key's code, so two
// buttons sent one command and the row showed none).
TEST_F(EditorCommandsTest, ButtonPageIgnoresKeysOnTheCommandRows) {
  g_GameState = GameState::EditorButtonPage;
  std::uint8_t identity[16];
  for (int i = 0; i < 16; ++i) g_EditorButtonMap[i] = identity[i] = static_cast<std::uint8_t>(i + 1);
  for (int row = 1; row <= 10; ++row) {
    g_MenuCursor = row;
    for (int code : {1, 2, 9, 10, 26}) Code(code);
  }
  EXPECT_TRUE(std::equal(std::begin(identity), std::end(identity), std::begin(g_EditorButtonMap)));
  EXPECT_EQ(g_GameState, GameState::EditorButtonPage);
}

}  // namespace
