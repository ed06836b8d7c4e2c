// The boss of stage 2, fought in three forms, one object per form. The
// enemy engine moves it and changes its actions by its record (the stage
// runs the engine's update before the class's step); its own step adds,
// per form and action, butterfly volleys from its emitters, rings of jewels,
// rocket fists and the start of a form with the title card.
#pragma once

#include <cstdint>

#include "boss/boss_frame.h"
#include "core/task_list.h"
#include "enemy/enemy_task.h"
#include "world/task_pools.h"

class SecondBoss : public EnemyTask {
 public:
  TASK_POOL_HELPERS(g_SecondBossList)
  // On a slot of g_SecondBossList; forms 1 and 2 hold their defences and
  // their timer until their form starts.
  SecondBoss(Enemy& record, int form);

  // One frame after the engine's update; always 1.
  int Move();
  // The picture of the pose; it only reads the pose.
  void Draw(DeviceContext& device, RenderResources& resources) override;
  // The pose's next counted frame: the fist pose ends after its pictures,
  // and its lean moves the hit centre, so the pose is part of the game.
  void StepPose();
  // The body's picture this frame: the set and counter the pose's step
  // showed.
  plat::Texture* ShownPicture() const;

  // The steps of Move.
  void FormStart();
  // A ring of jewels from the tail record `fromEnd` (editor mode: record
  // `editorIndex`) in `mode`, set off from where the boss stands.
  void SummonJewels(int fromEnd, int editorIndex, int mode);
  void FireRocketPunch();
  // The butterfly volley of the emitters of cells 0 to 6: type 0 keeps the
  // colour, 1 steps it after every burst, 2 runs it along the fans.
  void FireButterflies(int type);
  // One shot of cell `slot` in colour `colour`: one butterfly, or a line.
  void SpawnButterflies(int slot, int colour);

  SavedDefences savedDefence{};
  std::int32_t butterflyColour = 0;
  std::int32_t form = 0;
  std::int32_t startLife = 0;
  std::int32_t defeated = 0;
  std::int32_t defeatCountdown = 0;
  std::int32_t battleReady = 0;
  std::int32_t timedOut = 0;
  std::int32_t rocketMode = 0;
  std::int32_t animCounter = 0;
  // The counter of the body's picture this frame (animCounter before the
  // pose's step).
  std::int32_t shownCounter = 0;
  // The set of this frame's picture: the fist set still on the frame the
  // fist pose ends.
  std::int32_t shownRocket = 0;
  std::int32_t timerRunning = 0;

 private:
  // The summon timer (the engine's child delay counter) and its summon.
  void SummonStep(int fromEnd, int editorIndex, int mode);
  void RocketStep();
};

// Frames of the two animations, by animCounter / 10.
inline constexpr int kSecondBossNormalFrames[18] = {0, 1, 2, 3, 4, 5, 6, 5, 4, 3, 4, 2, 0, 7, 8, 9, 8, 7};
inline constexpr int kSecondBossRocketFrames[20] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 13, 14, 15, 16, 16, 17};

// Jewels in a summon by difficulty (1..4) and mode (1 spawning, 2 beams).
int JewelSummonCount(int difficulty, int mode);
// How far the fist pose shifts the hit centre on both axes at animCounter.
float RocketPoseShift(int animCounter);

// The boss on a free slot; null when the pool is full.
SecondBoss* NewSecondBoss(Enemy& record, int form);
// The same for the spawner and the form handler.
void MakeSecondBoss(Enemy& record, int form);
// The stage loop's call of SecondBoss::Move.
int MoveSecondBoss(Task* boss);
// Every stage-2 boss's pose one frame on, once a stepped frame after the
// world's update, whether or not the frame is drawn.
void StepSecondBossPoses();
