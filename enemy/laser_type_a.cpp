/*
 * Runs a laser beam from its set-up to its last frame. Both constructors point anchorX and anchorY
 * at a start position, then call Store for the parameters and Init for the aim and the first
 * state. Update steps the state, reads the anchor again, turns the beam and has SetQuad rebuild
 * the drawn quad, plus the hurting one while the beam fires; Draw only reads the result. Angles
 * are in tenths of a degree and y grows downwards. ReleaseLaserAnchors must run before an owner's
 * coordinates go away.
 */
#include "enemy/laser_type_a.h"

#include <cmath>
#include <limits>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "core/trig_table.h"
#include "enemy/boss_calls.h"
#include "enemy/enemy_bullet.h"
#include "enemy/sound_posts.h"

namespace {

void FillCorners(QuadCorners& q, float x, float y) {
  for (Point2f& p : q.corner) p = {x, y};
}

}  // namespace

LaserTypeA::LaserTypeA(float ax, float ay, float offsetX, float offsetY, float attack, int fire, float charge,
                       float width, float turn, std::uint8_t aimType, float targetX, float targetY, int facing,
                       int serial, int lookIndex, float turnAccel)
    : Move(g_LaserTypeAList, ax, ay) {
  ownAnchorX = ax;
  ownAnchorY = ay;
  // Pointing at its own members lets Update read the anchor the same way for fixed and following
  // lasers.
  anchorX = &ownAnchorX;
  anchorY = &ownAnchorY;
  Store(offsetX, offsetY, attack, fire, charge, width, turn, facing, serial, lookIndex, turnAccel);
  Init(aimType, targetX, targetY);
}

LaserTypeA::LaserTypeA(const float* ownerX, const float* ownerY, float offsetX, float offsetY, float attack, int fire,
                       float charge, float width, float turn, std::uint8_t aimType, float targetX, float targetY,
                       int facing, int serial, int lookIndex, float turnAccel)
    : Move(g_LaserTypeAList, *ownerX, *ownerY) {
  // Only the addresses are kept, so the owner's coordinates must stay readable until the laser is
  // gone or ReleaseLaserAnchors has run.
  anchorX = ownerX;
  anchorY = ownerY;
  Store(facing == 0 ? -offsetX : offsetX, offsetY, attack, fire, charge, width, turn, facing, serial, lookIndex,
        turnAccel);
  // Init aims from the anchor plus the stored offset, so Store has to come first.
  Init(aimType, targetX, targetY);
}

