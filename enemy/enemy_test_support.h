// Test support for the enemy engine: a pool, a probe enemy class, the
// shared tables, and the heroine placed where a test wants her.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "core/globals.h"
#include "core/trig_table.h"
#include "enemy/enemy_stand_ins.h"
#include "enemy/enemy_task.h"
#include "stage/stage_state.h"

inline void PlaceHeroine(float x, float y) {
  g_HeroinePositionStandIn[0] = g_HeroineHitCentreStandIn[0] = x;
  g_HeroinePositionStandIn[1] = g_HeroineHitCentreStandIn[1] = y;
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

class EnemyEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalsToInitialValues();
    BuildTrigTables();
    g_Stage = 7;  // by default no stage rule fires, leaves or turns the enemy
    g_StageFrame = 0;
    g_EnemySerialCounter = 0;
    g_NoEnemyEscaped = 1;
    PlaceHeroine(-1000.0f, -1000.0f);
  }
  void TearDown() override {
    list_.Clear();
    if (lasers_) {
      lasers_->Clear();
      g_LaserTypeAList = savedLasers_;
    }
    FreeTrigTables();
    ResetGlobalsToInitialValues();
  }

  // The test pool never runs dry: a test that asks for too many stops here.
  ProbeEnemy* Spawn(Enemy& record, float angleOffset = 0.0f) {
    void* slot = list_.Take();
    if (slot == nullptr) std::abort();
    return ::new (slot) ProbeEnemy(&list_, record, angleOffset);
  }
  // A laser pool for the tests that watch beams being built.
  TaskList& Lasers() {
    if (!lasers_) {
      lasers_ = std::make_unique<TaskList>(static_cast<int>(sizeof(LaserTypeA)), 16);
      savedLasers_ = g_LaserTypeAList;
    }
    g_LaserTypeAList = lasers_.get();
    return *lasers_;
  }

  TaskList list_{static_cast<int>(sizeof(ProbeEnemy)), 8};
  std::unique_ptr<TaskList> lasers_;
  TaskList* savedLasers_ = nullptr;
};
