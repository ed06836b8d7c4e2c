/*
 * Drives the editor's field operations through the global page state: a test selects a position,
 * puts a start value in the field expected there, runs an operation and reads the value back. Most
 * of the coverage is one table whose rows pair a page position with a getter for its field, so a
 * wrong mapping shows up as a value that did not move as expected. Separate tests cover what one
 * start and one result cannot show, such as cycles, phases, linked records and refused selections.
 * The selection has to be complete before the operation runs, because the operations take no field
 * argument.
 */
#include "editor/field_editing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <variant>
#include <vector>

#include "core/heroine_choice.h"
#include "core/state_commands.h"
#include "editor/editor_test_support.h"
#include "records/save_data.h"
#include "world/stage_state.h"

namespace {

// A value of any width the editor edits.
using Field = std::variant<std::int8_t*, std::int16_t*, std::int32_t*, std::uint32_t*, float*>;

// Double holds an int32, a uint32 and a float exactly, so one numeric type serves the five field
// types without losing digits.
double Get(Field f) {
  return std::visit([](auto* p) { return static_cast<double>(*p); }, f);
}
// The start is converted to the type the pointer has. An integer field would drop a fraction, so
// starts such as 12.5 belong to float fields.
void Set(Field f, double v) {
  std::visit([v](auto* p) { *p = static_cast<std::remove_pointer_t<decltype(p)>>(v); }, f);
}

// Step and Type pass Case::argument on. Reset and Drop take no argument, and their rows hold 0
// there.
enum class Op { Step, Reset, Drop, Type };

// One operation on the value under the cursor: the page state, the value
// and its start, the operation and the value it leaves.
struct Case {
  // Goes into SCOPED_TRACE, so a failure in the shared loop names the row it came from.
  const char* what;
  GameState state;
  int view;
  int column;
  int row;
  // A getter and not a stored pointer: the address is worked out when the case runs, after the
  // loop has set up the state, and not when the static table is built.
  Field (*field)();
  double start;
  Op op;
  int argument;  // the step or the digit
  // Float results carry the f suffix where the decimal is inexact, as in 0.6f, to match the
  // single-precision value the field ends with.
  double expected;
};

// The index must equal the g_EditorRecord the table loop sets, otherwise the operation edits one
// record and the check reads another.
Enemy& Rec() { return g_EditPage[5]; }
// Must not be 0: the enabled flag of action 0 ignores edits, while the table expects the flag of
// this action to toggle. The loop selects the same number in g_EditorAction.
constexpr int A = 3;  // the action the cases edit
constexpr int S = 4;  // the slot

// When adding a row, go by the member a getter points at and not by the getter's name: StopTime()
// returns stopDistance and Attack() returns arsMagnaDefence.
Field SpawnTime() { return &Rec().spawnTime; }
Field Size() { return &Rec().size; }
Field StartX() { return &Rec().startX; }
Field Durability() { return &Rec().durability; }
Field Attack() { return &Rec().arsMagnaDefence; }
// The cast gives the pointer a type that Field can hold; the colour getters below do the same with
// uint32.
Field Points() { return reinterpret_cast<std::int32_t*>(&Rec().score); }
Field Ag() { return &Rec().gaugeGain; }
Field Colour() { return reinterpret_cast<std::uint32_t*>(&Rec().colour); }
Field ReturnFireKind() { return &Rec().returnFireKind; }
Field Illusory() { return &Rec().illusory; }
// This value and g_EditorAction are part of the selection as well as fields to edit, which is why
// the loop writes the start value after its own selection.
Field Record() { return &g_EditorRecord; }
Field Action() { return &g_EditorAction; }
Field Enabled() { return &Rec().actionEnabled[A]; }
Field NextAction() { return &Rec().nextAction[A]; }
Field StopTime() { return &Rec().stopDistance[A]; }
Field Speed() { return &Rec().speed[A]; }
Field LongRadius() { return &Rec().longRadius[A][0]; }
Field Roam() { return &Rec().roam[A]; }
Field TargetX() { return &Rec().targetX[A]; }
Field BulletPower() { return &Rec().bulletAttack[A][S]; }
Field BulletTarget() { return &Rec().bulletMoveTarget[A][S]; }
Field BulletColour() { return reinterpret_cast<std::uint32_t*>(&Rec().bulletColour[A][S]); }
Field Warp() { return &Rec().warpCount[A][S]; }
Field FanKind() { return &Rec().fanMode[A][S]; }
Field FanAngle() { return &Rec().fanAngle[A][S]; }
Field SplitMode() { return &Rec().splitMode[A][S]; }
Field ChildFanAngle() { return &Rec().childFanAngle[A]; }
Field ChildLineCount() { return &Rec().childLineCount[A]; }
Field Kind() { return &Rec().kind; }
Field ClearCount() { return &g_EditorClearCount; }
Field SaveSlot() { return &g_ScreenPhase; }
// Shares row 13 of the command column with SaveSlot(). Two cases with step +100 use the two
// getters to show that the difficulty goes up and the slot stays.
Field Difficulty() { return &g_Difficulty; }
Field TimeShift() { return &g_EditorTimeShift; }
Field StartFrame() { return &g_EditorStartFrame; }
Field NearIndex() { return &g_EditorNearIndex; }
Field Heroine() { return &SelectedHeroine(); }
// The parameter table keeps raw bits, so the getter chooses how a slot is read: this one as float,
// the shot rate as int32. The 2 in Slot() must match the heroine the loop selects.
Field ShotAngle() { return reinterpret_cast<float*>(&g_ParamEditTable.bits[HeroineParamTable::Slot(1, 2)]); }
Field ShotRate() { return reinterpret_cast<std::int32_t*>(&g_ParamEditTable.bits[HeroineParamTable::Slot(3, 2)]); }
Field DeleteIndex() { return &g_EditorDeleteIndex; }

constexpr GameState E = GameState::EditorEdit;
constexpr GameState R = GameState::EditorRegister;

// After the label a row gives state, field view, column, cursor row, getter, start, operation,
// argument and result. The view comes before the column here, as in Case, so swapping the two
// still compiles but selects another field.
const std::vector<Case>& Cases() {
  // Wrapping rows go round once. Action 3 with +10 gives 13, 7 above the maximum 6, so 0 + 7 - 1 =
  // 6. Return-fire kind 2 with +10 gives 12, 8 above 4, and the 7 that follows is held at 4.
  // Typing shifts the digits left and drops the leading one when the width is full: 12345 with 7
  // becomes 23457. With decimals the point keeps its place, so 1.25 with 7 becomes 12.57.
  static const std::vector<Case> cases = {
      // Record column: clamps, defaults, floors and digits.
      {"size -10 from 5 clamps at 1", E, 0, 1, 2, Size, 5, Op::Step, -10, 1},
      {"size +10 from 995 clamps at 999", E, 0, 1, 2, Size, 995, Op::Step, 10, 999},
      {"size resets to 10", E, 0, 1, 2, Size, 123, Op::Reset, 0, 10},
      {"size typed: 3 digits", E, 0, 1, 2, Size, 12, Op::Type, 5, 125},
      {"spawn time +100", E, 0, 1, 1, SpawnTime, 50, Op::Step, 100, 150},
      {"spawn time -1 from 1 stays", E, 0, 1, 1, SpawnTime, 1, Op::Step, -1, 1},
      {"spawn time drop 12345", E, 0, 1, 1, SpawnTime, 12345, Op::Drop, 0, 1234},
      {"spawn time drop of 5 floors at 1", E, 0, 1, 1, SpawnTime, 5, Op::Drop, 0, 1},
      {"spawn time typed 7 into 12", E, 0, 1, 1, SpawnTime, 12, Op::Type, 7, 127},
      {"spawn time typed 7 into 12345", E, 0, 1, 1, SpawnTime, 12345, Op::Type, 7, 23457},
      {"spawn time typed 0 into 0 takes the minimum", E, 0, 1, 1, SpawnTime, 0, Op::Type, 0, 1},
      {"start x drop of -50 floors at 0", E, 0, 1, 3, StartX, -50, Op::Drop, 0, 0},
      {"start x typed 7 into -12 keeps the sign", E, 0, 1, 3, StartX, -12, Op::Type, 7, -127},
      {"start x -100 from -950 clamps", E, 0, 1, 3, StartX, -950, Op::Step, -100, -999},
      {"durability resets to 1", E, 0, 1, 5, Durability, 500, Op::Reset, 0, 1},
      {"defence drop of 9 floors at 1", E, 0, 1, 12, Attack, 9, Op::Drop, 0, 1},
      {"defence typed past 9999 holds each digit", E, 0, 1, 12, Attack, 9999, Op::Type, 9, 9999},
      {"points typed into 5 digits", E, 0, 1, 13, Points, 4321, Op::Type, 0, 43210},
      {"AG +10 is +0.1", E, 0, 1, 14, Ag, 0.5, Op::Step, 10, 0.6f},
      {"AG +10 from 99.95 clamps at 99.99", E, 0, 1, 14, Ag, 99.95f, Op::Step, 10, 99.99f},
      {"AG typed with two decimals", E, 0, 1, 14, Ag, 1.25f, Op::Type, 7, 12.57f},
      {"colour +10 clamps at 6", E, 0, 1, 15, Colour, 3, Op::Step, 10, 6},
      {"colour -1 from 0 stays", E, 0, 1, 15, Colour, 0, Op::Step, -1, 0},
      {"colour typing does nothing", E, 0, 1, 15, Colour, 3, Op::Type, 5, 3},
      {"return-fire kind +1 from 4 wraps to 0", E, 0, 1, 18, ReturnFireKind, 4, Op::Step, 1, 0},
      {"return-fire kind -1 from 0 wraps to 4", E, 0, 1, 18, ReturnFireKind, 0, Op::Step, -1, 4},
      {"return-fire kind +10 from 2 wraps once", E, 0, 1, 18, ReturnFireKind, 2, Op::Step, 10, 4},
      {"illusory +1 from 3 wraps", E, 0, 1, 19, Illusory, 3, Op::Step, 1, 0},
      // Action column.
      {"record +10 from 215 clamps", E, 0, 2, 0, Record, 215, Op::Step, 10, 219},
      {"record reset changes nothing", E, 0, 2, 0, Record, 5, Op::Reset, 0, 5},
      {"action +10 from 3 wraps once to 6", E, 0, 2, 1, Action, 3, Op::Step, 10, 6},
      {"flag of action 3: any step toggles", E, 0, 2, 2, Enabled, 0, Op::Step, -100, 1},
      {"flag of action 3 toggles back", E, 0, 2, 2, Enabled, 1, Op::Step, 1, 0},
      {"next action +1 from 6 wraps to 1", E, 0, 2, 5, NextAction, 6, Op::Step, 1, 1},
      {"next action resets to 1", E, 0, 2, 5, NextAction, 4, Op::Reset, 0, 1},
      {"stop time typed in 4 digits", E, 0, 2, 7, StopTime, 9999, Op::Type, 1, 9991},
      {"speed -100 from -9950 clamps", E, 0, 2, 8, Speed, -9950, Op::Step, -100, -9999},
      {"speed drop keeps the fraction", E, 0, 2, 8, Speed, 12.5, Op::Drop, 0, 1.25},
      {"long radius +1 is +0.1", E, 0, 2, 12, LongRadius, 2, Op::Step, 1, 2.1f},
      {"long radius typed with one decimal", E, 0, 2, 12, LongRadius, 12.3f, Op::Type, 4, 123.4f},
      {"roam +100 from 9950 wraps", E, 0, 2, 16, Roam, 9950, Op::Step, 100, 50},
      {"target x at target 0 goes to 400", E, 0, 2, 18, TargetX, 300, Op::Step, 100, 400},
      // Bullet slot and pattern columns.
      {"bullet power drop floors at 1", E, 1, 1, 5, BulletPower, 3, Op::Drop, 0, 1},
      {"bullet power typed 0 into 0 may go below its step range", E, 1, 1, 5, BulletPower, 0, Op::Type, 0, 0},
      {"bullet target +1 from 3 wraps to 1", E, 1, 1, 16, BulletTarget, 3, Op::Step, 1, 1},
      {"bullet colour +1 from 6 wraps to 0", E, 1, 1, 19, BulletColour, 6, Op::Step, 1, 0},
      {"warp typed in 2 digits", E, 1, 1, 20, Warp, 12, Op::Type, 3, 23},
      {"fan kind resets to 5", E, 1, 2, 1, FanKind, 2, Op::Reset, 0, 5},
      {"fan kind drop floors at 5", E, 1, 2, 1, FanKind, 2, Op::Drop, 0, 5},
      {"fan angle typed 9 into 360", E, 1, 2, 2, FanAngle, 360, Op::Type, 9, 3509},
      {"split mode +1 from 2 wraps", E, 1, 2, 11, SplitMode, 2, Op::Step, -10, 0},
      // Child column: the one wrapping float.
      {"child fan angle +100 from 3550 wraps", E, 2, 1, 7, ChildFanAngle, 3550, Op::Step, 100, -3549},
      {"child line count resets to 0", E, 2, 1, 12, ChildLineCount, 7, Op::Reset, 0, 0},
      // Command column.
      {"kind +10 clamps at 5", E, 0, 3, 0, Kind, 1, Op::Step, 10, 5},
      {"clear count typed 100", E, 0, 3, 10, ClearCount, 10, Op::Type, 0, 100},
      {"save slot +1 from 10 stays", E, 0, 3, 13, SaveSlot, 10, Op::Step, 1, 10},
      {"save slot +100 raises the difficulty", E, 0, 3, 13, Difficulty, 2, Op::Step, 100, 3},
      {"save slot +100 leaves the slot", E, 0, 3, 13, SaveSlot, 4, Op::Step, 100, 4},
      {"time shift reset changes nothing", E, 1, 3, 15, TimeShift, -300, Op::Reset, 0, -300},
      {"time shift drop floors at 1", E, 1, 3, 15, TimeShift, -300, Op::Drop, 0, 1},
      {"start frame drop floors at 1", E, 2, 3, 16, StartFrame, 5, Op::Drop, 0, 1},
      {"near index typed 9 into 36", E, 0, 3, 17, NearIndex, 36, Op::Type, 9, 256},
      // Registration page.
      {"heroine +1 from 3 stays", R, 0, 1, 1, Heroine, 3, Op::Step, 1, 3},
      {"second heroine's shot angle resets to 1", R, 0, 1, 3, ShotAngle, 900, Op::Reset, 0, 1},
      {"second heroine's shot angle +100 clamps at 1800", R, 0, 1, 3, ShotAngle, 1750, Op::Step, 100, 1800},
      {"second heroine's shot rate typed", R, 0, 1, 5, ShotRate, 4, Op::Type, 2, 42},
      {"delete index +100 clamps at 520", R, 0, 2, 2, DeleteIndex, 480, Op::Step, 100, 520},
  };
  return cases;
}

class FieldEditingTest : public EditorTest {};

TEST_F(FieldEditingTest, EachValueStepsResetsDropsAndTypesByItsRow) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    // The cases share one record, so the edits of the case before are wiped first. This has to
    // precede Set(), or the start value would be lost.
    Rec().Reset();
    g_EditorRecord = 5;
    g_EditorAction = A;
    g_EditorSlot = S;
    g_EditorPhase = 0;
    // No link, so an edit stays on the record that Rec() reads.
    g_EditorLink = 0;
    SelectedHeroine() = 2;
    g_GameState = c.state;
    g_EditorFieldPage = c.view;
    g_MenuColumn = c.column;
    g_MenuCursor = c.row;
    // Comes last because some cases start from the selection itself: g_EditorRecord,
    // g_EditorAction or the heroine. Set earlier, their start would be overwritten by the lines
    // above.
    Set(c.field(), c.start);
    switch (c.op) {
      case Op::Step:
        EditorAdjustField(c.argument);
        break;
      case Op::Reset:
        EditorResetField();
        break;
      case Op::Drop:
        EditorDropDigit();
        break;
      case Op::Type:
        EditorTypeDigit(c.argument);
        break;
    }
    // Both sides are narrowed to float and compared with a few units of rounding allowed, since a
    // step of 0.1 has no exact binary form.
    EXPECT_FLOAT_EQ(static_cast<float>(Get(c.field())), static_cast<float>(c.expected));
  }
}

