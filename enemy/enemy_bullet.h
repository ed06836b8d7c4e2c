// Enemy bullets: the step record a bullet runs on and the base class whose
// update moves every bullet class. A path is a closed formula in the path
// time from a stored origin; it restarts from the current position whenever
// a rule changes it (step change, homing re-aim, speed limit, roam, warp,
// bounce).
#pragma once

#include <array>
#include <cstdint>

#include "core/draw_primitives.h"
#include "core/task_list.h"

// One step of a bullet: everything its motion needs. Every field starts at
// zero, so a step that nothing filled is harmless to read.
struct BulletSpec {
  std::uint8_t kind = 0;          // BulletKind
  std::int32_t changeFrame = 0;   // step 1 only: `frame` at which the bullet changes to it
  float originX = 0.0f;
  float originY = 0.0f;
  std::int16_t attack = 0;
  float speed = 0.0f;
  float acceleration = 0.0f;
  float speedLimit = 0.0f;        // 0: none
  // Per motion phase.
  std::array<std::uint8_t, 2> moveShape{};         // MoveShape::Curve 0, Meander 1; others no motion
  std::array<float, 2> longRadius{};               // Curve: x radius; Meander: frequency
  std::array<float, 2> shortRadius{};              // Curve: y radius; Meander: amplitude
  std::array<float, 2> phaseAngle{};               // Curve: start angle; Meander: speed correction
  std::array<std::uint32_t, 2> counterClockwise{};
  std::int32_t roam = 0;          // frames after which the path reverses; 0 never
  std::uint8_t moveTarget = 0;    // MoveTarget; above 3 keeps the heading
  float targetX = 0.0f;           // MoveTarget::Angle: the angle in degrees
  float targetY = 0.0f;
  std::uint32_t change = 0;       // step 0: change to step 1 at its changeFrame
  std::uint8_t splitMode = 0;     // SplitMode
  std::int16_t splitTime = 0;
  float splitAngle = 0.0f;        // degrees between neighbouring children
  std::int16_t splitCount = 0;    // children on each side per split
  std::uint16_t splitRepeat = 0;  // splits left
  float gravity = 0.0f;
  float size = 0.0f;
  std::uint32_t colour = 0;       // ARGB
  std::uint32_t vanish = 0;       // only the glow colour reads it
  std::uint8_t warpCount = 0;     // re-entries at the opposite edge left
  std::uint8_t reflectCount = 0;  // bounces left
  float vortex = 0.0f;            // growth of the curve radii per update
  std::int32_t ownerSerial = 0;

  // Creates one bullet (or a ring) from step `index` of a bullet's steps,
  // by that step's kind: split children and the replacement at a change.
  static void Fire(BulletSpec* steps, int index);
};

// The ring of a changing butterfly bullet: 8, 18, 24 or 36 bullets of step
// `index` by difficulty, step 1 turning around the circle between them.
void SpawnBulletRing(BulletSpec* steps, int index);

inline constexpr std::uint8_t kShapeCurve = 0;
inline constexpr std::uint8_t kShapeMeander = 1;
inline constexpr std::uint8_t kTargetPoint = 0;
inline constexpr std::uint8_t kTargetAngle = 1;
inline constexpr std::uint8_t kTargetPlayer = 2;
inline constexpr std::uint8_t kTargetHoming = 3;
inline constexpr std::uint8_t kSplitOff = 0;
inline constexpr std::uint8_t kSplitOnVanish = 1;
inline constexpr std::uint8_t kSplitRemain = 2;
inline constexpr std::uint8_t kKindRocketPunch = 6;

// The base of every enemy bullet class. The classes set the sizes, the
// heading and the angle offset; EnemyBullet moves.
class EnemyBullet : public Move {
 public:
  EnemyBullet(TaskList* owner, float px, float py);
  // The step constructors' common part: a copy of source step `stepIndex`
  // into the same step of the new bullet (the other step stays zero), aimed.
  EnemyBullet(int stepIndex, TaskList* owner, float px, float py, const BulletSpec* source);

  int Update() override;

  // Heading from the current step's aim rule.
  void InitVelocity();
  // Screen-edge bounce, after the lists have updated.
  void BounceOnWalls();

  BulletSpec& Current() { return steps[step]; }
  const BulletSpec& Current() const { return steps[step]; }
  // corners = the axis-aligned square of halfWidth, halfHeight.
  void BuildCorners();

  BulletSpec steps[2];
  QuadCorners corners;
  Point2f prevPos;
  std::int32_t step = 0;
  std::int32_t animFrame = 0;
  std::int32_t animRising = 0;
  float halfWidth = 0.0f;
  float halfHeight = 0.0f;
  float dirX = 1.0f;  // a fixed heading until an aim rule sets one
  float dirY = 0.0f;
  float hitHalfWidth = 0.0f;
  float hitHalfHeight = 0.0f;
  std::int32_t frame = 0;
  float time = 0.0f;
  float angleOffset = 0.0f;
  std::int32_t homingTimer = 0;
  std::int32_t splitFrame = 0;
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  float offset2X = 0.0f;
  float offset2Y = 0.0f;
  float phaseValue[2] = {0.0f, 0.0f};

 protected:
  // The path on the current step: the speed-limit restart, both phases,
  // gravity and the position from the origin.
  void MoveOnStep();

 private:
  // Path restart bookkeeping shared by the restart rules: step 1's change
  // frame and the split frame (each when positive) are lowered by `frame`.
  void LowerPendingFrames();
  // Returns false when the bullet is to be deleted.
  bool SplitNow(bool& stopHere);
  void Phase(int j, float s, float a, float t, float& ox, float& oy);
  // The out-of-field rule; false: delete.
  bool OutRule();
};

// The wall a bullet stops at or bounces off: its hit centre, hit half sizes
// and hit corners (top-left, top-right, bottom-right, bottom-left).
struct WallBox {
  float centreX = 0.0f;
  float centreY = 0.0f;
  float halfWidth = 0.0f;
  float halfHeight = 0.0f;
  QuadCorners corners;
};

// 0: the caller deletes the bullet (it stopped at the wall).
int StopBulletAtWall(const WallBox& wall, EnemyBullet* bullet);
// The same against a wall enemy's hit box (EnemyTypeF, Partition).
class EnemyTask;
int StopBulletAtWall(EnemyTask* wall, EnemyBullet* bullet);

// Heading of a direction in degrees (float arithmetic, as the bullets turn
// it into table angles): acos(ux) in degrees, 360 minus it when uy < 0.
float BulletHeadingDegrees(float ux, float uy);

// The heroine's position that the Player and Homing aims read.
Point2f HeroineAimPoint();
