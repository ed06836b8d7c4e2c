// The boss of stage 4: two bodies of one list, the main body first (record
// kind 8, forms 0 to 3) and the second body after it (kind 9, forms 0 to
// 2); in form 3 the main body is alone and sends out six fading clones
// (kind 9 too). The enemy engine moves the bodies and switches their
// actions but fires none of their emitters: the class fires them and adds
// what a record cannot say — spiral fire offsets, emitters refilled with
// their bullets' courses changed later, bullets sent back to the field's
// centre or spun about it, a last push of the white bullets off the field,
// and the two bodies ending each other's actions.
#pragma once

#include <cstdint>

#include "boss/boss_frame.h"
#include "boss/later_stage_boss.h"
#include "core/task_list.h"
#include "world/task_pools.h"

class EnemyBullet;

// The swirl added to the spirals every frame, from the main body's record.
extern float g_FourthBossSwirl;
// 1 while the bullet pattern of forms 2 and 3 is whole; a special that
// erases one of the boss's bullets then clears it (and with it the rest).
extern int g_FourthBossActionFlag;

class FourthBoss : public LaterStageBoss {
 public:
  TASK_POOL_HELPERS(g_FourthBossList)
  static constexpr std::int8_t kMainKind = 8;
  static constexpr std::int8_t kSecondKind = 9;

  // On a slot of g_FourthBossList: `kind` 8 (main body) or 9 (second body
  // or clone) is written into the record; `clone` is 1..6 for the clones,
  // else 0.
  FourthBoss(Enemy& record, int form, int kind, int clone);

  // One frame after the engine's update; 0 only when a clone has faded out.
  int Move();
  void Draw(DeviceContext& device, RenderResources& resources) override;

  // The form becomes fightable (main body): title card, sound, voice, both
  // bodies' defences, the timer.
  void FormStart();

  bool IsMain() const { return definition->kind == kMainKind; }

  SavedDefences savedDefence{};
  std::int32_t animCounter = 0;
  std::int32_t spinSide = 0;
  std::int8_t refillCount = 0;
  float savedParamC1 = 0.0f;
  float savedParamC3 = 0.0f;
  float swirlSpeed = 0.0f;
  float pushSpeed = 0.0f;
  float pushDirX = 0.0f;
  float pushDirY = 0.0f;
  std::int32_t timerRunning = 0;
  std::int32_t voicePending = 0;
  std::int32_t cloneIndex = 0;

 private:
  int MoveMain();
  int MoveSecond();
  void CountFormTimer();
  void Fire();
  // The action ends: its clock is set to its change value.
  void EndAction();
  bool LastFrame() const;
  bool EndsThisFrame() const;

  // The attacks (fourth_boss_attacks.cpp).
  void SpiralFire();
  void RefilledEmitter();
  void EdgeRestart();
  void MakeClones();
  // False once the clone has faded out.
  bool FadeClone();
  // The bullets (fourth_boss_bullets.cpp).
  void SendBulletsBack();
  void Swirl();
  void Push();
};

// The main body (the first of the list) and the second body (the one after
// it, when there is one: a full pool may have left it out); null when
// absent.
FourthBoss* FourthBossMain();
FourthBoss* FourthBossSecond();

// The bearings in degrees of clone i's two legs (i 1..6): out along a0,
// then on along a1.
void FourthBossCloneAngles(int clone, float* a0, float* a1);
// A colour with 0.01 taken off its alpha as a fraction, each channel
// rounded back; false when the alpha would fall below 0.
bool FadeColour(std::uint32_t& colour);
// Bullets: white (first-step colour opaque white) and owned by a body.
bool WhiteBullet(const EnemyBullet& bullet);
bool OwnBullet(const EnemyBullet& bullet, const EnemyTask& body);

// The body on a free slot of g_FourthBossList; null when the pool is full.
FourthBoss* NewFourthBoss(Enemy& record, int form, int kind, int clone);
// The same for the spawner and the form handler, which keep nothing.
void MakeFourthBoss(Enemy& record, int form, int kind, int clone);
// The stage loop's call of FourthBoss::Move.
int MoveFourthBoss(Task* boss);
