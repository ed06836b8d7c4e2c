// Which rows of the edit page show a value: the page draws only these, and
// the cursor stops only on these.
#pragma once

class Enemy;

// Rows of column 1..3 in field view 0..2 (row 0 is the header line);
// action, slot and phase select the fields the shown record is read at.
struct EditRowQuery {
  int view = 0;
  int column = 1;
  int action = 0;
  int slot = 0;
  int phase = 0;
};

// The last row the cursor can reach in the column (-1: the column has none).
int EditColumnLastRow(int view, int column);
// Whether the row is shown for `record` (null: only the rows that do not
// depend on a record).
bool EditRowShown(const EditRowQuery& query, int row, const Enemy* record);
