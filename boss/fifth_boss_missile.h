// The stage-5 boss's missiles and the marks it sends them at. A mark
// shrinks and spins onto its point; the boss fires one armed missile at
// the point itself and a swarm of harmless followers around it. Each flies
// a cubic Bezier curve bulging to one side; the armed one explodes at its
// point, the followers fly straight on out of the field.
#pragma once

#include <array>
#include <cstdint>

#include "core/draw_primitives.h"
#include "core/task_list.h"
#include "enemy/enemy_bullet.h"
#include "world/task_pools.h"

inline constexpr int kMarkAppearing = 0;
inline constexpr int kMarkHolding = 1;
inline constexpr int kMarkFading = 2;

class MissileTarget : public Move {
 public:
  TASK_POOL_HELPERS(g_MissileTargetList)
  MissileTarget(float x, float y);
  ~MissileTarget() override = default;

  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;

  std::int32_t targetFrame = 0;
  std::int32_t targetState = kMarkAppearing;
  float markRadius = 160.0f;
  float markAngle = 0.0f;
  QuadCorners corners{};
  float markRed = 1.0f;
  float markGreen = 1.0f;
  float markBlue = 1.0f;
  float markAlpha = 0.0f;
};

inline constexpr int kMissileOnCurve = 0;
inline constexpr int kMissileStraight = 1;
inline constexpr int kMissileExploding = 2;
inline constexpr int kMissileExplosionFrames = 90;

class Missile : public EnemyBullet {
 public:
  TASK_POOL_HELPERS(g_MissileList)
  // At (x, y), flying to (targetX, targetY); `side` 0 or 1 picks the bulge.
  Missile(float x, float y, std::int16_t attack, float speed, float acceleration, float targetX, float targetY,
          int side, int armed);

  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;
  // The curve from the position to the step's target, with eight draws of
  // g_EnemyRandom.
  void Init();

  Point2f prevPoint{};
  Point2f curvePoint{};
  std::array<Point2f, 4> controlPoints{};
  float curveT = 0.0f;
  std::int32_t missileState = kMissileOnCurve;
  std::int32_t armed = 0;
  std::int32_t side = 0;
  float stepX = 0.0f;
  float stepY = 0.0f;
  std::int32_t explosionFrame = 0;
  float heading = 0.0f;
};

// The unit vector from `from` to `to`; (1, 0) when they coincide, so that a
// curve aimed at its own start still has a direction.
Point2f UnitTowards(Point2f from, Point2f to);

// The explosion's picture and hit half size at an explosion frame (0..89).
int MissileExplosionPicture(int explosionFrame);
float MissileExplosionHitSize(int explosionFrame);

// On a free slot of their pools; null when the pool is full.
MissileTarget* NewMissileTarget(float x, float y);
Missile* NewMissile(float x, float y, std::int16_t attack, float speed, float acceleration, float targetX,
                    float targetY, int side, int armed);
// Every mark of the list starts fading (a form's end, a counter).
void FadeAllMissileTargets();
