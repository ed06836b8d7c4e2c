/*
 * Runs a meteor from flight to explosion on one frame counter, and the rings it drops on the way.
 * Update compares frame with flightFrames to choose between moving and exploding, and Draw picks
 * its textures by the same test. A ring is a task of its own and needs nothing from the meteor
 * once constructed.
 */
#include "player/ars_magna_meteor.h"

#include <new>

#include "core/asset_tables.h"
#include "world/player_date.h"
#include "sound/sound_manager.h"
#include "world/effects.h"
#include "world/stage_state.h"

namespace {

constexpr std::int32_t kExplosionFrames = 70;
constexpr int kImpactChannel = 21;

}  // namespace

ArsMagnaMeteor::ArsMagnaMeteor(float startX, float startY, float endX, float endY, std::int32_t flightFramesIn)
    : Move(g_ArsMagnaMeteorList, startX, startY), flightFrames(flightFramesIn) {
  corners = BoxAround(startX, startY, 128.0f, 128.0f);
  // flightFrames divides here, so it must not be 0. From 100 to 300 in 20 frames gives 10 a frame;
  // Update moves it on frames 0 to 20, 21 steps, so it explodes at 310.
  velocityX = (endX - startX) / static_cast<float>(flightFrames);
  velocityY = (endY - startY) / static_cast<float>(flightFrames);
}

int ArsMagnaMeteor::Update() {
  if (frame == flightFrames + kExplosionFrames) return 0;
  if (frame > flightFrames) {
    animFrame += 1;
    if (animFrame == kExplosionFrames) animFrame = 0;
    g_ShakeFrames = 20;
  } else {
    x += velocityX;
    y += velocityY;
    corners = BoxAround(x, y, 128.0f, 128.0f);
    animFrame += animStep;
    // Turning round at both ends keeps animFrame / 5 within 0 to 2 during the flight.
    if (animFrame == 14 || animFrame == 0) animStep = -animStep;
    if (frame % 5 == 0) {
      if (void* slot = CircleEffect::PoolTake()) ::new (slot) CircleEffect(x, y, 25.6f);
    }
  }
  if (frame == flightFrames) {
    g_MeteorImpactCount += 1;
    PostEffectRequest(kImpactChannel, 1);
  }
  frame += 1;
  return 1;
}

void ArsMagnaMeteor::Draw(DeviceContext& device, RenderResources& resources) {
  plat::GraphicsDevice* d = device.Get();
  if (d == nullptr) return;
  // The impact update has already raised frame past flightFrames, so the explosion shows from then
  // on; animFrame 0 to 69 picks pictures 0 to 9.
  if (frame > flightFrames) {
    plat::Texture* picture = g_ArsMagnaExplosionTextures[animFrame / 7];
    DrawQuad(d, resources.sharedQuad, picture, corners, 0xFF555555u, 1);
    SetAdditiveBlend(device, true);
    DrawQuad(d, resources.sharedQuad, picture, corners, 0xFFFFFFFFu, 1);
    SetAdditiveBlend(device, false);
    return;
  }
  DrawQuad(d, resources.sharedQuad, g_ArsMagnaMeteorTextures[animFrame / 5], corners, 0xFFFFFFFFu, 1);
}

CircleEffect::CircleEffect(float px, float py, float halfSizeIn) : Move(g_CircleEffectList, px, py), halfSize(halfSizeIn) {
  corners = BoxAround(px, py, halfSize, halfSize);
}

int CircleEffect::Update() {
  if (frame == 20) return 0;
  halfSize += growStep;
  corners = BoxAround(x, y, halfSize, halfSize);
  frame += 1;
  // Over 20 updates this goes from 1 to 0 and the plain pass from 0.5 to 0, so both vanish
  // together.
  addColour.alpha -= fadeStep;
  colour.alpha -= fadeStep * 0.5f;
  return 1;
}

void CircleEffect::Draw(DeviceContext& device, RenderResources& resources) {
  plat::GraphicsDevice* d = device.Get();
  if (d == nullptr) return;
  DrawQuad(d, resources.sharedQuad, g_ArsMagnaCircleTexture, corners, colour.Argb(), 1);
  SetAdditiveBlend(device, true);
  DrawQuad(d, resources.sharedQuad, g_ArsMagnaCircleTexture, corners, addColour.Argb(), 1);
  SetAdditiveBlend(device, false);
}
