// Stage 6's knight: it walks by its record like any enemy, with a few rules
// of its own, and swings a sword that reaches 170 pixels ahead of it. The
// fifth emitter's first cell is the sword's timer: each time it comes due
// the knight swings for 40 frames, and from the swing's fourth phase the
// blade is a polygon that hurts the heroine.
#pragma once

#include <cstdint>

#include "core/draw_primitives.h"
#include "core/task_list.h"
#include "enemy/enemy_look.h"
#include "enemy/enemy_task.h"
#include "world/task_pools.h"  // g_KnightList

class Enemy;

inline constexpr int kKnightSwingFrames = 40;
// The cell whose fire time starts a swing (the fifth emitter's first).
inline constexpr int kKnightSwordCell = 8;

class Knight : public EnemyTask {
 public:
  TASK_POOL_HELPERS(g_KnightList)
  explicit Knight(Enemy& record);
  void Draw(DeviceContext& device, RenderResources& resources) override;
  void Look(LookList& look);

  // The stage loop's call: the action, then the swing. 0 once the knight has
  // left the field (the loop deletes it).
  int Move();
  // The engine's action step with the knight's own order and rules.
  int RunAction();
  // Placement; a swinging knight keeps its facing.
  void UpdatePlacement();
  // The first four emitters only: the fifth is the sword.
  void FireEmitters(bool relative);

  std::int32_t swingTimer = 0;
  std::int32_t swinging = 0;
  // Set from the first hitting phase of a swing to its end.
  std::int32_t swordActive = 0;
  // Where the sword picture is drawn.
  QuadCorners swordQuad{};
  // The blade's hit polygon of the current phase; all zero between swings.
  QuadCorners swordHitQuad{};

 private:
  void Swing();
};

// A knight on the record (the stage-6 spawner's entry); nothing when the
// pool is full.
void MakeKnight(Enemy& record);
// The stage loop's entry.
int MoveKnight(Task* knight);
