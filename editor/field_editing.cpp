/*
 * Applies four operations, step, reset, drop a digit and type a digit, to the value under the
 * editor's menu cursor. Game state, menu column and field page pick a table, and the cursor picks
 * a row holding a rule for the ranges and a function that returns a typed handle. Apply finds the
 * row, checks the selection and runs ApplyOnce on a global or on the edited record, repeating it
 * along the link chain where the row permits. Some rows change the selection globals themselves,
 * so handles are fetched anew for each operation.
 */
#include "editor/field_editing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/game_state.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/state_commands.h"
#include "editor/editor_state.h"
#include "records/save_data.h"
#include "stage/game_setup.h"
#include "world/stage_state.h"

namespace {

// --- Values of every width behind one handle.

enum class Kind : std::uint8_t { I8, I16, I32, U32, F };

// Handle on a value owned elsewhere; the kind says how the bytes at the address are read and
// written. A null address means there is nothing to edit, and ApplyOnce then returns without a
// change.
struct Ref {
  Kind kind = Kind::I32;
  void* at = nullptr;
};

// The field's own type picks the overload and so the kind, which keeps a table row right when its
// field changes width. Unsigned 32-bit fields have no overload and go through Signed or an
// explicit Kind::U32.
Ref R(std::int8_t& v) { return {Kind::I8, &v}; }
Ref R(std::int16_t& v) { return {Kind::I16, &v}; }
Ref R(std::int32_t& v) { return {Kind::I32, &v}; }
Ref R(float& v) { return {Kind::F, &v}; }
// Fields the editor reads with another sign than they are held with.
Ref Unsigned(std::int32_t& v) { return {Kind::U32, &v}; }
Ref Signed(std::uint32_t& v) { return {Kind::I32, &v}; }

bool IsInteger(Kind k) { return k != Kind::F; }

// The value as the editor reads it: signed but the U32 kind.
double Read(Ref r) {
  // memcpy lets the same storage be read as an integer or as a float, which Param needs for the
  // heroine table. A double holds every 32-bit integer exactly, so reading loses nothing.
  switch (r.kind) {
    case Kind::I8: {
      std::int8_t v;
      std::memcpy(&v, r.at, 1);
      return v;
    }
    case Kind::I16: {
      std::int16_t v;
      std::memcpy(&v, r.at, 2);
      return v;
    }
    case Kind::I32: {
      std::int32_t v;
      std::memcpy(&v, r.at, 4);
      return v;
    }
    case Kind::U32: {
      std::uint32_t v;
      std::memcpy(&v, r.at, 4);
      return v;
    }
    case Kind::F: {
      float v;
      std::memcpy(&v, r.at, 4);
      return v;
    }
  }
  return 0.0;
}

// Stores in the field's width, integers truncated toward zero.
void Write(Ref r, double value) {
  switch (r.kind) {
    case Kind::I8: {
      // No range check happens here: the value is cut to the field's width, so a rule's limits
      // must fit the field. 200 stored in an int8 would read back as -56.
      const auto v = static_cast<std::int8_t>(static_cast<std::int64_t>(std::trunc(value)));
      std::memcpy(r.at, &v, 1);
      break;
    }
    case Kind::I16: {
      const auto v = static_cast<std::int16_t>(static_cast<std::int64_t>(std::trunc(value)));
      std::memcpy(r.at, &v, 2);
      break;
    }
    case Kind::I32: {
      const auto v = static_cast<std::int32_t>(static_cast<std::int64_t>(std::trunc(value)));
      std::memcpy(r.at, &v, 4);
      break;
    }
    case Kind::U32: {
      // The detour through int64 keeps a negative value defined: -1 is stored as 4294967295, while
      // a direct cast of a negative double to an unsigned type is undefined.
      const auto v = static_cast<std::uint32_t>(static_cast<std::int64_t>(std::trunc(value)));
      std::memcpy(r.at, &v, 4);
      break;
    }
    case Kind::F: {
      const auto v = static_cast<float>(value);
      std::memcpy(r.at, &v, 4);
      break;
    }
  }
}

// With wrap, one step past an end lands on the other end: in 0..3, 3 + 1 gives 4, then 0 + (4 - 3)
// - 1 = 0. A larger overshoot carries on from there, so in 0..9999, 9995 + 10 gives 5. It is not a
// modulo: in 0..3, 3 + 10 would give 9 and is held to 3.
float AddClamped(float value, float step, float maximum, float minimum, int wrap) {
  const float v = value + step;
  if (wrap == 0) {
    if (v > maximum) return maximum;
    if (v < minimum) return minimum;
    return v;
  }
  if (v > maximum) return std::min(maximum, minimum + (v - maximum) - 1.0f);
  if (v < minimum) return std::max(minimum, maximum + (v - minimum) + 1.0f);
  return v;
}

// The sum is made in float, which is exact for whole numbers up to 16777216, far above the largest
// limit in the tables, 99999. A stored value already outside the range is pulled back inside by
// the step.
void AddTo(Ref r, float step, float maximum, float minimum, bool wrap) {
  Write(r, AddClamped(static_cast<float>(Read(r)), step, maximum, minimum, wrap ? 1 : 0));
}

// --- The table.

enum class StepRule : std::uint8_t {
  Plain,         // the command's step
  Tenth,         // step / 10
  Hundredth,     // step / 100
  Toggle,        // +1 whatever the step
  MoveShape,     // +1 on the shape (phase 0 skips 2); +-10, +-100 toggle the phase
  BulletShape,   // +1 on the shape (0..1 in phase 0); +-10, +-100 toggle the phase
  SlotOrDifficulty,  // +-100 steps the difficulty instead
  IndexOrLayout,     // +-100 steps the layout byte at the index instead
};

// How one row reacts to the four operations. Stepping uses minimum, maximum and wrap; typing has a
// range of its own, because several rows accept less by typing than by stepping.
struct Rule {
  StepRule step = StepRule::Plain;
  float minimum = 0.0f;
  float maximum = 0.0f;
  bool wrap = false;
  // False for rows that the reset command leaves as they are.
  bool resets = true;
  float reset = 0.0f;
  // Lowest value that dropping a digit may leave; it is separate from minimum, which only stepping
  // uses.
  float dropFloor = 0.0f;
  // Number of digits the row holds when typed into, decimals included; 0 means the row takes no
  // typed digits.
  int digits = 0;
  int decimals = 0;
  float typeMinimum = 0.0f;
  float typeMaximum = 0.0f;

