/*
 * Runs a black hole from opening to closing. Update is a small state machine: the hole opens for
 * 40 counted frames, then each running frame calls Pull and counts towards activeFrames, and last
 * it closes for up to 40 frames and returns 0. Pull writes straight into g_PlayerDate.position and
 * into the feathers of g_FeatherList, so a hole changes state that it doesn't own. Draw reads only
 * what Update left behind: the corners, the alpha, and holeFrame, from which Picture works out the
 * texture index.
 */
#include "enemy/black_hole.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/renderer.h"
#include "enemy/feather.h"
#include "world/effects.h"
#include "world/player_date.h"

namespace {

constexpr int kOpenFrames = 40;
constexpr int kCloseFrames = 40;
constexpr int kActiveLoop = 32;
// 128 times the square root of 2: the distance from the centre to a corner, not to a side.
constexpr float kHalfDiagonal = 181.01933598375618f;  // of a 256-pixel square
constexpr int kSwallowParticles = 5;

// A swallowed feather's sparks, from g_Random in their order.
void Sparks(float fx, float fy) {
  // Seven draws for each spark, so a swallowed feather moves g_Random on by 35. Adding or dropping
  // a draw shifts every later random result.
  for (int i = 0; i < kSwallowParticles; ++i) {
    auto a = static_cast<float>(g_Random.Next() % 50u);
    auto b = static_cast<float>(g_Random.Next() % 50u);
    if ((g_Random.Next() & 1u) != 0) a = -a;
    if ((g_Random.Next() & 1u) != 0) b = -b;
    g_Random.Next();  // not used
    g_Random.Next();  // flips the sign of a zero term
    // The remainder of a signed value runs from -359 to 359; abs brings it to 0 to 359.
    const int angle = std::abs(static_cast<std::int32_t>(g_Random.Next()) % 360);
    MakePhotonParticle(fx + a, fy + b, angle, 3.0f);
  }
}

}  // namespace

BlackHole::BlackHole(float px, float py, float strength, std::int32_t frames) : EnemyBullet(g_BlackHoleList, px, py) {
  holeAlphaStep = 0.01f;
  pullStrength = strength;
  activeFrames = frames;
  holeState = kAppearing;
  activeCount = 0;
  holeFrame = 0;
  spriteAngle = 0.0f;
  glowAngle = 0.0f;
  halfWidth = halfHeight = kHalfDiagonal;
  BuildCorners();
  holeRed = holeGreen = holeBlue = 1.0f;
  holeAlpha = 0.0f;
}

void BlackHole::Pull() {
  float& hx = g_PlayerDate.position[0];
  float& hy = g_PlayerDate.position[1];
  const float dx = hx - x;
  const float dy = hy - y;
  const float d = std::sqrt(dx * dx + dy * dy);
  // Dividing by d gives a unit vector, so the step is pullStrength pixels at any distance. At the
  // exact centre there is no direction, and the division would be by zero.
  if (d != 0.0f) {
    hx -= dx / d * pullStrength;
    hy -= dy / d * pullStrength;
  }
  if (g_FeatherList == nullptr) return;
  TaskIter it(g_FeatherList);
  while (it.HasNext()) {
    auto& f = *static_cast<Feather*>(it.Next());
    const float fx = f.x - x;
    const float fy = f.y - y;
    const float fd = std::sqrt(fx * fx + fy * fy);
    // The swallowing radius grows with the strength: at 2, feathers beyond 100 pixels are pulled
    // and nearer ones go.
    if (50.0f * pullStrength < fd) {
      // The whole arc is drawn in.
      f.arcStartX -= fx / fd * pullStrength;
      f.arcStartY -= fy / fd * pullStrength;
      continue;
    }
    Sparks(f.x, f.y);
    // Erased through the iterator so that the walk can go on. Sparks has to read the position
    // first, as f refers to the erased task.
    it.EraseCurrent();
  }
}

int BlackHole::Update() {
  const bool runs = g_TimeStep != 0;
  switch (holeState) {
    case kAppearing:
      if (runs) holeFrame += 1;
      if (holeFrame >= kOpenFrames) {
        holeFrame = 0;
        holeState = kActive;
      }
      break;
    case kActive:
      if (runs) {
        Pull();
        holeFrame += 1;
        activeCount += 1;
      }
      // holeFrame wraps every 32 frames, four pictures of 8 frames each, so activeCount has to
      // keep the total separately.
      if (holeFrame >= kActiveLoop) holeFrame = 0;
      if (activeCount == activeFrames) {
        holeFrame = 0;
        holeState = kFading;
      }
      if (runs) holeAlpha += holeAlphaStep / 100.0f;
      // Testing the sign of the step as well lets the alpha climb from 0 through the range below
      // 0.3 without turning round.
      if ((holeAlpha > 0.9f && holeAlphaStep > 0.0f) || (holeAlpha < 0.3f && holeAlphaStep < 0.0f)) {
        holeAlphaStep = -holeAlphaStep;
      }
      break;
    case kFading:
      if (runs) holeFrame += 1;
      if (holeFrame >= kCloseFrames) return 0;
      if (holeAlpha > 0.0f) holeAlpha = std::max(0.0f, holeAlpha - 0.025f);
      break;
    default:
      break;
  }
  RotatedQuadCorners(x, y, corners, 5.0f, halfWidth, spriteAngle);
  RotatedQuadCorners(x, y, glowPoints, -5.0f, halfWidth, glowAngle);
  return 1;
}

int BlackHole::Picture() const {
  // Eight frames a picture. Opening runs 0 to 4, the active loop 5 to 8, closing 4 back to 0;
  // frame 20 of closing gives 4 - 2 = 2.
  const int i = holeFrame / 8;
  switch (holeState) {
    case kAppearing: return std::min(i, 4);
    case kActive: return 5 + std::min(i, 3);
    default: return std::max(4 - i, 0);
  }
}

void BlackHole::Draw(DeviceContext& device, RenderResources& resources) {
  plat::GraphicsDevice* d = device.Get();
  DrawQuad(d, resources.sharedQuad, g_BlackHoleTextures[Picture()], corners, 0xFFFFFFFFu, 1);
  if (holeState == kAppearing || d == nullptr) return;
  const std::uint32_t glow = PackArgb(holeRed, holeGreen, holeBlue, holeAlpha);
  d->SetDestBlend(plat::Blend::One);
  DrawQuadRepeatedPlain(d, resources.sharedQuad, g_BlackHoleTextures[9], glowPoints, glow, 3);
  // The blend mode stays set on the device, so the usual one is put back for whatever is drawn
  // next.
  d->SetDestBlend(plat::Blend::InvSrcAlpha);
}

void MakeBlackHole(float x, float y, float strength, std::int32_t frames) {
  if (g_BlackHoleList == nullptr) return;
  if (void* slot = BlackHole::PoolTake()) ::new (slot) BlackHole(x, y, strength, frames);
}
