/*
 * Moves a feather in one of two modes, swinging on an arc or flying off after a knock, and makes
 * and draws it. A swinging feather's position is computed from the arc's start and the time since
 * then, not added up, so a new swing must move the start to the current place and zero the time or
 * the feather would jump. Scatter begins a swing at construction and when a knock has run out, and
 * Update itself reverses one at the turning angle.
 */
#include "enemy/feather.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/renderer.h"
#include "enemy/enemy_task.h"
#include "world/player_date.h"

namespace {

// The order of draws matters: an added or moved call changes every later value from this shared
// generator.
std::uint32_t R() { return g_EnemyRandom.Next(); }

}  // namespace

float FeatherAttack(int difficulty) { return 50.0f + 10.0f * static_cast<float>(std::clamp(difficulty, 1, 4)); }

Feather::Feather(float px, float py, float swingRateIn, float driftIn) : EnemyBullet(g_FeatherList, px, py) {
  arcStartX = px;
  arcStartY = py;
  swingRate = swingRateIn;
  drift = driftIn;
  const float s = static_cast<float>(R() % 50u) / 100.0f + 0.5f;
  halfWidth = halfHeight = 32.0f * s;
  hitHalfWidth = hitHalfHeight = 7.0f * s;
  spinRadius = static_cast<std::int32_t>(std::sqrt(2.0f * halfWidth * halfWidth));
  featherAttack = FeatherAttack(g_Difficulty);
  knockedBack = 0;
  // Must come after swingRate is set, because it may flip its sign and picks the angles by it.
  Scatter();
}

void Feather::Scatter() {
  mirrored = static_cast<std::int32_t>(R() & 1u);
  spriteAngle = static_cast<float>(R() % 3599u);
  if ((R() & 1u) != 0) swingRate = -swingRate;
  // The start lies on the far side of the turning angle: a falling angle runs from 1000..1499 down
  // to 300..799, a rising one the other way.
  if (swingRate < 0.0f) {
    arcStartAngle = static_cast<float>(R() % 500u + 1000u);
    turnAngle = static_cast<float>(R() % 500u + 300u);
  } else {
    arcStartAngle = static_cast<float>(R() % 500u + 300u);
    turnAngle = static_cast<float>(R() % 500u + 1000u);
  }
  spinStep = static_cast<float>(R() % 10u);
  frame = 0;
  arcRadius = static_cast<float>(R() % 100u + 100u);
  arcStartX = x;
  arcStartY = y;
  time = 0.0f;
}

int Feather::Update() {
  prevPos = {x, y};
  if (knockedBack == 0) {
    float theta = swingRate * time + arcStartAngle;
    if (std::isfinite(theta)) {
      theta = std::fmod(theta, 3600.0f);
      if (theta < 0.0f) theta += 3600.0f;
    } else {
      theta = arcStartAngle;
    }
    phaseValue[0] = theta;
    const float r = arcRadius;
    // Subtracting the start's own offset makes the movement zero at time 0, so the arc begins
    // where the feather is.
    offsetX = r * CosTenths(theta) - r * CosTenths(arcStartAngle);
    offsetY = r * SinTenths(theta) - r * SinTenths(arcStartAngle);
    x = arcStartX + offsetX;
    y = arcStartY + offsetY + drift * time;
  } else if (g_TimeStep != 0) {
    if (knockSpeed > 0.0f) {
      knockSpeed -= 0.2f;
    } else {
      knockSpeed = 0.0f;
    }
    knockFrames -= 1;
    x += knockDirX * knockSpeed;
    y += knockDirY * knockSpeed;
    if (knockFrames <= 0) {
      knockedBack = 0;
      Scatter();
    }
  }
  RotatedQuadCorners(x, y, corners, spinStep, static_cast<float>(spinRadius), spriteAngle);

  // The swing turns back past its turning angle, at a new one.
  const float theta = phaseValue[0];
  bool turn = false;
  if (swingRate >= 0.0f && theta > turnAngle) {
    turnAngle = static_cast<float>(R() % 500u + 300u);
    turn = true;
  } else if (swingRate < 0.0f && theta < turnAngle) {
    turnAngle = static_cast<float>(R() % 500u + 1000u);
    turn = true;
  }
  if (turn) {
    swingRate = -swingRate;
    arcStartAngle = theta;
    time = 0.0f;
    frame = 0;
    arcStartX = x;
    arcStartY = y;
  }

  if (x >= 689.0f || x <= -50.0f || y >= 529.0f) return 0;
  frame += g_TimeStep;
  // With the time step at 0 the frame stands still, so repeated calls hold the same half frame and
  // do not advance.
  time = static_cast<float>(frame) + (g_TimeStep == 0 ? 0.5f : 0.0f);
  return 1;
}

void Feather::KnockBack() {
  const Point2f h = HeroinePosition();
  const float dx = x - h.x;
  const float dy = y - h.y;
  float d = std::sqrt(dx * dx + dy * dy);
  knockDirX = 0.0f;
  knockDirY = 0.0f;
  if (!(dx == 0.0f && dy == 0.0f) && d != 0.0f) {
    knockDirX = dx / d;
    knockDirY = dy / d;
  }
  if (d == 0.0f) d = 1.0f;
  // At distance 100 the speed is 100 x 0.02 + 8 = 10 and the length 60 + 10 = 70 frames; nearer
  // means faster and longer.
  knockSpeed = (200.0f - d) * 0.02f + 8.0f;
  const float back = (200.0f - d) * -0.1f;
  knockFrames = 60 - TruncToInt(back);
  knockedBack = 1;
}

void Feather::Draw(DeviceContext& device, RenderResources& resources) {
  plat::GraphicsDevice* d = device.Get();
  if (d != nullptr) d->SetDestBlend(plat::Blend::One);
  DrawQuad(d, resources.sharedQuad, g_FeatherTexture[0], corners, 0xFFFFFFFFu, mirrored);
  // Puts back the usual blend, which later draws would otherwise lose to the additive one.
  if (d != nullptr) d->SetDestBlend(plat::Blend::InvSrcAlpha);
}

void MakeFeather(float x, float y, float swingRate, float drift) {
  if (g_FeatherList == nullptr) return;
  if (void* slot = Feather::PoolTake()) ::new (slot) Feather(x, y, swingRate, drift);
}
