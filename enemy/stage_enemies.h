// The six ordinary enemy classes. Each runs its record through the engine
// unchanged; a class is a slot in the stage's texture table, so the same
// class shows a different creature in every stage.
#pragma once

#include "core/task_list.h"
#include "enemy/enemy_task.h"
#include "stage/task_pools.h"  // g_EnemyTypeAList .. g_EnemyTypeFList

// Constructed on a slot of the class's pool:
//   if (void* slot = EnemyTypeA::PoolTake()) new (slot) EnemyTypeA(record, 0.0f);
class EnemyTypeA : public EnemyTask {
 public:
  TASK_POOL_HELPERS(g_EnemyTypeAList)
  EnemyTypeA(Enemy& record, float angleOffset);
  void Draw(DeviceContext& device, RenderResources& resources) override;
};

class EnemyTypeB : public EnemyTask {
 public:
  TASK_POOL_HELPERS(g_EnemyTypeBList)
  EnemyTypeB(Enemy& record, float angleOffset);
  void Draw(DeviceContext& device, RenderResources& resources) override;
};

class EnemyTypeC : public EnemyTask {
 public:
  TASK_POOL_HELPERS(g_EnemyTypeCList)
  EnemyTypeC(Enemy& record, float angleOffset);
  void Draw(DeviceContext& device, RenderResources& resources) override;
};

class EnemyTypeD : public EnemyTask {
 public:
  TASK_POOL_HELPERS(g_EnemyTypeDList)
  EnemyTypeD(Enemy& record, float angleOffset);
  void Draw(DeviceContext& device, RenderResources& resources) override;

  // A large translucent ghost of stage 1: the heroine's attacks pass it.
  std::int32_t intangible = 0;
};

class EnemyTypeE : public EnemyTask {
 public:
  TASK_POOL_HELPERS(g_EnemyTypeEList)
  EnemyTypeE(Enemy& record, float angleOffset);
  void Draw(DeviceContext& device, RenderResources& resources) override;
};

class EnemyTypeF : public EnemyTask {
 public:
  TASK_POOL_HELPERS(g_EnemyTypeFList)
  EnemyTypeF(Enemy& record, float angleOffset);
  void Draw(DeviceContext& device, RenderResources& resources) override;
};

// Sprite and hit sizes of class 0..5 (A..F) in a stage, times the record's
// size; sets the rotation values for the classes drawn turned.
void SetStageEnemySizes(EnemyTask& enemy, int enemyClass, int stage);
