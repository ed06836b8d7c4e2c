/*
 * Drives a parent enemy's SpawnChildren by hand and checks when children come, how a fan, row,
 * line or random spread turns and places them, and what happens when records or objects run out.
 * The fixture keeps the parent's record in parent_ and the spawned enemy works on that same
 * record, so a test can alter it after Parent() and read the remaining count back from it. Results
 * are taken from g_EnemyTypeAList in list order and from the child's own definition. Cases that
 * loop must empty the lists and free the child records themselves, or the next round would count
 * old children.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/random.h"
#include "enemy/stage_enemy_test_support.h"

namespace {

class ChildSpawningTest : public StageEnemyTest {
 protected:
  void SetUp() override {
    StageEnemyTest::SetUp();
    g_Stage = 1;
    // A table of nothing but its ten registered records.
    g_StageEnemyTable.assign(10, Enemy{});
    g_StageEnemyCount = 10;
    // Speed 2 in all ten records gives the tests a known base, so whatever a child has above 2
    // came from the spawn.
    for (Enemy& r : g_StageEnemyTable) {
      r = StillRecord(0.0f, 0.0f);
      r.kind = 0;
      r.speed[0] = 2.0f;
    }
  }

  // A parent at (300, 200) whose action 0 makes children of registered
  // record 3, every `delay` frames, `count` in all.
  ProbeEnemy* Parent(int mode, int n, float f, int delay = 1, int count = 100) {
    // Overwrites the whole record, so changes to parent_ from an earlier call are gone; further
    // fields have to be set after this call.
    parent_ = StillRecord(300.0f, 200.0f);
    parent_.childDelay[0] = delay;
    parent_.childRecord[0] = 3;
    parent_.childCount[0] = count;
    parent_.childFanMode[0] = static_cast<std::int8_t>(mode);
    parent_.childFanCount[0] = static_cast<std::int16_t>(n);
    parent_.childFanAngle[0] = f;
    parent_.moveShape[0] = {static_cast<std::int8_t>(MoveShape::Meander), static_cast<std::int8_t>(MoveShape::None)};
    return Spawn(parent_);
  }
  // Runs child steps until one makes children (at most `frames`).
  std::vector<EnemyTypeA*> FirstSpawn(ProbeEnemy* p, int frames = 10) {
    // With a delay of 1 the first children come on the third call, so ten frames are ample; when
    // nothing can spawn, the loop simply runs out.
    for (int i = 0; i < frames; ++i) {
      const int before = g_EnemyTypeAList->Count();
      p->SpawnChildren();
      if (g_EnemyTypeAList->Count() != before) break;
    }
    std::vector<EnemyTypeA*> children;
    for (Task* t = g_EnemyTypeAList->First(); t != g_EnemyTypeAList->ActiveSentinel(); t = t->next) {
      children.push_back(static_cast<EnemyTypeA*>(t));
    }
    return children;
  }
  // The action's child step as the engine calls it.
  void Step(ProbeEnemy* p) {
    // The same guard as EnemyTask::ChildStep: a delay or count of 0 means SpawnChildren is not
    // called at all.
    if (parent_.childDelay[0] != 0 && parent_.childCount[0] != 0) p->SpawnChildren();
  }
  static std::string Angles(const std::vector<EnemyTypeA*>& children) {
    std::string s;
    for (const EnemyTypeA* c : children) {
      if (!s.empty()) s += ' ';
      // The cast drops the fraction, so offsets compare as whole degrees.
      s += std::to_string(static_cast<int>(c->angleOffset));
    }
    return s;
  }

  Enemy parent_;
};

// The first call only arms the timer at 10, ten more bring it to 0 and the twelfth spawns. From
// then on a round takes eleven calls, which gives 12, 23 and 34 within 40 frames and leaves 100 -
// 3 = 97.
TEST_F(ChildSpawningTest, FirstChildOnTheTwelfthFrameThenEveryEleventh) {
  ProbeEnemy* p = Parent(5, 0, 0.0f, 10);
  std::vector<int> frames;
  for (int frame = 1; frame <= 40; ++frame) {
    const int before = g_EnemyTypeAList->Count();
    Step(p);
    if (g_EnemyTypeAList->Count() != before) frames.push_back(frame);
  }
  EXPECT_EQ(frames, (std::vector<int>{12, 23, 34}));
  EXPECT_EQ(parent_.childCount[0], 97);
}

TEST_F(ChildSpawningTest, FanModesTurnTheChildren) {
  struct Case {
    int mode, n;
    float f;
    MoveShape second;
    const char* angles;
  };
  const Case cases[] = {
      {0, 2, 10.0f, MoveShape::None, "0 10 20 350 340"},      // centred fan
      {0, 1, 10.0f, MoveShape::Meander, "0 20 340"},          // both phases turn it
      {1, 2, 10.0f, MoveShape::None, "5 15 355 345"},         // even fan, no centre
      {1, 1, 10.0f, MoveShape::None, "5 355"},
      {5, 3, 10.0f, MoveShape::None, "0"},                    // a single child
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " n " + std::to_string(c.n));
    ProbeEnemy* p = Parent(c.mode, c.n, c.f);
    // Set after the parent was spawned, which is early enough because the shape is read when the
    // children are made.
    parent_.moveShape[0][1] = static_cast<std::int8_t>(c.second);
    EXPECT_EQ(Angles(FirstSpawn(p)), c.angles);
    // FirstSpawn returns whatever the list holds, so the children, the parent and the used records
    // all have to go before the next case.
    g_EnemyTypeAList->Clear();
    list_.Clear();
    for (Enemy& r : g_ChildEnemyRecords) r.inUse = 0;
  }
}

// Phase angles are in tenths of a degree: a 10 degree step adds 100 to the registered 100, giving
// 200 and 300, while the other side gives 0 and then -100, wrapped to 3500.
TEST_F(ChildSpawningTest, ACurvePhaseStartsEachFanChildFurtherRound) {
  g_StageEnemyTable[3].phaseAngle[0][1] = 100.0f;
  ProbeEnemy* p = Parent(0, 2, 10.0f);
  parent_.moveShape[0][1] = static_cast<std::int8_t>(MoveShape::Curve);
  std::vector<float> starts;
  for (EnemyTypeA* c : FirstSpawn(p)) starts.push_back(c->definition->phaseAngle[0][1]);
  EXPECT_EQ(starts, (std::vector<float>{100.0f, 200.0f, 300.0f, 0.0f, 3500.0f}));
}

// For a heading along x the row runs along y: the middle child stays at 200, two go up by 30 each
// to 170 and 140, and two go down to 230 and 260.
TEST_F(ChildSpawningTest, RowRunsAcrossTheHeadingWithChildrenFPixelsApart) {
  ProbeEnemy* p = Parent(2, 2, 30.0f);  // registered heading 0 tenths
  std::vector<std::pair<float, float>> places;
  for (EnemyTypeA* c : FirstSpawn(p)) places.emplace_back(c->x, c->y);
  EXPECT_EQ(places, (std::vector<std::pair<float, float>>{
                        {300.0f, 200.0f}, {300.0f, 170.0f}, {300.0f, 140.0f}, {300.0f, 230.0f}, {300.0f, 260.0f}}));
}

TEST_F(ChildSpawningTest, RandomSpreadsDrawTheirNumbersInOrder) {
  for (int mode : {3, 4}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    g_EnemyRandom.Seed(7);
    Random expected;
    expected.Seed(7);
    ProbeEnemy* p = Parent(mode, 3, 20.0f);
    const std::vector<EnemyTypeA*> children = FirstSpawn(p);
    ASSERT_EQ(children.size(), 3u);
    for (EnemyTypeA* c : children) {
      // The order of draws is fixed: size of the turn, then its sign, then in mode 3 the extra
      // speed. A swapped draw would shift all later values.
      const std::uint32_t r = expected.Next();
      const bool negative = (expected.Next() & 1u) != 0;
      // 20 degrees are 200 tenths, so the turn lies between 0.0 and 19.9 degrees.
      const float delta = static_cast<float>(r % 200u) / 10.0f;
      const float h = negative ? 360.0f - delta : delta;
      // A turn of zero with a negative sign must come out as 0, not as 360.
      EXPECT_FLOAT_EQ(c->angleOffset, delta == 0.0f ? 0.0f : h);
      if (mode == 3) {
        // speed 2: m = 500, u = draw mod 500 / 100; the speed doubles and more.
        const float u = static_cast<float>(expected.Next() % 500u) / 100.0f;
        EXPECT_FLOAT_EQ(c->definition->speed[0], 2.0f + 2.0f + u);
      }
    }
    EXPECT_EQ(g_EnemyRandom.Next(), expected.Next());  // no draw more, none less
    g_EnemyTypeAList->Clear();
    list_.Clear();
    for (Enemy& r : g_ChildEnemyRecords) r.inUse = 0;
  }
}

TEST_F(ChildSpawningTest, ARandomSpreadUnderATenthOfADegreeSpreadsNothing) {
  g_EnemyRandom.Seed(3);
  ProbeEnemy* p = Parent(4, 4, 0.05f);
  for (EnemyTypeA* c : FirstSpawn(p)) EXPECT_EQ(c->angleOffset, 0.0f);
}

// Three to each side plus the middle would be seven children, but a count of 5 cuts the fan short.
// The twenty further steps add none because the count is then 0.
TEST_F(ChildSpawningTest, TheCountEndsTheSpawnMidFan) {
  ProbeEnemy* p = Parent(0, 3, 10.0f, 1, 5);
  EXPECT_EQ(FirstSpawn(p).size(), 5u);
  for (int i = 0; i < 20; ++i) Step(p);
  EXPECT_EQ(g_EnemyTypeAList->Count(), 5);
  EXPECT_EQ(parent_.childCount[0], 0);
}

TEST_F(ChildSpawningTest, ALineOfChildrenSpeedsUpAlongIt) {
  ProbeEnemy* p = Parent(5, 0, 0.0f);
  parent_.childLineMode[0] = 1;
  parent_.childLineCount[0] = 3;
  parent_.childLineSpeedStep[0] = 1.0f;
  std::vector<float> speeds;
  for (EnemyTypeA* c : FirstSpawn(p)) speeds.push_back(c->definition->speed[0]);
  EXPECT_EQ(speeds, (std::vector<float>{2.0f, 3.0f, 4.0f}));
  EXPECT_EQ(parent_.childCount[0], 97);
}

TEST_F(ChildSpawningTest, ARecordWithoutAnObjectIsGivenBack) {
  // The class pool is full: the count goes down, the record is free again.
  while (EnemyTypeA::PoolTake() != nullptr) {
  }
  ProbeEnemy* p = Parent(5, 0, 0.0f);
  // Three calls make one attempt at a delay of 1: arm, count down, spawn.
  for (int i = 0; i < 3; ++i) p->SpawnChildren();
  EXPECT_EQ(parent_.childCount[0], 99);
  for (const Enemy& r : g_ChildEnemyRecords) EXPECT_EQ(r.inUse, 0);
  // A kind without a class likewise.
  g_StageEnemyTable[3].kind = 6;
  for (int i = 0; i < 3; ++i) p->SpawnChildren();
  EXPECT_EQ(parent_.childCount[0], 98);
  for (const Enemy& r : g_ChildEnemyRecords) EXPECT_EQ(r.inUse, 0);
}

TEST_F(ChildSpawningTest, NoFreeRecordNoChildAndNothingCounted) {
  for (Enemy& r : g_ChildEnemyRecords) r.inUse = 1;
  ProbeEnemy* p = Parent(0, 2, 10.0f);
  FirstSpawn(p);
  EXPECT_EQ(g_EnemyTypeAList->Count(), 0);
  EXPECT_EQ(parent_.childCount[0], 100);
}

TEST_F(ChildSpawningTest, StageThreeShowsTheWarpWhenTheTimerPassesOneHundredAndTwenty) {
  g_Stage = 3;
  ProbeEnemy* p = Parent(5, 0, 0.0f, 200);
  p->SpawnChildren();  // arms the timer at 200
  int calls = 0;
  // One call lowers the timer by one, so 200 to 120 takes 80; the limit of 100 ends the loop if
  // the timer misses 120.
  while (p->childTimer != 120 && calls < 100) {
    p->SpawnChildren();
    ++calls;
  }
  EXPECT_EQ(calls, 80);
}

}  // namespace