  // Type, By and NoReset each return a changed copy, so they chain inside a table entry and shared
  // rules such as kSpeed stay untouched.
  constexpr Rule Type(int n, float lo, float hi, int d = 0) const {
    Rule r = *this;
    r.digits = n;
    r.typeMinimum = lo;
    r.typeMaximum = hi;
    r.decimals = d;
    return r;
  }
  constexpr Rule By(StepRule s) const {
    Rule r = *this;
    r.step = s;
    return r;
  }
  constexpr Rule NoReset() const {
    Rule r = *this;
    r.resets = false;
    return r;
  }
};

// Leaves digits at 0, so a row built from this alone ignores typing until Type is added.
constexpr Rule Clamp(float lo, float hi, float reset, float drop) {
  Rule r;
  r.minimum = lo;
  r.maximum = hi;
  r.reset = reset;
  r.dropFloor = drop;
  return r;
}
constexpr Rule Wrap(float lo, float hi, float reset, float drop) {
  Rule r = Clamp(lo, hi, reset, drop);
  r.wrap = true;
  return r;
}
// Wrapping in 0..1 makes +1 a flip: 0 becomes 1, and 1 becomes 2, which wraps to 0.
constexpr Rule Toggle() { return Wrap(0, 1, 0, 0).By(StepRule::Toggle); }

// Where the row's value lives: a field of record e (action a, slot s,
// phase p), or a global. Record rows give no value without a record.
using RefOf = Ref (*)(Enemy* e, int a, int s, int p);

// Ties a cursor position to a value. The same row serves whichever record, action, slot and phase
// are selected, since those are passed to ref at the time of the operation.
struct Row {
  // Compared with g_MenuCursor; it is not the position in the vector, so a table may start above 0
  // or skip numbers.
  int row;
  Rule rule;
  RefOf ref;
  // Must be true for REC rows: when false, Apply passes a null record, REC returns an empty handle
  // and the row would do nothing.
  bool record;  // a field of the edited record
  // Range that depends on the record (the target rows); may be null.
  void (*adjust)(Rule& rule, const Enemy& e, int a, int s) = nullptr;
  // False while the row takes no change (the first action's flag).
  bool (*active)() = nullptr;
};

// The expression may use the names e, a, s and p. The lambda captures nothing, which lets it
// convert to the plain function pointer RefOf.
#define REC(expr) [](Enemy* e, [[maybe_unused]] int a, [[maybe_unused]] int s, [[maybe_unused]] int p) -> Ref { \
  return e != nullptr ? (expr) : Ref{};                                                                          \
}
// The expression is evaluated at each operation and not when the table is built, so rows that
// depend on the selected heroine follow a change of heroine.
#define GLOBAL(expr) [](Enemy*, int, int, int) -> Ref { return (expr); }

Ref StageRef() { return R(g_Stage); }

constexpr Rule kStage = Clamp(1, 6, 1, 1);
constexpr Rule kDefence = Clamp(1, 9999, 1, 1).Type(4, 1, 9999);
// Steps run from -9999 to 9999, but typing covers 0 to 9999 only.
constexpr Rule kSpeed = Clamp(-9999, 9999, 0, 0).Type(4, 0, 9999);
// Five digits with one decimal: a step of 1 adds 0.1, and typing 4 after 12.3 gives 123.4.
constexpr Rule kRadius = Clamp(0, 9999.9f, 0, 0).By(StepRule::Tenth).Type(5, 0, 9999.9f, 1);
constexpr Rule kCurveAngle = Clamp(-99999, 99999, 0, 0).Type(5, 0, 99999);
constexpr Rule kAngle = Clamp(-3599, 3599, 0, 0).Type(4, 0, 3599);
constexpr Rule kOffset = Clamp(-999, 999, 0, 0).Type(3, 0, 999);

// With a nonzero move target the value runs over 0..359 instead of -999..999, for steps as well as
// typing. It changes ApplyOnce's copy of the rule, never the table.
void TargetRange(Rule& rule, const Enemy& e, int a, int) {
  if (e.moveTarget[static_cast<std::size_t>(a)] != 0) {
    rule.minimum = 0;
    rule.maximum = 359;
    rule.typeMaximum = 359;
  }
}
// Only the step range changes here, since the row's typed range already ends at 359.
void BulletTargetRange(Rule& rule, const Enemy& e, int a, int s) {
  if (e.bulletMoveTarget[static_cast<std::size_t>(a)][static_cast<std::size_t>(s)] != 0) {
    rule.minimum = -359;
    rule.maximum = 359;
  }
}
bool NotFirstAction() { return g_EditorAction != 0; }

