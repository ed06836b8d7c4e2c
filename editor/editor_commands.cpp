/*
 * Runs the command under the editor's cursor and moves that cursor. g_MenuColumn and g_MenuCursor
 * are the shared state: the two command functions check the column and switch on the row, while
 * the move functions rewrite the position. Edit page moves ask EditRowShown about every candidate
 * row, so they settle only on rows the current record shows; the registration page uses fixed
 * ranges instead.
 */
#include "editor/editor_commands.h"

#include <algorithm>

#include "core/game_state.h"
#include "core/globals.h"
#include "editor/edit_page_rows.h"
#include "editor/editor_files.h"
#include "editor/editor_state.h"
#include "editor/field_editing.h"
#include "editor/page_operations.h"
#include "stage/game_setup.h"
#include "stage/live_enemies.h"
#include "stage/stage_start.h"

namespace {

const Enemy* ShownRecord() {
  if (g_EditorRecord < 0 || g_EditorRecord >= static_cast<int>(g_EditPage.size())) return nullptr;
  return &g_EditPage[static_cast<std::size_t>(g_EditorRecord)];
}

EditRowQuery Query(int column) {
  return {g_EditorFieldPage, column, g_EditorAction, g_EditorSlot, g_EditorPhase};
}

bool Shown(int column, int row) { return EditRowShown(Query(column), row, ShownRecord()); }

// The nearest shown row at or above `row`, else below it; -1 for none.
int LandingRow(int column, int row) {
  const int last = EditColumnLastRow(g_EditorFieldPage, column);
  for (int r = std::min(row, last); r >= 0; --r) {
    if (Shown(column, r)) return r;
  }
  // Row 0 is shown in every column that has rows, so the search above fails only for a negative
  // start or a column without rows.
  for (int r = row + 1; r <= last; ++r) {
    if (Shown(column, r)) return r;
  }
  return -1;
}

}  // namespace

void EditorCommand() {
  if (g_MenuColumn != 3) return;
  switch (g_MenuCursor) {
    case 1:
      EditorSortPageByTime(g_EditorSortMode);
      break;
    case 2:
      EditorRepeatPaste();
      break;
    case 9:
      EditorClearMarked();
      break;
    case 11:
      // Ordinary records end at 199, so with record 200 or later under edit this row does nothing.
      if (g_EditorRecord < kEditPageOrdinary) EditorSpawnRegistered();
      break;
    case 13:
      SaveEditPage();
      break;
    case 14:
      LoadEditPage();
      break;
    case 15:
      EditorRenumber();
      break;
    case 20:
      // The last two arguments place the cursor on the new page, here at row 1 of column 2.
      ChangeState(GameState::EditorRegister, 1, 2);
      break;
    case 21:
      ChangeState(GameState::EditorButtonPage, 1, 0);
      break;
    default:
      break;
  }
}

void EditorMenuCommand() {
  if (g_MenuColumn != 2) return;
  switch (g_MenuCursor) {
    case 1:
      g_NoNovelMode = 1;
      ChangeState(GameState::StagePlay, 0, 1);
      StartStage();
      break;
    case 2:
      EditorDeleteMarked();
      break;
    case 3:
      ChangeState(GameState::EditorEdit, 0, 1);
      break;
    case 4:
      EditorCollectLiveEnemies();
      break;
    case 5:
      SaveRegisteredEnemies();
      break;
    case 6:
      LoadRegisteredEnemies();
      break;
    case 7:
      EditorClearRegistered();
      break;
    case 8:
      ChangeState(GameState::Config, 2, 1);
      break;
    case 10:
      EndProgramFromEditor();
      break;
    default:
      break;
  }
}

void EditorEditPageRow(int step) {
  const int column = g_MenuColumn;
  const int last = EditColumnLastRow(g_EditorFieldPage, column);
  if (last < 0) return;
  // Steps a copy, so the cursor stays put unless a shown row is found. From row 11 with 12 to 15
  // hidden, a step down tries each of those and settles on 16.
  int row = g_MenuCursor;
  // Each try moves one row with wrap; a full turn finds every shown row.
  for (int tries = 0; tries <= last; ++tries) {
    AddClampedInt(&row, static_cast<float>(step > 0 ? 1 : -1), static_cast<float>(last), 0.0f, 1);
    if (Shown(column, row)) {
      g_MenuCursor = row;
      return;
    }
  }
}

void EditorEditPageColumn(int step) {
  int column = g_MenuColumn;
  for (int tries = 0; tries < 3; ++tries) {
    AddClampedInt(&column, static_cast<float>(step > 0 ? 1 : -1), 3.0f, 1.0f, 1);
    // In view 2 the middle column gives -1, so a step right from column 1 goes on to column 3.
    const int row = LandingRow(column, g_MenuCursor);
    if (row >= 0) {
      g_MenuColumn = column;
      g_MenuCursor = row;
      return;
    }
  }
}

void EditorRegisterPageRow(int step) {
  // No row is skipped on this page: the cursor also stops on menu rows without a command, such as
  // 0 and 9.
  const int last = g_MenuColumn == 2 ? 10 : 21;
  AddClampedInt(&g_MenuCursor, static_cast<float>(step > 0 ? 1 : -1), static_cast<float>(last), 0.0f, 1);
}

void EditorRegisterPageColumn(int step) {
  const float by = static_cast<float>(step > 0 ? 1 : -1);
  if (g_EditorRegisterView != 0) {
    // The heroine's parameters and the menu: left and right change column.
    AddClampedInt(&g_MenuColumn, by, 2.0f, 1.0f, 1);
    // Column 1 reaches row 21 but the menu ends at 10, so a cursor at 21 is pulled up to 10.
    if (g_MenuColumn == 2) g_MenuCursor = std::min(g_MenuCursor, 10);
    return;
  }
  // The live enemies' list: left and right scroll it by one enemy, over as
  // many positions as there are live enemies.
  const int live = LiveEnemyCount();
  // With no live enemies the upper bound below would be -1, under the lower bound of 0.
  if (live < 1) {
    g_EditorListOffset = 0;
    return;
  }
  // With 30 live enemies the offset runs from 0 to 29, and a step left from 0 wraps to 29.
  AddClampedInt(&g_EditorListOffset, by, static_cast<float>(live - 1), 0.0f, 1);
}