// The shape holds one value per phase, and the phase decides which of the two a step of 1 changes.
// Steps of 10 and 100 leave the shapes alone and switch the phase.
TEST_F(FieldEditingTest, MovementShapeCyclesByPhaseAndBigStepsTogglePhase) {
  g_EditorRecord = 0;
  g_EditorAction = 1;
  g_MenuColumn = 2;
  g_MenuCursor = 11;
  Page(0).moveShape[1] = {0, 0};
  Page(0).bulletMoveShape[1][0] = {0, 0};
  std::vector<int> phase0;
  for (int i = 0; i < 4; ++i) {
    // The sign alternates to show that it does not matter here: from 0 the steps +1, -1, +1, -1
    // give 1, 3, 0, 1, so both directions run forward through the same cycle, and 2 does not occur
    // in phase 0.
    EditorAdjustField(i % 2 == 0 ? 1 : -1);
    phase0.push_back(Page(0).moveShape[1][0]);
  }
  EXPECT_EQ(phase0, (std::vector<int>{1, 3, 0, 1}));
  EditorAdjustField(10);
  EXPECT_EQ(g_EditorPhase, 1);
  // The phase 0 value is still the 1 the loop ended on, so the big step did not also move the
  // shape.
  EXPECT_EQ(Page(0).moveShape[1][0], 1);
  std::vector<int> phase1;
  // Five steps from 0 pass through all four values and come back to 1, so 2 is reached in this
  // phase.
  for (int i = 0; i < 5; ++i) {
    EditorAdjustField(1);
    phase1.push_back(Page(0).moveShape[1][1]);
  }
  EXPECT_EQ(phase1, (std::vector<int>{1, 2, 3, 0, 1}));
  EditorAdjustField(-100);
  EXPECT_EQ(g_EditorPhase, 0);
  // The bullet shape: 0..1 in phase 0, 0..3 in phase 1.
  g_EditorFieldPage = 1;
  g_MenuColumn = 1;
  g_MenuCursor = 10;
  // With phase 0 restored above, two steps go 0, 1, 0; a cycle that included 3 would not be back
  // at 0.
  EditorAdjustField(1);
  EditorAdjustField(1);
  EXPECT_EQ(Page(0).bulletMoveShape[1][0][0], 0);
}

