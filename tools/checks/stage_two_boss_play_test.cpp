// The generated stage-2 boss fought through the game's world update at every
// difficulty: each form shows its attacks (butterflies, jewel rings, fists,
// the beam jewels' beams) before it is beaten, and the stage ends; every
// fist comes with its launch pose.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "boss/boss_test_support.h"
#include "boss/second_boss.h"
#include "boss/second_boss_jewel.h"
#include "stage/world_update.h"
#include "tools/stage_tables.h"

namespace {

constexpr int kFistLead = 120;  // the boss's pose before a fist, frames

class StageTwoBossPlay : public boss_test::LaterStageTest {
 protected:
  StageTwoBossPlay() : LaterStageTest(2) {}

  // The battle begins with the generated table of `difficulty`.
  void BeginFight(int difficulty) {
    DestroyAllPools();
    CreateGamePools();
    g_ChildEnemyRecords.assign(kChildEnemyRecordCount, Enemy{});
    g_Difficulty = difficulty;
    g_GameState = GameState::BossBattle;
    g_BossFormTime = kBossFormTimeStart;
    g_BossDefeated = 0;
    g_StageEnemyTable = packtool::MakeStageTable(2, difficulty);
    g_StageEnemyCount = static_cast<int>(g_StageEnemyTable.size());
    boss_test::PlaceHeroineAt(120.0f, 300.0f);
    MakeSecondBoss(Tail(5), 0);
  }
};

TEST_F(StageTwoBossPlay, EveryFormShowsItsAttacksAndTheStageEnds) {
  for (int difficulty = 1; difficulty <= 4; ++difficulty) {
    SCOPED_TRACE("difficulty " + std::to_string(difficulty));
    BeginFight(difficulty);
    std::set<std::string> seen[3];
    int cards = 0;
    int frames = 0;
    int formFrames = 0;
    int lastForm = 0;
    while (g_GameState == GameState::BossBattle && frames < 20000) {
      ++frames;
      if (g_BossTitleCardState != 0) {
        CardFrame card;
        StepBossTitleCard(card);
        if (g_BossTitleCardState == 0) ++cards;
      }
      UpdateStgWorld();
      if (g_SecondBossList->Empty()) continue;
      auto* b = static_cast<SecondBoss*>(g_SecondBossList->First());
      if (b->defeated != 0) continue;
      if (b->form != lastForm) {
        lastForm = b->form;
        formFrames = 0;
      }
      ++formFrames;
      std::set<std::string>& s = seen[b->form];
      if (!g_ButterflyBulletList->Empty()) s.insert("butterflies");
      if (!g_RocketPunchList->Empty()) s.insert("fists");
      for (Task* t = g_JewelList->First(); t != g_JewelList->ActiveSentinel(); t = t->next) {
        s.insert(static_cast<Jewel*>(t)->jewelKind == 2 ? "beam jewels" : "spawning jewels");
      }
      if (!g_LaserTypeAList->Empty()) s.insert("beams");
      if (b->form < 2 && !g_EnemyTypeAList->Empty()) s.insert("jewel children");
      // Beaten once its time has shown everything (two rounds of its cycle).
      if (formFrames == 2400) b->definition->durability = 0.0f;
    }
    EXPECT_EQ(g_GameState, GameState::StageResult);
    EXPECT_EQ(cards, 2);
    const bool spawning = difficulty >= 2;
    std::set<std::string> first = {"butterflies"};
    std::set<std::string> second = {"butterflies", "fists"};
    if (spawning) {
      for (std::set<std::string>* s : {&first, &second}) {
        s->insert("spawning jewels");
        s->insert("jewel children");
      }
    }
    EXPECT_EQ(seen[0], first);
    EXPECT_EQ(seen[1], second);
    EXPECT_EQ(seen[2], (std::set<std::string>{"butterflies", "beam jewels", "beams"}));
  }
}

// Each fist is launched from its pose, which the boss starts its lead
// before the fist: the body leans before every fist.
TEST_F(StageTwoBossPlay, EveryFistHasItsPoseFromItsLead) {
  for (int difficulty = 1; difficulty <= 4; ++difficulty) {
    SCOPED_TRACE("difficulty " + std::to_string(difficulty));
    BeginFight(difficulty);
    std::vector<int> poses;
    std::vector<int> fists;
    bool fistsSeen = false;
    for (int frame = 1; frame < 6000 && g_GameState == GameState::BossBattle; ++frame) {
      const int before = g_RocketPunchList->Count();
      if (g_BossTitleCardState != 0) {
        CardFrame card;
        StepBossTitleCard(card);
      }
      UpdateStgWorld();
      if (g_SecondBossList->Empty()) break;
      auto* b = static_cast<SecondBoss*>(g_SecondBossList->First());
      if (b->form == 0) b->definition->durability = 0.0f;  // on to the form of the fists
      if (b->form != 1) continue;
      if (b->action == 3) fistsSeen = true;
      if (fistsSeen && b->action != 3) break;  // one round of fists
      if (b->rocketMode == 1 && b->animCounter == 0) poses.push_back(frame);
      if (g_RocketPunchList->Count() > before) fists.push_back(frame);
      if (b->rocketMode == 1) b->animCounter += 1;  // as the draw does
    }
    ASSERT_TRUE(fistsSeen);
    ASSERT_EQ(static_cast<int>(fists.size()), 1 + (difficulty + 1) / 2);
    ASSERT_EQ(poses.size(), fists.size());
    for (std::size_t i = 0; i < fists.size(); ++i) EXPECT_EQ(fists[i] - poses[i], kFistLead) << "fist " << i;
  }
}

}  // namespace
