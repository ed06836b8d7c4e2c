/*
 * Draws two editor screens: the register page and the button assignment page. Each entry point
 * takes the device from its context, stops if there is none, and packs device and shared quad into
 * an EditorPen for the drawing calls. The register page shows the stage number, then the live
 * enemies or the heroine's parameters as g_EditorRegisterView says, then the command menu. What is
 * shown and which entry is red comes from editor globals that the code here only reads, so input
 * handling must agree with the row and column numbers used here.
 */
#include <cstddef>
#include <vector>

#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/input_devices.h"
#include "core/renderer.h"
#include "core/ui_texts.h"
#include "core/draw_primitives.h"
#include "editor/edit_page.h"
#include "editor/editor_glyphs.h"
#include "core/editor_numbers.h"
#include "editor/editor_state.h"
#include "world/enemy_record.h"
#include "records/save_data.h"
#include "stage/game_setup.h"
#include "stage/live_enemies.h"

namespace {

constexpr float kGlyph = 20.0f;
constexpr int kListRows = 20;

std::uint32_t Selected(bool on) { return on ? kEditorRed : kEditorWhite; }

void DrawLiveEnemyList(const EditorPen& pen) {
  const float head = 50.0f;
  pen.device->SetFVF(kScreenVertexFormat);
  DrawGlyphRow(pen.device, pen.quad, g_NumberMarkGlyphs.Data(), g_NumberMarkGlyphs.Count(), kGlyph, 30.0f, head,
               kEditorWhite);
  pen.Label("生成時間", kGlyph, 110.0f, head, kEditorWhite);
  pen.Label("タイプ", kGlyph, 220.0f, head, kEditorWhite);
  pen.Label("初Ｘ座標", kGlyph, 320.0f, head, kEditorWhite, 0, 3);
  pen.Label("初Ｙ座標", kGlyph, 420.0f, head, kEditorWhite, 0, 3);
  // A negative offset counts as 0, which keeps the index offset + r - 1 from going below 0 in the
  // loop.
  const int offset = g_EditorListOffset > 0 ? g_EditorListOffset : 0;
  const std::vector<Task*> order = LiveEnemiesBySpawnTime(offset + kListRows);
  // Rows count from 1 because the menu cursor does. With offset 40, row 1 shows order[40] under
  // the number 41. The size test comes first, so a short or empty list just leaves the remaining
  // rows blank.
  for (int r = 1; offset + r - 1 < static_cast<int>(order.size()) && r <= kListRows; ++r) {
    const Enemy* e = RecordOfEnemy(order[static_cast<std::size_t>(offset + r - 1)]);
    const float y = head + 20.0f * static_cast<float>(r);
    // The cursor number alone is ambiguous, as the page menu uses the same rows in column 2.
    // Testing the column keeps only one side red.
    const std::uint32_t colour = Selected(g_MenuCursor == r && g_MenuColumn == 1);
    DrawEditorInt(pen.device, pen.quad, offset + r, 3, kGlyph, 60.0f, y, colour);
    // The digits are 16 high in a row of 20; the extra 2 is half the difference and centres them.
    DrawEditorInt(pen.device, pen.quad, e->spawnTime, 5, 16.0f, 174.0f, y + 2.0f, colour);
    pen.Letter(e->kind, kGlyph, 240.0f, y, colour);
    DrawEditorFloatValue(pen.device, pen.quad, e->startX, 3, kGlyph, 360.0f, y, colour);
    DrawEditorFloatValue(pen.device, pen.quad, e->startY, 3, kGlyph, 460.0f, y, colour);
  }
}

// Parameter k of the selected heroine in editor units.
float ParamFloat(int k, int heroine) { return g_ParamEditTable.GetFloat(k, heroine); }
// Integer reading of the same table, used for the Int2 rows: parameters 3, 4 and 10.
std::int32_t ParamInt(int k, int heroine) { return g_ParamEditTable.GetInt(k, heroine); }

// Row 1 holds the heroine number and the mark of her variant, rows 2 to 21 the entries of kRows. A
// value is looked up by the parameter number stored in its entry, not by its place in the list.
void DrawHeroineParameters(const EditorPen& pen) {
  const int h = SelectedHeroine();
  const bool first = SelectedArsMagnaVariant() != 0;
  auto colour = [](int row) { return Selected(g_MenuCursor == row && g_MenuColumn == 1); };
  const float v = 185.0f;
  pen.Label("主人公", kGlyph, 15.0f, EditorRowY(1), colour(1));
  DrawEditorInt(pen.device, pen.quad, h, 1, kGlyph, 165.0f, EditorRowY(1), colour(1));
  const GlyphText& mark = g_VariantMarkGlyphs[first ? 0 : 1];
  DrawGlyphRow(pen.device, pen.quad, mark.Data(), mark.Count(), kGlyph, v, EditorRowY(1), colour(1));
  // Comes after row 1 on purpose of order: a heroine number out of range is still shown, but never
  // used to read the parameter table.
  if (h < 1 || h > HeroineParamTable::kHeroines) return;

  // The figures in a Point name are the two numbers handed to DrawEditorFloat: Point43 passes 4
  // and 3. Whole and Int names carry their single digit count.
  enum class Form { Whole3, Point41, Point31, Int2, Whole5, Point43, Point21 };
  struct Row {
    const char* label;
    int param;
    Form form;
  };
  // Entry i sits on cursor row i + 2, so inserting or moving an entry shifts the rows the cursor
  // refers to. The size 20 is repeated in the loop below and both must change together. Parameter
  // 14 has no entry; it shares the row of 13.
  static const Row kRows[20] = {
      {"射撃攻撃", 0, Form::Whole3},  {"射撃角度", 1, Form::Point41}, {"射撃速度", 2, Form::Point31},
      {"射撃間隔", 3, Form::Int2},    {"射撃弾数", 4, Form::Int2},    {"ＳＳ攻撃", 5, Form::Whole3},
      {"ＳＳ範囲", 6, Form::Point41}, {"ＳＳ充填", 7, Form::Point31}, {"近接回復", 8, Form::Point31},
      {"近接攻撃", 9, Form::Whole3},  {"近接持続", 10, Form::Int2},   {"近接距離", 11, Form::Point41},
      {"近接角度", 12, Form::Point41}, {"ＡＡ攻撃", 13, Form::Whole5}, {"ＡＧ回復", 15, Form::Point43},
      {"通常移動", 16, Form::Point21}, {"射撃移動", 17, Form::Point21}, {"近接移動", 18, Form::Point21},
      {"自機防御", 19, Form::Whole3}, {"自機判定", 20, Form::Point21},
  };
  for (int i = 0; i < 20; ++i) {
    const int row = i + 2;
    const Row& r = kRows[i];
    // One row serves two parameters: it shows 13 when the variant is nonzero and 14 when it is 0.
    const int k = r.param == 13 && !first ? 14 : r.param;
    const float y = EditorRowY(row);
    const std::uint32_t c = colour(row);
    pen.Label(r.label, kGlyph, 15.0f, y, c);
    switch (r.form) {
      case Form::Whole3:
        DrawEditorFloatValue(pen.device, pen.quad, ParamFloat(k, h), 3, kGlyph, v, y, c);
        break;
      case Form::Whole5:
        DrawEditorFloatValue(pen.device, pen.quad, ParamFloat(k, h), 5, kGlyph, v, y, c);
        break;
      case Form::Int2:
        DrawEditorInt(pen.device, pen.quad, ParamInt(k, h), 2, kGlyph, v, y, c);
        break;
      case Form::Point41:
        DrawEditorFloat(pen.device, pen.quad, ParamFloat(k, h), 4, kGlyph, v, y, c, 1);
        break;
      case Form::Point31:
        DrawEditorFloat(pen.device, pen.quad, ParamFloat(k, h), 3, kGlyph, v, y, c, 1);
        break;
      case Form::Point43:
        DrawEditorFloat(pen.device, pen.quad, ParamFloat(k, h), 4, kGlyph, v, y, c, 3);
        break;
      case Form::Point21:
        DrawEditorFloat(pen.device, pen.quad, ParamFloat(k, h), 2, kGlyph, v, y, c, 1);
        break;
    }
  }
}

// The commands fill rows 1 to 10 of column 2. Rows 2, 4, 5 and 6 also show the number their
// command works with, so the cases below are tied to the order of kItems.
void DrawPageMenu(const EditorPen& pen) {
  static const char* const kItems[10] = {"開始", "削除", "編集画面", "コピー", "セーブ",
                                         "ロード", "クリア", "ボタン", "アルカナ", "終了"};
  for (int row = 1; row <= 10; ++row) {
    const float y = EditorRowY(row);
    const std::uint32_t c = Selected(g_MenuCursor == row && g_MenuColumn == 2);
    pen.Label(kItems[row - 1], kGlyph, 510.0f, y, c);
    switch (row) {
      case 2:
        DrawEditorInt(pen.device, pen.quad, g_EditorDeleteIndex, 3, kGlyph, 610.0f, y, c);
        break;
      case 4:
        // This index is held from 0 and shown from 1: a stored 0 appears as 1. The delete index
        // above is shown as stored.
        DrawEditorInt(pen.device, pen.quad, g_EditorPasteFirst + 1, 3, kGlyph, 610.0f, y, c);
        break;
      case 5:
        DrawEditorSignedByte(pen.device, pen.quad, static_cast<std::int8_t>(g_ScreenPhase), 2, kGlyph, 610.0f, y, c);
        break;
      case 6:
        DrawEditorSignedByte(pen.device, pen.quad, static_cast<std::int8_t>(g_EditorLoadSlot), 2, kGlyph, 610.0f, y,
                             c);
        break;
      default:
        break;
    }
  }
}

}  // namespace

