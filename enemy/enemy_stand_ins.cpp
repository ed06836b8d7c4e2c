// STAND-INS: see enemy_stand_ins.h. Each body here goes when its real
// counterpart comes.
#include "enemy/enemy_stand_ins.h"

#include "enemy/enemy_task.h"

float g_HeroinePositionStandIn[2] = {320.0f, 240.0f};
float g_HeroineHitCentreStandIn[2] = {320.0f, 240.0f};

LaserTypeA::LaserTypeA(const float* ownerX, const float* ownerY, float, float, float, std::int32_t,
                       float, float, float, std::int8_t, float, float, std::int32_t,
                       std::int32_t serial, std::int32_t, float)
    : Move(g_LaserTypeAList, *ownerX, *ownerY), ownerSerial(serial) {}

LaserTypeA::LaserTypeA(float px, float py, float, float, float, std::int32_t, float, float, float,
                       std::int8_t, float, float, std::int32_t, std::int32_t serial, std::int32_t,
                       float)
    : Move(g_LaserTypeAList, px, py), ownerSerial(serial) {}

// Only the emitters' bookkeeping, without bullets: a due emitter spends a
// shot and, in a burst, moves its next fire time on, so that actions that
// wait for their emitters to run dry still end.
void EnemyTask::FireEmitters(int) {
  Enemy& e = *definition;
  for (int c = 0; c < kEnemyCells; c += 2) {
    if (e.fireTime[action][c] != frame || e.bulletCount[action][c] <= 0) continue;
    FireEmitter(c, 0);
    if (e.burstInterval[action][c] != 0 && e.bulletCount[action][c] > 0) {
      e.fireTime[action][c] += e.burstInterval[action][c];
    }
  }
}

void EnemyTask::FireEmitter(int cell, int) {
  Enemy& e = *definition;
  if (e.bulletCount[action][cell] >= 1) --e.bulletCount[action][cell];
}

void EnemyTask::SpawnChildren() {}
