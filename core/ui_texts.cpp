/*
 * Holds the fixed texts of the interface as global glyph sets and turns them into textures.
 * Constructing a GlyphText only reserves its glyph entries; BuildUiTextTextures fills them once
 * there is a device, and ReleaseUiTextTextures lets them go. Both walk the table of
 * UiTextBuildOrder, while the editor's labels stay outside it and are built in editor mode only. A
 * new text outside the editor therefore needs its definition and an entry in that table.
 */
#include "core/ui_texts.h"

#include <cstdlib>
#include <iterator>

#include "core/asset_names.h"
#include "core/globals.h"

// Reserves one entry for each character that CountCp932Chars finds. The count is taken from the
// parameter, not from the member, so it does not depend on the order in which the members are
// initialised. The text pointer is kept, so the string must outlive the object, as a literal does.
GlyphText::GlyphText(const char* t, int h)
    : text(t), height(h), glyphs(static_cast<std::size_t>(CountCp932Chars(t))) {}

// For the globals here this runs at program end, after std::exit as well. The same entries may
// have gone through ReleaseUiTextTextures already, so ReleaseGlyphTextures has to cope with
// entries that were released or never built.
GlyphText::~GlyphText() { ReleaseGlyphTextures(glyphs.data(), Count()); }

// The input prompt, which has to stay the first group in UiTextBuildOrder because
// BuildUiTextTextures treats it on its own.
GlyphText g_PushShotKeyGlyphs{"PushShotkey!!", 32};

GlyphText g_DifficultyNameGlyphs[4] = {{"Page", 32}, {"Knight", 32}, {"Queen", 32}, {"King", 32}};

// A heading, then the remarks on the difficulties from easiest to hardest, in a playful voice.
// They take 2, 3, 2 and 3 lines, so they start at entries 1, 3, 6 and 8. The other two comment
// tables divide differently, so an index does not carry over from one to another.
GlyphText g_DifficultyCommentGlyphs1[11] = {
    {"難易度設定だよっ！！", 32},
    {"ちょっとおとなしめの難易度だよっ", 32},
    {"まずはこれでゲームに慣れてみてねっ！！", 32},
    {"ふつーくらいの難易度だよっ", 32},
    {"ゲームに慣れてきたらぜひぜひ", 32},
    {"この難易度に挑戦してみてねっ！！", 32},
    {"すんご～～い難しいらしいよ？", 32},
    {"わたしはあまり挑戦したくないかも……", 32},
    {"生きながらにして地獄が見れるんだって！", 32},
    {"しかも一歩間違えれば即天国行き！！", 32},
    {"……やめとこ？ねっ？", 32},
};

// The same subject in a terse voice: a heading, then two lines for each difficulty, starting at
// entries 1, 3, 5 and 7.
GlyphText g_DifficultyCommentGlyphs2[9] = {
    {"難易度設定", 32},
    {"Ｐａｇｅ。小姓。騎士見習い", 32},
    {"このゲームに慣れるには最適", 32},
    {"Ｋｎｉｇｈｔ。騎士。手練の戦士", 32},
    {"攻略にはそれ相応の技量が必要", 32},
    {"Ｑｕｅｅｎ。女王。君臨せし者", 32},
    {"挑戦には決死の覚悟が必要", 32},
    {"Ｋｉｎｇ。王。この世の絶対者", 32},
    {"平穏を望むなら関わらない方が身の為", 32},
};

// The same in a haughty voice, with 2, 2, 2 and 3 lines starting at entries 1, 3, 5 and 7; only
// the hardest has a third line.
GlyphText g_DifficultyCommentGlyphs3[10] = {
    {"難易度設定よ", 32},
    {"比較的易しい難易度らしいわ", 32},
    {"この程度なら私にかかれば楽勝ね", 32},
    {"そこそこ攻略し甲斐のある難易度みたいね", 32},
    {"まっ、肩慣らしには良いんじゃないかしら", 32},
    {"上から二番目の難易度らしいわ", 32},
    {"やはりこのくらいの歯応えは欲しいわよね", 32},
    {"弾幕に死神が宿ると噂される難易度よ", 32},
    {"本当の死神が誰なのか", 32},
    {"改めて知らしめる必要がありそうね", 32},
};