// Column 1 of field page 0. Row 0 edits the global stage, so it ignores the link chain; the other
// rows are fields of the record itself and use neither action, slot nor phase.
const std::vector<Row>& RecordColumn() {
  static const std::vector<Row> rows = {
      {0, kStage, GLOBAL(StageRef()), false},
      {1, Clamp(1, 99999, 1, 1).Type(5, 1, 99999), REC(R(e->spawnTime)), true},
      {2, Clamp(1, 999, 10, 1).Type(3, 1, 999), REC(R(e->size)), true},
      {3, Clamp(-999, 999, 0, 0).Type(3, -999, 999), REC(R(e->startX)), true},
      {4, Clamp(-999, 999, 0, 0).Type(3, -999, 999), REC(R(e->startY)), true},
      {5, Clamp(1, 99999, 1, 1).Type(5, 1, 99999), REC(R(e->durability)), true},
      {6, kDefence, REC(R(e->attack)), true},
      {7, kDefence, REC(R(e->rushAttack)), true},
      {8, kDefence, REC(R(e->nearDefence)), true},
      {9, kDefence, REC(R(e->farDefence)), true},
      {10, kDefence, REC(R(e->rushNearDefence)), true},
      {11, kDefence, REC(R(e->rushFarDefence)), true},
      {12, kDefence, REC(R(e->arsMagnaDefence)), true},
      {13, Clamp(0, 99999, 0, 0).Type(5, 0, 99999), REC(Signed(e->score)), true},
      {14, Clamp(0, 99.99f, 0, 0).By(StepRule::Hundredth).Type(4, 0, 99.99f, 2), REC(R(e->gaugeGain)), true},
      {15, Clamp(0, 6, 0, 0), REC(Unsigned(e->colour)), true},
      {16, Clamp(0, 7, 0, 0), REC(R(e->eraseBullets)), true},
      {17, Clamp(0, 3, 0, 0), REC(R(e->returnFire)), true},
      {18, Wrap(0, 4, 0, 0), REC(R(e->returnFireKind)), true},
      {19, Wrap(0, 3, 0, 0), REC(R(e->illusory)), true},
  };
  return rows;
}

// Column 2 of field page 0. Rows 0 and 1 move the selection, which changes what the rows below
// them address. Row 0 has NoReset, so a reset there does not jump back to the first record. Rows
// 11 to 15 also depend on the phase.
const std::vector<Row>& ActionColumn() {
  static const std::vector<Row> rows = {
      {0, Clamp(0, 219, 0, 0).NoReset().Type(3, 1, 210), GLOBAL(R(g_EditorRecord)), false},
      {1, Wrap(0, 6, 0, 0), GLOBAL(R(g_EditorAction)), false},
      {2, Toggle(), REC(R(e->actionEnabled[a])), true, nullptr, NotFirstAction},
      {3, Wrap(0, 3, 0, 0), REC(R(e->changeCondition[a])), true},
      {4, Clamp(0, 99999, 0, 0).Type(5, 0, 99999), REC(R(e->changeValue[a])), true},
      {5, Wrap(1, 6, 1, 1), REC(R(e->nextAction[a])), true},
      {6, Toggle(), REC(R(e->charge[a])), true},
      {7, Clamp(0, 9999, 0, 0).Type(4, 0, 9999), REC(R(e->stopDistance[a])), true},
      {8, kSpeed, REC(R(e->speed[a])), true},
      {9, kSpeed, REC(R(e->acceleration[a])), true},
      {10, kSpeed, REC(R(e->speedLimit[a])), true},
      {11, Wrap(0, 3, 0, 0).By(StepRule::MoveShape), REC(R(e->moveShape[a][p])), true},
      {12, kRadius, REC(R(e->longRadius[a][p])), true},
      {13, kRadius, REC(R(e->shortRadius[a][p])), true},
      {14, kCurveAngle, REC(R(e->phaseAngle[a][p])), true},
      {15, Toggle(), REC(R(e->counterClockwise[a][p])), true},
      {16, Wrap(0, 9999, 0, 0).Type(4, 0, 9999), REC(R(e->roam[a])), true},
      {17, Wrap(0, 3, 0, 0), REC(R(e->moveTarget[a])), true},
      {18, Clamp(-999, 999, 0, 0).Type(3, 0, 999), REC(R(e->targetX[a])), true, TargetRange},
      {19, Clamp(-999, 999, 0, 0).Type(3, 0, 999), REC(R(e->targetY[a])), true},
  };
  return rows;
}

