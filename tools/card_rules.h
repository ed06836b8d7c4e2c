// What each Minor Arcana card does once complete and how it is earned, as
// the card texts of the pack say it.
#pragma once

#include <array>
#include <string>

namespace packtool {

enum class CardEffect {
  None,
  Continues,
  StageSelect,
  ReplayCollect,
  ReplaySave,
  BossStart,
  Difficulty3,
  Difficulty4,
  AllTexts,  // the gallery shows every card's special and condition
};

enum class CardCondition {
  BossForm,         // a = stage, b = the form (1..3) got through
  MidBoss,          // the stage-6 mid-boss got through
  Clear,            // a = difficulty, b = heroine 1..3
  ClearSet,         // a = difficulty: all three heroines' cards of it
  ClearNoContinue,  // a = difficulty
  ClearNoHit,       // a = difficulty
  Score,            // a = billions
  Beat,             // a = the chain count
  Continues,        // a = continues in all
  PlayTime,         // a = seconds of play in all
  AllOthers,        // every other card complete
};

struct CardRule {
  CardEffect effect = CardEffect::None;
  int effectValue = 0;  // continues added
  CardCondition condition = CardCondition::AllOthers;
  int a = 0;
  int b = 0;
  bool operator==(const CardRule&) const = default;
};

inline constexpr int kCardRuleCount = 56;
const std::array<CardRule, kCardRuleCount>& CardRules();

// The text lines of a card (UTF-8, full-width).
std::string CardEffectText(const CardRule& rule);
std::string CardConditionText(const CardRule& rule);

}  // namespace packtool