// Six attacks, each a name followed by two lines of effect. The first two have a single name line
// and take three entries; the other four have a second name line and take four. They start at 0,
// 3, 6, 10, 14 and 18.
GlyphText g_ArsMagnaTextGlyphs[22] = {
    {"断罪の剣（せーっの）", 32},
    {"クロスレンジ判定の画面横断攻撃", 32},
    {"暫くの間クロスレンジ攻撃の性能ＵＰ", 32},
    {"裁断の天秤（どっかーん）", 32},
    {"画面全体攻撃", 32},
    {"効果時間長・無敵時間長", 32},
    {"焼けた槌", 32},
    {"MeteoSwarm", 32},
    {"画面全体攻撃", 32},
    {"効果時間長・無敵時間長", 32},
    {"環なす盟友", 32},
    {"Rizomata", 32},
    {"精霊による攻撃＆加護により自機性能ＵＰ", 32},
    {"攻撃を受けると精霊が解放される", 32},
    {"死を想え", 32},
    {"-MementMori-", 32},
    {"闇の結界で自機周辺を攻撃", 32},
    {"自分以外の行動速度が二分の一になる", 32},
    {"死の舞踏", 32},
    {"-LaDanseMacabre-", 32},
    {"闇の結界で自機周辺を攻撃", 32},
    {"クロスレンジ攻撃で精気を吸収する", 32},
};

GlyphText g_SpeakerNameGlyphs[14] = {
    {"シオラ", 32},   {"ラピス", 32},   {"トレーズ", 32}, {"正義", 32},   {"謎の青年", 32},
    {"マリア", 32},   {"ナギ", 32},     {"ウシャンカ", 32}, {"シャプカ", 32}, {"月", 32},
    {"イヴェール", 32}, {"女子生徒", 32}, {"海賊", 32},     {"教師", 32},
};

// The characters stand in ascending order, so the glyph of a digit has the digit as its index, and
// a letter's index is its distance from the first letter. The alphabets below follow the same
// rule.
GlyphText g_WideDigitGlyphs{"０１２３４５６７８９", 40};
GlyphText g_WideCapitalGlyphs{"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ", 40};
GlyphText g_WideSmallGlyphs{"ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ", 40};
GlyphText g_CapitalGlyphs{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 40};
GlyphText g_SmallGlyphs{"abcdefghijklmnopqrstuvwxyz", 40};
GlyphText g_SlashGlyph{"/", 40};
GlyphText g_ColonGlyph{":", 40};
GlyphText g_NoteGlyph{"♪", 40};

GlyphText g_VariantMarkGlyphs[2] = {{"正", 32}, {"逆", 32}};
// The four difficulty names run together: two characters each for the first three and one for the
// last, so they start at glyphs 0, 2, 4 and 6.
GlyphText g_DifficultyKanjiGlyphs{"小姓騎士女王王", 32};

GlyphText g_GalleryCaptionGlyphs[5] = {
    {"Name", 40}, {"Special", 40}, {"Percentage", 40}, {"Condition", 40}, {"Story", 40}};
// Each numeral is a single character, so numeral n is glyph n - 1; the fourth is one glyph, not
// two.
GlyphText g_CardNumeralGlyphs{"ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩ", 40};
// The names differ in length, one character for the first two and two for the others, so a width
// has to come from Count().
GlyphText g_CardSuitGlyphs[4] = {{"剣", 40}, {"杖", 40}, {"聖杯", 40}, {"護符", 40}};
GlyphText g_PopupCaptionGlyphs[5] = {
    {"Obtain", 40}, {"MinorArcana", 40}, {"Piece", 40}, {"Complete", 40}, {"Collecting", 40}};
GlyphText g_NumberMarkGlyphs{"No.", 32};

