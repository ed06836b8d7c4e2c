// The editor pages' commands beyond field editing: the edit page's command
// column, the registration page's menu, and the cursor moves of both pages.
#pragma once

// Code 10 on the edit page: the command-column item under the cursor.
void EditorCommand();
// Code 10 on the registration page: the page-menu item under the cursor.
void EditorMenuCommand();

// Up and down: the row within the column, with wrap, over the rows shown.
void EditorEditPageRow(int step);
// Left and right: the column 1..3 with wrap, onto a row it shows.
void EditorEditPageColumn(int step);
void EditorRegisterPageRow(int step);
void EditorRegisterPageColumn(int step);

// Defined by the game flow: ends the program from the registration page's
// 終了 (pictures and tables released, the quit message posted).
void EndProgramFromEditor();
