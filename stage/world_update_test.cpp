/*
 * Checks the order of one frame of UpdateStgWorld by recording it as a list of "step:what" strings
 * and comparing that list with written-out expectations. The fixture installs a recording sink and
 * sets a known game state. Each test then changes a few globals, calls Run for a stage, and
 * compares the whole trace, a slice of it or a count of entries. State set by a test stays in
 * force for its later runs, so the order of assignments within a test matters. The last test needs
 * neither fixture nor sink: it runs the two list loops on small lists of its own.
 */
#include "stage/world_update.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/task_list.h"
#include "world/player_date.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

namespace {

using Trace = std::vector<std::string>;
// Global because the sink is a plain function pointer and cannot carry a reference to the fixture.
Trace g_Trace;

// Joins kind and name with a colon, so ("move", "Boss") is stored as "move:Boss". The expectations
// below are spelled in the same form.
void Record(const char* step, const char* what) { g_Trace.push_back(std::string(step) + ":" + what); }

class WorldUpdateTest : public ::testing::Test {
 protected:
  // The general reset comes first so that it cannot undo the values set after it. The pools of
  // every heroine in kHeroinePools are created, not just the selected one's, which lets a test
  // switch SelectedHeroine between runs without rebuilding anything. Variant 1 is the starting
  // choice; tests that need the other variant set 0 themselves.
  void SetUp() override {
    ResetGlobalsToInitialValues();
    CreateGamePools();
    for (const PoolSpec& spec : kHeroinePools) CreateHeroinePool(spec.list);
    g_WorldTraceSink = Record;
    g_Trace.clear();
    g_GameState = GameState::StagePlay;
    g_ArsMagnaRequest = g_BossTitleCardState = g_BossDefeated = g_ArsMagnaTimer = 0;
    g_MeteorImpactCount = 0;
    g_PlayerDate = PlayerDate();
    g_PlayerDate.life = 100.0f;  // she stays in play through every run
    SelectedHeroine() = 1;
    SelectedArsMagnaVariant() = 1;
  }
  // The sink is detached before the pools go, so nothing done during their destruction is
  // recorded. The two selections are put back by hand; the variant ends at 0, not at the 1 that
  // SetUp chose.
  void TearDown() override {
    g_WorldTraceSink = nullptr;
    DestroyAllPools();
    SelectedHeroine() = 1;
    SelectedArsMagnaVariant() = 0;
  }

