/*
 * Runs single frames of enemies built from hand-made records and compares what RunAction left
 * behind: fire times, bullet counts, pose, beams, position and the escape flag. Spawn lets the
 * enemy work on the test's own local record, so the tests read results straight from it. For the
 * same reason list_.Clear() has to run before that record goes out of scope at the end of a loop
 * round. The two larger tests walk tables of stage and kind; the others trace one rule each with
 * exact numbers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/random.h"
#include "enemy/enemy_test_support.h"

namespace {

class EnemyActionsTest : public EnemyEngineTest {};

// Repeated here rather than shared, so a changed value in the tested code shows up as a failing
// case.
constexpr std::uint32_t kGhostColour = 0x88FFFFFFu;

// What one frame of firing did, seen from the record.
enum class Did { Fired, Held, OwnLaser, TopLasers, Nothing };

// Comparing texts instead of enum values makes a failure readable.
const char* Name(Did d) {
  switch (d) {
    case Did::Fired: return "fired";
    case Did::Held: return "held";
    case Did::OwnLaser: return "own laser";
    case Did::TopLasers: return "lasers from the top";
    default: return "nothing";
  }
}

// The heroine stands within the hold distance, which separates enemies that hold from those that
// fire regardless. The record is filled so that each outcome leaves its own trace, whichever
// branch the stage and kind lead to.
TEST_F(EnemyActionsTest, FiringByStageAndKindWithTheHeroineClose) {
  struct Case {
    int stage;
    std::int8_t kind;
    std::uint32_t colour;
    float size;
    Did did;
  };
  const Case cases[] = {
      {1, 0, 0xFFFFFFFFu, 1.0f, Did::Held},
      {1, 4, 0xFFFFFFFFu, 1.0f, Did::Fired},        // not ordinary: a special kind
      {1, 3, kGhostColour, 1.0f, Did::Fired},       // not ordinary: the big ghost
      {1, 0, 0xFFFFFFFFu, 1.6f, Did::Fired},        // not ordinary: oversized
      {1, 0, 0xFFFFFFFFu, 1.5f, Did::Held},
      {2, 2, 0xFFFFFFFFu, 1.0f, Did::OwnLaser},
      {2, 8, 0xFFFFFFFFu, 1.0f, Did::Nothing},
      {2, 1, 0xFFFFFFFFu, 1.0f, Did::Held},
      {2, 6, 0xFFFFFFFFu, 1.0f, Did::Fired},
      {3, 0, 0xFFFFFFFFu, 1.0f, Did::Held},
      {3, 5, 0xFFFFFFFFu, 1.0f, Did::Fired},
      {4, 5, 0xFFFFFFFFu, 1.0f, Did::Held},
      {4, 8, 0xFFFFFFFFu, 1.0f, Did::Nothing},  // children only
      {4, 10, 0xFFFFFFFFu, 1.0f, Did::Fired},
      {4, 6, 0xFFFFFFFFu, 1.0f, Did::Nothing},
      {5, 4, 0xFFFFFFFFu, 1.0f, Did::Held},
      {5, 2, 0xFFFFFFFFu, 1.0f, Did::TopLasers},
      {5, 6, 0xFFFFFFFFu, 1.0f, Did::Nothing},
      {6, 3, 0xFFFFFFFFu, 1.0f, Did::Held},
      {6, 7, 0xFFFFFFFFu, 1.0f, Did::Fired},
      {6, 5, 0xFFFFFFFFu, 1.0f, Did::Nothing},
      {7, 0, 0xFFFFFFFFu, 1.0f, Did::Nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " kind " << int{c.kind} << " colour "
                                    << std::hex << c.colour << std::dec << " size " << c.size << ": "
                                    << Name(c.did));
    g_Stage = c.stage;
    Enemy e = StillRecord(300.0f, 240.0f);
    e.kind = c.kind;
    e.colour = static_cast<std::int32_t>(c.colour);
    e.size = c.size;
    e.fireTime[0][0] = 0;  // due on the first frame
    e.bulletCount[0][0] = 3;
    // Not due yet, so only holding can change it, from 5 to 6.
    e.fireTime[0][2] = 5;
    e.bulletCount[0][2] = 3;
    // Cell 9 is ready for both laser kinds; the count of two beams matters only to the ones from
    // the top. The burst interval is not set, so the battery from the top fires once and takes
    // pose 5.
    e.fireTime[0][9] = 0;
    e.bulletRoam[0][9] = 60;
    e.warpCount[0][9] = 2;
    PlaceHeroine(350.0f, 240.0f);  // 50 pixels away
    ProbeEnemy* enemy = Spawn(e);
    ASSERT_EQ(enemy->Update(), 1);
    Did did = Did::Nothing;
    // One bullet spent, 3 down to 2, means the emitter fired. The later tests overrule the earlier
    // ones, and a record without a trace stays at Nothing, which also covers kinds that only make
    // children, since none are set up.
    if (e.bulletCount[0][0] == 2) did = Did::Fired;
    if (e.fireTime[0][2] == 6) did = Did::Held;
    if (enemy->poseState == 3) did = Did::OwnLaser;
    if (enemy->poseState == 5) did = Did::TopLasers;
    EXPECT_EQ(Name(did), Name(c.did));
    list_.Clear();
  }
}

// At a gap of 100 the square is exactly 10000 and the enemy holds; at 100.01 it is about 10002 and
// it fires.
TEST_F(EnemyActionsTest, HoldDistanceIsOneHundredPixelsInclusive) {
  g_Stage = 1;
  for (const float gap : {100.0f, 100.01f}) {
    Enemy e = StillRecord(300.0f, 240.0f);
    e.fireTime[0][0] = 0;
    e.bulletCount[0][0] = 3;
    // Due later than this frame, so a change can only come from holding: 9 becomes 10.
    e.fireTime[0][4] = 9;
    e.fireTime[0][5] = 9;  // a second-step cell: never postponed
    PlaceHeroine(300.0f + gap, 240.0f);
    ProbeEnemy* enemy = Spawn(e);
    enemy->Update();
    const bool held = gap <= 100.0f;
    EXPECT_EQ(e.bulletCount[0][0], held ? 3 : 2) << gap;
    EXPECT_EQ(e.fireTime[0][0], 0) << "a fire time of 0 is not postponed";
    EXPECT_EQ(e.fireTime[0][4], held ? 10 : 9) << gap;
    EXPECT_EQ(e.fireTime[0][5], 9);
    list_.Clear();
  }
}

// Leaving and clearing the flag are checked apart because some enemies go without cost. At x = 745
// the hit box lies wholly past 739; at 740 part of it is still inside.
TEST_F(EnemyActionsTest, LeavingTheFieldByStageAndKind) {
  struct Case {
    const char* name;
    int stage;
    std::int8_t kind;
    float x, y, size;
    std::uint32_t colour;
    bool left;
    bool flagCleared;
  };
  const Case cases[] = {
      {"stage 1 beyond the right margin", 1, 0, 745, 240, 1.0f, 0xFFFFFFFFu, true, true},
      {"stage 1 inside the margin", 1, 0, 740, 240, 1.0f, 0xFFFFFFFFu, false, false},
      {"stage 1 above the top margin", 1, 0, 320, -105, 1.0f, 0xFFFFFFFFu, true, true},
      {"stage 1 kind 7 costs nothing", 1, 7, 745, 240, 1.0f, 0xFFFFFFFFu, true, false},
      {"stage 1 big ghost costs nothing", 1, 3, 745, 240, 1.0f, kGhostColour, true, false},
      {"stage 2 kind 6 costs nothing", 2, 6, -110, 240, 1.0f, 0xFFFFFFFFu, true, false},
      {"stage 3 kind 7 never leaves", 3, 7, 2000, 240, 1.0f, 0xFFFFFFFFu, false, false},
      {"stage 4 small enemy", 4, 0, 745, 240, 0.9f, 0xFFFFFFFFu, true, false},
      {"stage 4 full-size enemy", 4, 0, 745, 240, 0.95f, 0xFFFFFFFFu, true, true},
      {"stage 5 kind 3 on the wide field", 5, 3, 800, 240, 1.0f, 0xFFFFFFFFu, false, false},
      {"stage 5 kind 3 beyond it", 5, 3, 845, 240, 1.0f, 0xFFFFFFFFu, true, true},
      {"stage 5 kind 2 off the side", 5, 2, 900, 240, 1.0f, 0xFFFFFFFFu, false, false},
      {"stage 5 kind 2 below the bottom", 5, 2, 320, 590, 1.0f, 0xFFFFFFFFu, true, false},
      {"stage 5 kind 4 never leaves", 5, 4, 2000, 240, 1.0f, 0xFFFFFFFFu, false, false},
      {"stage 6 kind 7", 6, 7, 745, 240, 1.0f, 0xFFFFFFFFu, true, true},
      {"stage 6 kind 6 never leaves", 6, 6, 2000, 240, 1.0f, 0xFFFFFFFFu, false, false},
      {"after the last stage nothing leaves", 7, 0, 2000, 240, 1.0f, 0xFFFFFFFFu, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_Stage = c.stage;
    // Set again for each case, since the tested code only ever clears it.
    g_NoEnemyEscaped = 1;
    Enemy e = StillRecord(c.x, c.y);
    e.kind = c.kind;
    e.size = c.size;
    e.colour = static_cast<std::int32_t>(c.colour);
    ProbeEnemy* enemy = Spawn(e);  // hit box 4 x 4, sprite 8 x 8
    EXPECT_EQ(enemy->RunAction(), c.left ? 0 : 1);
    EXPECT_EQ(e.inUse, c.left ? 0 : 1);
    EXPECT_EQ(g_NoEnemyEscaped, c.flagCleared ? 0 : 1);
    list_.Clear();
  }
}

TEST_F(EnemyActionsTest, AStageTwoLaserEnemyTakesItsBeamsWithItWhenItLeaves) {
  g_Stage = 2;
  TaskList& lasers = Lasers();
  Enemy e = StillRecord(300.0f, 240.0f);
  e.kind = 2;
  // At 100 pixels a frame the enemy stands at 300 on its first update and at 800 on its sixth,
  // where it is past the margin.
  e.moveShape[0][0] = static_cast<std::int8_t>(MoveShape::Meander);
  e.speed[0] = 100.0f;
  e.fireTime[0][9] = 0;
  e.bulletRoam[0][9] = 90;
  e.burstInterval[0][9] = 1;
  // Due again one frame later, so each update launches a beam and turns the emitter by 100 tenths.
  e.splitTime[0][9] = 1;
  e.burstAngle[0][9] = 100.0f;
  ProbeEnemy* enemy = Spawn(e);
  Enemy other = StillRecord(100.0f, 100.0f);
  // The second enemy does not update; it only stands for serial 1, which the hand-made beam below
  // names as its owner.
  Spawn(other);  // serial 1
  ::new (LaserTypeA::PoolTake()) LaserTypeA(100.0f, 0.0f, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0.0f);
  enemy->Update();  // a beam each frame, turning the emitter
  enemy->Update();
  // Two beams of its own and the foreign one; the fire time has moved from 0 to 2 and the emitter
  // to 200.
  EXPECT_EQ(lasers.Count(), 3);
  EXPECT_EQ(enemy->poseState, 3);
  EXPECT_EQ(e.fireTime[0][9], 2);
  EXPECT_EQ(enemy->emitterAngle[4], 200.0f);
  // Bounded so that an enemy that fails to leave ends in a failed check and not in an endless
  // loop.
  for (int k = 0; k < 10 && enemy->Update() == 1; ++k) {
  }
  EXPECT_EQ(e.inUse, 0);
  ASSERT_EQ(lasers.Count(), 1);  // only the other enemy's beam is left
  EXPECT_EQ(static_cast<LaserTypeA*>(lasers.First())->ownerSerial, 1);
}

TEST_F(EnemyActionsTest, LasersFromTheTopStandOneInEachStrip) {
  g_Stage = 5;
  TaskList& lasers = Lasers();
  Enemy e = StillRecord(300.0f, 240.0f);
  e.kind = 2;
  e.fireTime[0][9] = 0;
  e.bulletRoam[0][9] = 60;
  e.warpCount[0][9] = 3;
  e.burstInterval[0][9] = 1;
  e.splitTime[0][9] = 50;
  ProbeEnemy* enemy = Spawn(e);
  // Seeded after the spawn, so the comparison covers only what Update draws.
  g_EnemyRandom.Seed(1234);
  Random expected;
  expected.Seed(1234);
  enemy->Update();
  ASSERT_EQ(lasers.Count(), 3);
  int strip = 0;
  for (TaskIter it(&lasers); it.HasNext(); ++strip) {
    const auto* laser = static_cast<LaserTypeA*>(it.Next());
    // Strips are 639 / 3 = 213 wide, so beam 2 lies between 426 and 638.
    EXPECT_EQ(laser->x, static_cast<float>(expected.Next() % 213u + 213u * static_cast<unsigned>(strip)));
    EXPECT_EQ(laser->y, -30.0f);
  }
  EXPECT_EQ(g_EnemyRandom.Next(), expected.Next()) << "exactly one draw per beam";
  // The first firing at 0 plus a split time of 50.
  EXPECT_EQ(e.fireTime[0][9], 50);
  EXPECT_EQ(enemy->poseState, 0) << "a repeating battery keeps its pose";
}

TEST_F(EnemyActionsTest, StopDistanceNeedsMoreThanATenthAndTheInnerField) {
  struct Case {
    float stop, x;
    int action;
  };
  // The heroine is 0.05 away, inside even the 0.1 distance, so the first case stays in action 0
  // only because 0.1 counts as off. The edge x = 30 is excluded and 31 is accepted. Action 5 is
  // the Stop action.
  for (const Case c : {Case{0.1f, 300.0f, 0}, Case{50.0f, 300.0f, 5}, Case{50.0f, 30.0f, 0}, Case{50.0f, 31.0f, 5}}) {
    Enemy e = StillRecord(c.x, 240.0f);
    e.stopDistance[0] = c.stop;
    PlaceHeroine(c.x + 0.05f, 240.0f);
    ProbeEnemy* enemy = Spawn(e);
    enemy->Update();
    EXPECT_EQ(enemy->action, c.action) << c.stop << " at x " << c.x;
    list_.Clear();
  }
}

TEST_F(EnemyActionsTest, TheStopSwitchMovesTheSameFrameOnTheStopPath) {
  Enemy e = StillRecord(300.0f, 240.0f);
  e.moveShape[0][0] = static_cast<std::int8_t>(MoveShape::Meander);
  e.speed[0] = 3.0f;
  e.stopDistance[0] = 20.0f;
  e.moveShape[5][0] = static_cast<std::int8_t>(MoveShape::Meander);
  e.moveTarget[5] = static_cast<std::int8_t>(MoveTarget::Angle);
  // 90 degrees points down the screen, so y grows.
  e.targetX[5] = 90.0f;
  e.speed[5] = 2.0f;
  PlaceHeroine(325.0f, 240.0f);
  ProbeEnemy* enemy = Spawn(e);
  // The stop test sees the position before the move: on the third update it is still 303, 22
  // pixels away, and the limit is 20.
  for (int k = 0; k < 3; ++k) enemy->Update();  // (300, 240) .. (306, 240)
  EXPECT_EQ(enemy->action, 0);
  // Without the switch this update would have reached 309.
  enemy->Update();  // 19 away: stop from (306, 240), moved by the stop path at t 0
  EXPECT_EQ(enemy->action, 5);
  EXPECT_EQ(enemy->x, 306.0f);
  EXPECT_EQ(enemy->y, 240.0f);
  enemy->Update();
  EXPECT_NEAR(enemy->y, 242.0f, 1e-4);
}

TEST_F(EnemyActionsTest, FrameAndTimeWhileGameTimeStandsStill) {
  Enemy e = StillRecord(300.0f, 240.0f);
  ProbeEnemy* enemy = Spawn(e);
  // Covers three things: counting down, standing still at step 0, and staying at 0 when the last
  // update finds nothing left to subtract.
  enemy->returnFireCooldown = 2;
  enemy->Update();
  EXPECT_EQ(enemy->frame, 1);
  EXPECT_EQ(enemy->time, 1.0f);
  EXPECT_EQ(enemy->returnFireCooldown, 1);
  g_TimeStep = 0;
  enemy->Update();
  EXPECT_EQ(enemy->frame, 1);
  EXPECT_EQ(enemy->time, 1.5f);
  EXPECT_EQ(enemy->returnFireCooldown, 1);
  g_TimeStep = 1;
  enemy->Update();
  enemy->Update();
  EXPECT_EQ(enemy->returnFireCooldown, 0);
  EXPECT_EQ(enemy->frame, 3);
}

}  // namespace
