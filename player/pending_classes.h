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
#include "stage/pending_stage_calls.h"  // ConvertBulletsToPoints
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
};
class FourthBoss : public SecondBoss {
 public:
  using SecondBoss::SecondBoss;
};
class FifthBoss : public SecondBoss {
 public:
  using SecondBoss::SecondBoss;
};
class SixthBoss : public SecondBoss {
 public:
  using SecondBoss::SecondBoss;
  std::int32_t partMode = 0;  // 10: a detachable part, not hit by the shot
};
class Centipede : public EnemyTask {
 public:
  using EnemyTask::EnemyTask;
  std::int32_t chainId = 0;
  std::int32_t segmentIndex = 0;  // 0 the head, 1.. the body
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
  float featherAttack = 0.0f;
  std::int32_t meleeMark = 0;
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
// --- Items.
class Item : public Move {
 public:
  Item(TaskList* owner, float x, float y) : Move(owner, x, y) {}
  QuadCorners quad{};
  float value = 0.0f;
  std::int32_t homing = 0;
};

// --- The spirits of the second heroine's second special.
class ArsMagnaSpilit : public Move {
 public:
  ArsMagnaSpilit(TaskList* owner, float x, float y) : Move(owner, x, y) {}
  std::int32_t state = 0;  // 7: wide formation
  std::int32_t type = 1;
};

// A spirit's two shots (side +1 and -1) from the heroine's position.
void NewSpilitBullet(PlayerDate& player, int side, int spiritType);

// --- Effects and the stage's shared helpers.
// A hit spark (HitEffect), a damage number (DamageEffect), an Explosion
// on a quad: skipped when the pool gives no slot.
void MakeHitEffect(float x, float y, int generations, int facing, float spread, int kind);
void MakeDamageEffect(int damage, float x, float y, float numerator, float denominator,
                      float spreadX, float spreadY);
void MakeExplosion(const QuadCorners& quad, int chain, int type);
// Return fire: one or five bullets of `kind` from (x, y) at the heroine.
void SprayBullets(int kind, float x, float y, int value);

// --- The heroine's own later pieces.
class PlayerTask;
// The cross-range section's hits of the current stage.
void RunCrossRangeHits(PlayerTask& task);