// Column 1 of field page 1. The slot these rows address is chosen by row 0 of PatternColumn, and
// the phase for rows 10 to 14 is switched on row 10 by steps other than 1 or -1.
const std::vector<Row>& SlotColumn() {
  static const std::vector<Row> rows = {
      {0, kStage, GLOBAL(StageRef()), false},
      {1, Clamp(0, 99999, 0, 0).Type(5, 0, 99999), REC(R(e->fireTime[a][s])), true},
      {2, Wrap(0, 4, 0, 0), REC(R(e->bulletKind[a][s])), true},
      {3, kOffset, REC(R(e->fireX[a][s])), true},
      {4, kOffset, REC(R(e->fireY[a][s])), true},
      {5, Clamp(1, 9999, 1, 1).Type(4, 0, 9999), REC(R(e->bulletAttack[a][s])), true},
      {6, Clamp(0, 9999, 0, 0).Type(4, 0, 9999), REC(R(e->bulletCount[a][s])), true},
      {7, kSpeed, REC(R(e->bulletSpeed[a][s])), true},
      {8, kSpeed, REC(R(e->bulletAcceleration[a][s])), true},
      {9, kSpeed, REC(R(e->bulletSpeedLimit[a][s])), true},
      {10, Wrap(0, 3, 0, 0).By(StepRule::BulletShape), REC(R(e->bulletMoveShape[a][s][p])), true},
      {11, kRadius, REC(R(e->bulletLongRadius[a][s][p])), true},
      {12, kRadius, REC(R(e->bulletShortRadius[a][s][p])), true},
      {13, kCurveAngle, REC(R(e->bulletPhaseAngle[a][s][p])), true},
      {14, Toggle(), REC(R(e->bulletCounterClockwise[a][s][p])), true},
      {15, Wrap(0, 9999, 0, 0).Type(4, 0, 9999), REC(R(e->bulletRoam[a][s])), true},
      {16, Wrap(1, 3, 1, 1), REC(R(e->bulletMoveTarget[a][s])), true},
      {17, Clamp(-999, 999, 0, 0).Type(3, 1, 359), REC(R(e->bulletTargetX[a][s])), true, BulletTargetRange},
      {18, kSpeed, REC(R(e->bulletSize[a][s])), true},
      {19, Wrap(0, 6, 0, 0), REC(Unsigned(e->bulletColour[a][s])), true},
      {20, Clamp(0, 99, 0, 0).Type(2, 0, 99), REC(R(e->warpCount[a][s])), true},
      {21, Clamp(0, 99, 0, 0).Type(2, 0, 99), REC(R(e->reflectCount[a][s])), true},
  };
  return rows;
}

// Column 2 of field page 1. Row 0 selects the slot; the others edit that slot of the selected
// action. Row 11 uses the Toggle step with a maximum of 2, so it cycles 0, 1, 2, 0.
const std::vector<Row>& PatternColumn() {
  static const std::vector<Row> rows = {
      {0, Wrap(0, 9, 0, 0), GLOBAL(R(g_EditorSlot)), false},
      {1, Wrap(0, 5, 5, 5), REC(R(e->fanMode[a][s])), true},
      {2, kAngle, REC(R(e->fanAngle[a][s])), true},
      {3, Clamp(1, 9999, 1, 1).Type(4, 0, 9999), REC(R(e->fanCount[a][s])), true},
      {4, Toggle(), REC(R(e->lineMode[a][s])), true},
      {5, kSpeed, REC(R(e->lineSpeedStep[a][s])), true},
      {6, kSpeed, REC(R(e->lineAccelerationStep[a][s])), true},
      {7, Clamp(1, 9999, 1, 1).Type(4, 0, 9999), REC(R(e->lineCount[a][s])), true},
      {8, Clamp(0, 9999, 0, 0).Type(4, 0, 9999), REC(R(e->burstInterval[a][s])), true},
      {9, kAngle, REC(R(e->burstAngle[a][s])), true},
      {10, Clamp(0, 3599, 0, 0).Type(4, 0, 3599), REC(R(e->reverseAngle[a][s])), true},
      {11, Wrap(0, 2, 0, 0).By(StepRule::Toggle), REC(R(e->splitMode[a][s])), true},
      {12, Clamp(0, 999, 0, 0).Type(3, 0, 999), REC(R(e->splitTime[a][s])), true},
      {13, kAngle, REC(R(e->splitAngle[a][s])), true},
      {14, Clamp(1, 99, 1, 1).Type(2, 0, 99), REC(R(e->splitCount[a][s])), true},
      {15, Clamp(1, 99, 1, 1).Type(2, 0, 99), REC(R(e->splitRepeat[a][s])), true},
      {16, Toggle(), REC(R(e->change[a][s])), true},
      {17, Toggle(), REC(R(e->vanish[a][s])), true},
      {18, kSpeed, REC(R(e->gravity[a][s])), true},
      {19, Clamp(0, 9999, 0, 0).Type(4, 0, 9999), REC(R(e->vortex[a][s])), true},
  };
  return rows;
}

// Column 1 of field page 2. Its record fields are held once per action, so slot and phase have no
// effect here.
const std::vector<Row>& ChildColumn() {
  static const std::vector<Row> rows = {
      {0, kStage, GLOBAL(StageRef()), false},
      {1, Clamp(0, 99999, 0, 0).Type(5, 0, 99999), REC(R(e->childDelay[a])), true},
      {2, Wrap(0, 4, 0, 0), REC(R(e->childRecord[a])), true},
      {3, kAngle, REC(R(e->childAngle[a])), true},
      {4, kAngle, REC(R(e->childReverse[a])), true},
      {5, Wrap(0, 9999, 0, 0).Type(4, 0, 9999), REC(R(e->childCount[a])), true},
      {6, Wrap(0, 5, 0, 0), REC(R(e->childFanMode[a])), true},
      {7, Wrap(-3599, 3599, 0, 0).Type(4, 0, 3599), REC(R(e->childFanAngle[a])), true},
      {8, Wrap(0, 999, 0, 0).Type(4, 0, 999), REC(R(e->childFanCount[a])), true},
      {9, Toggle(), REC(R(e->childLineMode[a])), true},
      {10, kSpeed, REC(R(e->childLineSpeedStep[a])), true},
      {11, kSpeed, REC(R(e->childLineAccelerationStep[a])), true},
      {12, Clamp(1, 999, 0, 0).Type(4, 0, 999), REC(R(e->childLineCount[a])), true},
  };
  return rows;
}

