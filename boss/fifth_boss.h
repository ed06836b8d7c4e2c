// The boss of stage 5, in four forms, each on its own record of the stage
// table. Form 0 comes in the middle of the stage and crosses the field from
// side to side with its bits; form 1 cloaks and jumps to the corners; form 2
// marks the field and sends missiles at the marks; form 3 moves over a 3 x 3
// grid and fires beams from the screen edges. The engine runs the record's
// actions (its own emitters stay silent: kind 8 in stage 5); this class adds
// what the records cannot say.
#pragma once

#include <array>
#include <cstdint>

#include "boss/boss_frame.h"
#include "boss/later_stage_boss.h"
#include "core/draw_primitives.h"
#include "world/enemy_record.h"
#include "world/task_pools.h"

struct DeviceContext;
struct RenderResources;

class FifthBoss : public LaterStageBoss {
 public:
  TASK_POOL_HELPERS(g_FifthBossList)
  // On a slot of g_FifthBossList; the record's start point is where it appears.
  FifthBoss(Enemy& record, int form);

  // One frame of the boss's own logic; always 1 (the form handler deletes
  // a beaten form).
  int Move();
  // The whole picture of one boss (the stage's pass calls it, not the
  // virtual draw). The lens is made in the 128 x 128 target of `resources`.
  void DrawBoss(DeviceContext& device, RenderResources& resources);
  // One stepped frame of the cloak while the lens is on: the lens, then the
  // boss's fade (out while cloaked, back in after).
  void StepCloak();

  // The steps of Move.
  void BeginBattle();
  // counterReady from the running action: set while its charge runs.
  void ArmCounter();
  void ChooseNextAction();
  void PlaceMissileTargets();
  void LaunchMissiles();
  void SetupCrossLasers();
  void SetupDiagonalLasers();
  void SetupRotatingLasers();
  void SetupAimedLasers();
  void SetupEdgeSweep();
  void FireLaserPair();
  void FireRotatingLasers();
  void FireEdgeSweep();
  void BitVolley();

  SavedDefences savedDefence{};
  std::int32_t animCounter = 0;  // 0..47, the pose animation
  std::int32_t drawMode = 0;     // 0 normal, 1 the cloaking lens
  std::int32_t timerRunning = 0;
  // battleReady (the base's): the form's battle has begun; its timer counts
  // only from then, and the stage waits for it before the boss scene.
  std::int32_t bitSide = 1;
  std::array<float, 4> savedAngles{};     // form 0: action 3's angles of cells 0, 2, 1, 3
  std::array<float, 4> mirroredAngles{};  // the same, turned by 180 degrees
  std::array<QuadCorners, 20> afterimages{};  // the sprite quads of the last 20 frames
  std::int32_t sideToggle = 0;
  std::int32_t nextTargetTime = 0;
  std::int32_t targetTotal = 0;
  std::int32_t laserEdge = 0;
  std::int32_t laserReverse = 0;
  std::int32_t laserAllAtOnce = 0;
  std::int32_t laserShotsLeft = 0;
  std::array<float, 2> laserStep8{};
  std::array<float, 2> laserStep9{};
  float warpZoom = 15.0f;
  std::int32_t cloaked = 0;
  // The heroine's cross-range counter reads and clears these.
  std::int32_t counterReady = 0;
  float stagger = 0.0f;

 private:
  void Form0();
  void Form1();
  void Form2();
  void Form3();
  void ToggleKinds();
  void Cloak();
  void StopHere();
  void FireEvenCells();
  // The frame on which the current action ends (its change value).
  int EndFrame() const;
  // One LaserTypeA from cell c at its start point moved by (dx, dy).
  void LaunchLaser(int cell, float dx, float dy, int look);
  void DrawWarp(DeviceContext& device, RenderResources& resources, plat::Texture* pose);
  // One frame of the lens's zoom: in while cloaked, out after, and the
  // normal draw back once it is out.
  void StepLens();
};

// Every boss's cloak one frame on, once a stepped frame after the world's
// update: the fade decides whether shots can hit the boss, so it is part of
// the game and moves on whether or not the frame is drawn.
void StepFifthBossCloaks();

// The grid point g (0..8) of the last form's moves.
Point2f FifthBossGridPoint(int g);
// Beams per side of a laser cell: its warp count, at least 1.
int LaserCellCount(std::int8_t warpCount);

// The boss on a free slot of g_FifthBossList; null when the pool is full.
FifthBoss* NewFifthBoss(Enemy& record, int form);
void MakeFifthBoss(Enemy& record, int form);
// The stage loop's call of FifthBoss::Move.
int MoveFifthBoss(Task* boss);
// Every tile of the near scenery drawn through its moved draw (the
// scenery's own code defines it): the lens's view.
void DrawNearLayerOffset(DeviceContext& device, RenderResources& resources, float a, float b, float c);
// Every boss of the list, head to tail.
void DrawFifthBossPass(TaskList* list, DeviceContext& device, RenderResources& resources);
