/*
 * Draws the enemy editor's page from the global editor state, changing none of that state itself.
 * Each call to DrawEditorEditPage gathers the device, the colours and the checked selection into
 * one Page, and the draw functions take it by const reference. The header comes first, then the
 * record columns that belong to g_EditorFieldPage, and last the command column. Header and
 * commands can be drawn without a record, while the record columns need one. EditRowShown decides
 * which of the conditional rows appear, and the Page helpers turn a row and column into a position
 * and a colour.
 */
#include "editor/edit_page.h"

#include <cstddef>

#include "core/globals.h"
#include "core/renderer.h"
#include "editor/edit_page_rows.h"
#include "editor/editor_glyphs.h"
#include "core/editor_numbers.h"
#include "editor/editor_state.h"
#include "world/enemy_record.h"
#include "records/save_data.h"
#include "stage/game_setup.h"
#include "world/stage_state.h"

namespace {

// Both tables are indexed by the column numbers 1 to 3, so entry 0 only fills the place. Columns
// are 210 apart and a value starts 170 to the right of its label, as with 225 and 395 in column 2.
constexpr float kLabelX[4] = {0.0f, 15.0f, 225.0f, 435.0f};
constexpr float kValueX[4] = {0.0f, 185.0f, 395.0f, 605.0f};
// Moves only the label of a sub-row; its value stays at the column's value x, so values line up
// down the column.
constexpr float kIndent = 20.0f;
constexpr float kGlyph = 20.0f;

// One page draw: the pen, the colours and the selection.
struct Page {
  EditorPen pen;
  // Colour of everything that is not selected; it differs while g_EditorLink is non-zero.
  std::uint32_t normal;
  // Null when the record number or any part of the selection is out of range. The record columns
  // dereference it unchecked, so test it before calling them.
  const Enemy* record;
  // Its column is only a starting value, because Shown puts in the column it is asked about.
  EditRowQuery query;
  // Action, slot and phase as array indexes. They fall back to 0 when the selection does not fit,
  // but record is null then, so nothing is read through them.
  std::size_t a, s, p;

  // Takes the row first, while the drawing helpers take the column first. Both are plain ints, so
  // a swapped call still compiles and marks the wrong cell.
  std::uint32_t Colour(int row, int column) const {
    return g_MenuCursor == row && g_MenuColumn == column ? kEditorRed : normal;
  }
  // Works on a copy, so one Page can answer for its different columns. Callers often ask about the
  // first row of a group and draw the whole group on that answer.
  bool Shown(int column, int row) const {
    EditRowQuery q = query;
    q.column = column;
    return EditRowShown(q, row, record);
  }
  float V(int column) const { return kValueX[column]; }

