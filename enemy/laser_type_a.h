// A straight beam 1500 pixels long from a start point that stays where it
// was made or follows its owner: it charges, fires (its narrow core hurts
// the heroine) and closes, then it is deleted.
#pragma once

#include <cstdint>

#include "core/draw_primitives.h"
#include "core/task_list.h"

#include "world/task_pools.h"

inline constexpr int kLaserCharging = 1;
inline constexpr int kLaserFiring = 2;
inline constexpr int kLaserClosing = 3;

class LaserTypeA : public Move {
 public:
  TASK_POOL_HELPERS(g_LaserTypeAList)
  // A laser with a fixed anchor at (ax, ay).
  LaserTypeA(float ax, float ay, float offsetX, float offsetY, float attack, int fireFrames, float charge,
             float width, float turnRate, std::uint8_t aimType, float targetX, float targetY, int facingLeft,
             int ownerSerial, int look, float turnAcceleration);
  // A laser whose start point follows the owner's position; the offset's x
  // is mirrored when the owner faces right.
  LaserTypeA(const float* ownerX, const float* ownerY, float offsetX, float offsetY, float attack, int fireFrames,
             float charge, float width, float turnRate, std::uint8_t aimType, float targetX, float targetY,
             int facingLeft, int ownerSerial, int look, float turnAcceleration);

  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;
  // beamAngle toward (tx, ty) from the start point.
  void AimAt(float tx, float ty);

  QuadCorners corners;
  QuadCorners hitCorners;
  const float* anchorX = nullptr;
  const float* anchorY = nullptr;
  float ownAnchorX = 0.0f;
  float ownAnchorY = 0.0f;
  float beamOffsetX = 0.0f;
  float beamOffsetY = 0.0f;
  float beamAttack = 0.0f;
  std::int32_t fireFrames = 0;
  std::int32_t chargeFrames = 0;
  float beamHalfWidth = 0.0f;
  float beamLength = 1500.0f;
  float turnRate = 0.0f;
  float beamAngle = 0.0f;
  std::int32_t laserState = kLaserCharging;
  std::int32_t stateFrame = 0;
  std::int32_t pulseDir = 0;
  std::int32_t facingLeft = 0;
  std::int32_t ownerSerial = 0;
  std::int32_t look = 1;
  float turnAcceleration = 0.0f;
  float coreRed = 0.0f;
  float coreGreen = 0.0f;
  float coreBlue = 0.0f;
  float coreAlpha = 0.0f;
  float glowRed = 0.0f;
  float glowGreen = 0.0f;
  float glowBlue = 0.0f;
  float glowAlpha = 0.0f;

 private:
  void Store(float offsetX, float offsetY, float attack, int fire, float charge, float width, float turn,
             int facing, int serial, int lookIndex, float turnAccel);
  void Init(std::uint8_t aimType, float targetX, float targetY);
  void SetQuad(QuadCorners& out, float w) const;
};

// An owner that goes away hands its lasers its last position, so that they
// close where it stood and never read its slot again. Called by the
// owner's destructor with the address of its x and y.
// A laser's charge time in frames: 100 x the table's value, multiplied in
// double and truncated (NaN as 0, held at the int32 limits). The enemy that
// fires it times its own look by the same count.
std::int32_t LaserChargeFrames(float charge);

void ReleaseLaserAnchors(const float* ownerX, const float* ownerY);
