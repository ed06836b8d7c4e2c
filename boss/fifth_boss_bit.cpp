/*
 * Flies one bit from its start point along a Bezier curve, then straight on until it leaves the
 * field. The constructor fixes the whole curve at once, so a bit sent at the heroine aims at where
 * she stood when it was made. MoveBit drives it once a frame: Move advances the curve parameter or
 * the position, rebuilds the sprite and hit corners from the new heading, and fires. Draw works
 * from the corners and afterimages that Move left.
 */
#include "boss/fifth_boss_bit.h"

#include <cmath>
#include <new>

#include "boss/fifth_boss_missile.h"
#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "enemy/enemy_look.h"
#include "enemy/stage_enemies.h"
#include "world/player_date.h"

namespace {

// Headings are in tenths of a degree, 3600 to the full turn.
constexpr float kTenthsPerRadian = 57.2957763671875f * 10.0f;
constexpr float kHoldDistanceSquared = 10000.0f;  // 100 pixels

Point2f TargetOf(int targetKind) {
  switch (targetKind) {
    case kBitToTop: return {320.0f, 50.0f};
    case kBitToBottom: return {320.0f, 430.0f};
    default: return HeroinePosition();
  }
}

}  // namespace

Bit::Bit(Enemy& record, int sideIn, float angleOffsetIn, int targetKind)
    : EnemyTask(g_BitList, record, angleOffsetIn) {
  heading = 0.0f;
  side = sideIn;
  pathPhase = 1;
  const float s = record.size;
  halfWidth = halfHeight = 64.0f * s;
  hitHalfWidth = 56.0f * s;
  hitHalfHeight = 32.0f * s;
  boxHitTest = 0;
  record.kind = 2;

  const Point2f p0{x, y};
  const Point2f p3 = TargetOf(targetKind);
  // Made on its target (the heroine under the boss), it still has a way.
  const Point2f u = UnitTowards(p0, p3);
  const float ux = u.x;
  const float uy = u.y;
  // v lies 50 pixels behind the start, so the bit first swings back. With u = (0, 1), straight
  // down, and side set, point 1 is 150 left of and 50 above the start, and point 2 is 100 left of
  // and 100 below it; side 0 mirrors both to the right.
  const Point2f v{p0.x - 50.0f * ux, p0.y - 50.0f * uy};
  controlPoints[0] = p0;
  if (side != 0) {
    controlPoints[1] = {v.x - 150.0f * uy, v.y + 150.0f * ux};
    controlPoints[2] = {p0.x + 100.0f * ux - 100.0f * uy, p0.y + 100.0f * uy + 100.0f * ux};
  } else {
    controlPoints[1] = {v.x + 150.0f * uy, v.y - 150.0f * ux};
    controlPoints[2] = {p0.x + 100.0f * ux + 100.0f * uy, p0.y + 100.0f * uy - 100.0f * ux};
  }
  controlPoints[3] = p3;

  curveT = 0.0f;
  // On the curve stepX is the gain of curveT per frame, not a distance; phase 2 reuses it as the x
  // speed in pixels.
  stepX = record.acceleration[0] / 10.0f;
  maxStep = record.speed[0] / 100.0f;
  CubicBezierPoint(curvePoint, controlPoints[0], controlPoints[1], controlPoints[2], controlPoints[3], 0.0f);
  prevPoint = curvePoint;
  for (QuadCorners& q : afterimages) {
    for (Point2f& c : q.corner) c = curvePoint;
  }

  spriteRadius = std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight);
  hitRadius = std::sqrt(hitHalfWidth * hitHalfWidth + hitHalfHeight * hitHalfHeight);
  hitDiagonalAngle = std::atan2(hitHalfHeight, hitHalfWidth) * kTenthsPerRadian;
}

