// STAND-INS, kept in this one file: the classes and calls of the
// heroine's surroundings that later work brings in full (bosses and special
// enemies, feathers, missiles and lances, effects, items and specials).
// Each carries only the fields and calls the heroine's code uses, under the
// names it will have. Whoever builds one of them replaces
// its stand-in here and keeps the heroine's code compiling against it.
#pragma once

#include <cstdint>

#include "core/draw_primitives.h"
#include "core/task_list.h"
#include "enemy/enemy_bullet.h"
#include "enemy/enemy_record.h"
#include "enemy/enemy_task.h"
#include "enemy/stage_enemies.h"
#include "stage/stage_state.h"
#include "stage/task_pools.h"

class PlayerDate;

// --- The stage tally (the bosses' work reads it at a stage's end).
extern int g_MeleeHitCount;
extern int g_MaxBeat;
extern int g_NoBossArsMagna;
extern int g_BossTimeLeft;
extern int g_LifeBonus;
extern int g_MeleeBonus;
extern int g_BeatBonus;
extern int g_NoEscapeBonus;
extern int g_NoArsMagnaBonus;
extern int g_TimeBonus;

// --- Bosses and special enemies.
class Boss : public EnemyTask {
 public:
  using EnemyTask::EnemyTask;
  std::int8_t mode = 0;
};
// The later bosses share one stand-in shape: the flag that lets the body
// touch the heroine.
class SecondBoss : public EnemyTask {
 public:
  using EnemyTask::EnemyTask;
  std::int32_t active = 0;
};
class ThirdBoss : public SecondBoss {
 public:
  using SecondBoss::SecondBoss;
  std::int32_t poseFrame = 0;  // with EnemyTask::poseState, its pose animation
};
class FourthBoss : public SecondBoss {
 public:
  using SecondBoss::SecondBoss;
  std::int32_t mode = 0;  // 2, 3: one erased bullet erases them all
};
// The fourth boss's attacks of modes 2 and 3 wait on it.
extern int g_FourthBossActionFlag;
class FifthBoss : public SecondBoss {
 public:
  using SecondBoss::SecondBoss;
  std::int32_t counterReady = 0;  // 1 while a counter hit is possible
  float stagger = 0.0f;
};
class SixthBoss : public SecondBoss {
 public:
  using SecondBoss::SecondBoss;
  std::int32_t partMode = 0;  // 10: a detachable part, not hit by the shot
  // A counter while the flag is set: timer 10, flag and third word 0.
  float counterWindowTimer = 0.0f;
  std::int32_t counterWindowFlag = 0;
  std::int32_t counterWindowWord = 0;
};
class Centipede : public EnemyTask {
 public:
  using EnemyTask::EnemyTask;
  std::int32_t chainId = 0;
  std::int32_t segmentIndex = 0;  // 0 the head, 1.. the body
};
class MissileTarget : public Move {
 public:
  MissileTarget(TaskList* owner, float x, float y) : Move(owner, x, y) {}
  std::int32_t targetState = 0;
};
class Knight : public EnemyTask {
 public:
  using EnemyTask::EnemyTask;
  std::int32_t swinging = 0;
  std::int32_t swordActive = 0;
  QuadCorners swordHitQuad{};
};

// --- Enemy bullets of the later classes.
class Feather : public EnemyBullet {
 public:
  using EnemyBullet::EnemyBullet;
  // Sent away from the heroine by her cross-range attack.
  void KnockBack();
  float featherAttack = 0.0f;
  std::int32_t meleeMark = 0;
};
// A feather on a slot of g_FeatherList; nothing while it has no pool.
void MakeFeather(float x, float y, float a, float b);
class RocketPunch : public EnemyBullet {
 public:
  using EnemyBullet::EnemyBullet;
  // Turns back toward the stage-2 boss.
  void Reflect();
  std::int32_t reflectable = 0;
  std::int32_t returnFlags[3] = {};
};
class ButterflyBullet : public EnemyBullet {
 public:
  using EnemyBullet::EnemyBullet;
};
class Missile : public EnemyBullet {
 public:
  using EnemyBullet::EnemyBullet;
  std::int32_t armed = 0;
};
class Lance : public EnemyBullet {
 public:
  using EnemyBullet::EnemyBullet;
  std::int32_t lanceState = 0;  // 0 harmless, 1 emerging, 2 out, 3 free
  QuadCorners outlinePoints{};  // the part out so far while emerging
  QuadCorners hitPoints{};      // the hit rectangle
  QuadCorners headPoints{};     // the head: a triangle, its last point twice
};