  // The label of a row: at the column's label x, or indented as a sub-row.
  void Label(int column, int row, const char* text, bool sub = false, int first = 0, int count = -1) const {
    // first and count choose a part of the text, counted in characters; the defaults give all of
    // it. This lets a caller take a shorter word out of a longer label.
    pen.Label(text, kGlyph, kLabelX[column] + (sub ? kIndent : 0.0f), EditorRowY(row), Colour(row, column), first,
              count);
  }
  void Word(int column, int row, const char* text, int first = 0, int count = -1) const {
    pen.Word(text, V(column), EditorRowY(row), Colour(row, column), first, count);
  }
  void Int(int column, int row, std::int32_t v, int n) const {
    // The narrowing of n loses nothing here, as the callers pass 5 at the most.
    DrawEditorInt(pen.device, pen.quad, v, static_cast<std::int8_t>(n), kGlyph, V(column), EditorRowY(row),
                  Colour(row, column));
  }
  void Short(int column, int row, std::int16_t v, int n) const {
    DrawEditorUShort(pen.device, pen.quad, v, static_cast<std::int8_t>(n), kGlyph, V(column), EditorRowY(row),
                     Colour(row, column));
  }
  void Byte(int column, int row, std::int8_t v, int n, float x) const {
    DrawEditorSignedByte(pen.device, pen.quad, v, static_cast<std::int8_t>(n), kGlyph, x, EditorRowY(row),
                         Colour(row, column));
  }
  void Whole(int column, int row, float v, int n) const {
    DrawEditorFloatValue(pen.device, pen.quad, v, static_cast<std::int8_t>(n), kGlyph, V(column), EditorRowY(row),
                         Colour(row, column));
  }
  // Like quantities share the same n and point throughout the page: speeds use 4 and 2,
  // accelerations 4 and 3. Keep to this when adding a row.
  void Point(int column, int row, float v, int n, int point) const {
    DrawEditorFloat(pen.device, pen.quad, v, static_cast<std::int8_t>(n), kGlyph, V(column), EditorRowY(row),
                    Colour(row, column), static_cast<std::int8_t>(point));
  }
  void Fixed(int column, int row, float v, int n, int point) const {
    DrawEditorFixed(pen.device, pen.quad, v, static_cast<std::int8_t>(n), kGlyph, V(column), EditorRowY(row),
                    Colour(row, column), static_cast<std::int8_t>(point));
  }
  // letter counts from 0 for 'A', so a record field holding 2 is drawn as C.
  void Letter(int column, int row, int letter) const {
    pen.Letter(letter, kGlyph, V(column), EditorRowY(row), Colour(row, column));
  }
  void Off(int column, int row) const { pen.Off(V(column), EditorRowY(row), Colour(row, column)); }
  void OnOff(int column, int row, bool on) const {
    if (on) {
      pen.On(V(column), EditorRowY(row), Colour(row, column));
    } else {
      Off(column, row);
    }
  }
  // A word picked by value; nothing for values without a word.
  void Choice(int column, int row, int v, std::initializer_list<const char*> words) const {
    // The test covers both ends because begin()[v] has no check of its own. With four words, 3
    // draws the last one and 4 leaves the label without a value.
    if (v >= 0 && v < static_cast<int>(words.size())) Word(column, row, words.begin()[v]);
  }
  // ①.. for actions 0..4 and the rest, 停止 and カウンター for 5 and 6.
  void ActionName(int column, int row, int v) const {
    // 5 and 6 must be tested before the range below, which contains them; otherwise 5 would be
    // drawn as ⑥.
    if (v == 5) {
      Word(column, row, "停止");
    } else if (v == 6) {
      Word(column, row, "カウンター");
    } else if (v >= 0 && v < 10) {
      // v is the position of the one character to draw, so 2 gives ③ and 7 gives ⑧.
      Word(column, row, "①②③④⑤⑥⑦⑧⑨⑩", v, 1);
    }
  }
  void Direction(int column, int row, int v) const {
    if (v == 0) {
      Word(column, row, "反時計");
    } else {
      // Skips the first character and draws the other two, 時計, so one string serves both
      // directions.
      Word(column, row, "反時計", 1, 2);
    }
  }
};

// The same index picks the letter and its colour, so kLetters and kEnemyColours must keep the same
// order. An index outside 0 to 6 draws nothing, which also guards both table reads.
void DrawColourLetter(const Page& pg, int row, std::int64_t index) {
  static constexpr int kLetters[7] = {'W' - 'A', 'R' - 'A', 'G' - 'A', 'B' - 'A', 'Y' - 'A', 'C' - 'A', 'M' - 'A'};
  if (index < 0 || index > 6) return;
  // The letter keeps its own colour, selected or not.
  pg.pen.Letter(kLetters[index], kGlyph, pg.V(1), EditorRowY(row), kEnemyColours[static_cast<std::size_t>(index)]);
}

// Runs even when there is no record, so only the kind letter at the end depends on one. The
// selectable parts count as row 0, columns 1 to 3; the link number is not selectable and keeps the
// normal colour.
void DrawHeader(const Page& pg) {
  pg.pen.Label("リンク", 20.0f, 250.0f, 0.0f, pg.normal);
  DrawEditorInt(pg.pen.device, pg.pen.quad, g_EditorLink, 3, 20.0f, 390.0f, 0.0f, pg.normal);
  const std::uint32_t stage = pg.Colour(0, 1);
  pg.pen.Label("ステージ", 40.0f, 10.0f, 10.0f, stage);
  DrawEditorSignedByte(pg.pen.device, pg.pen.quad, static_cast<std::int8_t>(g_Stage), 1, 40.0f, 170.0f, 10.0f,
                       stage);
  const std::uint32_t record = pg.Colour(0, 2);
  if (g_EditorFieldPage == 0) {
    pg.pen.Label("エネミー", 30.0f, 220.0f, 20.0f, record);
    // The record number is an index from 0 and is shown from 1.
    DrawEditorInt(pg.pen.device, pg.pen.quad, g_EditorRecord + 1, 3, 30.0f, 400.0f, 20.0f, record);
  } else if (g_EditorFieldPage == 1) {
    pg.pen.Letter('E' - 'A', 30.0f, 220.0f, 20.0f, record);
    DrawEditorInt(pg.pen.device, pg.pen.quad, g_EditorRecord + 1, 3, 30.0f, 310.0f, 20.0f, record);
    pg.pen.Letter('B' - 'A', 30.0f, 340.0f, 20.0f, record);
    // Slots go in pairs: the half gives the number and the remainder the letter. Slot 4 reads B3N
    // and slot 5 reads B3C.
    DrawEditorInt(pg.pen.device, pg.pen.quad, g_EditorSlot / 2 + 1, 1, 30.0f, 370.0f, 20.0f, record);
    pg.pen.Letter(g_EditorSlot % 2 == 0 ? 'N' - 'A' : 'C' - 'A', 30.0f, 400.0f, 20.0f, record);
  }
  const std::uint32_t kind = pg.Colour(0, 3);
  pg.pen.Label("タイプ", 30.0f, 440.0f, 20.0f, kind);
  if (pg.record != nullptr) pg.pen.Letter(pg.record->kind, 30.0f, 530.0f, 20.0f, kind);
}

// Fills column 1 on field page 0 with the values that belong to the whole record, not to one
// action. It needs a non-null record.
void DrawRecordColumn(const Page& pg) {
  const Enemy& e = *pg.record;
  const int c = 1;
  static const char* const kDefenceLabels[7] = {"通常攻撃", "突撃攻撃", "通常近防", "通常遠防",
                                                "突撃近防", "突撃遠防", "ＡＡ防御"};
  // Paired with kDefenceLabels by position, so the two lists must change together. The seven
  // entries fill rows 6 to 12, and the score follows on 13; an eighth entry would run into it.
  const std::int16_t defences[7] = {e.attack, e.rushAttack, e.nearDefence, e.farDefence,
                                    e.rushNearDefence, e.rushFarDefence, e.arsMagnaDefence};
  pg.Label(c, 1, "生成時間");
  pg.Int(c, 1, e.spawnTime, 5);
  pg.Label(c, 2, "敵サイズ");
  pg.Point(c, 2, e.size, 3, 1);
  pg.Label(c, 3, "初Ｘ座標");
  pg.Whole(c, 3, e.startX, 3);
  pg.Label(c, 4, "初Ｙ座標");
  pg.Whole(c, 4, e.startY, 3);
  pg.Label(c, 5, "耐久力");
  pg.Whole(c, 5, e.durability, 5);
  for (int i = 0; i < 7; ++i) {
    pg.Label(c, 6 + i, kDefenceLabels[i]);
    pg.Short(c, 6 + i, defences[i], 4);
  }
  pg.Label(c, 13, "得点");
  pg.Int(c, 13, static_cast<std::int32_t>(e.score), 5);
  pg.Label(c, 14, "ＡＧ");
  pg.Fixed(c, 14, e.gaugeGain, 4, 2);
  pg.Label(c, 15, "色");
  DrawColourLetter(pg, 15, e.colour);
  pg.Label(c, 16, "弾消滅");
  if (e.eraseBullets == 0) {
    pg.Off(c, 16);
  } else {
    // 0 is taken by the off state, so the letters start at 1: a stored 1 is drawn as A and 3 as C.
    // The 虚実 row below is stored the same way.
    pg.Letter(c, 16, e.eraseBullets - 1);
  }
  pg.Label(c, 17, "撃ち返し");
  pg.Choice(c, 17, e.returnFire, {"なし", "チャージ", "撃破", "撃＋チ"});
  if (pg.Shown(c, 18)) {
    pg.Label(c, 18, "種類", true);
    pg.Letter(c, 18, e.returnFireKind);
  }
  pg.Label(c, 19, "虚実");
  if (e.illusory == 0) {
    pg.Off(c, 19);
  } else {
    pg.Letter(c, 19, e.illusory - 1);
  }
}

// Fills column 2 on field page 0 with the selected action. Most fields are indexed by the action
// alone; the shape of a movement and its values are also indexed by the phase p.
void DrawActionColumn(const Page& pg) {
  const Enemy& e = *pg.record;
  const std::size_t a = pg.a, p = pg.p;
  const int c = 2;
  const int shape = e.moveShape[a][p];
  const int target = e.moveTarget[a];
  pg.Label(c, 1, "行動番号");
  // Shows which action is selected, taken from the editor state; the rows below show what the
  // record holds for it.
  pg.ActionName(c, 1, g_EditorAction);
  pg.Label(c, 2, "フラグ", true);
  pg.OnOff(c, 2, e.actionEnabled[a] != 0);
  pg.Label(c, 3, "変条件", true);
  pg.Choice(c, 3, e.changeCondition[a], {"ダメージ", "経過時間", "残弾０", "目的座標"});
  if (pg.Shown(c, 4)) {
    pg.Label(c, 4, "変条数", true);
    pg.Whole(c, 4, e.changeValue[a], 5);
  }
  pg.Label(c, 5, "変種別", true);
  pg.ActionName(c, 5, e.nextAction[a]);
  pg.Label(c, 6, "チャージ");
  pg.OnOff(c, 6, e.charge[a] != 0);
  pg.Label(c, 7, "停止");
  // Exactly zero stands for off; any other distance, however small, is drawn as a number.
  if (e.stopDistance[a] == 0.0f) {
    pg.Off(c, 7);
  } else {
    pg.Point(c, 7, e.stopDistance[a], 4, 1);
  }
  pg.Label(c, 8, "初速度");
  pg.Point(c, 8, e.speed[a], 4, 2);
  pg.Label(c, 9, "加速度");
  pg.Point(c, 9, e.acceleration[a], 4, 3);
  pg.Label(c, 10, "限界速度");
  pg.Point(c, 10, e.speedLimit[a], 4, 2);
  pg.Label(c, 11, p == 0 ? "移動①" : "移動②");
  pg.Choice(c, 11, shape, {"曲線", "蛇行", "なし", "ジグザグ"});
  // Row 12 answers for row 13 as well. The same two fields serve every shape and only their labels
  // change: radii for shape 0, frequency and amplitude otherwise.
  if (pg.Shown(c, 12)) {
    pg.Label(c, 12, shape == 0 ? "長半径" : "振動数", true);
    pg.Fixed(c, 12, e.longRadius[a][p], 5, 1);
    pg.Label(c, 13, shape == 0 ? "短半径" : "振幅", true);
    pg.Fixed(c, 13, e.shortRadius[a][p], 5, 1);
  }
  if (pg.Shown(c, 14)) {
    if (shape == 1 || shape == 3) {
      // Draws only the first two characters, 速補. Shapes 1 and 3 use this label and others use 角度,
      // all for the same phaseAngle field.
      pg.Label(c, 14, "速補正", true, 0, 2);
    } else {
      pg.Label(c, 14, "角度", true);
    }
    pg.Point(c, 14, e.phaseAngle[a][p], 5, 2);
    pg.Label(c, 15, "方向", true);
    pg.Direction(c, 15, e.counterClockwise[a][p]);
  }
  pg.Label(c, 16, "回遊");
  if (e.roam[a] == 0) {
    pg.Word(c, 16, "なし");
  } else {
    pg.Int(c, 16, e.roam[a], 4);
  }
  pg.Label(c, 17, "移動目標");
  pg.Choice(c, 17, target, {"座標", "角度", "自機", "追尾"});
  // targetX has two uses: an X coordinate when the target is 0, otherwise an angle. Row 19 is
  // asked about separately, so the Y coordinate can be hidden while this row stays.
  if (pg.Shown(c, 18)) {
    pg.Label(c, 18, target == 0 ? "Ｘ座標" : "角度", true);
    pg.Whole(c, 18, e.targetX[a], 3);
  }
  if (pg.Shown(c, 19)) {
    pg.Label(c, 19, "Ｙ座標", true);
    pg.Whole(c, 19, e.targetY[a], 3);
  }
}

// Fills column 1 on field page 1 with the selected slot of the selected action. It shares its
// place with DrawRecordColumn and DrawChildColumn, so only one of the three may run in a draw.
void DrawSlotColumn(const Page& pg) {
  const Enemy& e = *pg.record;
  const std::size_t a = pg.a, s = pg.s, p = pg.p;
  const int c = 1;
  const int shape = e.bulletMoveShape[a][s][p];
  const int target = e.bulletMoveTarget[a][s];
  pg.Label(c, 1, "生成時間");
  pg.Int(c, 1, e.fireTime[a][s], 5);
  pg.Label(c, 2, "タイプ");
  pg.Letter(c, 2, e.bulletKind[a][s]);
  pg.Label(c, 3, "初Ｘ座標");
  pg.Whole(c, 3, e.fireX[a][s], 3);
  pg.Label(c, 4, "初Ｙ座標");
  pg.Whole(c, 4, e.fireY[a][s], 3);
  pg.Label(c, 5, "攻撃力");
  pg.Short(c, 5, e.bulletAttack[a][s], 4);
  if (pg.Shown(c, 6)) {
    pg.Label(c, 6, "弾丸数");
    pg.Short(c, 6, e.bulletCount[a][s], 4);
  }
  pg.Label(c, 7, "初速度");
  pg.Point(c, 7, e.bulletSpeed[a][s], 4, 2);
  pg.Label(c, 8, "加速度");
  pg.Point(c, 8, e.bulletAcceleration[a][s], 4, 3);
  pg.Label(c, 9, "限界速度");
  pg.Point(c, 9, e.bulletSpeedLimit[a][s], 4, 2);
  pg.Label(c, 10, p == 0 ? "移動①" : "移動②");
  pg.Choice(c, 10, shape, {"曲線", "蛇行", "なし"});
  // One answer covers rows 11 to 13; the direction on row 14 has its own condition.
  if (pg.Shown(c, 11)) {
    pg.Label(c, 11, shape == 0 ? "長半径" : "振動数", true);
    pg.Fixed(c, 11, e.bulletLongRadius[a][s][p], 5, 1);
    pg.Label(c, 12, shape == 0 ? "短半径" : "振幅", true);
    pg.Fixed(c, 12, e.bulletShortRadius[a][s][p], 5, 1);
    if (shape == 0) {
      pg.Label(c, 13, "角度", true);
    } else {
      pg.Label(c, 13, "速補正", true, 0, 2);
    }
    pg.Point(c, 13, e.bulletPhaseAngle[a][s][p], 5, 2);
  }
  if (pg.Shown(c, 14)) {
    pg.Label(c, 14, "方向", true);
    pg.Direction(c, 14, e.bulletCounterClockwise[a][s][p]);
  }
  pg.Label(c, 15, "回遊");
  if (e.bulletRoam[a][s] == 0) {
    pg.Word(c, 15, "なし");
  } else {
    pg.Int(c, 15, e.bulletRoam[a][s], 4);
  }
  pg.Label(c, 16, "移動目標");
  pg.Choice(c, 16, target, {"座標", "角度", "自機", "追尾"});
  if (pg.Shown(c, 17)) {
    pg.Label(c, 17, target == 0 ? "Ｘ座標" : "角度", true);
    pg.Whole(c, 17, e.bulletTargetX[a][s], 3);
  }
  pg.Label(c, 18, "弾サイズ");
  pg.Point(c, 18, e.bulletSize[a][s], 4, 3);
  pg.Label(c, 19, "色");
  // The cast turns a negative colour into a large positive number, so -1 becomes 4294967295.
  // DrawColourLetter rejects it like any other index above 6.
  DrawColourLetter(pg, 19, static_cast<std::uint32_t>(e.bulletColour[a][s]));
  pg.Label(c, 20, "転移");
  if (e.warpCount[a][s] == 0) {
    pg.Off(c, 20);
  } else {
    pg.Byte(c, 20, e.warpCount[a][s], 2, pg.V(c));
  }
  // Only the first two characters, 反射, are drawn.
  pg.Label(c, 21, "反射近", false, 0, 2);
  if (e.reflectCount[a][s] == 0) {
    pg.Off(c, 21);
  } else {
    pg.Byte(c, 21, e.reflectCount[a][s], 2, pg.V(c));
  }
}

// Fills column 2 on field page 1, beside DrawSlotColumn and for the same slot. Most settings here
// have sub-rows that are drawn only when EditRowShown allows them.
void DrawPatternColumn(const Page& pg) {
  const Enemy& e = *pg.record;
  const std::size_t a = pg.a, s = pg.s;
  const int c = 2;
  if (pg.Shown(c, 1)) {
    pg.Label(c, 1, "同時横");
    // Off is stored as 5 here, not 0, because 0 is the first mode and is drawn as A.
    if (e.fanMode[a][s] == 5) {
      pg.Off(c, 1);
    } else {
      pg.Letter(c, 1, e.fanMode[a][s]);
    }
  }
  if (pg.Shown(c, 2)) {
    pg.Label(c, 2, "角度", true);
    pg.Point(c, 2, e.fanAngle[a][s], 4, 1);
    pg.Label(c, 3, "弾丸数", true);
    pg.Short(c, 3, e.fanCount[a][s], 4);
  }
  if (pg.Shown(c, 4)) {
    pg.Label(c, 4, "同時縦");
    pg.OnOff(c, 4, e.lineMode[a][s] != 0);
  }
  // Covers rows 5 to 7 together.
  if (pg.Shown(c, 5)) {
    pg.Label(c, 5, "初速度", true);
    pg.Point(c, 5, e.lineSpeedStep[a][s], 4, 2);
    pg.Label(c, 6, "加速度", true);
    pg.Point(c, 6, e.lineAccelerationStep[a][s], 4, 3);
    pg.Label(c, 7, "弾丸数", true);
    pg.Short(c, 7, e.lineCount[a][s], 4);
  }
  if (pg.Shown(c, 8)) {
    pg.Label(c, 8, "連弾");
    if (e.burstInterval[a][s] == 0) {
      pg.Off(c, 8);
    } else {
      pg.Short(c, 8, e.burstInterval[a][s], 4);
    }
  }
  if (pg.Shown(c, 9)) {
    pg.Label(c, 9, "角度", true);
    pg.Point(c, 9, e.burstAngle[a][s], 4, 1);
    pg.Label(c, 10, "リバース", true);
    if (e.reverseAngle[a][s] == 0.0f) {
      pg.Off(c, 10);
    } else {
      pg.Point(c, 10, e.reverseAngle[a][s], 4, 1);
    }
  }
  pg.Label(c, 11, "分裂");
  if (e.splitMode[a][s] == 0) {
    pg.Off(c, 11);
  } else {
    // The first entry only keeps the positions right: mode 0 was handled above, so 1 picks 消滅分裂
    // and 2 picks 残存分裂.
    pg.Choice(c, 11, e.splitMode[a][s], {"", "消滅分裂", "残存分裂"});
  }
  // Covers the four split rows, 12 to 15.
  if (pg.Shown(c, 12)) {
    pg.Label(c, 12, "時間", true);
    pg.Short(c, 12, e.splitTime[a][s], 3);
    pg.Label(c, 13, "角度", true);
    pg.Point(c, 13, e.splitAngle[a][s], 4, 1);
    pg.Label(c, 14, "個数", true);
    pg.Short(c, 14, e.splitCount[a][s], 2);
    pg.Label(c, 15, "回数", true);
    pg.Short(c, 15, e.splitRepeat[a][s], 2);
  }
  if (pg.Shown(c, 16)) {
    pg.Label(c, 16, "変化");
    pg.OnOff(c, 16, e.change[a][s] != 0);
  }
  pg.Label(c, 17, "消滅");
  pg.OnOff(c, 17, e.vanish[a][s] != 0);
  pg.Label(c, 18, "重力");
  pg.Point(c, 18, e.gravity[a][s], 4, 2);
  pg.Label(c, 19, "渦");
  if (e.vortex[a][s] == 0.0f) {
    pg.Off(c, 19);
  } else {
    pg.Point(c, 19, e.vortex[a][s], 4, 2);
  }
}

// Fills column 1 on field page 2. These fields are indexed by the action alone, so the selected
// slot and phase pick no values here.
void DrawChildColumn(const Page& pg) {
  const Enemy& e = *pg.record;
  const std::size_t a = pg.a;
  const int c = 1;
  pg.Label(c, 1, "敵生成");
  pg.Int(c, 1, e.childDelay[a], 5);
  // Row 2 answers for the rest of the column: when it is hidden, only the delay above is drawn.
  // The rows under 同時横 and 同時縦 have further conditions of their own.
  if (!pg.Shown(c, 2)) return;
  pg.Label(c, 2, "タイプ");
  pg.Letter(c, 2, e.childRecord[a]);
  pg.Label(c, 3, "角度");
  pg.Point(c, 3, e.childAngle[a], 4, 1);
  pg.Label(c, 4, "リバース");
  if (e.childReverse[a] == 0.0f) {
    pg.Off(c, 4);
  } else {
    pg.Point(c, 4, e.childReverse[a], 4, 1);
  }
  // Takes one character from position 2, which leaves 数.
  pg.Label(c, 5, "弾丸数", false, 2, 1);
  pg.Int(c, 5, e.childCount[a], 4);
  pg.Label(c, 6, "同時横");
  // As with fanMode, 5 is the off value and 0 is drawn as A.
  if (e.childFanMode[a] == 5) {
    pg.Off(c, 6);
  } else {
    pg.Letter(c, 6, e.childFanMode[a]);
  }
  if (pg.Shown(c, 7)) {
    pg.Label(c, 7, "角度", true);
    pg.Point(c, 7, e.childFanAngle[a], 4, 1);
    pg.Label(c, 8, "弾丸数", true);
    pg.Short(c, 8, e.childFanCount[a], 3);
  }
  pg.Label(c, 9, "同時縦");
  pg.OnOff(c, 9, e.childLineMode[a] != 0);
  if (pg.Shown(c, 10)) {
    pg.Label(c, 10, "初速度", true);
    pg.Point(c, 10, e.childLineSpeedStep[a], 4, 2);
    pg.Label(c, 11, "加速度", true);
    pg.Point(c, 11, e.childLineAccelerationStep[a], 4, 3);
    pg.Label(c, 12, "弾丸数", true);
    pg.Short(c, 12, e.childLineCount[a], 3);
  }
}

// Difficulties 1 to 4 give P, K, Q and X; any other value draws no letter. The fixed x of 500 lies
// between column 3's label and value, and the letter turns red together with its row.
void DrawDifficultyLetter(const Page& pg, int row) {
  static constexpr int kLetters[4] = {'P' - 'A', 'K' - 'A', 'Q' - 'A', 'X' - 'A'};
  if (g_Difficulty < 1 || g_Difficulty > 4) return;
  pg.pen.Letter(kLetters[g_Difficulty - 1], kGlyph, 500.0f, EditorRowY(row), pg.Colour(row, 3));
}

// Layout indexes count from 1: index 1 reads element 0 and kLayoutSize reads the last. Anything
// outside gives 0 instead of reading past the array.
std::int8_t LayoutByte(const std::array<std::int8_t, kLayoutSize>& layout, int index) {
  return index >= 1 && index <= kLayoutSize ? layout[static_cast<std::size_t>(index - 1)] : 0;
}

// Fills column 3 on every field page. It reads only editor state and never pg.record, so it can
// run when no record is selected.
void DrawCommandColumn(const Page& pg) {
  const int c = 3;
  pg.Label(c, 1, "ソート");
  if (g_EditorSortMode == 0) {
    // Draws the last two characters, 時間. A sort mode other than 0 or 1 leaves the label alone.
    pg.Word(c, 1, "生成時間", 2, 2);
  } else if (g_EditorSortMode == 1) {
    pg.Word(c, 1, "タイプ");
  }
  pg.Label(c, 2, "コピー");
  // An index from 0 shown from 1, as is the first record to clear below.
  pg.Int(c, 2, g_EditorPasteFirst + 1, 3);
  pg.Label(c, 3, "個数", true);
  pg.Int(c, 3, g_EditorPasteCount, 3);
  pg.Label(c, 4, "生成時", true);
  pg.Int(c, 4, g_EditorPasteTimeStep, 5);
  pg.Label(c, 5, "初Ｘ座", true);
  pg.Whole(c, 5, g_EditorPasteXStep, 3);
  pg.Label(c, 6, "初Ｙ座", true);
  pg.Whole(c, 6, g_EditorPasteYStep, 3);
  pg.Label(c, 7, "初速度", true);
  pg.Point(c, 7, g_EditorPasteSpeedStep, 4, 2);
  pg.Label(c, 8, "加速度", true);
  pg.Point(c, 8, g_EditorPasteAccelStep, 4, 3);
  pg.Label(c, 9, "クリア");
  pg.Int(c, 9, g_EditorClearFirst + 1, 3);
  pg.Label(c, 10, "個数", true);
  const auto clearCount = static_cast<std::int8_t>(g_EditorClearCount);
  // A count of 99 is drawn as a number, while 100 is drawn as 全て.
  if (clearCount < 100) {
    pg.Byte(c, 10, clearCount, 3, pg.V(c));
  } else {
    pg.Word(c, 10, "全て");
  }
  pg.Label(c, 11, "登録");
  pg.Short(c, 11, static_cast<std::int16_t>(g_EditorSpawnFirst), 3);
  pg.Label(c, 12, "個数", true);
  pg.Short(c, 12, static_cast<std::int16_t>(g_EditorSpawnCount), 3);
  pg.Label(c, 13, "セーブ");
  DrawDifficultyLetter(pg, 13);
  // The save row takes its number from g_ScreenPhase and the load row from g_EditorLoadSlot, so
  // the two change independently.
  pg.Byte(c, 13, static_cast<std::int8_t>(g_ScreenPhase), 2, pg.V(c));
  pg.Label(c, 14, "ロード");
  DrawDifficultyLetter(pg, 14);
  pg.Byte(c, 14, static_cast<std::int8_t>(g_EditorLoadSlot), 2, pg.V(c));
  pg.Label(c, 15, "生時変更");
  pg.Int(c, 15, g_EditorTimeShift, 4);
  pg.Label(c, 16, "開始時間");
  pg.Int(c, 16, g_EditorStartFrame, 5);
  const char* layoutLabels[3] = {"近景", "中景", "遠景"};
  const int indices[3] = {g_EditorNearIndex, g_EditorMiddleIndex, g_EditorFarIndex};
  // Labels, indexes and layouts are matched by position, so all three lists must keep the order
  // near, middle, far. Pointers are used so that the layouts are not copied for each draw.
  const std::array<std::int8_t, kLayoutSize>* layouts[3] = {&g_NearLayout, &g_MiddleLayout, &g_FarLayout};
  for (int i = 0; i < 3; ++i) {
    const int row = 17 + i;
    pg.Label(c, row, layoutLabels[i]);
    // The index goes between label and value, and the byte stored at that index goes in the value
    // place. Both turn red together, since they are one cell to the cursor.
    DrawEditorInt(pg.pen.device, pg.pen.quad, indices[i], 3, kGlyph, 515.0f, EditorRowY(row), pg.Colour(row, c));
    pg.Byte(c, row, LayoutByte(*layouts[i], indices[i]), 2, pg.V(c));
  }
  // These two rows have no value. Their labels start further right than the column's label x, so
  // they go straight to the pen instead of through Label.
  pg.pen.Label("登録画面", kGlyph, 495.0f, EditorRowY(20), pg.Colour(20, c));
  pg.pen.Label("ボタン", kGlyph, 505.0f, EditorRowY(21), pg.Colour(21, c));
}

}  // namespace

