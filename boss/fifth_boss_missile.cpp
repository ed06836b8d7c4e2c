/*
 * Moves and draws two kinds of pooled object: marks that close in on a point, and missiles that
 * fly a curve towards one. The factory functions build each in a slot of its pool. From then on
 * Update runs a small state machine, returns 0 once the object is finished, and leaves the quad in
 * corners for Draw to read. Fades, curve progress and frame counts stand still while g_TimeStep is
 * 0. Missile curves draw from the shared g_EnemyRandom, so the number and order of draws affect
 * whatever uses that generator next.
 */
#include "boss/fifth_boss_missile.h"

#include <cmath>
#include <new>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/renderer.h"

namespace {

constexpr float kFlightHalf = 24.0f;
constexpr float kExplosionHalf = 32.0f;
constexpr float kFlightHitHalf = 9.5f;
constexpr std::uint32_t kFollowerColour = 0xAAFFFFFFu;
// An armed missile is drawn as its picture is: opaque white.
constexpr std::uint32_t kArmedColour = 0xFFFFFFFFu;
constexpr std::uint32_t kMarkShadow = 0x33333333u;
constexpr float kDegreesPerRadian = 57.2957763671875f;

constexpr int kExplosionPictures[18] = {0, 1, 2, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4, 5, 6, 7};
constexpr float kExplosionHitSizes[18] = {4, 8, 15, 28, 25, 28, 25, 28, 25, 28, 25, 28, 25, 28, 25, 28, 28, 28};

int ExplosionRow(int explosionFrame) {
  // Each table row lasts five frames, so frame 24 gives row 4 and frame 89 gives row 17, the last.
  // The clamp keeps other frames inside both tables: 90 would give row 18.
  const int row = explosionFrame / 5;
  return row < 0 ? 0 : row > 17 ? 17 : row;
}

// r mod 100, negative when the next draw is odd.
float SignedDraw() {
  // The size is drawn before the sign, so each call takes two draws and gives a whole number from
  // -99 to 99.
  auto v = static_cast<float>(g_EnemyRandom.Next() % 100u);
  if ((g_EnemyRandom.Next() & 1u) != 0) v = -v;
  return v;
}

// A destination factor of One adds the quad to the picture behind it. The setting stays on the
// device, so BlendBack must follow or later quads would be added too.
void BlendOne(plat::GraphicsDevice* d) {
  if (d) d->SetDestBlend(plat::Blend::One);
}
void BlendBack(plat::GraphicsDevice* d) {
  if (d) d->SetDestBlend(plat::Blend::InvSrcAlpha);
}

}  // namespace

Point2f UnitTowards(Point2f from, Point2f to) {
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // The negated test also catches a NaN length, which a plain comparison with zero would let
  // through to the division.
  if (!(length > 0.0f)) return {1.0f, 0.0f};
  return {dx / length, dy / length};
}

int MissileExplosionPicture(int explosionFrame) { return kExplosionPictures[ExplosionRow(explosionFrame)]; }

float MissileExplosionHitSize(int explosionFrame) { return kExplosionHitSizes[ExplosionRow(explosionFrame)]; }

// --- Marks.

MissileTarget::MissileTarget(float px, float py) : Move(g_MissileTargetList, px, py) {
  corners = RectCorners(px - markRadius, px + markRadius, py - markRadius, py + markRadius);
}

int MissileTarget::Update() {
  const bool running = g_TimeStep == 1;
  switch (targetState) {
    case kMarkAppearing:
      if (running) {
        markRadius -= 4.2666669f;
        markAlpha += 0.033333335f;
        RotatedQuadCorners(x, y, corners, 20.0f, markRadius, markAngle);
      }
      // The radius has already shrunk in this same call, so without still frames a mark shrinks 31
      // times, from 160 to about 27.7, and its alpha ends near 1.033.
      if (targetFrame == 30) {
        targetState = kMarkHolding;
        targetFrame = 0;
      }
      break;
    case kMarkHolding:
      if (running) RotatedQuadCorners(x, y, corners, 5.0f, markRadius, markAngle);
      break;
    default:
      if (running) {
        // The fade runs at half speed down to 0.5. From 1.033 that takes 107 steps, then 50 of the
        // faster ones, and the next running update ends the mark.
        if (markAlpha > 0.5f) {
          markAlpha -= 0.005f;
        } else if (markAlpha > 0.0f) {
          markAlpha -= 0.01f;
        } else {
          return 0;
        }
      }
      RotatedQuadCorners(x, y, corners, 5.0f, markRadius, markAngle);
      break;
  }
  targetFrame += g_TimeStep;
  return 1;
}

