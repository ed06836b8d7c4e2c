// The boss of stage 1 (three forms) and the mid-boss of stage 6 (one
// object that starts in form 2). Its record's actions are its phases: the
// main pattern (0), two charge dashes at the heroine (1, 2), the sword
// swing (3), a rest (4), the entrance (5) and the counter stance after a
// broken charge (6); forms 1 and 2 drop vertical strikes on the heroine.
#pragma once

#include <cstdint>

#include "boss/boss_frame.h"
#include "core/task_list.h"
#include "enemy/enemy_task.h"
#include "world/task_pools.h"

// The life the HUD shows of a boss.
struct BossLife {
  float durability = 0.0f;
  float maxDurability = 0.0f;
  int form = 0;  // current form index
};

class Boss : public EnemyTask {
 public:
  TASK_POOL_HELPERS(g_BossList)
  // On a slot of g_BossList; the record's start point is where it appears.
  Boss(Enemy& record, int form);

  // One frame; the stage's boss loop calls it (not the engine's update).
  // Always 1: the form handlers and the defeat sequence delete the boss.
  int Move();
  // The picture of the pose; it only reads the pose.
  void Draw(DeviceContext& device, RenderResources& resources) override;
  // The pose's next counted frame: a new action starts its pictures over,
  // and a finished swing turns into the stop pose, which the sword action
  // waits for.
  void StepPose();

  // Poses, each a picture set of three frames.
  enum Pose : std::uint8_t { kNormal = 0, kStop = 1, kCharge = 2, kSword = 3 };

  // The steps of Move.
  void RestAction();
  void DashAction();
  void SwordAction();
  void CounterAction();
  void EntranceAction();
  void BackToAction0();
  void LmdSingle();
  void LmdPattern();

  std::uint8_t animCounter = 0;
  std::uint8_t form = 0;
  std::uint8_t drawnAction = 0;
  std::int32_t actionTimer = 0;
  std::int32_t lmdTimer = 0;
  std::uint8_t pose = kNormal;
  std::int32_t startLife = 0;
  SavedDefences savedDefence{};
  float savedStartSpeed = 0.0f;
  std::int32_t dashCharged = 0;
  std::int32_t swordNext = 0;
  std::int32_t defeated = 0;
  std::int32_t defeatCountdown = 0;
  std::int32_t battleReady = 0;
  std::int32_t difficultyValue = 0;

 private:
  void ShiftTrail();
  void Dispatch();
  // A run in action a from where the boss stands to (tx, ty), in the
  // normal pose.
  void RunBackTo(int a, float tx, float ty);
  // Every difficultyValue frames: one strike on the heroine, or the pattern.
  void StrikesOnTimer(bool pattern, int voiceBase);
  void DropBeams();
};

// Frames between two strike drops by difficulty 1..4 (0 for any other).
int BossStrikeInterval(int difficulty);
// The spacing of the strike pattern from the life left: 200 at full life,
// 50 at none; a boss with no life to measure by gets 50.
float BossStrikeSpacing(float durability, std::int32_t startLife);

// The boss on a free slot of g_BossList; null when the pool is full.
Boss* NewBoss(Enemy& record, int form);
// The same for the spawner and the form handler, which keep nothing.
void MakeBoss(Enemy& record, int form);
// The stage loop's call of Boss::Move.
int MoveBoss(Task* boss);
// Every boss's pose one frame on, once a stepped frame after the world's
// update: the sword action waits for the pose, so it is part of the game
// and moves on whether or not the frame is drawn.
void StepBossPoses();
// The first boss of g_BossList; null when none.
Boss* FirstBossOfList();
// The form of a boss of any boss list.
int BossForm(const EnemyTask* boss);
// The boss has made its entrance and begun its attacks (the stage then
// turns to the boss scene or warning).
int BossStarted(Task* boss);
// The defeat countdown of a boss of g_BossList (300 down to -50 once its
// last form has ended; the field darkens while it is below 0).
int BossDefeatCountdown(Task* boss);
// The life the HUD shows of a boss of any boss list: its record's
// durability out of its life at the start of the form, and its form.
bool BossLifeOf(Task* boss, BossLife& life);