// Column 3, the same on every field page. Row 0 is the one record field, and being in column 3 it
// changes the edited record alone, without the link chain. LayoutByteAt relies on the numbers 17
// to 19, so those rows cannot be renumbered by themselves.
const std::vector<Row>& CommandColumn() {
  static const std::vector<Row> rows = {
      {0, Clamp(0, 5, 0, 0), REC(R(e->kind)), true},
      {1, Clamp(0, 1, 0, 0), GLOBAL(R(g_EditorSortMode)), false},
      {2, Clamp(0, 219, 0, 0).Type(3, 1, 219), GLOBAL(R(g_EditorPasteFirst)), false},
      {3, Clamp(1, 220, 1, 1).Type(3, 1, 220), GLOBAL(R(g_EditorPasteCount)), false},
      {4, Clamp(0, 99999, 0, 0).Type(5, 0, 99999), GLOBAL(R(g_EditorPasteTimeStep)), false},
      {5, kOffset, GLOBAL(R(g_EditorPasteXStep)), false},
      {6, kOffset, GLOBAL(R(g_EditorPasteYStep)), false},
      {7, kSpeed, GLOBAL(R(g_EditorPasteSpeedStep)), false},
      {8, kSpeed, GLOBAL(R(g_EditorPasteAccelStep)), false},
      {9, Clamp(0, 219, 0, 0).Type(3, 1, 219), GLOBAL(R(g_EditorClearFirst)), false},
      {10, Clamp(1, 100, 1, 1).Type(3, 1, 100), GLOBAL(R(g_EditorClearCount)), false},
      {11, Clamp(1, 220, 1, 1).Type(3, 1, 219), GLOBAL(R(g_EditorSpawnFirst)), false},
      {12, Clamp(1, 220, 1, 1).Type(3, 1, 219), GLOBAL(R(g_EditorSpawnCount)), false},
      {13, Clamp(1, 10, 1, 1).By(StepRule::SlotOrDifficulty), GLOBAL(R(g_ScreenPhase)), false},
      {14, Clamp(1, 10, 1, 1).By(StepRule::SlotOrDifficulty), GLOBAL(R(g_EditorLoadSlot)), false},
      {15, Clamp(-9999, 9999, 0, 1).NoReset().Type(4, 0, 9999), GLOBAL(R(g_EditorTimeShift)), false},
      {16, Clamp(0, 99999, 0, 1).Type(5, 0, 99999), GLOBAL(R(g_EditorStartFrame)), false},
      {17, Clamp(1, 256, 1, 1).By(StepRule::IndexOrLayout).Type(3, 1, 256), GLOBAL(R(g_EditorNearIndex)), false},
      {18, Clamp(1, 256, 1, 1).By(StepRule::IndexOrLayout).Type(3, 1, 256), GLOBAL(R(g_EditorMiddleIndex)), false},
      {19, Clamp(1, 256, 1, 1).By(StepRule::IndexOrLayout).Type(3, 1, 256), GLOBAL(R(g_EditorFarIndex)), false},
  };
  return rows;
}

// The heroine parameter k of the selected heroine, as float or int.
Ref Param(int k) {
  // The selected heroine is 1-based. Outside the valid range the handle stays empty and the row
  // does nothing.
  const int heroine = SelectedHeroine();
  if (heroine < 1 || heroine > HeroineParamTable::kHeroines) return {};
  // The cells hold raw bits, so the kind must come from the parameter number: reading a float cell
  // as an integer would give a meaningless number.
  const Kind kind = HeroineParamTable::IsInt(k) ? Kind::I32 : Kind::F;
  return {kind, &g_ParamEditTable.bits[static_cast<std::size_t>(HeroineParamTable::Slot(k, heroine))]};
}

#define PARAM(k) GLOBAL(Param(k))

