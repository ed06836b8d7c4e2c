// The behaviour engine under every data-driven enemy, special enemy and
// boss: it runs one `Enemy` record through its seven actions, moving along
// closed-form paths, firing its emitters and switching actions by the
// record's change conditions. Derived classes set the sizes and draw.
#pragma once

#include <array>
#include <cstdint>

#include "core/draw_primitives.h"
#include "core/task_list.h"
#include "world/enemy_record.h"

struct EmitterOwner;

// Numbers the enemies of a stage; stage start sets it back to 0.
extern std::int32_t g_EnemySerialCounter;
// Set when the heroine starts a stage; cleared when an enemy leaves the
// field alive (the stage tally reads it).
extern std::int32_t g_NoEnemyEscaped;

class EnemyTask : public Move {
 public:
  EnemyTask(TaskList* owner, Enemy& record, float angleOffset);
  // Beams that follow the enemy stay where it last stood.
  ~EnemyTask() override;

  // One frame: the change test, then the action. 0 asks for deletion.
  int Update() override;

  // Leaves the current action when its condition holds (or a counter request
  // is pending); true when it did. Also called by special enemies and the
  // stage loops.
  bool CheckActionChange();
  // Leaves the current action for the Counter action (toCounter set), the
  // Stop action (the action has a stop distance) or its next action.
  void SwitchAction(int toCounter);
  // One frame of the current action; 0 once the enemy has left the field.
  int RunAction();

  // Movement (also driven directly by bosses and special enemies).
  void StartMovement();
  void ZigzagTurn();
  void UpdatePlacement();
  // Upright sprite and hit quads around the position, the hit centre on it.
  void PlaceUprightQuads();

  // The laser emitters of two special kinds.
  void FireOwnLaser();
  void FireLasersFromTop();
  void LaunchOwnLaser(float muzzleX, float muzzleY);
  void LaunchTopLaser(float muzzleX, float muzzleY, float px, float py);

  // Bullet emitters and child spawns (their own files).
  // The first `emitters` of the five (the knight keeps the last for its
  // sword).
  void FireEmitters(int relative, int emitters = 5);
  void FireEmitter(int cell, int lane);
  // The child step of one frame.
  void SpawnChildren();
  // The first free child record (lowest index) made a copy of the current
  // action's registered child record, placed relative to this enemy and
  // marked in use; -1 when none is free.
  int TakeChildRecord();
  // Makes the object for a child record (or a line of them) turned by
  // `angle` degrees; false once the action's children have run out.
  bool SpawnEnemyOfKind(int recordIndex, float angle, int fanIndex);

  Enemy* definition = nullptr;
  QuadCorners spriteCorners{};
  std::array<std::array<float, 4>, 20> trail{};  // entry 0: position before the latest move
  std::array<float, kEnemyCells> emitterAngle{};
  float actionScratch = 0.0f;
  float halfWidth = 0.0f;
  float halfHeight = 0.0f;
  // A heading is always defined: a record whose move target names no rule
  // keeps this one.
  float dirX = 1.0f;
  float dirY = 0.0f;
  std::int32_t action = 0;
  float hitHalfWidth = 0.0f;
  float hitHalfHeight = 0.0f;
  std::array<float, 2> hitCentre{};
  QuadCorners hitCorners{};
  std::int32_t frame = 0;
  float time = 0.0f;
  std::int32_t homingTimer = 20;
  std::int32_t boxHitTest = 0;
  std::int32_t facingLeft = 0;
  std::int32_t chargePending = 0;
  std::int32_t chargeAnimFrame = 64;
  std::int32_t counterRequest = 0;
  std::int32_t counterAnimFrame = 64;
  std::uint8_t auraFrame = 0;
  std::uint8_t returnFireCooldown = 0;
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  float offset2X = 0.0f;
  float offset2Y = 0.0f;
  std::array<float, 2> phaseValue{};
  float maxDurability = 0.0f;
  std::array<std::int16_t, kEnemyCells> savedBulletCount{};
  std::array<std::int32_t, kEnemyCells> savedFireTime{};
  std::array<float, kEnemyCells> savedBurstAngle{};
  std::array<std::array<float, 2>, kEnemyCells> savedPhaseAngle{};
  std::int32_t savedCharge = 0;
  float savedChangeValue = 0.0f;
  float savedSpeed = 0.0f;
  float savedAcceleration = 0.0f;
  float savedSpeedLimit = 0.0f;
  std::int32_t zigzagTimer = 0;
  float spriteRadius = 0.0f;
  float hitRadius = 0.0f;
  float hitDiagonalAngle = 0.0f;
  float rotation = 0.0f;
  std::int32_t childTimer = 0;
  float movedX = 0.0f;
  std::int32_t childPending = 0;
  float angleOffset = 0.0f;
  std::int32_t counterFlash = 0;
  std::int32_t hitTimer = 0;
  std::int32_t serial = 0;
  std::int32_t poseState = 0;
  std::array<float, 5> emitterSweep{};
  float childHeading = 0.0f;
  std::int32_t zigzagSide = 0;
  std::int32_t meleeMark = 0;