  // Clearing first means the result holds exactly one frame. Only the stage is set here: the
  // special's timer, the request, the selections and the lists carry over from the run before.
  Trace Run(int stage) {
    g_Stage = stage;
    g_Trace.clear();
    UpdateStgWorld();
    return g_Trace;
  }
};

// The entries from `first` up to (not including) `last`.
Trace Between(const Trace& t, const std::string& first, const std::string& last) {
  // The search for `last` starts at `first`, so an earlier `last` is ignored. If `last` is absent
  // the slice runs to the end of the trace; if `first` is absent both iterators are the end and
  // the result is empty, which then fails against a non-empty expectation.
  auto a = std::find(t.begin(), t.end(), first);
  auto b = std::find(a, t.end(), last);
  return Trace(a, b);
}

// Updates({"Boss", "LMD"}, "move") gives "move:Boss", "move:LMD"; without the second argument the
// prefix is "update:".
Trace Updates(std::initializer_list<const char*> names, const char* step = "update") {
  Trace t;
  for (const char* n : names) t.push_back(std::string(step) + ":" + n);
  return t;
}

Trace Joined(std::initializer_list<Trace> parts) {
  Trace t;
  for (const Trace& p : parts) t.insert(t.end(), p.begin(), p.end());
  return t;
}

// The test puts no objects in the lists, so the entries show that a list was reached, not that
// something in it moved. With the special's timer at 0 only its pass over bullet types B to E
// appears; the passes over enemies, boss and EBulletTypeA are absent.
TEST_F(WorldUpdateTest, StageOneWithTheFirstHeroineRunsEveryStepInOrder) {
  const Trace expected = Joined({
      Updates({"PlayerTask", "PlayerShot", "PSSCircleSiora", "PSSSiora"}),
      Updates({"EnemyTypeB", "EnemyTypeC", "EnemyTypeE", "EnemyTypeD", "EnemyTypeA"}),
      {"move:Boss", "update:LMD"},
      Updates({"EBulletTypeA", "EBulletTypeB", "EBulletTypeC", "EBulletTypeD", "EBulletTypeE"}),
      {"post:PlayerTask", "post:PlayerShot", "post:PSSSiora"},
      Updates({"EBulletTypeA", "EBulletTypeB", "EBulletTypeC", "EBulletTypeD", "EBulletTypeE"}, "bounce"),
      Updates({"HitEffect", "Explosion", "PhotonParticle", "CrossGlare", "FireEffect", "ShotEffect",
               "CircleEffect", "Beat", "magicCircle", "ItemPoint", "ItemArcanaPiece", "ItemArcana",
               "ItemManaOne", "ItemManaTen", "FarBackGround", "MiddleBackGround", "NearBackGround"}),
      {"call:UpdateArsMagna", "update:DamageEffect"},
      Updates({"EBulletTypeB", "EBulletTypeC", "EBulletTypeD", "EBulletTypeE"}, "arsmagna bullets"),
      {"call:HandlePlayerHit"},
      Updates({"EnemyTypeA", "EnemyTypeB", "EnemyTypeC", "EnemyTypeD", "EnemyTypeE", "EnemyTypeF"}, "destroy"),
      {"call:BossFormStage1"},
  });
  // Compares the whole frame, so a missing, extra or swapped step fails.
  EXPECT_EQ(Run(1), expected);
}

// The enemy lists of each stage, between the heroine's lists and the bullets.
TEST_F(WorldUpdateTest, EachStageWalksItsEnemyListsInItsOrder) {
  const Trace expected[6] = {
      Joined({Updates({"EnemyTypeB", "EnemyTypeC", "EnemyTypeE", "EnemyTypeD", "EnemyTypeA"}), {"move:Boss", "update:LMD"}}),
      Joined({{"update:Jewel", "move:Jewel"},
            Updates({"EnemyTypeA", "EnemyTypeB", "EnemyTypeC", "EnemyTypeD", "EnemyTypeE", "SecondBoss"}),
            {"move:SecondBoss", "update:ButterflyBullet", "move:RocketPunch", "update:LaserTypeA"}}),
      Joined({Updates({"EnemyTypeE", "EnemyTypeB", "EnemyTypeC", "EnemyTypeD", "EnemyTypeA", "ThirdBoss"}),
            {"move:ThirdBoss", "move:EBulletTypeE", "update:Anchor", "move:Anchor", "update:WarpAnime"}}),
      Joined({Updates({"EnemyTypeD", "EnemyTypeE", "EnemyTypeF", "EnemyTypeA", "EnemyTypeB", "EnemyTypeC",
                     "MirrorThorez", "FourthBoss"}),
            {"move:FourthBoss", "contacts:EnemyTypeE"}}),
      Joined({Updates({"EnemyTypeA", "EnemyTypeB", "EnemyTypeC", "EnemyTypeD"}),
            {"move:Centipede", "update:Partition", "update:EnemyTypeF", "update:FifthBoss", "move:FifthBoss",
             "move:Bit"},
            Updates({"Water", "LaserTypeA", "MissileTarget", "Missile"})}),
      Joined({Updates({"EnemyTypeD", "EnemyTypeC", "EnemyTypeA", "EnemyTypeB", "EnemyTypeE"}),
            {"move:Knight", "update:WarpAnime", "move:Boss", "move:SixthBoss", "update:SixthBoss",
             "update:LMD", "update:Lance", "move:Lance", "update:Feather"}}),
  };
  for (int stage = 1; stage <= 6; ++stage) {
    SCOPED_TRACE(stage);
    // Between keeps its first entry, the last of the first heroine's own lists, so that entry is
    // put back in front of the expected lists. The slice stops at "update:EBulletTypeA"; stage 3's
    // "move:EBulletTypeE" has another prefix and name and stays inside it.
    EXPECT_EQ(Between(Run(stage), "update:PSSSiora", "update:EBulletTypeA"),
              Joined({{"update:PSSSiora"}, expected[stage - 1]}));
  }
  // Stage 6 walks the black holes before everything else while in play.
  EXPECT_EQ(Run(6).front(), "update:BlackHole");
}

// Looks at everything after the hit on the heroine, to the end of the frame. The form handler is
// not always last: stage 2 resolves Jewel after it, stage 5 has five more lists after it, and
// stage 6 calls two handlers and then updates Debris.
TEST_F(WorldUpdateTest, EachStageResolvesDestructionAndRunsItsFormHandlers) {
  const auto destroy = [](std::initializer_list<const char*> names) { return Updates(names, "destroy"); };
  const Trace expected[6] = {
      Joined({destroy({"EnemyTypeA", "EnemyTypeB", "EnemyTypeC", "EnemyTypeD", "EnemyTypeE", "EnemyTypeF"}),
            {"call:BossFormStage1"}}),
      Joined({destroy({"EnemyTypeA", "EnemyTypeB", "EnemyTypeC", "EnemyTypeD", "EnemyTypeE", "EnemyTypeF"}),
            {"call:BossFormStage2", "destroy:Jewel"}}),
      Joined({destroy({"EnemyTypeA", "EnemyTypeB", "EnemyTypeC", "EnemyTypeD", "EnemyTypeE", "EnemyTypeF",
                     "Anchor"}),
            {"call:BossFormStage3"}}),
      Joined({destroy({"EnemyTypeA", "EnemyTypeB", "EnemyTypeC", "EnemyTypeD", "EnemyTypeE", "EnemyTypeF"}),
            {"call:BossFormStage4"}}),
      Joined({destroy({"EnemyTypeA", "EnemyTypeB", "EnemyTypeC", "EnemyTypeD"}), {"call:BossFormStage5"},
            destroy({"Centipede", "Partition", "EnemyTypeF", "Water", "Bit"})}),
      Joined({destroy({"EnemyTypeA", "EnemyTypeB", "EnemyTypeC", "EnemyTypeD", "EnemyTypeE", "Knight"}),
            {"call:MidBossStage6", "call:BossFormStage6", "update:Debris"}}),
  };
  for (int stage = 1; stage <= 6; ++stage) {
    SCOPED_TRACE(stage);
    const Trace t = Run(stage);
    EXPECT_EQ(Trace(std::find(t.begin(), t.end(), "call:HandlePlayerHit") + 1, t.end()), expected[stage - 1]);
  }
}

TEST_F(WorldUpdateTest, TheSpecialsHitSetOfEachStageRunsWhileItRuns) {
  // A timer other than 0 brings in the passes that the stage 1 test does not see. Run leaves the
  // timer alone, so this one setting serves all the runs below.
  g_ArsMagnaTimer = 100;
  const auto hit = [](const char* kind, std::initializer_list<const char*> names) {
    return Updates(names, kind);
  };
  const char* e = "arsmagna enemies";
  const char* b = "arsmagna bullets";
  const char* boss = "arsmagna boss";
  // These four passes close the slice in every stage, so they are kept out of the table.
  const Trace tail = hit(b, {"EBulletTypeB", "EBulletTypeC", "EBulletTypeD", "EBulletTypeE"});
  // The kinds interleave, and their order is part of the check: stage 5 goes from boss to Missile
  // to Bit to EBulletTypeA, and it has no pass for EnemyTypeC.
  const Trace expected[6] = {
      Joined({hit(e, {"EnemyTypeA", "EnemyTypeB", "EnemyTypeC", "EnemyTypeD", "EnemyTypeE"}), hit(boss, {"Boss"}),
            hit(b, {"EBulletTypeA"})}),
      Joined({hit(e, {"EnemyTypeA", "EnemyTypeB", "EnemyTypeC", "EnemyTypeD", "EnemyTypeE"}),
            hit(boss, {"SecondBoss"}), hit(e, {"Jewel"}), hit(b, {"ButterflyBullet", "EBulletTypeA"})}),
      Joined({hit(e, {"EnemyTypeA", "EnemyTypeB", "EnemyTypeC", "EnemyTypeD", "EnemyTypeE"}),
            hit(boss, {"ThirdBoss"}), hit(e, {"Anchor"}), hit(b, {"EBulletTypeA"})}),
      Joined({hit(e, {"EnemyTypeA", "EnemyTypeB", "EnemyTypeC", "EnemyTypeD", "EnemyTypeE"}),
            hit(boss, {"FourthBoss"}), hit(b, {"EBulletTypeA"})}),
      Joined({hit(e, {"EnemyTypeA", "EnemyTypeB", "EnemyTypeD", "EnemyTypeE", "Centipede"}),
            hit(boss, {"FifthBoss"}), hit(b, {"Missile"}), hit(e, {"Bit"}), hit(b, {"EBulletTypeA"})}),
      Joined({hit(e, {"EnemyTypeA", "EnemyTypeB", "EnemyTypeC", "EnemyTypeD", "EnemyTypeE", "Knight"}),
            hit(b, {"Lance", "Feather"}), hit(boss, {"Boss", "SixthBoss"}), hit(b, {"EBulletTypeA"})}),
  };
  for (int stage = 1; stage <= 6; ++stage) {
    SCOPED_TRACE(stage);
    EXPECT_EQ(Between(Run(stage), "update:DamageEffect", "call:HandlePlayerHit"),
              Joined({{"update:DamageEffect"}, expected[stage - 1], tail}));
  }
  // In StagePlay the exact comparison above has no such call for stage 4, so the entry comes with
  // the BossBattle state. Only its presence is checked, not its place.
  g_GameState = GameState::BossBattle;
  const Trace t = Run(4);
  EXPECT_NE(std::find(t.begin(), t.end(), "call:ApplyArsMagnaToFourthBossBullets"), t.end());
}

// While the cut-in is requested or the title card runs, nothing moves; the
// bullet erasing and the hit on the heroine still run. The power-up's hit
// set does not wait for the request.
TEST_F(WorldUpdateTest, ACutInRequestOrTitleCardHoldsTheFieldStill) {
  // Twelve entries in all, with no "update", "move" or "post" among them.
  const Trace held = Joined({Updates({"EBulletTypeB", "EBulletTypeC", "EBulletTypeD", "EBulletTypeE"}, "arsmagna bullets"),
                           {"call:HandlePlayerHit"},
                           Updates({"EnemyTypeA", "EnemyTypeB", "EnemyTypeC", "EnemyTypeD", "EnemyTypeE",
                                    "EnemyTypeF"},
                                   "destroy"),
                           {"call:BossFormStage1"}});
  g_BossTitleCardState = 10;
  EXPECT_EQ(Run(1), held);
  g_BossTitleCardState = 0;
  // The title card is cleared first, so the request alone holds the field. With variant 1 the
  // running timer adds no hit passes, and the trace equals the title card's.
  g_ArsMagnaRequest = 1;
  g_ArsMagnaTimer = 50;
  EXPECT_EQ(Run(1), held);
  SelectedArsMagnaVariant() = 0;  // the power-up
  const Trace t = Run(1);
  // The request is still set, yet the enemy pass now opens the frame.
  EXPECT_EQ(t.front(), "arsmagna enemies:EnemyTypeA");
}

TEST_F(WorldUpdateTest, ADownedHeroineIsNeitherUpdatedNorHitAndADefeatStopsTheEnemies) {
  g_PlayerAlive = 0;
  Trace t = Run(1);
  // Her shots still walk, and so become the first entry.
  EXPECT_EQ(t.front(), "update:PlayerShot");
  EXPECT_EQ(std::count(t.begin(), t.end(), "post:PlayerTask"), 0);
  EXPECT_EQ(std::count(t.begin(), t.end(), "call:HandlePlayerHit"), 0);
  // She is put back in play so that the second half shows the effect of the defeat alone. The boss
  // no longer moves, her own lists still do, and the frame ends in BossDefeatStage1 in place of
  // BossFormStage1.
  g_PlayerAlive = 1;
  g_BossDefeated = 1;
  t = Run(1);
  EXPECT_EQ(std::count(t.begin(), t.end(), "move:Boss"), 0);
  EXPECT_EQ(std::count(t.begin(), t.end(), "update:PSSSiora"), 1);
  EXPECT_EQ(t.back(), "call:BossDefeatStage1");
}

// The post steps do not mirror the updates: ArsMagnaSpilit and PSSThorez are updated but have no
// post entry. Both of these heroines have one for their circle list, which the first heroine
// lacks.
TEST_F(WorldUpdateTest, TheOtherHeroinesWalkTheirOwnLists) {
  SelectedHeroine() = 2;
  SelectedArsMagnaVariant() = 0;
  Trace t = Run(1);
  EXPECT_EQ(Trace(t.begin(), t.begin() + 5),
            Updates({"PlayerTask", "PlayerShot", "PSSCircleLapis", "SpilitBullet", "ArsMagnaSpilit"}));
  EXPECT_EQ(Between(t, "post:PlayerTask", "bounce:EBulletTypeA"),
            Joined({Updates({"PlayerTask", "PlayerShot", "PSSCircleLapis", "SpilitBullet"}, "post")}));
  SelectedHeroine() = 3;
  t = Run(1);
  EXPECT_EQ(Trace(t.begin(), t.begin() + 4), Updates({"PlayerTask", "PlayerShot", "PSSCircleThorez", "PSSThorez"}));
  EXPECT_EQ(Between(t, "post:PlayerTask", "bounce:EBulletTypeA"),
            Updates({"PlayerTask", "PlayerShot", "PSSCircleThorez"}, "post"));
}

TEST_F(WorldUpdateTest, WallsOfStagesFourAndFiveOnlyWhileTimeMoves) {
  const Trace walls4 = Joined({Updates({"EnemyTypeA", "EnemyTypeB", "EnemyTypeC", "EnemyTypeD", "EnemyTypeE",
                                      "EBulletTypeA", "EBulletTypeB", "EBulletTypeC", "EBulletTypeD",
                                      "EBulletTypeE"},
                                     "walls")});
  // Compared with stage 4, EnemyTypeC and EnemyTypeE give way to Centipede and Water.
  const Trace walls5 = Updates({"EnemyTypeA", "EnemyTypeB", "EnemyTypeD", "Centipede", "Water", "EBulletTypeA",
                                "EBulletTypeB", "EBulletTypeC", "EBulletTypeD", "EBulletTypeE"},
                               "walls");
  EXPECT_EQ(Between(Run(4), "walls:EnemyTypeA", "update:HitEffect"), walls4);
  EXPECT_EQ(Between(Run(5), "walls:EnemyTypeA", "update:HitEffect"), walls5);
  g_TimeStep = 0;
  for (int stage : {4, 5}) {
    const Trace t = Run(stage);
    // rfind with position 0 matches only at the start of the string, so this counts entries of the
    // kind "walls".
    EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const std::string& s) { return s.rfind("walls:", 0) == 0; }), 0);
    EXPECT_EQ(std::count(t.begin(), t.end(), "update:EnemyTypeA"), 1);  // the lists still walk
  }
}