// Column 1 of the registration page, with no row 0. Row 1 changes the selected heroine, and the
// parameter rows then address that heroine. Row 15 shows parameter 13 or 14 depending on the
// selected variant.
const std::vector<Row>& HeroineColumn() {
  static const std::vector<Row> rows = {
      {1, Clamp(1, 3, 1, 1), GLOBAL(R(SelectedHeroine())), false},
      {2, Clamp(1, 999, 0, 0).Type(3, 0, 999), PARAM(0), false},
      {3, Clamp(0, 1800, 1, 1).Type(4, 0, 3600), PARAM(1), false},
      {4, Clamp(0, 999, 0, 0).Type(3, 0, 999), PARAM(2), false},
      {5, Clamp(1, 99, 1, 1).Type(2, 1, 99), PARAM(3), false},
      {6, Clamp(1, 99, 1, 1).Type(2, 1, 99), PARAM(4), false},
      {7, Clamp(1, 999, 1, 1).Type(3, 0, 999), PARAM(5), false},
      // Not an angle: the second and third heroines' 400 is 4000 here.
      {8, Clamp(0, 9999, 0, 0).Type(4, 0, 9999), PARAM(6), false},
      {9, Clamp(1, 999, 1, 1).Type(4, 0, 9999), PARAM(7), false},
      {10, Clamp(1, 999, 1, 1).Type(3, 0, 999), PARAM(8), false},
      {11, Clamp(1, 999, 1, 1).Type(3, 0, 999), PARAM(9), false},
      {12, Clamp(1, 99, 1, 1).Type(2, 1, 99), PARAM(10), false},
      {13, Clamp(1, 9999, 1, 1).Type(4, 0, 9999), PARAM(11), false},
      {14, Clamp(1, 1800, 1, 1).Type(4, 0, 9999), PARAM(12), false},
      {15, Clamp(1, 99999, 1, 1).Type(5, 0, 99999), GLOBAL(Param(SelectedArsMagnaVariant() != 0 ? 13 : 14)), false},
      {16, Clamp(1, 9999, 1, 1).Type(4, 0, 9999), PARAM(15), false},
      {17, Clamp(1, 99, 1, 1).Type(2, 1, 99), PARAM(16), false},
      {18, Clamp(1, 99, 1, 1).Type(2, 1, 99), PARAM(17), false},
      {19, Clamp(1, 99, 1, 1).Type(2, 1, 99), PARAM(18), false},
      {20, Clamp(0, 999, 0, 0).Type(3, 0, 999), PARAM(19), false},
      {21, Clamp(0, 99, 0, 0).Type(2, 1, 99), PARAM(20), false},
  };
  return rows;
}

// Column 2 of the registration page. Rows 4 to 6 edit the same globals as rows 2, 13 and 14 of
// CommandColumn, so a value set on one page carries over to the other.
const std::vector<Row>& RegisterMenuColumn() {
  static const std::vector<Row> rows = {
      {2, Clamp(1, 520, 1, 1).Type(3, 1, 500), GLOBAL(R(g_EditorDeleteIndex)), false},
      {4, Clamp(0, 520, 0, 0).Type(3, 1, 219), GLOBAL(R(g_EditorPasteFirst)), false},
      {5, Clamp(1, 10, 1, 1).Type(2, 1, 10), GLOBAL(R(g_ScreenPhase)), false},
      {6, Clamp(1, 10, 1, 1), GLOBAL(R(g_EditorLoadSlot)), false},
  };
  return rows;
}

#undef REC
#undef GLOBAL
#undef PARAM

// The row under the cursor, or null.
const Row* CurrentRow() {
  const std::vector<Row>* rows = nullptr;
  if (g_GameState == GameState::EditorEdit) {
    if (g_MenuColumn == 3) {
      rows = &CommandColumn();
    } else if (g_MenuColumn == 1) {
      if (g_EditorFieldPage == 0) rows = &RecordColumn();
      if (g_EditorFieldPage == 1) rows = &SlotColumn();
      if (g_EditorFieldPage == 2) rows = &ChildColumn();
    } else if (g_MenuColumn == 2) {
      // Field page 2 has no table for this column, so the cursor there finds no row and the
      // operation does nothing.
      if (g_EditorFieldPage == 0) rows = &ActionColumn();
      if (g_EditorFieldPage == 1) rows = &PatternColumn();
    }
  } else if (g_GameState == GameState::EditorRegister) {
    if (g_MenuColumn == 1) rows = &HeroineColumn();
    if (g_MenuColumn == 2) rows = &RegisterMenuColumn();
  }
  if (rows == nullptr) return nullptr;
  // Searched by row number because tables may leave numbers out; a cursor on a gap, such as 3 in
  // RegisterMenuColumn, gives null.
  for (const Row& row : *rows) {
    if (row.row == g_MenuCursor) return &row;
  }
  return nullptr;
}

// The edited record, when the page and the index allow one.
Enemy* EditedRecord(int index) {
  // The size test also covers an empty page, where no index is valid. The pointer goes straight
  // into the vector and must not be kept across a resize.
  if (index < 0 || index >= static_cast<int>(g_EditPage.size())) return nullptr;
  return &g_EditPage[static_cast<std::size_t>(index)];
}

// The action, slot and phase the fields are taken at, each kept inside
// its array whatever the stored selection holds.
struct Selection {
  int a, s, p;
};
// Writes out only on success. A failure makes Apply refuse the operation altogether, for rows of
// globals too.
bool CurrentSelection(Selection& out) {
  if (g_EditorAction < 0 || g_EditorAction >= kEnemyActions) return false;
  if (g_EditorSlot < 0 || g_EditorSlot >= kEnemyCells) return false;
  if (g_EditorPhase < 0 || g_EditorPhase > 1) return false;
  out = {g_EditorAction, g_EditorSlot, g_EditorPhase};
  return true;
}

// --- The four operations on one value.

enum class Op { Adjust, Reset, Drop, Type };

float StepScale(StepRule rule, int step) {
  if (rule == StepRule::Tenth) return static_cast<float>(step) / 10.0f;
  if (rule == StepRule::Hundredth) return static_cast<float>(step) / 100.0f;
  return static_cast<float>(step);
}

// Maps rows 17, 18 and 19 to the near, middle and far layouts. The edited index is 1-based, so
// index 1 is element 0; an index outside the layout gives null.
std::int8_t* LayoutByteAt(int row) {
  std::array<std::int8_t, kLayoutSize>* layouts[3] = {&g_NearLayout, &g_MiddleLayout, &g_FarLayout};
  const int indices[3] = {g_EditorNearIndex, g_EditorMiddleIndex, g_EditorFarIndex};
  const int which = row - 17;
  if (which < 0 || which > 2) return nullptr;
  const int index = indices[which];
  if (index < 1 || index > kLayoutSize) return nullptr;
  return &(*layouts[which])[static_cast<std::size_t>(index - 1)];
}