 protected:
  // The steps of RunAction, in its order (special enemies reorder them).
  void HomingReaim();
  void TestSpeedLimit();
  void TestStopDistance();
  void TestRoam();
  void MovePhases();
  void TestZigzagTurn();
  // True when the enemy has left the field (by the stage's rule).
  bool LeaveField();
  void FireAndSpawn();
  // The last step of an action's frame: the return-fire cooldown runs down,
  // the path clock runs on (half a frame while game time stands).
  void EndFrame();
  // Holds the emitters while the heroine is within 100 pixels, else fires
  // and runs the child step.
  void HoldOrFire();
  void ChildStep();
  // The common part of every path restart: the origin moves to the current
  // position and the timers follow; n is taken off an Elapsed condition.
  // keepZigzag leaves the zigzag timer alone (at a zigzag turn).
  void RestartPath(int n, bool keepZigzag = false);

  // The current action's values that SwitchAction writes back.
  void TakeSnapshot();
  void RestoreSnapshot();
  void ArmChildTimer();
  void HeadTowards(float tx, float ty);
  // What the emitters read and write of this enemy.
  EmitterOwner Emitters();
};

// The stage table's registered record k, one of its tail (count less the
// tail plus k; in editor mode 500 + k); null when the table does not hold it.
Enemy* RegisteredRecord(int k);

// --- Helpers shared by the engine and its tests.

// A float from a stage table as an integer: truncated toward zero, NaN as
// 0, out-of-range values held at the int32 limits.
std::int32_t TruncToInt(float v);
// The heading's angle in whole tenths of a degree by the arc cosine rule.
std::int32_t HeadingTenths(float dx, float dy);
// atan2(dy, dx) in tenths of a degree (not truncated).
float Atan2Tenths(float dy, float dx);
// The table cosine and sine of an angle in tenths (truncated, wrapped).
float CosTenths(float a);
float SinTenths(float a);

// Displacement of one motion phase at path time t, by its shape. Returns
// false (and leaves out untouched) when the shape keeps the last value.
struct PhaseInput {
  int phase = 0;  // 0 or 1
  std::int8_t shape = 0;
  float speed = 0.0f;
  float acceleration = 0.0f;
  float longRadius = 0.0f;
  float shortRadius = 0.0f;
  float phaseAngle = 0.0f;
  std::int32_t counterClockwise = 0;
  float dirX = 1.0f;
  float dirY = 0.0f;
  bool centreAtOrigin = false;  // phase 0 Curve without the centre term
};
struct PhaseOutput {
  float dx = 0.0f;
  float dy = 0.0f;
  float value = 0.0f;  // phaseValue
  bool valueSet = false;
};
bool PhaseDisplacement(const PhaseInput& in, float t, PhaseOutput& out);
