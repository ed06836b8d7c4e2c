// The stage-2 boss's jewels, made in rings from copies of one tail record.
// The spawning kinds (0, 1) stand and send out small enemies with a word
// from the boss now and then; the beam kind (2) flies out in its own
// direction, circles, fires beams and widens its orbit.
#pragma once

#include <cstdint>

#include "core/task_list.h"
#include "enemy/enemy_task.h"
#include "world/task_pools.h"

class Jewel : public EnemyTask {
 public:
  TASK_POOL_HELPERS(g_JewelList)
  // `variant` is the jewel's place in its ring (0..7).
  Jewel(Enemy& record, int variant, int jewelKind);

  // One frame after the engine's update; always 1.
  int Move();
  // The beam kind's beam, following the jewel.
  void FireLaser();
  void Draw(DeviceContext& device, RenderResources& resources) override;

  std::int32_t animCounter = 0;
  std::int32_t actionOneStarted = 0;
  std::int32_t jewelKind = 0;
  std::int32_t variant = 0;
};

// Where the beam kind's jewel of a ring goes: out at `out` degrees, its
// circle started at `start` tenths, back at `back` degrees.
struct JewelCourse {
  float out;
  float start;
  float back;
};
JewelCourse JewelCourseOf(int variant);

// A jewel on a free slot; null when the pool is full.
Jewel* NewJewel(Enemy& record, int variant, int jewelKind);
// The stage loop's call of Jewel::Move.
int MoveJewel(Task* jewel);
