/*
 * Tests how an enemy task takes over its record, decides to change action, switches and survives
 * bad data. StillRecord builds a quiet record, each test alters the fields it cares about, and
 * Spawn puts a ProbeEnemy on it in the fixture's pool. The task works on the caller's record and
 * not on a copy: tests change the record after Spawn and read back there what SwitchAction
 * restored, so the record must stay alive while the task is driven. Most tests call
 * CheckActionChange or SwitchAction directly, and the last one runs whole frames through Update.
 */
#include "enemy/enemy_task.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "enemy/enemy_test_support.h"

namespace {

// Each test starts on stage 7 with the heroine far off at (-1000, -1000) and the serial counter at
// 0, so it sets only what must differ.
class EnemyTaskTest : public EnemyEngineTest {};

TEST_F(EnemyTaskTest, ConstructionSetsTheRunTimeState) {
  // The enemy takes the counter's value first and then advances it: it gets 41 and leaves 42 for
  // the next one.
  g_EnemySerialCounter = 41;
  Enemy e = StillRecord(100.0f, 120.0f);
  e.durability = 37.5f;
  e.shortRadius[0][0] = 9.0f;
  e.counterClockwise[0][0] = 1;
  e.charge[0] = 1;
  e.childDelay[0] = 30;
  e.bulletCount[0][3] = 7;
  e.fireTime[0][3] = 12;
  ProbeEnemy* enemy = Spawn(e, 15.0f);
  EXPECT_EQ(enemy->x, 100.0f);
  EXPECT_EQ(enemy->y, 120.0f);
  EXPECT_EQ(enemy->trail[0][0], 100.0f);
  EXPECT_EQ(enemy->trail[0][1], 120.0f);
  EXPECT_EQ(enemy->serial, 41);
  EXPECT_EQ(g_EnemySerialCounter, 42);
  EXPECT_EQ(enemy->zigzagTimer, 4);  // 9 x 0.5, truncated
  EXPECT_EQ(enemy->zigzagSide, 1);
  EXPECT_EQ(enemy->chargePending, 1);
  EXPECT_EQ(enemy->savedCharge, 1);
  EXPECT_EQ(enemy->childPending, 1);
  EXPECT_EQ(enemy->childTimer, 30);
  EXPECT_EQ(enemy->maxDurability, 37.5f);
  EXPECT_EQ(enemy->savedBulletCount[3], 7);
  EXPECT_EQ(enemy->savedFireTime[3], 12);
  EXPECT_EQ(enemy->chargeAnimFrame, 64);
  EXPECT_EQ(enemy->counterAnimFrame, 64);
  EXPECT_EQ(enemy->homingTimer, 20);
  EXPECT_EQ(enemy->angleOffset, 15.0f);
  // StillRecord leaves this at 0, so a 1 in the local record shows that the constructor marks the
  // caller's own record as taken.
  EXPECT_EQ(e.inUse, 1);
}

// One record, one starting state, one change expected or not.
struct ChangeCase {
  const char* name;
  // Runs before Spawn, so the constructor already sees these values.
  std::function<void(Enemy&)> record;
  // Runs on the live task after construction, for values the constructor would overwrite.
  std::function<void(EnemyTask&)> state;
  // An expected 0 means no change, as each enemy starts in action 0.
  int expectedAction;
};

TEST_F(EnemyTaskTest, ChangeConditions) {
  const auto damage = static_cast<std::int8_t>(ActionChange::Damage);
  const auto elapsed = static_cast<std::int8_t>(ActionChange::Elapsed);
  const auto noBullets = static_cast<std::int8_t>(ActionChange::NoBullets);
  const auto reached = static_cast<std::int8_t>(ActionChange::TargetReached);
  // Enables action 1 as the destination. The next action itself is not set, so an expected 1 rests
  // on what Reset leaves in the record.
  auto condition = [](std::int8_t c, float value) {
    // The values are captured by copy because the returned function runs long after this call's
    // parameters are gone.
    return [c, value](Enemy& e) {
      e.changeCondition[0] = c;
      e.changeValue[0] = value;
      e.actionEnabled[1] = 1;
    };
  };
  auto frameAt = [](int f) { return [f](EnemyTask& t) { t.frame = f; }; };
  auto nothing = [](EnemyTask&) {};
  // The second step runs last and may undo part of the first: the disabled case lets the condition
  // enable action 1 and then clears it.
  auto then = [](std::function<void(Enemy&)> a, std::function<void(Enemy&)> b) {
    return [a, b](Enemy& e) {
      a(e);
      b(e);
    };
  };
  // StillRecord aims by angle, and the reached condition holds only for a point target, so the
  // target kind must be set along with the coordinates.
  auto point = [](float tx, float ty) {
    return [tx, ty](Enemy& e) {
      e.moveTarget[0] = static_cast<std::int8_t>(MoveTarget::Point);
      e.targetX[0] = tx;
      e.targetY[0] = ty;
    };
  };
  // StillRecord gives a durability of 100 at (100, 120), and the limits are measured from there.
  // Damage is a strict comparison: 100 against 100 stays, against 100.5 switches. An elapsed limit
  // of 2.9 already holds at frame 2, so its fraction does not count. For the bullets only the even
  // cell matters: 5 in cells 3 and 9 is ignored, 1 in cell 8 blocks the change. A target 10 away
  // on both axes is reached, one 10.5 away is not.
  const std::vector<ChangeCase> cases = {
      {"damage: durability equal to the value is no change", condition(damage, 100.0f), nothing, 0},
      {"damage: durability below the value", condition(damage, 100.5f), nothing, 1},
      {"elapsed 2.9 at frame 1", condition(elapsed, 2.9f), frameAt(1), 0},
      {"elapsed 2.9 at frame 2", condition(elapsed, 2.9f), frameAt(2), 1},
      {"no bullets: odd cells may still hold counts",
       then(condition(noBullets, 0.0f), [](Enemy& e) { e.bulletCount[0][3] = e.bulletCount[0][9] = 5; }),
       nothing, 1},
      {"no bullets: an emitter with shots left",
       then(condition(noBullets, 0.0f), [](Enemy& e) { e.bulletCount[0][8] = 1; }), nothing, 0},
      {"target reached exactly 10 off in x and y", then(condition(reached, 0.0f), point(110.0f, 130.0f)),
       nothing, 1},
      {"target 10.5 off in x", then(condition(reached, 0.0f), point(110.5f, 120.0f)), nothing, 0},
      {"target reached needs a point target",
       then(condition(reached, 0.0f),
            [](Enemy& e) {
              e.targetX[0] = 100.0f;
              e.targetY[0] = 120.0f;
            }),
       nothing, 0},
      {"a disabled next action never fires",
       then(condition(damage, 1000.0f), [](Enemy& e) { e.actionEnabled[1] = 0; }), nothing, 0},
      {"a condition above 3 tests nothing", condition(7, 1000.0f), nothing, 0},
      {"a stop distance hands over to action 5 whatever the next action",
       then(condition(damage, 1000.0f),
            [](Enemy& e) {
              e.stopDistance[0] = 4.0f;
              e.nextAction[0] = 3;
              e.actionEnabled[3] = 1;
            }),
       nothing, 5},
      {"a next action outside 0..6 counts as disabled",
       then(condition(damage, 1000.0f), [](Enemy& e) { e.nextAction[0] = 9; }), nothing, 0},
      {"a negative next action counts as disabled",
       then(condition(damage, 1000.0f), [](Enemy& e) { e.nextAction[0] = -1; }), nothing, 0},
      {"a counter request with action 6 enabled", [](Enemy& e) { e.actionEnabled[6] = 1; },
       [](EnemyTask& t) { t.counterRequest = 1; }, 6},
      {"a counter request with action 6 disabled is dropped and nothing else is tested",
       condition(damage, 1000.0f), [](EnemyTask& t) { t.counterRequest = 1; }, 0},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Enemy e = StillRecord(100.0f, 120.0f);
    c.record(e);
    ProbeEnemy* enemy = Spawn(e);
    c.state(*enemy);
    enemy->CheckActionChange();
    EXPECT_EQ(enemy->action, c.expectedAction);
    // A request is used up by the check even when action 6 is disabled; left standing, it would
    // block the ordinary conditions again on the next check.
    EXPECT_EQ(enemy->counterRequest, 0);
    // Frees the slot for the next case, since the table has more cases than the pool's 8 slots and
    // Spawn aborts when none is left.
    list_.Clear();
  }
}

// Action 6 is off in this record, so the animation going from its initial 64 to 0 shows that the
// restart does not depend on the switch taking place.
TEST_F(EnemyTaskTest, ACounterRequestRestartsTheCounterAnimation) {
  Enemy e = StillRecord(100.0f, 120.0f);
  ProbeEnemy* enemy = Spawn(e);
  enemy->counterRequest = 1;
  enemy->CheckActionChange();
  EXPECT_EQ(enemy->counterAnimFrame, 0);
  EXPECT_EQ(enemy->action, 0);
}

TEST_F(EnemyTaskTest, ChargePendingOnlyWhenAChargeBegins) {
  struct Case {
    std::int32_t from, to;
    int expected;
  };
  for (const Case c : {Case{0, 1, 1}, Case{1, 1, 0}, Case{0, 0, 0}, Case{1, 0, 0}}) {
    Enemy e = StillRecord(100.0f, 120.0f);
    e.charge[0] = c.from;
    e.charge[1] = c.to;
    e.actionEnabled[1] = 1;
    ProbeEnemy* enemy = Spawn(e);
    // The constructor raises this flag itself when action 0 charges, so it is cleared to leave
    // only what the switch does.
    enemy->chargePending = 0;
    enemy->SwitchAction(0);
    EXPECT_EQ(enemy->chargePending, c.expected) << c.from << " -> " << c.to;
    list_.Clear();
  }
  // The Counter and Stop actions raise nothing.
  Enemy e = StillRecord(100.0f, 120.0f);
  // Going from 0 to 1 would count as a charge beginning for an ordinary action, which makes this a
  // real test of the exception.
  e.charge[6] = 1;
  ProbeEnemy* enemy = Spawn(e);
  // An argument of 1 leads to action 6 although the record never enabled it: the enabled test
  // belongs to CheckActionChange, not to SwitchAction.
  enemy->SwitchAction(1);
  EXPECT_EQ(enemy->action, 6);
  EXPECT_EQ(enemy->chargePending, 0);
}

TEST_F(EnemyTaskTest, SwitchActionRestoresWhatTheActionConsumed) {
  Enemy e = StillRecord(100.0f, 120.0f);
  e.actionEnabled[1] = 1;
  // Leads action 1 back to action 0, which the second switch at the end needs.
  e.nextAction[1] = 0;
  for (int c = 0; c < kEnemyCells; ++c) {
    e.bulletCount[0][c] = static_cast<std::int16_t>(10 + c);
    e.fireTime[0][c] = 20 + c;
    e.burstAngle[0][c] = 1.5f * static_cast<float>(c);
    e.bulletPhaseAngle[0][c] = {100.0f + static_cast<float>(c), 200.0f};
  }
  e.changeValue[0] = 30.0f;
  e.changeCondition[0] = static_cast<std::int8_t>(ActionChange::Elapsed);
  e.charge[0] = 1;
  e.speed[0] = 2.0f;
  e.acceleration[0] = 0.5f;
  e.speedLimit[0] = 4.0f;
  e.childCount[0] = 6;
  e.speed[1] = 9.0f;
  // Copied before Spawn, so it holds the values as they were when action 0 was entered.
  const Enemy entered = e;
  ProbeEnemy* enemy = Spawn(e);

  // What a run of action 0 uses up.
  for (int c = 0; c < kEnemyCells; ++c) {
    e.bulletCount[0][c] = 0;
    e.fireTime[0][c] = 999;
    e.burstAngle[0][c] = -7.0f;
    e.bulletPhaseAngle[0][c] = {1.0f, 2.0f};
  }
  e.changeValue[0] = 3.0f;
  e.charge[0] = 0;
  e.speed[0] = 4.0f;
  e.acceleration[0] = 0.0f;
  e.speedLimit[0] = 0.0f;
  e.childCount[0] = 1;
  // A position away from the record's start, so that the new path's start can be told from the old
  // one.
  enemy->x = 150.0f;
  enemy->y = 160.0f;
  enemy->frame = 33;
  enemy->emitterSweep[2] = 5.0f;
  enemy->childHeading = 40.0f;
  enemy->actionScratch = 2.0f;

  enemy->SwitchAction(0);
  EXPECT_EQ(enemy->action, 1);
  EXPECT_EQ(e.bulletCount[0], entered.bulletCount[0]);
  EXPECT_EQ(e.fireTime[0], entered.fireTime[0]);
  EXPECT_EQ(e.burstAngle[0], entered.burstAngle[0]);
  EXPECT_EQ(e.bulletPhaseAngle[0], entered.bulletPhaseAngle[0]);
  EXPECT_EQ(e.changeValue[0], 30.0f);
  EXPECT_EQ(e.charge[0], 1);
  EXPECT_EQ(e.speed[0], 2.0f);
  EXPECT_EQ(e.acceleration[0], 0.5f);
  EXPECT_EQ(e.speedLimit[0], 4.0f);
  EXPECT_EQ(e.childCount[0], 1);  // children made stay made
  // The new path starts here, with fresh counters.
  EXPECT_EQ(e.startX, 150.0f);
  EXPECT_EQ(e.startY, 160.0f);
  EXPECT_EQ(enemy->frame, 0);
  EXPECT_EQ(enemy->time, 0.0f);
  EXPECT_EQ(enemy->emitterSweep[2], 0.0f);
  EXPECT_EQ(enemy->childHeading, 0.0f);
  EXPECT_EQ(enemy->actionScratch, 0.0f);
  EXPECT_EQ(enemy->savedSpeed, 9.0f);  // the snapshot of action 1

  // Action 1's own run is put back when it is left in turn.
  e.speed[1] = 0.25f;
  enemy->SwitchAction(0);
  EXPECT_EQ(enemy->action, 0);
  EXPECT_EQ(e.speed[1], 9.0f);
}

// The old side is 1 and the new one 0, so the heading tells which of them the first half turn
// read. The turn is half of the 90 degree radius, 45 degrees, or index 450 in a table of tenths.
// The timer is 7 x 0.5 = 3.5, truncated to 3.
TEST_F(EnemyTaskTest, TheZigzagSideOfASwitchFollowsTheNewAction) {
  Enemy e = StillRecord(100.0f, 120.0f);
  e.actionEnabled[1] = 1;
  e.moveShape[1] = {static_cast<std::int8_t>(MoveShape::Zigzag), static_cast<std::int8_t>(MoveShape::None)};
  e.moveTarget[1] = static_cast<std::int8_t>(MoveTarget::Angle);
  e.longRadius[1][0] = 90.0f;
  e.shortRadius[1][0] = 7.0f;
  e.counterClockwise[1][0] = 0;
  ProbeEnemy* enemy = Spawn(e);
  enemy->zigzagSide = 1;  // left so by action 0
  enemy->SwitchAction(0);
  // The first half turn used the old side (added 45 degrees), then the side
  // is the new action's.
  EXPECT_NEAR(enemy->dirX, g_CosTable[450], 1e-6);
  EXPECT_NEAR(enemy->dirY, g_SinTable[450], 1e-6);
  EXPECT_EQ(enemy->zigzagSide, 0);
  EXPECT_EQ(enemy->zigzagTimer, 3);
}

TEST_F(EnemyTaskTest, HelpersKeepOutsideValuesInRange) {
  EXPECT_EQ(TruncToInt(2.9f), 2);
  EXPECT_EQ(TruncToInt(-2.9f), -2);
  // Converting NaN or an out-of-range float to an integer is undefined in C++, so the helper must
  // settle these cases itself: NaN gives 0 and large values stop at the nearest limit.
  EXPECT_EQ(TruncToInt(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(TruncToInt(1e20f), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(TruncToInt(-1e20f), std::numeric_limits<std::int32_t>::min());
  // Index 3600 and beyond read the table from its start again.
  EXPECT_EQ(CosTenths(3600.0f), g_CosTable[0]);
  EXPECT_EQ(SinTenths(3605.0f), g_SinTable[5]);
  EXPECT_EQ(CosTenths(-900.0f), g_CosTable[2700]);
  // A heading a hair longer than 1 still has an angle.
  EXPECT_EQ(HeadingTenths(1.0000001f, 0.0f), 0);
  EXPECT_EQ(HeadingTenths(-1.0000001f, 0.0f), 1800);
  EXPECT_EQ(HeadingTenths(0.0f, -1.0f), 2700);
}

// Stage tables are outside data: an enemy built from nonsense runs without
// reading outside its record or tables, and one that ends up nowhere leaves.
TEST_F(EnemyTaskTest, ARecordOfNonsenseRunsSafely) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (int stage = 1; stage <= 7; ++stage) {
    SCOPED_TRACE(stage);
    g_Stage = stage;
    // The heroine stands exactly where the enemy starts, so the vector between them begins with no
    // length.
    PlaceHeroine(320.0f, 240.0f);
    // 3e38 is still finite but close to the largest float, so doubling it gives infinity in the
    // middle of a calculation.
    for (float bad : {nan, inf, -inf, 3e38f}) {
      Enemy e = StillRecord(320.0f, 240.0f);
      for (int a = 0; a < kEnemyActions; ++a) {
        e.actionEnabled[a] = 1;
        // Action 0 names 100, which counts as disabled, while the others form a chain ending with
        // 6 back to 0. A counter request raised in the loop below can still take the enemy out of
        // action 0.
        e.nextAction[a] = static_cast<std::int8_t>(a == 0 ? 100 : (a + 1) % 7);
        e.changeCondition[a] = static_cast<std::int8_t>(a % 4);
        e.changeValue[a] = bad;
        e.speed[a] = bad;
        e.acceleration[a] = bad;
        e.speedLimit[a] = a % 2 == 0 ? bad : 1.0f;
        e.stopDistance[a] = a == 3 ? bad : 0.0f;
        e.moveShape[a] = {static_cast<std::int8_t>(a % 5), static_cast<std::int8_t>((a + 3) % 5)};
        e.longRadius[a] = {bad, bad};
        e.shortRadius[a] = {bad, bad};
        e.phaseAngle[a] = {bad, bad};
        e.roam[a] = a == 2 ? std::numeric_limits<std::int32_t>::max() : 3;
        e.moveTarget[a] = static_cast<std::int8_t>(a % 5);
        e.targetX[a] = bad;
        e.targetY[a] = bad;
        for (int c = 0; c < kEnemyCells; ++c) {
          // The smallest integer has no positive counterpart and overflows if anything is
          // subtracted from it.
          e.fireTime[a][c] = c % 2 == 0 ? std::numeric_limits<std::int32_t>::min() : 0;
          e.burstInterval[a][c] = -3;
          e.bulletCount[a][c] = 2;
          e.warpCount[a][c] = -128;
          e.bulletRoam[a][c] = 1;
        }
      }
      ProbeEnemy* enemy = Spawn(e, bad);
      ASSERT_NE(enemy, nullptr);
      enemy->spriteRadius = 10.0f;
      // Stops at the first result other than 1, so an enemy that has ended is not updated again.
      for (int k = 0; k < 120 && enemy->Update() == 1; ++k) {
        enemy->counterRequest = k % 7 == 0 ? 1 : 0;
        // The action indexes the record's arrays, so it must stay in range after every step,
        // including those that follow a counter request.
        EXPECT_GE(enemy->action, 0);
        EXPECT_LT(enemy->action, kEnemyActions);
      }
      list_.Clear();
    }
  }
}

}  // namespace