void Adjust(const Row& row, const Rule& rule, Ref value, int step) {
  // The sizes 1, 10 and 100 act as different commands on some rows, which is why they are told
  // apart before any scaling.
  const bool big = step == 100 || step == -100;
  const bool one = step == 1 || step == -1;
  switch (rule.step) {
    case StepRule::Toggle:
      // The sign of the step is dropped, so stepping down also moves forward.
      AddTo(value, 1.0f, rule.maximum, rule.minimum, rule.wrap);
      return;
    case StepRule::MoveShape:
    case StepRule::BulletShape:
      if (one) {
        const bool phase0 = g_EditorPhase == 0;
        // Bullet shapes in phase 0 stop at 1. A stored 3 met there overshoots to 4, wraps to 2 and
        // is held to 1.
        const float top = rule.step == StepRule::BulletShape && phase0 ? 1.0f : rule.maximum;
        AddTo(value, 1.0f, top, rule.minimum, true);
        // Phase 0 of a movement has no shape 2, so the cycle runs 0, 1, 3, 0: stepping from 1
        // gives 2, which is moved on to 3 here.
        if (rule.step == StepRule::MoveShape && phase0 && Read(value) == 2.0) Write(value, 3.0);
      } else {
        // Adding 1 in the wrapping range 0..1 flips the phase whatever the sign of the step. The
        // shape value stays as it was.
        AddClampedInt(&g_EditorPhase, 1.0f, 1.0f, 0.0f, 1);
      }
      return;
    case StepRule::SlotOrDifficulty:
      if (big) {
        // Stops at 1 and 4 and leaves the row's own slot number unchanged; steps of 1 and 10 go on
        // to the common step below.
        g_Difficulty = std::clamp(g_Difficulty + (step > 0 ? 1 : -1), 1, 4);
        return;
      }
      break;
    case StepRule::IndexOrLayout:
      if (big) {
        // The byte at the selected position moves by 1 within 1..99, not by 100; smaller steps
        // move the index instead.
        if (std::int8_t* cell = LayoutByteAt(row.row)) {
          AddClampedByte(cell, step > 0 ? 1.0f : -1.0f, 99.0f, 1.0f, 0);
        }
        return;
      }
      break;
    default:
      break;
  }
  AddTo(value, StepScale(rule.step, step), rule.maximum, rule.minimum, rule.wrap);
}

void DropDigit(const Rule& rule, Ref value) {
  double v = Read(value);
  if (value.kind == Kind::U32) {
    v = static_cast<double>(static_cast<std::uint32_t>(v) / 10u);
  } else if (IsInteger(value.kind)) {
    // Truncation goes toward zero, so -123 becomes -12 and not -13.
    v = std::trunc(v / 10.0);
  } else {
    // Floats keep the fraction: 125 becomes 12.5.
    v = static_cast<float>(static_cast<float>(v) / 10.0f);
  }
  // The floor applies last: with a floor of 1, dropping the digit of 5 gives 0 and stores 1. With
  // a floor of 0 a negative value ends at 0.
  Write(value, std::max(v, static_cast<double>(rule.dropFloor)));
}

