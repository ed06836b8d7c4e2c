// The stage-3 boss of the generated stage table through the stage's spawner
// and world update: it comes in, warps between its points, starts each
// later form with its title card, throws its anchors (summoned in form 1,
// warping in form 2, chain links behind them) and ends the stage.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "boss/boss_test_support.h"
#include "boss/third_boss.h"
#include "enemy/anchor.h"
#include "stage/enemy_spawner.h"
#include "stage/world_update.h"
#include "tools/stage_tables.h"
#include "world/record_stores.h"

namespace {

using namespace boss_test;

class ThirdBossStageTest : public GeneratedBattleTest {
 protected:
  ThirdBossStageTest() : GeneratedBattleTest(3) {}
};

TEST_F(ThirdBossStageTest, TheGeneratedStageEndsWithTheBossItsWarpsAndItsAnchors) {
  for (int difficulty : {1, 4}) {
    SCOPED_TRACE(difficulty);
    StartBattle(difficulty);

    std::vector<std::string> forms;
    std::set<int> warpPoints;
    int warpsOut = 0;
    int cards = 0;
    int lastForm = -1;
    bool wasWarping = false;
    bool anchorsThisForm = false;
    bool linksThisForm = false;
    int anchorKinds = 0;  // bit 1: summoned seen, bit 2: warping seen
    int links = 0;
    int frames = 0;
    for (; g_GameState == GameState::BossBattle && frames < 20000; ++frames) {
      BattleFrame(frames, cards);
      if (g_ThirdBossList->Empty()) continue;
      auto* b = static_cast<ThirdBoss*>(g_ThirdBossList->First());
      if (b->form != lastForm) {
        lastForm = b->form;
        anchorsThisForm = false;
        linksThisForm = false;
        forms.push_back("form " + std::to_string(b->form));
      }
      if (b->warping != 0 && !wasWarping) {
        ++warpsOut;
        warpPoints.insert(b->warpPoint);
      }
      wasWarping = b->warping != 0;
      for (Task* t = g_AnchorList->First(); t != g_AnchorList->ActiveSentinel(); t = t->next) {
        const int mode = static_cast<Anchor*>(t)->anchorMode;
        anchorKinds |= 1 << (mode + 1);
        if (mode == b->form - 1) anchorsThisForm = true;
      }
      if (!g_EBulletTypeEList->Empty()) {
        ++links;
        linksThisForm = true;
      }
      // Beaten once it has shown what it does: form 0 in its attack action,
      // the later forms once their anchors and the chain have flown.
      const bool shown =
          b->form == 0 ? b->battleReady != 0 && warpsOut >= 2 : anchorsThisForm && linksThisForm && b->warping == 0;
      if (shown && b->defeated == 0 && b->timerRunning != 0) b->definition->durability = 0.0f;
      if (b->defeated != 0 && forms.back() != "defeated") forms.push_back("defeated");
    }
    EXPECT_EQ(forms, (std::vector<std::string>{"form 0", "form 1", "form 2", "defeated"}));
    EXPECT_EQ(cards, 2);
    EXPECT_EQ(g_GameState, GameState::StageResult);
    EXPECT_TRUE(g_ThirdBossList->Empty());
    EXPECT_GE(warpsOut, 3);
    for (int p : warpPoints) EXPECT_LT(p, ThirdBossWarpPointCount(difficulty));
    EXPECT_EQ(anchorKinds, 2 | 4);
    EXPECT_GT(links, 0);
    g_AnchorList->Clear();
    g_EBulletTypeEList->Clear();
  }
}

}  // namespace
