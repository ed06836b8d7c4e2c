// ===========================================================================
// What the bosses of stages 3 to 6 share: the battle members that the
// heroine's code, the form handlers, the defeat sequences and the title card
// read of any of them, through this one base.
// ===========================================================================
#pragma once

#include <cstdint>

#include "world/enemy_record.h"
#include "enemy/enemy_task.h"

class LaterStageBoss : public EnemyTask {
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
