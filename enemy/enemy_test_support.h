// Test support for the enemy engine: a pool, a probe enemy class, the
// shared tables, and the heroine placed where a test wants her.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "enemy/bullet_test_pools.h"
#include "world/player_date.h"
#include "enemy/enemy_task.h"
#include "enemy/laser_type_a.h"
#include "world/stage_state.h"

inline void PlaceHeroine(float x, float y) {
  g_PlayerDate.position[0] = g_PlayerDate.hitCentre[0] = x;
  g_PlayerDate.position[1] = g_PlayerDate.hitCentre[1] = y;
}

// An engine enemy with a small upright hit box and no looks.
class ProbeEnemy : public EnemyTask {
 public:
  ProbeEnemy(TaskList* owner, Enemy& record, float angleOffset) : EnemyTask(owner, record, angleOffset) {
    halfWidth = halfHeight = 8.0f;
    hitHalfWidth = hitHalfHeight = 4.0f;
  }
  // The steps RunAction is made of, for the tests that drive them singly.
  using EnemyTask::RestartPath;
};

// The move shapes as a record stores them.
inline constexpr auto kCurve = static_cast<std::int8_t>(MoveShape::Curve);
inline constexpr auto kMeander = static_cast<std::int8_t>(MoveShape::Meander);
inline constexpr auto kNone = static_cast<std::int8_t>(MoveShape::None);
inline constexpr auto kZigzag = static_cast<std::int8_t>(MoveShape::Zigzag);

// A record in run units: action 0 enabled, standing at (x, y) with no
// motion, no change condition that can hold and a far-off heroine.
inline Enemy StillRecord(float x, float y) {
  Enemy e;
  e.Reset();
  e.size = 1.0f;
  e.startX = x;
  e.startY = y;
  e.durability = 100.0f;
  e.moveShape[0] = {static_cast<std::int8_t>(MoveShape::None), static_cast<std::int8_t>(MoveShape::None)};
  e.moveTarget[0] = static_cast<std::int8_t>(MoveTarget::Angle);
  e.inUse = 0;
  return e;
}

// The bullet and beam pools exist, as they do in play.
class EnemyEngineTest : public BulletPoolsTest {
 protected:
  void SetUp() override {
    BulletPoolsTest::SetUp();
    g_Stage = 7;  // by default no stage rule fires, leaves or turns the enemy
    g_StageFrame = 0;
    g_EnemySerialCounter = 0;
    g_NoEnemyEscaped = 1;
    PlaceHeroine(-1000.0f, -1000.0f);
  }
  void TearDown() override {
    list_.Clear();  // before the beams their owners hand their places to
    BulletPoolsTest::TearDown();
  }

  // The test pool never runs dry: a test that asks for too many stops here.
  ProbeEnemy* Spawn(Enemy& record, float angleOffset = 0.0f) {
    void* slot = list_.Take();
    if (slot == nullptr) std::abort();
    return ::new (slot) ProbeEnemy(&list_, record, angleOffset);
  }
  TaskList& Lasers() { return *g_LaserTypeAList; }

  TaskList list_{static_cast<int>(sizeof(ProbeEnemy)), 8};
};