void DrawEditorRegisterPage(DeviceContext& context, RenderResources& resources) {
  plat::GraphicsDevice* device = context.Get();
  if (device == nullptr) return;
  const EditorPen pen{device, resources.sharedQuad};
  pen.Label("ステージ", 40.0f, 10.0f, 10.0f, kEditorWhite);
  DrawEditorSignedByte(device, pen.quad, static_cast<std::int8_t>(g_Stage), 1, 40.0f, 170.0f, 10.0f, kEditorWhite);
  // Any other view value draws neither body, yet the stage number and the menu still appear.
  if (g_EditorRegisterView == 0) {
    DrawLiveEnemyList(pen);
  } else if (g_EditorRegisterView == 1) {
    DrawHeroineParameters(pen);
  }
  DrawPageMenu(pen);
  ApplyDefaultRenderStatesIfDue(device);
}

// Rows 1 to 10 are commands, and the row number is also the value looked for in g_EditorButtonMap.
// Reordering the rows would therefore change which button each one shows.
void DrawEditorButtonPage(DeviceContext& context, RenderResources& resources) {
  plat::GraphicsDevice* device = context.Get();
  if (device == nullptr) return;
  const EditorPen pen{device, resources.sharedQuad};
  constexpr float kBig = 40.0f;
  // Row 1 lies at 20 and row 10 at 380; the exit entry at 420 continues the same spacing as row
  // 11.
  auto y = [](int row) { return 20.0f + 40.0f * static_cast<float>(row - 1); };
  auto digit = [&](int d, float x, float top, std::uint32_t c) {
    DrawEditorInt(device, pen.quad, d, 1, kBig, x, top, c);
  };
  for (int row = 1; row <= 10; ++row) {
    const float top = y(row);
    const std::uint32_t c = Selected(g_MenuCursor == row);
    // Six step commands, in pairs of plus (odd row) and minus (even row). Each pair adds a zero:
    // rows 1 and 2 read 1, rows 3 and 4 read 10, rows 5 and 6 read 100.
    if (row <= 6) {
      pen.Label(row % 2 == 1 ? "＋" : "－", kBig, 110.0f, top, c);
      digit(1, 150.0f, top, c);
      if (row >= 3) digit(0, 190.0f, top, c);
      if (row >= 5) digit(0, 230.0f, top, c);
    } else if (row == 7) {
      pen.Label("クリア", kBig, 110.0f, top, c);
    } else if (row == 8) {
      // Letters are given as an index from 'A' = 0, so B is 1 and S is 18.
      pen.Letter('B' - 'A', kBig, 110.0f, top, c);
      pen.Letter('S' - 'A', kBig, 150.0f, top, c);
    } else if (row == 9) {
      pen.Label("敵←→弾", kBig, 110.0f, top, c);
    } else {
      pen.Label("決定", kBig, 110.0f, top, c);
    }
    pen.Label("ボタン", kBig, 330.0f, top, c);
    // The last entry that carries the row's command counts.
    int button = 0;
    // The scan does not stop at a match: if entries 2 and 5 both hold this row, button 6 is shown.
    // With no match the number stays 0.
    for (int i = 0; i < 16; ++i) {
      if (g_EditorButtonMap[i] == row) button = i + 1;
    }
    DrawEditorSignedByte(device, pen.quad, static_cast<std::int8_t>(button), 2, kBig, 490.0f, top, c);
  }
  pen.Label("終了", kBig, 250.0f, 420.0f, Selected(g_MenuCursor == 11));
  ApplyDefaultRenderStatesIfDue(device);
}