std::int64_t Power10(int n) {
  std::int64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// The digit enters at the right, the leftmost of n digits drops out, the
// sign stays; above the maximum each digit is held to the maximum's own.
double TypeInto(std::int64_t v, int digit, int n, double maximum, double minimum) {
  // g cuts the value to its last n - 1 digits before the shift. With n = 4, typing 5 after 1234
  // keeps 234 and gives 2345.
  const std::int64_t g = Power10(n - 1);
  const std::int64_t h = Power10(n);
  // The remainder takes the sign of v, so the digit is subtracted from a negative value: with n =
  // 3, typing 3 after -12 gives -120 - 3 = -123.
  std::int64_t w = v >= 0 ? digit + (v % g) * 10 : (v % g) * 10 - digit;
  w %= h;
  if (static_cast<double>(w) <= maximum) return std::max(static_cast<double>(w), minimum);
  // The maximum may come from a scaled float and sit slightly off a whole number, so it is rounded
  // before its digits are taken.
  const std::int64_t top = std::llround(maximum);
  std::int64_t result = 0;
  // Holding each digit to the one in the maximum keeps the result within it: 487 against 359 gives
  // 357. Where the maximum has fewer digits than n, the extra place becomes 0, so 1234 against 999
  // gives 234.
  for (std::int64_t place = g; place > 0; place /= 10) {
    const std::int64_t wd = (w / place) % 10;
    const std::int64_t md = (top / place) % 10;
    result += std::min(wd, md) * place;
  }
  return static_cast<double>(result);
}

void TypeDigit(const Rule& rule, Ref value, int digit) {
  if (rule.digits <= 0) return;
  if (IsInteger(value.kind)) {
    const auto v = static_cast<std::int64_t>(Read(value));
    Write(value, TypeInto(v, digit, rule.digits, rule.typeMaximum, rule.typeMinimum));
    return;
  }
  // Floats are typed as whole numbers of their last decimal place, then scaled back: with two
  // decimals, typing 6 after 1.25 goes from 125 to 1256 and stores 12.56. With no decimals the
  // scale is 1 and a fraction is cut off first, so 12.5 followed by 3 gives 123.
  const auto scale = static_cast<float>(Power10(rule.decimals));
  const float scaled = static_cast<float>(Read(value)) * scale;
  const double typed = TypeInto(static_cast<std::int64_t>(std::trunc(scaled)), digit, rule.digits,
                                rule.typeMaximum * scale, rule.typeMinimum * scale);
  Write(value, static_cast<float>(typed) / scale);
}

void ApplyOnce(const Row& row, Enemy* record, const Selection& sel, Op op, int argument) {
  // A copy for this one record, so in a link chain each record gets the range that its own move
  // target calls for.
  Rule rule = row.rule;
  if (row.adjust != nullptr && record != nullptr) row.adjust(rule, *record, sel.a, sel.s);
  const Ref value = row.ref(record, sel.a, sel.s, sel.p);
  // Reached for a parameter row when no valid heroine is selected.
  if (value.at == nullptr) return;
  switch (op) {
    case Op::Adjust:
      Adjust(row, rule, value, argument);
      break;
    case Op::Reset:
      if (rule.resets) Write(value, rule.reset);
      break;
    case Op::Drop:
      DropDigit(rule, value);
      break;
    case Op::Type:
      TypeDigit(rule, value, argument);
      break;
  }
}

// Common path of the four commands. The checks come before any write, so an unknown row, an
// inactive row or a selection out of range leaves everything unchanged.
void Apply(Op op, int argument) {
  const Row* row = CurrentRow();
  if (row == nullptr) return;
  if (row->active != nullptr && !row->active()) return;
  Selection sel{};
  if (!CurrentSelection(sel)) return;
  // Globals exist once, so the link chain must not repeat the change on them.
  if (!row->record) {
    ApplyOnce(*row, nullptr, sel, op, argument);
    return;
  }
  // Shape rows stay out of the chain because their larger steps flip the shared phase: run over
  // two records, the flip would undo itself.
  const bool shape = row->rule.step == StepRule::MoveShape || row->rule.step == StepRule::BulletShape;
  const bool chained = g_GameState == GameState::EditorEdit && (g_MenuColumn == 1 || g_MenuColumn == 2) && !shape;
  const int first = g_EditorRecord;
  if (!chained) {
    if (Enemy* record = EditedRecord(first)) ApplyOnce(*row, record, sel, op, argument);
    return;
  }
  // The link chain: the same change on the next (link > 0) or previous
  // records. It stops on stepping onto record 200 from either side (so a
  // chain running down from the special records leaves 200 itself alone),
  // on running off the page, and, for a chain started among the special
  // records, on stepping onto 199: the ordinary and the special records
  // never share a chain.
  const int times = std::abs(g_EditorLink) + 1;
  // A link of 0 also gives -1, which has no effect because the loop then runs once. A link of 3
  // from record 10 changes 10 to 13, and -2 changes 10, 9 and 8.
  const int direction = g_EditorLink > 0 ? 1 : -1;
  const bool special = first >= kEditPageOrdinary;
  int index = first;
  for (int done = 0; done < times; ++done) {
    Enemy* record = EditedRecord(index);
    if (record == nullptr) break;
    ApplyOnce(*row, record, sel, op, argument);
    // The index is tested after the change, so the starting record is edited even when it is 200
    // itself. From 198 with a link of 5, records 198 and 199 change and the chain ends at 200.
    index += direction;
    if (index == -1 || index == kEditPageSize || index == kEditPageOrdinary) break;
    // Matters for a chain started at 200 and running down; one started higher has already stopped
    // on reaching 200.
    if (special && index == kEditPageOrdinary - 1) break;
  }
}

}  // namespace

// The exported variants step a plain field by the same rules as the table rows, with wrap on for
// any nonzero value. The pointer is dereferenced at once and must not be null.
void AddClampedByte(std::int8_t* field, float step, float maximum, float minimum, int wrap) {
  AddTo(R(*field), step, maximum, minimum, wrap != 0);
}
void AddClampedShort(std::int16_t* field, float step, float maximum, float minimum, int wrap) {
  AddTo(R(*field), step, maximum, minimum, wrap != 0);
}
std::int32_t AddClampedInt(std::int32_t* field, float step, float maximum, float minimum, int wrap) {
  AddTo(R(*field), step, maximum, minimum, wrap != 0);
  return *field;
}
void AddClampedUInt(std::uint32_t* field, float step, float maximum, float minimum, int wrap) {
  // The kind is given outright so that values above the signed range are read as large numbers and
  // not as negative ones.
  AddTo(Ref{Kind::U32, field}, step, maximum, minimum, wrap != 0);
}
void AddClampedFloat(float* field, float step, float maximum, float minimum, int wrap) {
  AddTo(R(*field), step, maximum, minimum, wrap != 0);
}

// Works with steps of 1, 10 and 100 in either direction; shape rows take any size other than 1 as
// a phase switch.
void EditorAdjustField(int step) { Apply(Op::Adjust, step); }
void EditorResetField() { Apply(Op::Reset, 0); }
void EditorDropDigit() { Apply(Op::Drop, 0); }
void EditorTypeDigit(int digit) {
  // TypeInto adds the digit as it is, so a number of two digits would spill into the next place.
  if (digit < 0 || digit > 9) return;
  Apply(Op::Type, digit);
}