// Boss names and subtitles, then the form captions; the Cyrillic lines sit
// between the Japanese ones they belong to.
GlyphText g_BossTitleGlyphs[32] = {
    {"神の家", 32},
    {"LaMaisonDieu", 32},
    {"紅蓮に焼けつく牢", 32},
    {"LaMaisondeFeu", 32},
    {"真理の胎児", 32},
    {"GolemEmeth", 32},
    {"黎明に響く産声", 32},
    {"Shemhamephorash", 32},
    {"戦車の車輪", 32},
    {"蹂躙する征服者", 32},
    {"adios", 32},
    {"Reconquista", 32},
    {"びーだま", 32},
    {"бусы", 32},
    {"おはじき", 32},
    {"хрусталик", 32},
    {"まんげきょう", 32},
    {"калейдоскоп", 32},
    {"形態移行：部分月食", 32},
    {"形態移行：皆既月食", 32},
    {"形態移行：半影月食", 32},
    {"MODE：PartialEclipse", 32},
    {"MODE：TotalEclipse", 32},
    {"MODE：PenumbralEclipse", 32},
    {"崩落する螺旋", 32},
    {"櫛風沐雨", 32},
    {"鬼哭啾啾", 32},
    {"黄昏風景", 32},
    {"LaTourdeBabel", 32},
    {"ヤマヌアメ", 32},
    {"ナゲクテン", 32},
    {"オワルソラ", 32},
};

// Credits: the people of a release go here; these are placeholders.
GlyphText g_CreditStaffGlyphs[12] = {
    {"スタッフＡ", 32}, {"スタッフＢ", 32}, {"スタッフＣ", 32}, {"スタッフＤ", 32},
    {"スタッフＥ", 32}, {"スタッフＦ", 32}, {"スタッフＧ", 32}, {"スタッフＨ", 32},
    {"スタッフＩ", 32}, {"スタッフＪ", 32}, {"スタッフＫ", 32}, {"スタッフＬ", 32},
};
GlyphText g_CreditIllustratorCaptionGlyphs{"Illustrator", 32};
GlyphText g_CreditIllustratorGlyphs[8] = {
    {"絵師Ａ", 32}, {"絵師Ｂ", 32}, {"絵師Ｃ", 32}, {"絵師Ｄ", 32},
    {"絵師Ｅ", 32}, {"絵師Ｆ", 32}, {"絵師Ｇ", 32}, {"絵師Ｈ", 32},
};

// Leaves out five of the speakers in g_SpeakerNameGlyphs, so the indices differ: マリア is entry 3
// here and entry 5 there.
GlyphText g_EndingCastGlyphs[9] = {
    {"シオラ", 32}, {"ラピス", 32},   {"トレーズ", 32}, {"マリア", 32},    {"ナギ", 32},
    {"ウシャンカ", 32}, {"シャプカ", 32}, {"月", 32},     {"イヴェール", 32},
};

// The first twelve strings equal those of g_CreditStaffGlyphs, but each table has glyph textures
// of its own, so a changed name has to be changed in both.
GlyphText g_StaffRollNameGlyphs[16] = {
    {"スタッフＡ", 32}, {"スタッフＢ", 32}, {"スタッフＣ", 32}, {"スタッフＤ", 32},
    {"スタッフＥ", 32}, {"スタッフＦ", 32}, {"スタッフＧ", 32}, {"スタッフＨ", 32},
    {"スタッフＩ", 32}, {"スタッフＪ", 32}, {"スタッフＫ", 32}, {"スタッフＬ", 32},
    {"スタッフＭ", 32}, {"スタッフＮ", 32}, {"スタッフＯ", 32}, {"スタッフＰ", 32},
};
GlyphText g_StaffRollCaptionGlyphs[11] = {
    {"Cast", 32},
    {"GuestIllustrator", 32},
    {"ＢＧＭ＆サウンド調整", 32},
    {"グラフィック全般", 32},
    {"シナリオ・世界観設定", 32},
    {"Ｗｅｂ全般", 32},
    {"プログラムっぽいこと", 32},
    {"ステージ作成・バランス調整", 32},
    {"デバッグ協力", 32},
    {"SpecialThanks", 32},
    {"企画・製作", 32},
};
GlyphText g_StarMarkGlyphs{"☆", 32};