void MissileTarget::Draw(DeviceContext& device, RenderResources& resources) {
  plat::GraphicsDevice* d = device.Get();
  plat::Texture* mark = g_BossPartTextures4[0];
  DrawQuad(d, resources.sharedQuad, mark, corners, kMarkShadow, 1);
  BlendOne(d);
  DrawQuadRepeated(d, resources.sharedQuad, mark, corners, PackArgb(markRed, markGreen, markBlue, markAlpha), 1, 2);
  BlendBack(d);
}

MissileTarget* NewMissileTarget(float x, float y) {
  if (g_MissileTargetList == nullptr) return nullptr;
  void* slot = MissileTarget::PoolTake();
  return slot != nullptr ? ::new (slot) MissileTarget(x, y) : nullptr;
}

void FadeAllMissileTargets() {
  if (g_MissileTargetList == nullptr) return;
  // Only the state changes, so the links stay valid during the walk. The fade goes by alpha, so a
  // mark still appearing fades from whatever alpha it has reached.
  for (Task* t = g_MissileTargetList->First(); t != g_MissileTargetList->ActiveSentinel(); t = t->next) {
    static_cast<MissileTarget*>(t)->targetState = kMarkFading;
  }
}

// --- Missiles.

Missile::Missile(float px, float py, std::int16_t attack, float speed, float acceleration, float targetX,
                 float targetY, int sideIn, int armedIn)
    : EnemyBullet(g_MissileList, px, py) {
  armed = armedIn;
  side = sideIn;
  // Init reads its target from this step, so the step must be filled before the call.
  BulletSpec& s = steps[0];
  s.attack = attack;
  s.speed = speed;
  s.acceleration = acceleration;
  s.targetX = targetX;
  s.targetY = targetY;
  s.kind = kKindRocketPunch;
  halfWidth = halfHeight = kFlightHalf;
  hitHalfWidth = hitHalfHeight = kFlightHitHalf;
  missileState = kMissileOnCurve;
  explosionFrame = 0;
  s.colour = armed == 0 ? kFollowerColour : kArmedColour;
  prevPos = {px, py};
  Init();
}

void Missile::Init() {
  const Point2f p0{x, y};
  const Point2f p3{steps[0].targetX, steps[0].targetY};
  const Point2f u = UnitTowards(p0, p3);
  const float ux = u.x;
  const float uy = u.y;
  const float nx = -uy;
  const float ny = ux;
  // Separate statements fix the order of the draws; inside one expression the compiler could
  // choose it.
  const float b = SignedDraw();
  const float d = SignedDraw();
  const float m = SignedDraw();
  const float o = SignedDraw();
  const float bb = b - 50.0f;
  // The fixed 150 outweighs any draw, so the sideways offset keeps the sign that side gives it: 51
  // to 249, or -249 to -51.
  const float dd = side != 0 ? d + 150.0f : d - 150.0f;
  const float mm = m + 100.0f;
  const float oo = side != 0 ? o + 100.0f : o - 100.0f;
  controlPoints[0] = p0;
  // Offsets are in pixels along the flight direction and its normal, whatever the distance. From
  // (100, 100) with direction (0.6, 0.8), side 1 and all draws zero, this point is (-50, 150) and
  // the next (80, 240).
  controlPoints[1] = {p0.x + bb * ux + dd * nx, p0.y + bb * uy + dd * ny};
  controlPoints[2] = {p0.x + mm * ux + oo * nx, p0.y + mm * uy + oo * ny};
  controlPoints[3] = p3;
  curveT = 0.0f;
  stepX = 0.01f;
  CubicBezierPoint(curvePoint, controlPoints[0], controlPoints[1], controlPoints[2], controlPoints[3], 0.0f);
}