int Bit::Move() {
  // Shifts from the old end, so each quad is copied before it is overwritten. Slot 0 then takes
  // the last frame's corners, since the new ones are built further down.
  for (std::size_t i = afterimages.size() - 1; i > 0; --i) afterimages[i] = afterimages[i - 1];
  afterimages[0] = spriteCorners;
  prevPoint = curvePoint;

  if (pathPhase == 1) {
    const auto& p = controlPoints;
    CubicBezierPoint(curvePoint, p[0], p[1], p[2], p[3], curveT);
    if (curveT >= 1.0f) {
      pathPhase = 2;
      // The straight flight takes the curve's last displacement as its speed, so there is no jump
      // at the join.
      stepX = curvePoint.x - prevPoint.x;
      stepY = curvePoint.y - prevPoint.y;
    } else {
      // Raising stepX to maxStep also makes this condition false, so the charge is set once. A
      // record whose first step is already maxStep or more never gets it.
      if (curveT >= 0.5f && stepX < maxStep) {
        // Halfway it speeds up and turns into a charging attacker.
        stepX = maxStep;
        chargePending = 1;
        definition->charge[static_cast<std::size_t>(action)] = 1;
      }
      curveT += stepX;
    }
    x = curvePoint.x;
    y = curvePoint.y;
  } else {
    x += stepX;
    y += stepY;
  }
  hitCentre = {x, y};

  // In phase 2 prevPoint stays at the end of the curve, and the line from there to the bit still
  // has the direction of its flight.
  const float dx = x - prevPoint.x;
  const float dy = y - prevPoint.y;
  if (std::sqrt(dx * dx + dy * dy) != 0.0f) {
    heading = std::atan2(dy, dx) * kTenthsPerRadian;
    if (heading < 0.0f) heading += 3600.0f;
    if (heading >= 3600.0f) heading -= 3600.0f;
  }
  RotatedQuadCornersOffset(x, y, spriteCorners, heading, 0.0f, spriteRadius);
  RotatedRectCorners(x, y, hitCorners, heading, 0.0f, hitRadius, hitDiagonalAngle);

  const QuadCorners& s = spriteCorners;
  if (!(s.corner[0].x < 739.0f && s.corner[1].x > -100.0f && s.corner[0].y < 579.0f && s.corner[2].y > -100.0f)) {
    g_NoEnemyEscaped = 0;
    definition->inUse = 0;
    return 0;
  }

  const Point2f h = HeroinePosition();
  const float hx = h.x - x;
  const float hy = h.y - y;
  if (hx * hx + hy * hy > kHoldDistanceSquared) FireEmitters(1);

  if (returnFireCooldown != 0) {
    returnFireCooldown = static_cast<std::uint8_t>(returnFireCooldown > g_TimeStep ? returnFireCooldown - g_TimeStep : 0);
  }
  frame += g_TimeStep;
  time = static_cast<float>(frame) + (g_TimeStep == 0 ? 0.5f : 0.0f);
  return 1;
}

void Bit::Draw(DeviceContext& device, RenderResources& resources) {
  plat::Texture* picture = g_EnemyTexturesB[0];
  LookList look;
  if (g_QualityLevel == 0) {
    for (int k = 0; k < 20; k += 2) {
      const float a1 = 0.3f - 0.015f * static_cast<float>(k);
      const float a2 = 0.8f - 0.04f * static_cast<float>(k);
      const QuadCorners& q = afterimages[static_cast<std::size_t>(k)];
      look.Add(LookDraw::Quad, false, picture, q, PackArgb(0.0f, 0.0f, 0.0f, a1), facingLeft);
      look.Add(LookDraw::Quad, true, picture, q, (PackArgb(0.0f, 0.0f, 0.0f, a2) & 0xFF000000u) | 0x4D4D4Du,
               facingLeft);
    }
  }
  // Submitted before the front list, so the trail lies under the bit.
  SubmitLook(look, device, resources);
  LookList front;
  front.Add(LookDraw::Quad, false, picture, spriteCorners, static_cast<std::uint32_t>(definition->colour), facingLeft);
  EffectLayers(*this, front, picture, 4, true);
  SubmitLook(front, device, resources);
}

Bit* NewBit(Enemy& record, int side, float angleOffset, int targetKind) {
  if (g_BitList == nullptr) return nullptr;
  void* slot = Bit::PoolTake();
  return slot != nullptr ? ::new (slot) Bit(record, side, angleOffset, targetKind) : nullptr;
}

int MoveBit(Task* task) {
  auto* bit = static_cast<Bit*>(task);
  // The change test comes first, so Move marks the charge on the action now running.
  bit->CheckActionChange();
  return bit->Move();
}