// The flag starts at 1 and has to stay there, whereas the same row toggles for action 3 in the
// case table.
TEST_F(FieldEditingTest, FirstActionFlagIgnoresEveryOperation) {
  Page(0).actionEnabled[0] = 1;
  g_MenuColumn = 2;
  g_MenuCursor = 2;
  EditorAdjustField(1);
  EditorResetField();
  EditorDropDigit();
  EXPECT_EQ(Page(0).actionEnabled[0], 1);
}

TEST_F(FieldEditingTest, TargetRangeFollowsTheMoveTarget) {
  g_EditorRecord = 0;
  g_MenuColumn = 2;
  g_MenuCursor = 18;
  Page(0).moveTarget[0] = 1;
  Page(0).targetX[0] = 300.0f;
  // 300 + 100 is held at 359 because the move target is 1. With target 0 the same step reaches
  // 400, as the case table shows.
  EditorAdjustField(100);
  EXPECT_EQ(Page(0).targetX[0], 359.0f);
  // Bullet target x goes down to -359 away from the point target.
  g_EditorFieldPage = 1;
  g_MenuColumn = 1;
  g_MenuCursor = 17;
  Page(0).bulletMoveTarget[0][0] = 2;
  Page(0).bulletTargetX[0][0] = -300.0f;
  // -300 - 100 would be -400 and is held at -359.
  EditorAdjustField(-100);
  EXPECT_EQ(Page(0).bulletTargetX[0][0], -359.0f);
}

