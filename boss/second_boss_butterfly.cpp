/*
 * Makes butterfly bullets from an emitter's two cells or from one step of another bullet, and
 * draws them turned along their last move with a pulsing glow. Both constructors end their common
 * work in SetUp, which takes sizes, split time and glow from the current step. Draw only reads the
 * motion, but DrawGlow also advances the pulse, so its speed depends on one call per frame.
 */
#include "boss/second_boss_butterfly.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/asset_tables.h"
#include "core/draw_primitives.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/renderer.h"
#include "enemy/boss_calls.h"
#include "enemy/enemy_task.h"

namespace {

constexpr int kButterflyPictures = 8;

void SetDestBlend(DeviceContext& device, plat::Blend blend) {
  if (plat::GraphicsDevice* d = device.Get()) d->SetDestBlend(blend);
}

}  // namespace

// The arc cosine covers only 0 to 180 degrees, so the sign of dy picks the half: (1, 1) gives 450,
// and (3, -3) gives 360 - 45 degrees, or 3150. On false, tenths is left untouched.
bool FlightHeading(float dx, float dy, std::int32_t* tenths) {
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length == 0.0f || !std::isfinite(length)) return false;
  // A unit x a hair above 1 still has an angle.
  const float ux = std::clamp(dx / length, -1.0f, 1.0f);
  const float uy = dy / length;
  const float a = std::acos(ux) * 57.2957763671875f;
  *tenths = uy > 0.0f ? TruncToInt(a * 10.0f) : TruncToInt((360.0f - a) * 10.0f);
  return true;
}

ButterflyBullet::ButterflyBullet(float px, float py, const BulletSpec (&cells)[2], float offset, int texture)
    : EnemyBullet(g_ButterflyBulletList, px, py) {
  // The steps must be in place before SetUp, which reads them through Current().
  steps[0] = cells[0];
  steps[1] = cells[1];
  angleOffset = offset;
  SetUp(texture);
  InitVelocity();
}

ButterflyBullet::ButterflyBullet(int index, const BulletSpec* source, int texture)
    : EnemyBullet(index, g_ButterflyBulletList, source[index].originX, source[index].originY, source) {
  SetUp(texture);
}

ButterflyBullet* ButterflyBullet::FromSpec(const BulletSpec* steps, int index, int texture) {
  // There are just two steps, so any other index is refused before a slot is taken.
  if (g_ButterflyBulletList == nullptr || index < 0 || index > 1) return nullptr;
  void* slot = PoolTake();
  return slot != nullptr ? ::new (slot) ButterflyBullet(index, steps, texture) : nullptr;
}

void ButterflyBullet::SetUp(int texture) {
  const BulletSpec& start = Current();
  // Size 0.5 gives a half width of 16 and a hit half width of 4: the hit square is a quarter as
  // wide as the picture.
  halfWidth = halfHeight = start.size * 32.0f;
  hitHalfWidth = hitHalfHeight = start.size * 8.0f;
  // The tag goes into step 0 even when the bullet starts from step 1.
  steps[0].kind = kKindButterfly;
  splitFrame = start.splitTime;
  textureIndex = texture;
  if (g_QualityLevel < 2) {
    glowStep = 0.01f;
    if (start.splitMode != kSplitOff || start.change != 0) {
      glowClass = 1;
      glowRed = 1.0f;
    } else {
      glowClass = 2;
      glowRed = 0.0f;
    }
    glowGreen = 0.0f;
    glowBlue = 0.5f;
    glowAlpha = 0.5f;
  }
  spriteRed = 0.8f;
  spriteGreen = spriteBlue = spriteAlpha = 1.0f;
}

void ButterflyBullet::Draw(DeviceContext& device, RenderResources& resources) {
  std::int32_t heading = 0;
  if (!FlightHeading(x - prevPos.x, y - prevPos.y, &heading)) return;
  const auto angle = static_cast<float>(heading);
  RotatedQuadCornersOffset(x, y, corners, angle, 0.0f, halfWidth);
  SetDestBlend(device, plat::Blend::One);
  plat::Texture* picture = g_BossPartTextures1[std::clamp(textureIndex, 0, kButterflyPictures - 1)];
  const std::uint32_t colour = PackArgb(spriteRed, spriteGreen, spriteBlue, spriteAlpha);
  // Under additive blending the second pass adds the picture's light again.
  for (int i = 0; i < 2; ++i) DrawQuadFlipV(device.Get(), resources.sharedQuad, picture, corners, colour, angle);
  SetDestBlend(device, plat::Blend::InvSrcAlpha);
}

void ButterflyBullet::DrawGlow(DeviceContext& device, RenderResources& resources) {
  if (g_QualityLevel >= 2) return;
  const float h = halfWidth - halfWidth / 5.0f;
  if (g_TimeStep != 0) {
    glowAlpha += glowStep;
    glowBlue += glowStep;
    if (glowClass == 1) glowRed += glowStep;
  }
  // The pulse turns at its limits even while time stands still.
  if (glowAlpha >= 0.8f || glowAlpha < 0.3f) glowStep = -glowStep;
  const BulletSpec& now = Current();
  // Once no split or change is left, red is dropped in the same call, before the glow is drawn.
  if (glowClass == 1 && now.splitRepeat == 0 && now.change == 0) {
    glowRed = 0.0f;
    glowClass = 2;
  }
  g_QuadCorners = RectCorners(x - h, x + h, y - h, y + h);
  DrawQuadRepeated(device.Get(), resources.sharedQuad, g_AuraTexture, g_QuadCorners,
                   PackArgb(glowRed, glowGreen, glowBlue, glowAlpha), 0, 3);
}

// A butterfly from a bullet's step: only from step 0, its picture drawn.
void FireButterflyFromStep(BulletSpec* steps, int index) {
  if (index != 0) return;
  // Drawn before the pool is asked, so the enemies' generator advances even when no slot is free.
  const int texture = static_cast<int>(g_EnemyRandom.Next() & 7u);
  ButterflyBullet::FromSpec(steps, index, texture);
}