// Entries are known by position alone: 個数 stands at both 48 and 116, so the text does not identify
// a label. Inserting one in the middle shifts the index of those after it.
GlyphText g_EditorLabelGlyphs[kEditorLabelCount] = {
    {"生成時間", 32}, {"生時変更", 32}, {"敵サイズ", 32}, {"初Ｘ座標", 32}, {"初Ｙ座標", 32},
    {"耐久力", 32},   {"通常攻撃", 32}, {"突撃攻撃", 32}, {"通常近防", 32}, {"通常遠防", 32},
    {"突撃近防", 32}, {"突撃遠防", 32}, {"ＡＡ防御", 32}, {"得点", 32},     {"ＡＧ", 32},
    {"弾消滅", 32},   {"撃ち返し", 32}, {"種類", 32},     {"虚実", 32},     {"行動番号", 32},
    {"フラグ", 32},   {"変条件", 32},   {"変条数", 32},   {"変種別", 32},   {"チャージ", 32},
    {"停止", 32},     {"停止距離", 32}, {"初速度", 32},   {"加速度", 32},   {"限界速度", 32},
    {"速補正", 32},   {"移動①", 32},   {"移動②", 32},   {"移動種別", 32}, {"振動数", 32},
    {"振幅", 32},     {"ジグザグ", 32}, {"長半径", 32},   {"短半径", 32},   {"方向", 32},
    {"回遊", 32},     {"移動目標", 32}, {"Ｘ座標", 32},   {"Ｙ座標", 32},   {"敵生成", 32},
    {"ソート", 32},   {"リンク", 32},   {"コピー", 32},   {"個数", 32},     {"移目標", 32},
    {"移Ｘ座", 32},   {"移Ｙ座", 32},   {"初Ｘ座", 32},   {"初Ｙ座", 32},   {"生成時", 32},
    {"クリア", 32},   {"登録", 32},     {"セーブ", 32},   {"ロード", 32},   {"登録画面", 32},
    {"ボタン", 32},   {"アルカナ", 32}, {"終了", 32},     {"弾丸", 32},     {"攻撃力", 32},
    {"弾丸数", 32},   {"画像", 32},     {"同時横", 32},   {"角度", 32},     {"同時縦", 32},
    {"連弾", 32},     {"リバース", 32}, {"乱数弾幕", 32}, {"乱数補正", 32}, {"間隔", 32},
    {"消滅", 32},     {"反射近", 32},   {"反射壁", 32},   {"分裂", 32},     {"変化", 32},
    {"渦", 32},       {"ステージ", 40}, {"ボス", 40},     {"道中", 40},     {"エネミー", 40},
    {"タイプ", 40},   {"①②③④⑤⑥⑦⑧⑨⑩", 32}, {"＋", 32}, {"－", 32},     {"％", 32},
    {"倍", 32},       {"なし", 32},     {"本体", 32},     {"欠片", 32},     {"撃破", 32},
    {"撃＋チ", 32},   {"カウンター", 32}, {"蛇行", 32},   {"曲線", 32},     {"座標", 32},
    {"自機", 32},     {"追尾", 32},     {"全て", 32},     {"消滅分裂", 32}, {"残存分裂", 32},
    {"半透過", 32},   {"完全透過", 32}, {"開始", 32},     {"番号整理", 32}, {"編集画面", 32},
    {"ダメージ", 32}, {"経過時間", 32}, {"残弾０", 32},   {"目的座標", 32}, {"反時計", 32},
    {"時間", 32},     {"個数", 32},     {"回数", 32},     {"決定", 32},     {"敵←→弾", 32},
    {"削除", 32},     {"項目編集", 32}, {"重力", 32},     {"弾サイズ", 32}, {"色", 32},
    {"主人公", 32},   {"射撃攻撃", 32}, {"射撃角度", 32}, {"射撃速度", 32}, {"射撃間隔", 32},
    {"射撃弾数", 32}, {"ＳＳ攻撃", 32}, {"ＳＳ範囲", 32}, {"ＳＳ充填", 32}, {"近接回復", 32},
    {"近接攻撃", 32}, {"近接持続", 32}, {"近接距離", 32}, {"近接角度", 32}, {"ＡＡ攻撃", 32},
    {"ＡＧ回復", 32}, {"通常移動", 32}, {"射撃移動", 32}, {"近接移動", 32}, {"自機防御", 32},
    {"自機判定", 32}, {"転移", 32},     {"開始時間", 32}, {"近景", 32},     {"中景", 32},
    {"遠景", 32},
};