// One row edits two things: steps of 100 change the layout byte, smaller ones the index that picks
// it. The index counts from 1, so 40 selects g_MiddleLayout[39].
TEST_F(FieldEditingTest, LayoutRowsStepTheirLayoutByteOnHundreds) {
  g_MenuColumn = 3;
  g_MenuCursor = 18;
  g_EditorMiddleIndex = 40;
  g_MiddleLayout[39] = 98;
  EditorAdjustField(100);
  // The first step takes 98 to 99 and the second finds the byte at its maximum, where it stays
  // instead of wrapping.
  EditorAdjustField(100);
  EXPECT_EQ(g_MiddleLayout[39], 99);
  EXPECT_EQ(g_EditorMiddleIndex, 40);
  EditorAdjustField(-10);
  EXPECT_EQ(g_EditorMiddleIndex, 30);
  // The layout is a global, so the 99 is not left behind for other tests.
  g_MiddleLayout[39] = 1;
}

// Which records one step changes over the link chain, and the record the
// page shows afterwards.
// The heroines' own parameters, in editor units, lie within their rows'
// ranges: the first nudge of the second heroine's SS範囲 (400, shown
// 400.0) moves it by one unit instead of snapping it to 180.0.
TEST_F(FieldEditingTest, StoredSsRangeStepsFromItsOwnValue) {
  SaveData stored;
  stored.ApplyDefaultHeroineParams();
  ParamsToEditUnits(stored.heroineParams);
  g_GameState = GameState::EditorRegister;
  g_EditorRegisterView = 1;
  g_MenuColumn = 1;
  g_MenuCursor = 8;  // ＳＳ範囲
  struct Nudge {
    int heroine;
    int step;
    float expected;
  };
  // The order matters for heroine 2: her first nudge leaves 4001, and the later +100 starts from
  // there to give 4101.
  for (const Nudge& n : {Nudge{1, 1, 151.0f}, Nudge{2, 1, 4001.0f}, Nudge{3, -10, 3990.0f}, Nudge{2, 100, 4101.0f}}) {
    SelectedHeroine() = n.heroine;
    // Read ahead of the step only so that a failure can report the starting value.
    const float before = g_ParamEditTable.GetFloat(6, n.heroine);
    EditorAdjustField(n.step);
    EXPECT_EQ(g_ParamEditTable.GetFloat(6, n.heroine), n.expected) << "heroine " << n.heroine << " from " << before;
  }
  SelectedHeroine() = 1;
}

