// The six ordinary enemy classes. Each runs its record through the engine
// unchanged; a class is a slot in the stage's texture table, so the same
// class shows a different creature in every stage. What a class adds is its
// sizes, a few record values set at construction, and its look: the
// animated picture and the effect layers over it (the counter blink, the
// charge and counter letters, the charge aura).
#pragma once

#include <cstdint>

#include "core/task_list.h"
#include "enemy/enemy_look.h"
#include "enemy/enemy_task.h"
#include "world/task_pools.h"  // g_EnemyTypeAList .. g_EnemyTypeFList

// Constructed on a slot of the class's pool:
//   if (void* slot = EnemyTypeA::PoolTake()) new (slot) EnemyTypeA(record, 0.0f);
// The angle offset (degrees) turns every heading of the enemy; the spawners
// pass 0, the child spawn its fan angle.
class EnemyTypeA : public EnemyTask {
 public:
  TASK_POOL_HELPERS(g_EnemyTypeAList)
  EnemyTypeA(Enemy& record, float angleOffset);
  void Draw(DeviceContext& device, RenderResources& resources) override;
  // One draw's quads; advances the animation.
  void Look(LookList& look);

  std::int8_t animCounter = 0;
  std::int32_t animStep = 1;
};

class EnemyTypeB : public EnemyTask {
 public:
  TASK_POOL_HELPERS(g_EnemyTypeBList)
  EnemyTypeB(Enemy& record, float angleOffset);
  void Draw(DeviceContext& device, RenderResources& resources) override;
  void Look(LookList& look);

  std::int8_t animCounter = 0;
  std::int32_t animStep = 1;
};

// Stage 2's evil eye follows its laser: idle, the start of a charge, the
// return of the idle cycle to its first picture, the opening and the firing
// blink (poseState 0, 3, 4, 1, 2).
class EnemyTypeC : public EnemyTask {
 public:
  TASK_POOL_HELPERS(g_EnemyTypeCList)
  EnemyTypeC(Enemy& record, float angleOffset);
  void Draw(DeviceContext& device, RenderResources& resources) override;
  void Look(LookList& look);

  std::int32_t animCounter = 0;
  std::int32_t animStep = 1;
  std::int32_t frameLength = 0;     // frames per picture of the charge
  std::int32_t chargeElapsed = 0;   // frames since the charge began
  std::int32_t pingPongLength = 0;  // the idle cycle rescaled to frameLength
  std::int32_t chargeDuration = 0;  // frames from the charge to the laser
  std::int32_t blinkDuration = 0;   // frames of the firing blink

 private:
  int EvilEyeFrame();
  void BatteryLook(LookList& look);
};

class EnemyTypeD : public EnemyTask {
 public:
  TASK_POOL_HELPERS(g_EnemyTypeDList)
  EnemyTypeD(Enemy& record, float angleOffset);
  void Draw(DeviceContext& device, RenderResources& resources) override;
  void Look(LookList& look);

  // A large translucent ghost of stage 1: the heroine's attacks pass it.
  std::int32_t intangible = 0;
  std::int8_t animCounter = 0;
  std::int32_t animStep = 1;
};

// In stage 4 a crystal: large ones glow from the start, medium and small
// ones fade in while in their first action, and they knock each other
// about (CheckContacts).
class EnemyTypeE : public EnemyTask {
 public:
  TASK_POOL_HELPERS(g_EnemyTypeEList)
  EnemyTypeE(Enemy& record, float angleOffset);
  void Draw(DeviceContext& device, RenderResources& resources) override;
  void Look(LookList& look);
  // Stage 4: pairs this crystal with the crystals behind it in the list and
  // resolves their contacts (every pair once a frame).
  void CheckContacts();
  // A crystal that takes part in contacts (large and small always, medium
  // ones once they have left their first action).
  bool TakesPartInContacts() const;

  std::int8_t animCounter = 0;
  // Stage 2: the growth of the defence aura (0 to 30); stage 4: the
  // direction of the glow's pulse.
  std::int32_t animStep = 1;
  float glowRed = 0.0f;
  float glowGreen = 0.0f;
  float glowBlue = 0.0f;
  float glowAlpha = 0.0f;
};

// Stage furniture: in stage 4 an obstacle that walls enemies and bullets
// off, in stage 5 the gimmick that stands two partition halves above it.
class EnemyTypeF : public EnemyTask {
 public:
  TASK_POOL_HELPERS(g_EnemyTypeFList)
  EnemyTypeF(Enemy& record, float angleOffset);
  void Draw(DeviceContext& device, RenderResources& resources) override;
  void Look(LookList& look);

  std::int8_t animCounter = 0;
  std::int32_t animStep = 1;
  float initialDurability = 0.0f;  // stage 5
};

// The effect layers over an enemy's base look (`base` its picture): the
// counter blink (drawn `blinkRepeats` times), the charge start, the charge
// and counter letters and the charge aura, all additive. The counter
// letter's base redraw is white with `whiteCounterRedraw`, else in the
// charge letter's fading colour; an upright aura is `auraNarrowing` pixels
// narrower on each side.
void EffectLayers(EnemyTask& t, LookList& look, plat::Texture* base, int blinkRepeats,
                  bool whiteCounterRedraw = false, float auraNarrowing = 0.0f);

// Sprite and hit sizes of class 0..5 (A..F) in a stage, times the record's
// size; sets the rotation values for the classes drawn turned.
void SetStageEnemySizes(EnemyTask& enemy, int enemyClass, int stage);

// The enemy of kind 0..5 (EnemyTypeA..F) on the record, linked at the tail
// of its list; null for other kinds or a full pool.
Task* MakeStageEnemy(Enemy& record, float angleOffset);
