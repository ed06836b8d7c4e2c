// ===========================================================================
// STAND-INS of the boss classes of stages 3 to 6, which come later. Each
// class carries only the members that the heroine's code, the form
// handlers, the defeat sequences and the title card read, under the names
// the class will have; their pools have no slots until the class comes, so
// their lists stay empty. Until a class comes, its maker ends the stage as
// if its boss had been beaten, so that the stage can be played to its end.
// Whoever builds one of them replaces its stand-in here.
// ===========================================================================
#pragma once

#include <cstdint>

#include "world/enemy_record.h"
#include "enemy/enemy_task.h"

class Task;

// The members every later boss class declares.
class PendingBoss : public EnemyTask {
 public:
  using EnemyTask::EnemyTask;
  std::int32_t form = 0;
  std::int32_t startLife = 0;
  std::int32_t battleReady = 0;
  std::int32_t defeated = 0;
  std::int32_t defeatCountdown = 0;
  std::int32_t timedOut = 0;
  std::int32_t active = 0;  // the body may touch the heroine
};
class FifthBoss : public PendingBoss {
 public:
  using PendingBoss::PendingBoss;
  std::int32_t counterReady = 0;  // 1 while a counter hit is possible
  float stagger = 0.0f;
};

// The makers (the spawners, the form handlers, the scenery change): end the
// stage until the class comes.
void MakeFifthBoss(Enemy& record, int form);
// The per-class moves of the world update; 0 deletes the boss.
int MoveFifthBoss(Task* boss);
// A MissileTarget put into its fading phase.
void FadeMissileTarget(Task* target);