// The link counts the neighbours after the edited record, with its sign as the direction: record 5
// with link 3 changes 5 to 8, and record 1 with link -3 changes 1 and 0 and ends at the start of
// the page.
TEST_F(FieldEditingTest, LinkChainRunsOverNeighboursWithinTheirHalfOfThePage) {
  struct Chain {
    int record;
    int link;
    std::vector<int> changed;
  };
  // A chain stops on stepping onto 200 from either side, so one running
  // down from the special records leaves 200 alone; one started at 200
  // never reaches 199.
  const std::vector<Chain> chains = {
      {5, 3, {5, 6, 7, 8}},    {1, -3, {0, 1}},          {198, 3, {198, 199}},     {199, 5, {199}},
      {200, -2, {200}},        {203, -9, {201, 202, 203}}, {201, -1, {201}},      {200, 2, {200, 201, 202}},
      {218, 5, {218, 219}},    {7, 0, {7}},
  };
  g_MenuColumn = 1;
  g_MenuCursor = 1;  // spawn time
  for (const Chain& c : chains) {
    // A uniform start value makes each written record stand out, since +1 leaves 101. It is
    // restored for each chain because the chains overlap.
    for (Enemy& e : g_EditPage) e.spawnTime = 100;
    g_EditorRecord = c.record;
    g_EditorLink = c.link;
    EditorAdjustField(1);
    std::vector<int> changed;
    // The whole page is scanned, not just the expected range, so a write beyond the end of the
    // chain is caught too.
    for (int r = 0; r < kEditPageSize; ++r) {
      if (Page(r).spawnTime != 100) changed.push_back(r);
    }
    EXPECT_EQ(changed, c.changed) << "record " << c.record << " link " << c.link;
    // The chain visits other records, but the selection must be back on the one the user was
    // editing.
    EXPECT_EQ(g_EditorRecord, c.record);
  }
}