// Draws the whole page once. Without a device it returns before anything is drawn, and the render
// state step at the end is skipped too.
void DrawEditorEditPage(DeviceContext& context, RenderResources& resources) {
  plat::GraphicsDevice* device = context.Get();
  if (device == nullptr) return;
  // An index outside g_EditPage gives null rather than a bad reference; an empty page gives null
  // for every index.
  const Enemy* record = g_EditorRecord >= 0 && g_EditorRecord < static_cast<int>(g_EditPage.size())
                            ? &g_EditPage[static_cast<std::size_t>(g_EditorRecord)]
                            : nullptr;
  // Action, slot and phase are checked together because the columns use them as array indexes
  // without further tests. If one does not fit, the record is dropped and only the header and
  // command column are drawn.
  const bool selectionFits = g_EditorAction >= 0 && g_EditorAction < kEnemyActions && g_EditorSlot >= 0 &&
                             g_EditorSlot < kEnemyCells && g_EditorPhase >= 0 && g_EditorPhase <= 1;
  // The values are matched to Page's members by position, so reordering the members means
  // reordering this list. a, s and p share one type, and a swap among them would compile
  // unnoticed.
  Page pg{EditorPen{device, resources.sharedQuad},
          g_EditorLink == 0 ? kEditorWhite : kEditorLinkColour,
          selectionFits ? record : nullptr,
          EditRowQuery{g_EditorFieldPage, 1, g_EditorAction, g_EditorSlot, g_EditorPhase},
          static_cast<std::size_t>(selectionFits ? g_EditorAction : 0),
          static_cast<std::size_t>(selectionFits ? g_EditorSlot : 0),
          static_cast<std::size_t>(selectionFits ? g_EditorPhase : 0)};
  DrawHeader(pg);
  if (pg.record != nullptr) {
    if (g_EditorFieldPage == 0) {
      DrawRecordColumn(pg);
      DrawActionColumn(pg);
    } else if (g_EditorFieldPage == 1) {
      DrawSlotColumn(pg);
      DrawPatternColumn(pg);
    } else if (g_EditorFieldPage == 2) {
      DrawChildColumn(pg);
    }
  }
  DrawCommandColumn(pg);
  ApplyDefaultRenderStatesIfDue(device);
}
