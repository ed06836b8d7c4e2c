/*
 * Decides which rows of the edit page's columns exist and which of them the shown record hides.
 * EditColumnLastRow sets the range; EditRowShown first rejects rows outside it, then tests the
 * record's own settings for that view and column. Neither keeps any state, so the answers change
 * as soon as the record or the query does.
 */
#include "editor/edit_page_rows.h"

#include <cstddef>

#include "world/enemy_record.h"

int EditColumnLastRow(int view, int column) {
  if (column == 3) return 21;
  if (column == 1) {
    if (view == 0) return 19;
    if (view == 1) return 21;
    if (view == 2) return 12;
    return 0;  // the stage of the header line
  }
  if (column == 2 && (view == 0 || view == 1)) return 19;
  return -1;
}

bool EditRowShown(const EditRowQuery& q, int row, const Enemy* e) {
  if (row < 0 || row > EditColumnLastRow(q.view, q.column)) return false;
  // These rows return before the index checks, so they stay shown even with an action, slot or
  // phase out of range.
  if (q.column == 3 || row == 0) return true;
  if (q.action < 0 || q.action >= kEnemyActions || q.slot < 0 || q.slot >= kEnemyCells || q.phase < 0 ||
      q.phase > 1) {
    return false;
  }
  const auto a = static_cast<std::size_t>(q.action);
  const auto s = static_cast<std::size_t>(q.slot);
  const auto p = static_cast<std::size_t>(q.phase);
  const bool even = q.slot % 2 == 0;
  if (e == nullptr) return true;
  if (q.view == 0 && q.column == 1) return row != 18 || e->returnFire != 0;
  if (q.view == 0 && q.column == 2) {
    const int shape = e->moveShape[a][p];
    const int target = e->moveTarget[a];
    switch (row) {
      case 4: return e->changeCondition[a] < 2;
      case 12:
      // Shape 3 shows rows 12 to 15, shape 2 none of them, and a shape above 3 only 14 and 15.
      case 13: return shape == 0 || shape == 1 || shape == 3;
      case 14:
      case 15: return shape != 2;
      case 18: return target == 0 || target == 1;
      case 19: return target == 0;
      default: return true;
    }
  }
  if (q.view == 1 && q.column == 1) {
    const int shape = e->bulletMoveShape[a][s][p];
    const int target = e->bulletMoveTarget[a][s];
    switch (row) {
      case 6: return even;
      case 11:
      case 12:
      case 13: return shape == 0 || shape == 1;
      case 14: return shape != 2;
      case 17: return target == 0 || target == 1;
      default: return true;
    }
  }
  if (q.view == 1 && q.column == 2) {
    // An odd slot keeps only rows 11 to 15 and 17 to 19 here, and 12 to 15 still need a nonzero
    // splitMode.
    if ((row <= 10 || row == 16) && !even) return false;
    switch (row) {
      case 2:
      case 3: return e->fanMode[a][s] != 5;
      case 5:
      case 6:
      case 7: return e->lineMode[a][s] != 0;
      case 9:
      case 10: return e->burstInterval[a][s] != 0;
      case 12:
      case 13:
      case 14:
      case 15: return e->splitMode[a][s] != 0;
      default: return true;
    }
  }
  if (q.view == 2 && q.column == 1) {
    if (row == 1) return true;
    // Row 1 has already passed, so a zero childDelay leaves it alone with the header line.
    if (e->childDelay[a] == 0) return false;
    switch (row) {
      case 7:
      case 8: return e->childFanMode[a] != 5;
      case 10:
      case 11:
      case 12: return e->childLineMode[a] != 0;
      default: return true;
    }
  }
  return false;
}
