// The first boss through the stage's own world update: three forms, each
// beaten once it has made its entrance, a title card for each later form
// (stepped as the draw pass steps it), the defeat sequence and the result
// with its cards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boss/arcana_grants.h"
#include "boss/boss_test_support.h"
#include "core/heroine_choice.h"
#include "records/arcana_collection.h"
#include "stage/world_update.h"

namespace {

using namespace boss_test;

class BossStageTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    for (int i = 0; i < kArcanaCardCount; ++i) g_ArcanaCards[static_cast<std::size_t>(i)] = ArcanaCard{i, 0, 0, 0};
    InitArcanaCollection();
    SelectedHeroine() = 1;
    SelectedArsMagnaVariant() = 1;
    g_PlayerDate.life = 80.0f;
    g_PlayerDate.score = 0;
    g_PlayerDate.scoreBillions = 0;
  }
  void TearDown() override {
    InitArcanaCollection();
    SelectedHeroine() = 1;
    SelectedArsMagnaVariant() = 0;
    BossTest::TearDown();
  }
};

TEST_F(BossStageTest, TheFirstBossFromItsEntranceToTheStageResult) {
  MakeBoss(Tail(5), 0);
  std::vector<std::string> seen;
  int cards = 0;
  int frames = 0;
  int lastForm = -1;
  while (g_GameState == GameState::BossBattle && frames < 5000) {
    ++frames;
    if (g_BossTitleCardState != 0) {
      // The card runs while the field stands; the draw steps it.
      CardFrame card;
      StepBossTitleCard(card);
      if (g_BossTitleCardState == 0) ++cards;
    }
    UpdateStgWorld();
    if (Boss* b = FirstBossOfList()) {
      if (b->form != lastForm) {
        lastForm = b->form;
        seen.push_back("form " + std::to_string(b->form) + " at " + std::to_string(static_cast<int>(b->x)));
      }
      // Beaten as soon as it stands at its post and fights; the next form
      // comes where it stood and slides to the nearer post.
      if (b->action == 0 && b->defeated == 0) b->definition->durability = 0.0f;
      if (b->defeated != 0 && seen.back() != "defeated") seen.push_back("defeated");
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"form 0 at 700", "form 1 at 488", "form 2 at 588", "defeated"}));
  EXPECT_EQ(cards, 2);
  EXPECT_EQ(g_GameState, GameState::StageResult);
  EXPECT_TRUE(g_BossList->Empty());
  EXPECT_EQ(g_BossDefeated, 0);
  // The cards of forms 1 and 2 at difficulty 1, a clean fight.
  EXPECT_EQ(g_ArcanaCards[14].pieces, 64);
  EXPECT_EQ(g_ArcanaCards[52].pieces, 64);
  // The tally: life 80 gives 40,000; the time left of forms 1 and 2 banked.
  EXPECT_EQ(g_LifeBonus, 40000);
  EXPECT_GT(g_TimeBonus, 0);
  EXPECT_EQ(g_PlayerDate.score, g_LifeBonus + g_TimeBonus + g_NoEscapeBonus + g_NoArsMagnaBonus);
}

}  // namespace