TEST_F(FieldEditingTest, NothingChangesOnTheButtonPageOrOutsideTheRows) {
  const Enemy before = Page(0);
  g_GameState = GameState::EditorButtonPage;
  g_MenuCursor = 1;
  EditorAdjustField(1);
  g_GameState = GameState::EditorEdit;
  g_EditorFieldPage = 2;
  g_MenuColumn = 2;
  // Field view 2 with column 2, the cursor still on row 1: a position with no value behind it.
  EditorAdjustField(1);
  g_EditorFieldPage = 0;
  g_MenuColumn = 1;
  // Row 20 is past the last row of this column; the case table goes up to row 19.
  g_MenuCursor = 20;
  EditorAdjustField(1);
  EXPECT_EQ(Page(0).spawnTime, before.spawnTime);
  EXPECT_EQ(g_Stage, 1);
}

// A stored selection outside its array changes nothing and reads nothing.
TEST_F(FieldEditingTest, SelectionOutsideTheArraysIsRefused) {
  g_MenuColumn = 2;
  g_MenuCursor = 8;
  // The valid actions are 0 to 6, so -1 and 7 are the nearest values outside on either side. Row 8
  // of this column is the speed, which is stored per action.
  for (int bad : {-1, 7, 100}) {
    g_EditorAction = bad;
    EditorAdjustField(1);
  }
  g_EditorAction = 0;
  g_EditorRecord = 400;
  EditorAdjustField(1);
  // A write to one record would make it differ from record 219. The check after the loop adds that
  // the common value is still 0 and not some other number.
  for (const Enemy& e : g_EditPage) EXPECT_EQ(e.speed, Page(219).speed);
  EXPECT_EQ(Page(0).speed[0], 0.0f);
}

