/*
 * Builds one fixed table, indexed by card number, of how a card is earned and what it does, and
 * turns a rule into its two Japanese text lines. Conditions and effects are filled in separate
 * passes over the same array, which is then kept for the whole run. The text functions work from
 * the rule handed to them and never look at the table, so a rule built elsewhere can be worded
 * too.
 */
#include "tools/card_rules.h"

#include "tools/story_texts.h"

namespace packtool {

namespace {

std::string Wide(int n) { return FullWidthNumber(n); }

// The condition calls name each of the 56 cards exactly once: 15 boss forms, 1 mid-boss, 24
// clears, 6 scores, 5 beats, 2 continues, 2 play times and the last card. Naming a card twice
// would silently keep the later rule and leave another card on the default condition.
std::array<CardRule, kCardRuleCount> MakeRules() {
  std::array<CardRule, kCardRuleCount> r{};
  auto set = [&r](int card, CardCondition condition, int a = 0, int b = 0) {
    r[static_cast<std::size_t>(card)].condition = condition;
    r[static_cast<std::size_t>(card)].a = a;
    r[static_cast<std::size_t>(card)].b = b;
  };
  // The bosses' forms 1 to 3, by stage.
  static constexpr int kFormCards[6][3] = {{14, 52, -1}, {18, 37, -1}, {48, 16, -1},
                                           {34, 22, 8},  {24, 5, 3},   {1, 7, 31}};
  for (int stage = 1; stage <= 6; ++stage) {
    for (int form = 1; form <= 3; ++form) {
      const int card = kFormCards[stage - 1][form - 1];
      // A -1 marks a form without a card; it must be skipped, since the cast to size_t would index
      // far outside the array.
      if (card >= 0) set(card, CardCondition::BossForm, stage, form);
    }
  }
  set(4, CardCondition::MidBoss);
  // The game's clear by difficulty: each heroine, all three, no continue,
  // no hit.
  static constexpr int kClear[4][6] = {
      {0, 15, 29, 43, 45, 46}, {2, 17, 32, 11, 13, 40}, {9, 19, 35, 27, 54, 12}, {10, 20, 36, 39, 25, 55}};
  for (int d = 1; d <= 4; ++d) {
    // Columns 0 to 2 are the heroines, then the set, no-continue and no-hit cards: for d = 2,
    // heroine 3 gives card 32 and the set gives card 11.
    const int* c = kClear[d - 1];
    for (int h = 1; h <= 3; ++h) set(c[h - 1], CardCondition::Clear, d, h);
    set(c[3], CardCondition::ClearSet, d);
    set(c[4], CardCondition::ClearNoContinue, d);
    set(c[5], CardCondition::ClearNoHit, d);
  }
  set(30, CardCondition::Score, 10);
  set(51, CardCondition::Score, 50);
  set(47, CardCondition::Score, 100);
  set(50, CardCondition::Score, 500);
  set(42, CardCondition::Score, 1000);
  set(26, CardCondition::Score, 2000);
  set(28, CardCondition::Beat, 100);
  set(21, CardCondition::Beat, 200);
  set(49, CardCondition::Beat, 300);
  set(44, CardCondition::Beat, 500);
  set(41, CardCondition::Beat, 777);
  set(6, CardCondition::Continues, 50);
  set(23, CardCondition::Continues, 100);
  set(33, CardCondition::PlayTime, 3600);
  set(38, CardCondition::PlayTime, 18000);
  set(53, CardCondition::AllOthers);

  // Leaves condition, a and b alone; cards not named below keep the effect None.
  auto effect = [&r](int card, CardEffect e, int value = 0) {
    r[static_cast<std::size_t>(card)].effect = e;
    r[static_cast<std::size_t>(card)].effectValue = value;
  };
  effect(6, CardEffect::Continues, 2);
  effect(23, CardEffect::Continues, 2);
  effect(52, CardEffect::StageSelect);
  effect(11, CardEffect::ReplayCollect);
  effect(33, CardEffect::ReplaySave);
  effect(38, CardEffect::BossStart);
  effect(49, CardEffect::AllTexts);
  // These are the heroine clears of difficulty 2, and the next line's those of difficulty 3, so
  // each opens the difficulty above.
  for (int card : {2, 17, 32}) effect(card, CardEffect::Difficulty3);
  for (int card : {9, 19, 35}) effect(card, CardEffect::Difficulty4);
  return r;
}

}  // namespace

const std::array<CardRule, kCardRuleCount>& CardRules() {
  // Built on the first call; the reference returned stays valid until the program ends.
  static const std::array<CardRule, kCardRuleCount> rules = MakeRules();
  return rules;
}

// Each line, its caption word included, must end left of the card's
// picture in the gallery (the card texts' check measures them).
std::string CardEffectText(const CardRule& rule) {
  std::string text = "特殊効果：";
  switch (rule.effect) {
    case CardEffect::None: return text + "なし";
    case CardEffect::Continues: return text + "コンティニュー＋" + Wide(rule.effectValue);
    case CardEffect::StageSelect: return text + "ステージセレクト";
    case CardEffect::ReplayCollect: return text + "設定でリプレイ中も収集";
    case CardEffect::ReplaySave: return text + "リプレイ保存";
    case CardEffect::BossStart: return text + "ボスから開始可能";
    case CardEffect::Difficulty3: return text + "難易度３選択可能";
    case CardEffect::Difficulty4: return text + "難易度４選択可能";
    case CardEffect::AllTexts: return text + "全カードの効果と条件表示";
  }
  return text;
}

std::string CardConditionText(const CardRule& rule) {
  const std::string text = "条件：";
  // Made from a for every condition, but used by the clear cases alone.
  const std::string difficulty = "難易度" + Wide(rule.a);
  switch (rule.condition) {
    case CardCondition::BossForm:
      // The form is printed one higher than b: card 22, with a = 4 and b = 2, reads as stage 4,
      // form 3.
      return text + "ステージ" + Wide(rule.a) + "ボス第" + Wide(rule.b + 1) + "形態突破";
    case CardCondition::MidBoss: return text + "ステージ６中ボス突破";
    case CardCondition::Clear:
      return text + difficulty + (rule.b >= 1 && rule.b <= 3 ? kHeroineNames[rule.b - 1] : "") + "でクリア";
    case CardCondition::ClearSet: return text + difficulty + "を三人でクリア";
    case CardCondition::ClearNoContinue: return text + difficulty + "ノーコンクリア";
    case CardCondition::ClearNoHit: return text + difficulty + "ノーダメージクリア";
    // The unit 億 is a hundred million, so billions are multiplied by ten: a = 50 reads 500億.
    case CardCondition::Score: return text + "スコア" + Wide(rule.a * 10) + "億点到達";
    case CardCondition::Beat: return text + "Ｂｅａｔ" + Wide(rule.a) + "到達";
    case CardCondition::Continues: return text + "コンティニュー通算" + Wide(rule.a) + "回";
    // Whole hours, any rest dropped: 18000 seconds read as 5.
    case CardCondition::PlayTime: return text + "通算プレイ時間" + Wide(rule.a / 3600) + "時間";
    case CardCondition::AllOthers: return text + "他の全カードを集める";
  }
  return text;
}

}  // namespace packtool
