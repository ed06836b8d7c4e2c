// The stage-4 boss of the generated stage table through the stage's spawner
// and world update: both bodies come in, the forms follow one another with
// their title cards, the last form sends out its clones, and the stage
// ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boss/boss_test_support.h"
#include "boss/fourth_boss.h"
#include "stage/enemy_spawner.h"
#include "stage/world_update.h"
#include "tools/stage_tables.h"
#include "world/record_stores.h"

namespace {

using namespace boss_test;

class FourthBossStageTest : public GeneratedBattleTest {
 protected:
  FourthBossStageTest() : GeneratedBattleTest(4) {}
};

TEST_F(FourthBossStageTest, TheGeneratedStageEndsWithBothBodiesAndTheClones) {
  for (int difficulty : {1, 4}) {
    SCOPED_TRACE(difficulty);
    StartBattle(difficulty);

    std::vector<std::string> forms;
    int cards = 0;
    int lastForm = -1;
    int mostClones = 0;
    bool cloneFaded = false;
    bool secondSeen = false;
    int frames = 0;
    for (; g_GameState == GameState::BossBattle && frames < 30000; ++frames) {
      BattleFrame(frames, cards);
      FourthBoss* main = FourthBossMain();
      if (main == nullptr) continue;
      if (main->form != lastForm) {
        lastForm = main->form;
        forms.push_back("form " + std::to_string(main->form) + (FourthBossSecond() != nullptr ? " with the second" : ""));
      }
      int clones = 0;
      for (Task* t = main->next; t != g_FourthBossList->ActiveSentinel(); t = t->next) {
        auto* c = static_cast<FourthBoss*>(t);
        if (c->cloneIndex == 0) continue;
        ++clones;
        if ((static_cast<std::uint32_t>(c->definition->colour) >> 24) < 0x77u) cloneFaded = true;
      }
      mostClones = std::max(mostClones, clones);
      // The second body falls first once the form has begun; the main body
      // once it has fought a while (in the last form, once the clones have
      // come and gone).
      FourthBoss* second = FourthBossSecond();
      if (second != nullptr && main->timerRunning != 0 && main->battleReady != 0 && second->definition->durability > 0.0f) {
        secondSeen = true;
        second->definition->durability = -1.0f;
        continue;
      }
      const bool done = main->form < 3 ? main->timerRunning != 0 && main->battleReady != 0 && main->frame > 120
                                       : cloneFaded && clones == 0;
      if (done && main->defeated == 0) main->definition->durability = 0.0f;
      if (main->defeated != 0 && forms.back() != "defeated") forms.push_back("defeated");
    }
    EXPECT_EQ(forms, (std::vector<std::string>{"form 0 with the second", "form 1 with the second",
                                               "form 2 with the second", "form 3", "defeated"}));
    EXPECT_TRUE(secondSeen);
    EXPECT_EQ(cards, 3);
    EXPECT_EQ(mostClones, 6);
    EXPECT_TRUE(cloneFaded);
    EXPECT_EQ(g_GameState, GameState::StageResult);
    EXPECT_TRUE(g_FourthBossList->Empty());
  }
}

}  // namespace