// Checks the arithmetic directly, without page state. The maximum comes before the minimum in the
// calls, so 6, 0 means the range 0 to 6.
TEST(AddClamped, WrapGoesRoundOnceAndClampStops) {
  struct Wrap {
    int from;
    float step;
    int expected;
  };
  // Above the range, 6 + 3 = 9 is 3 over and gives 0 + 3 - 1 = 2. Below it, 2 - 5 = -3 is 3 under
  // and gives 6 - 3 + 1 = 4. A step of 10 from 3 lands exactly on 6.
  for (const Wrap& w : std::vector<Wrap>{{3, 10, 6}, {0, -1, 6}, {6, 1, 0}, {6, 3, 2}, {2, -5, 4}}) {
    std::int32_t v = w.from;
    EXPECT_EQ(AddClampedInt(&v, w.step, 6, 0, 1), w.expected) << w.from << " " << w.step;
  }
  std::int8_t b = 4;
  AddClampedByte(&b, 1, 4, 0, 1);
  EXPECT_EQ(b, 0);
  std::uint32_t u = 2;
  // The sum -3 is formed in float and clamped before it is stored, so the unsigned field gets 0
  // and not a huge number.
  AddClampedUInt(&u, -5, 6, 0, 0);
  EXPECT_EQ(u, 0u);
  std::int16_t s = -3;
  AddClampedShort(&s, -0.5f, 10, -10, 0);
  EXPECT_EQ(s, -3);  // -3.5 truncates toward zero
  float f = 0.5f;
  AddClampedFloat(&f, 0.25f, 0.6f, 0, 0);
  EXPECT_EQ(f, 0.6f);
}

}  // namespace