std::int32_t LaserChargeFrames(float charge) {
  // 0.7f lies just under 0.7, so the double product is 69.999999 and gives 69 frames; a float
  // product would round to 70.
  const double frames = std::trunc(static_cast<double>(charge) * 100.0);
  // NaN would fail both range tests below and reach the cast, which is undefined for it.
  if (std::isnan(frames)) return 0;
  if (frames >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (frames <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(frames);
}

void LaserTypeA::Store(float offsetX, float offsetY, float attack, int fire, float charge, float width, float turn,
                       int facing, int serial, int lookIndex, float turnAccel) {
  beamOffsetX = offsetX;
  beamOffsetY = offsetY;
  beamAttack = attack;
  fireFrames = fire;
  chargeFrames = LaserChargeFrames(charge);
  // A width of 1 gives 32 pixels on each side of the axis.
  beamHalfWidth = width * 32.0f;
  beamLength = 1500.0f;
  turnRate = turn;
  facingLeft = facing;
  ownerSerial = serial;
  look = lookIndex;
  turnAcceleration = turnAccel;
}

void LaserTypeA::Init(std::uint8_t aimType, float targetX, float targetY) {
  FillCorners(corners, 0.0f, 0.0f);
  // Stays at zero for the whole charge, since Update fills it only while firing.
  FillCorners(hitCorners, 0.0f, 0.0f);
  if (aimType == 0 || aimType == 2) {
    x = *anchorX + beamOffsetX;
    y = *anchorY + beamOffsetY;
    if (aimType == 0) {
      AimAt(targetX, targetY);
    } else {
      const Point2f heroine = HeroineAimPoint();
      AimAt(heroine.x, heroine.y);
    }
  } else if (aimType == 1) {
    // Here targetX is a direction in degrees: -90 becomes -900 and wraps to 2700.
    beamAngle = WrapTenths(targetX * 10.0f);
  }
  laserState = kLaserCharging;
  stateFrame = 0;
  pulseDir = 0;
  glowRed = glowGreen = glowBlue = 1.0f;
  glowAlpha = 0.0f;
  coreRed = coreGreen = coreBlue = 0.2f;
  coreAlpha = 0.0f;
  PostEffectRequest(kChannelStrikeStage1, 1);
}

void LaserTypeA::AimAt(float tx, float ty) {
  const float dx = tx - x;
  const float dy = ty - y;
  const float d = std::sqrt(dx * dx + dy * dy);
  // A target on the start point has no direction and counts as 0 degrees, which avoids dividing by
  // zero.
  const float ux = d == 0.0f ? 1.0f : dx / d;
  const double a = static_cast<double>(static_cast<float>(std::acos(static_cast<double>(ux)))) * 57.2957763671875;
  // acos covers only 0 to 180 degrees, so the sign of dy picks the half circle. The cast
  // truncates: straight down comes out as 899. Straight right gives 3600, which Update wraps
  // before the tables are read.
  beamAngle = dy > 0.0f ? static_cast<float>(static_cast<int>(a * 10.0))
                        : static_cast<float>(static_cast<int>((360.0 - a) * 10.0));
}

void LaserTypeA::SetQuad(QuadCorners& out, float w) const {
  const auto a = static_cast<long long>(beamAngle);
  const float dx = TableCos(a);
  const float dy = TableSin(a);
  // The side vector (sin a, -cos a), read at a + 2700.
  const float nx = TableCos(static_cast<long long>(beamAngle + 2700.0f));
  const float ny = TableSin(static_cast<long long>(beamAngle + 2700.0f));
  const float l = beamLength;
  const Point2f nearPlus{x + w * nx, y + w * ny};
  const Point2f nearMinus{x - w * nx, y - w * ny};
  const Point2f farPlus{x + l * dx + w * nx, y + l * dy + w * ny};
  const Point2f farMinus{x + l * dx - w * nx, y + l * dy - w * ny};
  // Both orders walk the outline the same way round, but start at opposite corners. From (100,
  // 100) along +x with w 32, corner 0 is (100, 68) here and (1600, 132) in the other case.
  if (facingLeft != 0) {
    out.corner[0] = nearPlus;
    out.corner[1] = farPlus;
    out.corner[2] = farMinus;
    out.corner[3] = nearMinus;
  } else {
    out.corner[0] = farMinus;
    out.corner[1] = nearMinus;
    out.corner[2] = nearPlus;
    out.corner[3] = farPlus;
  }
}

int LaserTypeA::Update() {
  const int ts = g_TimeStep;
  switch (laserState) {
    case kLaserCharging:
      if (ts == 1 && glowAlpha < 0.3f && chargeFrames != 0) {
        glowAlpha += 0.8f / static_cast<float>(chargeFrames);
        coreAlpha += 0.4f / static_cast<float>(chargeFrames);
      }
      // Compared before this update's step is added: with a time step of 1, a charge of 5 gives
      // five charging updates and fires on the sixth.
      if (stateFrame == chargeFrames) {
        laserState = kLaserFiring;
        stateFrame = 0;
        pulseDir = 1;
        glowAlpha = 0.6f;
        coreAlpha = 0.5f;
      }
      break;
    case kLaserFiring:
      if (ts == 1) {
        // The pulse turns round once the glow's alpha has left the range 0.55 to 0.8.
        if (glowAlpha > 0.8f || glowAlpha < 0.55f) pulseDir = -pulseDir;
        const float c = static_cast<float>(pulseDir) * 0.1f;
        glowAlpha += c;
        glowRed += c;
        glowGreen += c;
        glowBlue += c;
        coreAlpha += c;
      }
      if (stateFrame == fireFrames) {
        laserState = kLaserClosing;
        stateFrame = 0;
        pulseDir = 0;
        // Moves the hurting quad off to one point; closing never rebuilds it, so it stays there.
        FillCorners(hitCorners, -50.0f, -50.0f);
        glowAlpha = 0.3f;
        coreAlpha = 0.2f;
      }
      break;
    case kLaserClosing:
      if (ts == 1) {
        glowAlpha -= 0.03f;
        coreAlpha -= 0.02f;
      }
      // Both fades need about ten steps (0.3 by 0.03, 0.2 by 0.02). Returning 0 ends the laser.
      if (glowAlpha <= 0.0f || coreAlpha <= 0.0f) return 0;
      break;
    default:
      break;
  }
  // Read on each update that gets here, even with a time step of 0, so the beam keeps to a moving
  // owner.
  x = *anchorX + beamOffsetX;
  y = *anchorY + beamOffsetY;
  if (ts == 1) {
    // The rate grows before it is applied: 3500 with rate 100 and acceleration 50 becomes 3650,
    // then wraps to 50.
    turnRate += turnAcceleration;
    beamAngle += turnRate;
  }
  while (static_cast<int>(beamAngle) >= 3600) beamAngle -= 3600.0f;
  while (static_cast<int>(beamAngle) < 0) beamAngle += 3600.0f;
  SetQuad(corners, beamHalfWidth);
  // Tests the state after the switch, so the hurting quad is there from the very update that
  // starts the fire.
  if (laserState == kLaserFiring) SetQuad(hitCorners, 0.1f * beamHalfWidth);
  stateFrame += ts;
  return 1;
}

void LaserTypeA::Draw(DeviceContext& device, RenderResources& resources) {
  plat::Texture* plain = nullptr;
  plat::Texture* glow = nullptr;
  if (g_Stage == 2 && look == 1) {
    plain = glow = g_GeneralLaserTexture;
  } else if (g_Stage == 2 && look == 2) {
    glow = g_GeneralLaserTexture;
  } else if (g_Stage == 5 && look == 1) {
    plain = glow = g_GeneralLaserTexture;
  } else if (g_Stage == 5 && (look == 2 || look == 3)) {
    plain = glow = g_BossPartTextures1[look - 2];
  } else {
    // Other pairs of stage and look draw nothing.
    return;
  }
  plat::GraphicsDevice* d = device.Get();
  if (plain) {
    DrawQuad(d, resources.sharedQuad, plain, corners, PackArgb(coreRed, coreGreen, coreBlue, coreAlpha), facingLeft);
  }
  if (d) d->SetDestBlend(plat::Blend::One);
  DrawQuadRepeated(d, resources.sharedQuad, glow, corners, PackArgb(glowRed, glowGreen, glowBlue, glowAlpha),
                   facingLeft, 3);
  // Puts normal blending back for whatever is drawn next.
  if (d) d->SetDestBlend(plat::Blend::InvSrcAlpha);
}

void ReleaseLaserAnchors(const float* ownerX, const float* ownerY) {
  if (!g_LaserTypeAList) return;
  for (TaskIter it(g_LaserTypeAList); it.HasNext();) {
    auto* laser = static_cast<LaserTypeA*>(it.Next());
    if (laser->anchorX != ownerX && laser->anchorY != ownerY) continue;
    // The values are copied through the old pointers before these are redirected, so the owner's
    // floats must still be alive here.
    laser->ownAnchorX = *laser->anchorX;
    laser->ownAnchorY = *laser->anchorY;
    laser->anchorX = &laser->ownAnchorX;
    laser->anchorY = &laser->ownAnchorY;
  }
}
