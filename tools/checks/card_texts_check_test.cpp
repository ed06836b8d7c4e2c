// The card texts of the pack against the game's own grant and effect
// tables: every card's text gives what its completion does and how the game
// grants it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "boss/arcana_grants.h"
#include "flow/play_menus.h"
#include "flow/score_fold.h"
#include "frontend/arcana_gallery.h"
#include "frontend/difficulty_select.h"
#include "records/arcana_collection.h"
#include "tools/card_rules.h"
#include "tools/story_texts.h"

namespace {

using packtool::CardCondition;
using packtool::CardEffect;
using packtool::CardRule;

// The rules as the game plays them: each card's condition from the grant
// sources, each effect from the code that reads the complete card.
struct GameRules {
  std::array<CardRule, kArcanaCardCount> rules{};
  std::array<int, kArcanaCardCount> conditions{};  // how many sources grant the card
  void Grant(int card, CardCondition c, int a = 0, int b = 0) {
    ASSERT_GE(card, 0);
    ASSERT_LT(card, kArcanaCardCount);
    CardRule& r = rules[static_cast<std::size_t>(card)];
    r.condition = c;
    r.a = a;
    r.b = b;
    conditions[static_cast<std::size_t>(card)] += 1;
  }
  void Effect(int card, CardEffect e, int value = 0) {
    rules[static_cast<std::size_t>(card)].effect = e;
    rules[static_cast<std::size_t>(card)].effectValue = value;
  }
};

GameRules RulesOfTheGame() {
  GameRules g;
  for (int stage = 1; stage <= 6; ++stage) {
    for (int form = 1; form <= kBossLastForm[stage - 1]; ++form) {
      g.Grant(kBossFormCards[stage - 1][form - 1], CardCondition::BossForm, stage, form);
    }
  }
  g.Grant(kMidBossCard, CardCondition::MidBoss);
  for (int d = 1; d <= 4; ++d) {
    const ClearCards& c = kClearCards[d - 1];
    for (int h = 1; h <= 3; ++h) g.Grant(c.heroine[h - 1], CardCondition::Clear, d, h);
    g.Grant(c.set, CardCondition::ClearSet, d);
    g.Grant(c.noContinue, CardCondition::ClearNoContinue, d);
    g.Grant(c.noHit, CardCondition::ClearNoHit, d);
  }
  for (const ScoreMilestone& m : kScoreMilestones) {
    // A card milestone is reached by the billions alone.
    if (m.card < 0) continue;
    EXPECT_EQ(m.score, 0);
    g.Grant(m.card, CardCondition::Score, m.billions);
  }
  for (const BeatMilestone& m : kBeatMilestones) {
    if (m.card >= 0) g.Grant(m.card, CardCondition::Beat, m.count);
  }
  g.Grant(kCardContinuesA, CardCondition::Continues, kContinuesForCardA);
  g.Grant(kCardContinuesB, CardCondition::Continues, kContinuesForCardB);
  g.Grant(kCardReplaySave, CardCondition::PlayTime, kReplaySaveSeconds);
  g.Grant(kCardBossStart, CardCondition::PlayTime, kBossStartSeconds);
  g.Grant(kCardLast, CardCondition::AllOthers);

  g.Effect(kCardContinuesA, CardEffect::Continues, kCardContinueBonus);
  g.Effect(kCardContinuesB, CardEffect::Continues, kCardContinueBonus);
  g.Effect(kCardStageSelect, CardEffect::StageSelect);
  g.Effect(kCardReplayCollect, CardEffect::ReplayCollect);
  g.Effect(kCardReplaySave, CardEffect::ReplaySave);
  g.Effect(kCardBossStart, CardEffect::BossStart);
  g.Effect(kCardAllTexts, CardEffect::AllTexts);
  for (int card : kQueenCards) g.Effect(card, CardEffect::Difficulty3);
  for (int card : kKingCards) g.Effect(card, CardEffect::Difficulty4);
  return g;
}

TEST(CardTextsCheck, EveryCardHasOneGrantSource) {
  const GameRules game = RulesOfTheGame();
  for (int card = 0; card < kArcanaCardCount; ++card) {
    EXPECT_EQ(game.conditions[static_cast<std::size_t>(card)], 1) << "card " << card;
  }
}

TEST(CardTextsCheck, EveryCardsRuleIsTheGames) {
  const GameRules game = RulesOfTheGame();
  for (int card = 0; card < kArcanaCardCount; ++card) {
    const CardRule& tool = packtool::CardRules()[static_cast<std::size_t>(card)];
    const CardRule& played = game.rules[static_cast<std::size_t>(card)];
    EXPECT_EQ(tool.effect, played.effect) << "card " << card;
    EXPECT_EQ(tool.effectValue, played.effectValue) << "card " << card;
    EXPECT_EQ(tool.condition, played.condition) << "card " << card;
    EXPECT_EQ(tool.a, played.a) << "card " << card;
    EXPECT_EQ(tool.b, played.b) << "card " << card;
  }
}

// The pack's text, read as the gallery reads it: lines 2 and 3 of each
// card's block are its rule's effect and condition.
TEST(CardTextsCheck, ThePacksTextSaysEachCardsRule) {
  const std::string pack = packtool::MakeCardTexts();
  const auto texts =
      SplitArcanaPageText(reinterpret_cast<const std::uint8_t*>(pack.data()), pack.size());
  const GameRules game = RulesOfTheGame();
  for (int card = 0; card < kArcanaCardCount; ++card) {
    const CardRule& rule = game.rules[static_cast<std::size_t>(card)];
    std::string effect;
    std::string condition;
    ASSERT_TRUE(packtool::ToCp932(packtool::CardEffectText(rule), effect));
    ASSERT_TRUE(packtool::ToCp932(packtool::CardConditionText(rule), condition));
    const ArcanaText& text = texts[static_cast<std::size_t>(card)];
    EXPECT_EQ(text.lines[1].text, effect) << "card " << card;
    EXPECT_EQ(text.lines[2].text, condition) << "card " << card;
  }
}

// Every line the gallery writes ends before the card's picture begins,
// laid out as the gallery lays it: a card's name in the list at its rank,
// its special and condition under the list; the hidden card's text stands
// for the names of every rank and for the special and condition.
TEST(CardTextsCheck, EveryLineTheGalleryWritesEndsBeforeThePicture) {
  const std::string pack = packtool::MakeCardTexts();
  const auto texts =
      SplitArcanaPageText(reinterpret_cast<const std::uint8_t*>(pack.data()), pack.size());
  auto fits = [&texts](int record, int line, const GalleryLineLook& look) {
    const ArcanaTextLine& text = texts[static_cast<std::size_t>(record)].lines[static_cast<std::size_t>(line)];
    EXPECT_LE(GalleryLineRight(look, text.glyphCount), kGalleryPictureLeft)
        << "record " << record << ", line " << line + 1 << " (" << text.glyphCount << " glyphs from x "
        << look.x << ")";
  };
  constexpr int kHidden = kArcanaTextCount - 1;
  for (int record = 0; record < kArcanaTextCount; ++record) {
    if (record == kHidden) {
      for (int rank = 0; rank < kGalleryRanks; ++rank) fits(record, 1, GalleryNameLook(rank));
    } else {
      fits(record, 0, GalleryNameLook(record % kGalleryRanks));
    }
    fits(record, 1, GalleryDetailLook(1));
    fits(record, 2, GalleryDetailLook(2));
  }
}

}  // namespace