const std::vector<UiTextGroup>& UiTextBuildOrder() {
  // Made on the first call and kept. Each count repeats an array size by hand: too small a number
  // leaves the last texts without textures, too large a number runs past the array.
  static const std::vector<UiTextGroup> order = {
      {&g_PushShotKeyGlyphs, 1},
      {g_DifficultyNameGlyphs, 4},
      {g_DifficultyCommentGlyphs1, 11},
      {g_DifficultyCommentGlyphs2, 9},
      {g_DifficultyCommentGlyphs3, 10},
      {g_ArsMagnaTextGlyphs, 22},
      {g_SpeakerNameGlyphs, 14},
      {&g_WideDigitGlyphs, 1},
      {&g_WideCapitalGlyphs, 1},
      {&g_WideSmallGlyphs, 1},
      {&g_CapitalGlyphs, 1},
      {&g_SmallGlyphs, 1},
      {&g_SlashGlyph, 1},
      {&g_ColonGlyph, 1},
      {&g_NoteGlyph, 1},
      {g_VariantMarkGlyphs, 2},
      {&g_DifficultyKanjiGlyphs, 1},
      {g_GalleryCaptionGlyphs, 5},
      {&g_CardNumeralGlyphs, 1},
      {g_CardSuitGlyphs, 4},
      {g_PopupCaptionGlyphs, 5},
      {&g_NumberMarkGlyphs, 1},
      {g_BossTitleGlyphs, 32},
      {g_CreditStaffGlyphs, 12},
      {&g_CreditIllustratorCaptionGlyphs, 1},
      {g_CreditIllustratorGlyphs, 8},
      {g_EndingCastGlyphs, 9},
      {g_StaffRollNameGlyphs, 16},
      {g_StaffRollCaptionGlyphs, 11},
      {&g_StarMarkGlyphs, 1},
  };
  return order;
}

namespace {
int Build(GlyphText& t, plat::GraphicsDevice* device) {
  return BuildGlyphTextures(t.text, t.Data(), t.height, device, t.Count());
}
}  // namespace

int BuildUiTextTextures(plat::GraphicsDevice* device) {
  if (g_EditorMode != 0) {
    // Labels come before the prompt and outside the table, so a normal run spends no textures on
    // them.
    for (GlyphText& t : g_EditorLabelGlyphs) Build(t, device);
  }
  // Without the prompt no screen can ask for input: give up at once.
  if (Build(g_PushShotKeyGlyphs, device) == 0) std::exit(EXIT_FAILURE);
  const std::vector<UiTextGroup>& order = UiTextBuildOrder();
  // Starts at 1 because group 0 is the prompt built above. With another group in first place, that
  // group would be skipped and the prompt built twice.
  for (std::size_t g = 1; g < order.size(); ++g) {
    // These results are not looked at: a text that fails here does not stop the start, and the
    // function still returns 1.
    for (int i = 0; i < order[g].count; ++i) Build(order[g].texts[i], device);
  }
  return 1;
}

void ReleaseUiTextTextures() {
  for (const UiTextGroup& g : UiTextBuildOrder()) {
    for (int i = 0; i < g.count; ++i) ReleaseGlyphTextures(g.texts[i].Data(), g.texts[i].Count());
  }
  // Done whatever g_EditorMode says, so labels built earlier are let go even if the mode has
  // changed since.
  for (GlyphText& t : g_EditorLabelGlyphs) ReleaseGlyphTextures(t.Data(), t.Count());
}
