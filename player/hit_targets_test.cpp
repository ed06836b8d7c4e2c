/*
 * Checks which target lists the circle and the ribbon walk in each stage, when a circle touches a
 * target, how much damage a strike does and whose durability a damage number shows. The tests set
 * the global stage, battle state and object lists directly, then call the targeting functions on
 * targets placed through the fixture. Most of them run a table of cases and name the failing one
 * in the message.
 */
#include "player/hit_targets.h"

#include <gtest/gtest.h>

#include <string>

#include "boss/fourth_boss.h"
#include "player/sub_shot_test_fixture.h"

namespace {

class HitTargetsTest : public SubShotFixture {
 protected:
  // Looks the list up by the pointer its pool holds at the time of the call. A null list would
  // take the name of the first pool whose own list is null.
  static std::string NameOf(TaskList* list) {
    for (const PoolSpec& spec : kGamePools) {
      if (*spec.list == list) return spec.className;
    }
    return "?";
  }
  // Writes a walk as text, so one string comparison covers the lists, their order and their rules.
  // Entries past the returned count are not read, and a count of zero gives an empty string.
  static std::string Walk(int (*lists)(int, TargetLists&), int stage) {
    // Indexed by the numeric value of TargetRule, so the order must follow that enum and a new
    // rule needs an entry here.
    static const char* const kRule[] = {"", ":D", ":4", ":6", ":chain"};
    TargetLists out;
    const int n = lists(stage, out);
    std::string s;
    for (int i = 0; i < n; ++i) {
      const TargetList& t = out[static_cast<std::size_t>(i)];
      if (i != 0) s += ' ';
      s += NameOf(t.list);
      s += kRule[static_cast<int>(t.rule)];
    }
    return s;
  }
};

TEST_F(HitTargetsTest, EachStageWalksItsListsInOrderTheBossesLastAndOnlyInAnOpenBattle) {
  // The boss strings start with a space because they are appended to the plain walk; an empty one
  // means that the battle adds nothing.
  struct Case {
    int stage;
    const char* circle;
    const char* circleBosses;
    const char* ribbon;
    const char* ribbonBosses;
  };
  const Case cases[] = {
      {1, "EnemyTypeA EnemyTypeB EnemyTypeC EnemyTypeD:D EnemyTypeE", " Boss",
       "EnemyTypeA EnemyTypeB EnemyTypeC EnemyTypeD:D EnemyTypeE", " Boss"},
      {2, "EnemyTypeA EnemyTypeB EnemyTypeC EnemyTypeD:D EnemyTypeE", " SecondBoss Jewel",
       "EnemyTypeA EnemyTypeB EnemyTypeC EnemyTypeD:D EnemyTypeE", " SecondBoss Jewel"},
      {3, "EnemyTypeA EnemyTypeB EnemyTypeC EnemyTypeD:D EnemyTypeE", " ThirdBoss Anchor",
       "EnemyTypeA EnemyTypeB EnemyTypeC EnemyTypeD:D EnemyTypeE", " ThirdBoss Anchor"},
      {4, "EnemyTypeA:4 EnemyTypeB:4 EnemyTypeC:4 EnemyTypeD:4", " FourthBoss:4",
       "EnemyTypeA:4 EnemyTypeB:4 EnemyTypeC:4 EnemyTypeD:4", " FourthBoss:4"},
      // The ribbon passes class C in stage 5 and tests the bits again with
      // the boss.
      {5, "EnemyTypeA EnemyTypeB EnemyTypeC EnemyTypeD:D Bit Centipede:chain", " FifthBoss",
       "EnemyTypeA EnemyTypeB EnemyTypeD:D Bit Centipede:chain", " FifthBoss Bit"},
      // The ribbon tests the stage-6 bosses outside the battle too.
      {6, "EnemyTypeA EnemyTypeB EnemyTypeC EnemyTypeD:D EnemyTypeE Knight Boss", " SixthBoss:6",
       "EnemyTypeA EnemyTypeB EnemyTypeC EnemyTypeD:D EnemyTypeE Knight Boss SixthBoss:6", ""},
      {7, "", "", "", ""},
      {0, "", "", "", ""},
  };
  for (const Case& c : cases) {
    g_GameState = GameState::StagePlay;
    g_BossDefeated = 0;
    EXPECT_EQ(Walk(CircleTargetLists, c.stage), c.circle) << c.stage;
    EXPECT_EQ(Walk(RibbonTargetLists, c.stage), c.ribbon) << c.stage;
    g_GameState = GameState::BossBattle;
    EXPECT_EQ(Walk(CircleTargetLists, c.stage), std::string(c.circle) + c.circleBosses) << c.stage;
    EXPECT_EQ(Walk(RibbonTargetLists, c.stage), std::string(c.ribbon) + c.ribbonBosses) << c.stage;
    // A beaten boss closes the group again.
    g_BossDefeated = 1;
    // The state is still BossBattle, so the defeated flag alone has to shut the boss lists out.
    EXPECT_EQ(Walk(CircleTargetLists, c.stage), c.circle) << c.stage;
  }
}

TEST_F(HitTargetsTest, TheCircleTouchesUprightTargetsByBoxAndRoundOnesByDistanceToo) {
  // Circle of radius 10 at (100, 100) with its box 90..110.
  const Point2f centre{100.0f, 100.0f};
  const QuadCorners box = RectCorners(90.0f, 110.0f, 90.0f, 110.0f);
  struct Case {
    const char* name;
    float x, y, half;
    int round;
    bool touches;
  };
  // A centre at x = 125 with a half size of 15 puts the left edge at 110, right on the circle's
  // box, and that counts; 126 gives 111 and misses. The last round target is 25 away, exactly 15 +
  // 10, which counts too.
  const Case cases[] = {
      {"boxes overlap", 125.0f, 100.0f, 15.0f, 0, true},
      {"boxes meet at an edge", 125.0f, 125.0f, 15.0f, 0, true},
      {"boxes apart", 126.0f, 100.0f, 15.0f, 0, false},
      // Corner boxes overlap, but the centres are 35.4 apart: more than 15 + 10.
      {"round target, corners only", 125.0f, 125.0f, 15.0f, 1, false},
      {"round target within reach", 125.0f, 100.0f, 15.0f, 1, true},
  };
  for (const Case& c : cases) {
    EnemyTypeA* e = Target<EnemyTypeA>(g_EnemyTypeAList, 0, c.x, c.y, c.half);
    e->boxHitTest = c.round;
    EXPECT_EQ(CircleTouchesTarget(centre, 10.0f, box, *e), c.touches) << c.name;
    g_EnemyTypeAList->Clear();
  }
}

TEST_F(HitTargetsTest, ATurnedTargetIsTestedEdgeByEdge) {
  const Point2f centre{100.0f, 100.0f};
  // The box would miss; the turned quad is what counts.
  const QuadCorners farBox = RectCorners(0.0f, 1.0f, 0.0f, 1.0f);
  EnemyTypeA* e = Target<EnemyTypeA>(g_EnemyTypeAList, 0, 0.0f, 0.0f);
  e->spriteRadius = 1.0f;
  struct Case {
    const char* name;
    QuadCorners quad;
    bool touches;
  };
  // A diamond around (130, 100) whose left corner is at (115, 100).
  const auto diamond = [](float cx) {
    return QuadCorners{{{cx, 85.0f}, {cx + 15.0f, 100.0f}, {cx, 115.0f}, {cx - 15.0f, 100.0f}}};
  };
  // The left corner lies at cx - 15: 124 gives 109, which is 9 px from the centre, while 125.5
  // gives 110.5, just out of reach. With 105 the diamond runs from 90 to 120 and holds the centre.
  const Case cases[] = {
      {"a corner within the radius", diamond(124.0f), true},
      {"a corner just beyond it", diamond(125.5f), false},
      {"the centre inside", diamond(105.0f), true},
  };
  for (const Case& c : cases) {
    e->hitCorners = c.quad;
    EXPECT_EQ(CircleTouchesTarget(centre, 10.0f, farBox, *e), c.touches) << c.name;
  }
}

TEST_F(HitTargetsTest, AStrikeTakesTheFarDefenceOutsideTheCounterActionAndTenFromAChargingTarget) {
  EnemyTypeA* e = Target<EnemyTypeA>(g_EnemyTypeAList, 0, 100.0f, 100.0f);
  Record(0).farDefence = 30;
  struct Case {
    const char* name;
    int action;
    int charge;
    int farDefence;
    double damage;
  };
  // 100 less 30 leaves 70, and a defence of 150 gives 0 instead of -50. Action 6 overrides both
  // the defence and a running charge.
  const Case cases[] = {
      {"plain action", 0, 0, 30, 70.0},
      {"counter action: full power", 6, 0, 30, 100.0},
      {"charging", 2, 1, 30, 10.0},
      {"charging in the counter action: full power", 6, 1, 30, 100.0},
      {"defence above the power: nothing", 0, 0, 150, 0.0},
  };
  for (const Case& c : cases) {
    // Wipes the charge left by the case before, so that only the running action's entry can be
    // set.
    Record(0).charge = {};
    Record(0).charge[static_cast<std::size_t>(c.action)] = c.charge;
    Record(0).farDefence = static_cast<std::int16_t>(c.farDefence);
    e->action = c.action;
    EXPECT_EQ(StrikeDamage(*e, 100.0), c.damage) << c.name;
  }
}

TEST_F(HitTargetsTest, DamageNumbersShowTheFirstBodyForTheSecondAndTheChainHeadForASegment) {
  g_Stage = 4;
  MakeRoom<FourthBoss>(&g_FourthBossList, 2);
  EnemyTypeA* second = Target<EnemyTypeA>(g_EnemyTypeAList, 0, 100.0f, 100.0f);
  // Kind 9 makes this target the second body under the stage-4 rule.
  Record(0).kind = 9;
  EXPECT_EQ(NumberShows(TargetRule::Stage4, *second), nullptr);  // no first body: no number
  FourthBoss* first = Target<FourthBoss>(g_FourthBossList, 1, 300.0f, 100.0f);
  EXPECT_EQ(NumberShows(TargetRule::Stage4, *second), first);
  EXPECT_EQ(NumberShows(TargetRule::General, *second), second);

  MakeRoom<Centipede>(&g_CentipedeList, 4);
  // Made before the other two with a different chainId, so a lookup that ignored the chain and
  // took the oldest segment would fail.
  Centipede* other = Target<Centipede>(g_CentipedeList, 2, 0.0f, 0.0f);
  Centipede* head = Target<Centipede>(g_CentipedeList, 3, 0.0f, 0.0f);
  Centipede* body = Target<Centipede>(g_CentipedeList, 4, 0.0f, 0.0f);
  other->chainId = 1;
  head->chainId = 2;
  body->chainId = 2;
  body->segmentIndex = 1;
  EXPECT_EQ(&ChainHead(*body), head);
  EXPECT_EQ(NumberShows(TargetRule::Centipede, *body), head);
}

}  // namespace
