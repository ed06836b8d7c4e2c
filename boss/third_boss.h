// The boss of stage 3, fought in three forms. The enemy engine moves it and
// switches its actions; on top of that it warps between fixed points by the
// time left in its warp action, aims the anchors its attack action spawns
// (form 1 summons them, form 2 sends warping ones) and follows them with a
// delayed shot, and starts its later forms. In form 1 a warp shows decoys at
// other points, in form 2 it calls stage enemies to them.
#pragma once

#include <array>
#include <cstdint>

#include "boss/boss_frame.h"
#include "boss/later_stage_boss.h"
#include "core/draw_primitives.h"
#include "core/task_list.h"
#include "world/task_pools.h"

class ThirdBoss : public LaterStageBoss {
 public:
  TASK_POOL_HELPERS(g_ThirdBossList)
  enum Pose : std::int32_t { kNormal = 0, kSummon = 1, kWait = 2, kAttack = 3 };

  // On a slot of g_ThirdBossList; the record's start point is where it
  // appears.
  ThirdBoss(Enemy& record, int form);

  // One frame after the engine's update; always 1 (the form handler and the
  // defeat sequence delete the boss).
  int Move();
  // The picture of the pose; it only reads the pose.
  void Draw(DeviceContext& device, RenderResources& resources) override;
  // The pose's next counted frame (none while warped out): the summon pose
  // turns into the waiting one after its pictures, and the form start reads
  // the pose.
  void StepPose();

  // Warps out (or shows the markers, or warps in) with `framesLeft` frames
  // left in the action: 241 and 121 out and markers, 1 back in; an action
  // shorter than 241 frames goes out at 121.
  void Warp(int framesLeft);
  // The form becomes fightable: title card, sound, voice, defences, timer.
  void FormStart();

  std::int32_t warping = 0;  // out of the field: not drawn, no hit box
  std::int32_t warpPoint = 0;
  std::int32_t spawnDone = 0;
  Point2f warpTarget{};
  std::array<float, 2> savedHitSize{};
  SavedDefences savedDefence{};
  std::int32_t animCounter = 0;
  // The counter of this frame's picture (animCounter before the pose's step).
  std::int32_t shownCounter = 0;
  std::int32_t pose = kNormal;
  std::int32_t timerRunning = 0;

 private:
  void AimAnchors();
  void CountFormTimer();
  // Warp-out extras: stage enemies at the other points (form 2).
  void CallEnemies();
  // Marker extras: decoys at the other points (form 1).
  void ShowDecoys();
};

// The nine warp points, of which the difficulty uses the first 5, 7 or 9
// (a difficulty outside 1..4 counts as the nearest one).
Point2f ThirdBossWarpPoint(int index);
int ThirdBossWarpPointCount(int difficulty);
// Stage enemies called at a form-2 warp (0, 2, 4, 5) and decoys shown at a
// form-1 warp (1, 3, 4, 5), by difficulty.
int ThirdBossCalledEnemies(int difficulty);
int ThirdBossDecoys(int difficulty);
// The registered record of the stage enemy called to a warp point: 2, 4 or
// 3 by the point.
int ThirdBossCalledRecord(int point);
// The frame of the pose's picture set at animation counter `counter` (the
// counter already brought back into the pose's range).
int ThirdBossPoseFrame(int pose, int counter);

// The boss on a free slot of g_ThirdBossList; null when the pool is full.
ThirdBoss* NewThirdBoss(Enemy& record, int form);
// The same for the spawner and the form handler, which keep nothing.
void MakeThirdBoss(Enemy& record, int form);
// The stage loop's call of ThirdBoss::Move.
int MoveThirdBoss(Task* boss);
// Every stage-3 boss's pose one frame on, once a stepped frame after the
// world's update, whether or not the frame is drawn.
void StepThirdBossPoses();
