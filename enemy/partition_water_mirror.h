// The special pieces of stages 4 and 5: the two halves of stage 5's barrier,
// the water band along its bottom, and stage 4's mirror image of the third
// heroine fighting as an enemy. Each runs its record like any enemy.
#pragma once

#include <cstdint>

#include "core/task_list.h"
#include "enemy/enemy_look.h"
#include "enemy/enemy_task.h"
#include "world/task_pools.h"  // g_PartitionList, g_WaterList, g_MirrorThorezList

// One half of the barrier (side 0 the left, 1 the right), on its own copy
// of the gimmick's record. A wall for enemies and bullets until the gimmick
// is destroyed (its halves then slide apart) or the water breaks it.
class Partition : public EnemyTask {
 public:
  TASK_POOL_HELPERS(g_PartitionList)
  Partition(Enemy& record, std::int32_t side, std::int32_t ownerSerial, float angleOffset);
  void Draw(DeviceContext& device, RenderResources& resources) override;
  void Look(LookList& look);

  std::int32_t ownerSerial = 0;  // serial of the gimmick that made it
  std::int32_t side = 0;
};

// The water band: fire rises from it, it hurts the heroine, it breaks a
// partition it touches.
class Water : public EnemyTask {
 public:
  TASK_POOL_HELPERS(g_WaterList)
  Water(Enemy& record, float angleOffset);
  void Draw(DeviceContext& device, RenderResources& resources) override;
  // The quads; makes the fire particles of the draw.
  void Look(LookList& look);

  std::int32_t fireCounter = 0;
};

// The translucent mirror image; faces the heroine.
class MirrorThorez : public EnemyTask {
 public:
  TASK_POOL_HELPERS(g_MirrorThorezList)
  MirrorThorez(Enemy& record, float angleOffset);
  void Draw(DeviceContext& device, RenderResources& resources) override;
  void Look(LookList& look);

  std::int32_t animCounter = 0;
};

// Makers on the classes' pools (the spawners' entries); nothing when the
// pool is full.
void MakeWater(Enemy& record);
void MakeMirrorThorez(Enemy& record);

// Stage 5: whether a partition still closed (in its first action) stands
// lower on the screen than height y.
bool ClosedPartitionBelow(float y);