int Missile::Update() {
  const int ts = g_TimeStep;
  prevPos = {x, y};
  prevPoint = curvePoint;
  switch (missileState) {
    case kMissileExploding:
      // The size is read before the frame advances, so the first exploding update uses frame 0.
      hitHalfWidth = hitHalfHeight = MissileExplosionHitSize(explosionFrame);
      if (ts == 1) explosionFrame += 1;
      if (explosionFrame == kMissileExplosionFrames) return 0;
      break;
    case kMissileStraight:
      if (ts == 1) {
        x += stepX;
        y += stepY;
      }
      break;
    default: {
      const auto& p = controlPoints;
      CubicBezierPoint(curvePoint, p[0], p[1], p[2], p[3], curveT);
      if (curveT >= 1.0f && armed != 0) {
        halfWidth = halfHeight = kExplosionHalf;
        missileState = kMissileExploding;
        explosionFrame = 0;
        // The explosion is centred on the position of the previous update, and this quad stays put
        // because the exploding state skips the rotation below.
        corners = RectCorners(prevPos.x - kExplosionHalf, prevPos.x + kExplosionHalf, prevPos.y - kExplosionHalf,
                              prevPos.y + kExplosionHalf);
      } else if (curveT >= 1.0f) {
        missileState = kMissileStraight;
        // From here stepX and stepY are pixels per frame; on the curve stepX was the advance of
        // curveT.
        stepX = curvePoint.x - prevPoint.x;
        stepY = curvePoint.y - prevPoint.y;
      } else {
        if (curveT >= 0.5f && stepX < 0.015f) stepX = 0.015f;
        if (ts == 1) curveT += stepX;
      }
      x = curvePoint.x;
      y = curvePoint.y;
      break;
    }
  }
  if (missileState != kMissileExploding) {
    // In straight flight prevPoint stays at the curve's last point, so the direction is still that
    // of the line. With no movement, as on the first update, the old heading is kept.
    const float dx = x - prevPoint.x;
    const float dy = y - prevPoint.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d != 0.0f) {
      // Heading is in tenths of a degree: straight up the screen gives -900, which the loops bring
      // to 2700.
      heading = std::atan2(dy / d, dx / d) * kDegreesPerRadian * 10.0f;
      while (heading < 0.0f) heading += 3600.0f;
      while (heading > 3600.0f) heading -= 3600.0f;
    }
    RotatedQuadCornersOffset(x, y, corners, heading, 0.0f, halfWidth);
  }
  const QuadCorners& c = corners;
  // The limits lie 100 pixels outside a field of 0 to 639 by 0 to 479, and they apply in every
  // state, so a curve that swings too far out also ends the missile.
  if (c.corner[0].x >= 739.0f || c.corner[1].x <= -100.0f || c.corner[0].y >= 579.0f || c.corner[2].y <= -100.0f) {
    return 0;
  }
  return 1;
}

void Missile::Draw(DeviceContext& device, RenderResources& resources) {
  plat::GraphicsDevice* d = device.Get();
  const std::uint32_t colour = steps[step].colour;
  if (missileState != kMissileExploding) {
    DrawQuad(d, resources.sharedQuad, g_BossPartTextures2[armed != 0 ? 1 : 0], corners, colour, 0);
    return;
  }
  plat::Texture* p = g_MissileExplosionTextures[MissileExplosionPicture(explosionFrame)];
  DrawQuad(d, resources.sharedQuad, p, corners, colour, 1);
  BlendOne(d);
  DrawQuadRepeated(d, resources.sharedQuad, p, corners, colour, 1, 2);
  BlendBack(d);
}

Missile* NewMissile(float x, float y, std::int16_t attack, float speed, float acceleration, float targetX,
                    float targetY, int side, int armed) {
  if (g_MissileList == nullptr) return nullptr;
  void* slot = Missile::PoolTake();
  return slot != nullptr ? ::new (slot) Missile(x, y, attack, speed, acceleration, targetX, targetY, side, armed)
                         : nullptr;
}
