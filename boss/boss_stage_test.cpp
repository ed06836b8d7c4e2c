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
  // One frame of the battle: the card, while it runs, stepped as the draw
  // pass steps it (counted when it ends), then the world update.
  static void Step(int& cards) {
    if (g_BossTitleCardState != 0) {
      CardFrame card;
      StepBossTitleCard(card);
      if (g_BossTitleCardState == 0) ++cards;
    }
    UpdateStgWorld();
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
    Step(cards);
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

namespace {

using namespace boss_test;

// The stage-2 boss through the world update: form 0 walks in and fights,
// forms 1 and 2 come where the last one stood, start with their title
// cards, and each is beaten once it fights; then the defeat and the result.
TEST_F(BossStageTest, TheSecondBossFromItsEntranceToTheStageResult) {
  g_Stage = 2;
  for (int k : {5, 4, 3}) {
    Enemy& e = Tail(k);
    // In: to the post, then a moment's stand, then the fight (action 2).
    e.changeCondition[0] = static_cast<std::int8_t>(ActionChange::TargetReached);
    e.nextAction[0] = 1;
    e.speed[0] = 4.0f;
    e.changeCondition[1] = static_cast<std::int8_t>(ActionChange::Elapsed);
    e.changeValue[1] = 10.0f;
    e.nextAction[1] = 2;
  }
  MakeSecondBoss(Tail(5), 0);
  std::vector<std::string> seen;
  int cards = 0;
  int frames = 0;
  int lastForm = -1;
  float fellAtX = 0.0f;
  float fellAtY = 0.0f;
  while (g_GameState == GameState::BossBattle && frames < 5000) {
    ++frames;
    Step(cards);
    if (g_SecondBossList->Empty()) continue;
    auto* b = static_cast<SecondBoss*>(g_SecondBossList->First());
    if (b->form != lastForm) {
      lastForm = b->form;
      seen.push_back("form " + std::to_string(b->form));
      // A later form comes where the last one fell (one frame of its
      // entrance on, at 4 pixels a frame).
      if (b->form > 0) {
        EXPECT_NEAR(b->x, fellAtX, 4.0f) << b->form;
        EXPECT_NEAR(b->y, fellAtY, 4.0f) << b->form;
        EXPECT_EQ(b->definition->nearDefence, 9999) << b->form;
      }
    }
    if (b->action == 2 && b->timerRunning != 0 && b->defeated == 0) {
      b->definition->durability = 0.0f;
      fellAtX = b->hitCentre[0];
      fellAtY = b->hitCentre[1];
    }
    if (b->defeated != 0 && seen.back() != "defeated") seen.push_back("defeated");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"form 0", "form 1", "form 2", "defeated"}));
  EXPECT_EQ(cards, 2);
  EXPECT_EQ(g_GameState, GameState::StageResult);
  EXPECT_TRUE(g_SecondBossList->Empty());
  EXPECT_EQ(g_BossDefeated, 0);
  EXPECT_EQ(g_ArcanaCards[18].pieces, 64);
  EXPECT_EQ(g_ArcanaCards[37].pieces, 64);
  EXPECT_EQ(g_LifeBonus, 40000);
}

}  // namespace