// The per-class loops delete an object whose routine returns 0 and go on
// with the next; the pair passes delete the second object on 0.
struct NumberedMover : Move {
  // The id tells the objects apart after some are deleted. The lists below are built with this
  // type's size, since the objects are constructed in place in the slots Take returns.
  NumberedMover(TaskList* list, int i) : Move(list, 0, 0), id(i) {}
  int id;
};

TEST(WorldLoops, MoveEachAndPairPassDeleteOnZero) {
  TaskList a(static_cast<int>(sizeof(NumberedMover)), 8);
  TaskList b(static_cast<int>(sizeof(NumberedMover)), 8);
  for (int i = 0; i < 4; ++i) new (a.Take()) NumberedMover(&a, i);
  for (int i = 0; i < 3; ++i) new (b.Take()) NumberedMover(&b, 10 + i);
  // Ids 0 and 2 give 0 and are deleted; 1 and 3 stay and serve as the walls below.
  MoveEach(&a, [](Task* t) { return static_cast<NumberedMover*>(t)->id % 2; });
  EXPECT_EQ(a.Count(), 2);
  // Static because a lambda passed as a plain function pointer cannot capture. It outlives the
  // test body, hence the clear before use.
  static std::vector<std::pair<int, int>> pairs;
  pairs.clear();
  PairPass(&a, &b, [](Task* other, Task* wall) {
    pairs.emplace_back(static_cast<NumberedMover*>(wall)->id, static_cast<NumberedMover*>(other)->id);
    return static_cast<NumberedMover*>(other)->id == 11 ? 0 : 1;
  });
  // Wall 1 meets 10, 11 and 12. The test returns 0 for 11, which is deleted on the spot, yet the
  // walk goes on to 12. Wall 3 then meets only 10 and 12.
  EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 10}, {1, 11}, {1, 12}, {3, 10}, {3, 12}}));
  EXPECT_EQ(b.Count(), 2);
  a.Clear();
  b.Clear();
}

}  // namespace
