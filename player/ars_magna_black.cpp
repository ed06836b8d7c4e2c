/*
 * Runs a special attack around a fixed centre: a sphere and rings swell, the rings spread, then
 * the sphere and a circle fade while small spheres fly out and burst. In both classes Update steps
 * a phase and a frame counter that restarts at each phase change, and Draw picks pictures and
 * layers from those same values. The large object creates the small ones from a pool, and ends
 * only after its own fade, once their list is empty. Its hit tests share one reach, rebuilt from
 * current state for each call and active in the first phase alone.
 */
#include "player/ars_magna_black.h"

#include <new>

#include "core/asset_tables.h"
#include "core/random.h"
#include "player/ars_magna_hits.h"
#include "world/player_date.h"
#include "world/effects.h"
#include "world/stage_state.h"

namespace {

// Per-frame steps: the 30 frames of phase 1 add 500 px to the ring's half size and 0.5 to each
// alpha, and the fade step takes an alpha from 1 to 0 in about 120 frames.
constexpr float kRingStep = 16.666666f;
constexpr float kSwellAlphaStep = 0.016666668f;
constexpr float kRingFadeStep = 0.008333334f;

QuadCorners Square(float x, float y, float h) { return BoxAround(x, y, h, h); }

// Gives 15 to 19 frames. Each call advances the shared generator, so adding or reordering calls
// changes every later draw from it.
std::int32_t SpawnInterval() { return static_cast<std::int32_t>(g_EnemyRandom.Next() % 5 + 15); }

// Signs of the four spawners' targets: right-down, left-down, right-up,
// left-up.
constexpr float kSpawnSignX[4] = {1.0f, -1.0f, 1.0f, -1.0f};
constexpr float kSpawnSignY[4] = {1.0f, 1.0f, -1.0f, -1.0f};

// `colour` with its alpha lowered by `less`.
std::uint32_t Fainter(const ColourRecord& colour, float less) {
  ColourRecord c = colour;
  c.alpha = static_cast<float>(static_cast<double>(c.alpha) - less);
  return c.Argb();
}

// The picture normally, then added `times` times over.
void DrawLayered(DeviceContext& device, RenderResources& resources, plat::Texture* texture,
                 const QuadCorners& corners, std::uint32_t normal, std::uint32_t added, int times) {
  plat::GraphicsDevice* d = device.Get();
  DrawQuad(d, resources.sharedQuad, texture, corners, normal, 1);
  // Additive blending is on for the second pass only; left on, it would also brighten whatever is
  // drawn next.
  SetAdditiveBlend(device, true);
  DrawQuadRepeated(d, resources.sharedQuad, texture, corners, added, 1, times);
  SetAdditiveBlend(device, false);
}

plat::Texture* SpherePicture(int index) {
  if (index < 0) index = 0;
  if (index > 13) index = 13;
  return g_ArsMagnaBigCircleTextures[index];
}

}  // namespace

ArsMagnaBlack::ArsMagnaBlack(float px, float py, float attackValue)
    : Move(g_ArsMagnaBlackList, px, py), attack(attackValue) {
  sphereCorners = Square(px, py, 0.0f);
  ringCorners = sphereCorners;
  reachCorners = sphereCorners;
  for (std::int32_t& interval : spawnInterval) interval = SpawnInterval();
}

int ArsMagnaBlack::Update() {
  frame += 1;
  switch (phase) {
    case 1:
      sphereHalfSize += 6.0f;
      ringHalfSize += kRingStep;
      sphereCorners = Square(x, y, sphereHalfSize);
      ringCorners = Square(x, y, ringHalfSize);
      reachCorners = Square(x, y, ringHalfSize * 0.8f);
      for (ColourRecord* c : {&sphereAddColour, &sphereColour, &ringAddColour, &ringColour}) {
        c->alpha += kSwellAlphaStep;
      }
      g_ShakeFrames = 10;
      if (frame == 30) {
        phase = 2;
        frame = 0;
      }
      break;
    case 2:
      ringHalfSize += kRingStep;
      ringCorners = Square(x, y, ringHalfSize);
      if (frame == 56) {
        phase = 3;
        frame = 0;
        // From here the ring quad carries the magic circle, which starts at the sphere's size with
        // full alpha. It is collapsed to a point because phase 3 first builds the new quad on the
        // next Update; until then the old, far larger ring would show.
        ringCorners = Square(x, y, 0.0f);
        ringHalfSize = sphereHalfSize;
        ringAddColour.alpha = 1.0f;
        ringColour.alpha = 1.0f;
      }
      break;
    case 3:
      pulseFrame += 1;
      if (pulseFrame == 12) pulseFrame = 0;
      sphereAddColour.alpha -= kSwellAlphaStep;
      sphereColour.alpha -= kSwellAlphaStep;
      ringCorners = Square(x, y, ringHalfSize);
      ringHalfSize += 2.0f;
      ringAddColour.alpha -= kRingFadeStep;
      ringColour.alpha -= kRingFadeStep;
      // Both ring alphas were set to 1 together and fall by the same step, so testing one covers
      // both.
      if (ringAddColour.alpha <= 0.0f) {
        phase = 4;
        frame = 0;
      }
      break;
    case 4:
      // Faded: the special ends once the last small sphere is gone.
      if (g_ArsMagnaMiniBlackList == nullptr || g_ArsMagnaMiniBlackList->Empty()) {
        g_ArsMagnaTimer = 1;
        return 0;
      }
      break;
    default:
      break;
  }
  LaunchSmallSpheres();
  return 1;
}

void ArsMagnaBlack::LaunchSmallSpheres() {
  // The count is tested once for all four, so 16 to 19 are launched.
  if (miniBlackCount > 15) return;
  for (int i = 0; i < 4; ++i) {
    // The counter still goes up after a launch, so it leaves this frame at 1 and matches again
    // exactly one interval later: 15 frames for an interval of 15.
    if (spawnCounter[i] == spawnInterval[i]) {
      // Counted even when the pool gives no slot, so a full pool cannot prolong the launching.
      miniBlackCount += 1;
      spawnCounter[i] = 0;
      spawnInterval[i] = SpawnInterval();
      // Targets lie 30 to 279 px across and 30 to 199 px up or down. For i = 1, draws giving 100
      // and 50 aim at x - 100, y + 50.
      const std::uint32_t dx = 30 + g_EnemyRandom.Next() % 250;
      const std::uint32_t dy = 30 + g_EnemyRandom.Next() % 170;
      const float tx = x + static_cast<float>(dx) * kSpawnSignX[i];
      const float ty = y + static_cast<float>(dy) * kSpawnSignY[i];
      if (void* slot = g_ArsMagnaMiniBlackList != nullptr ? ArsMagnaMiniBlack::PoolTake() : nullptr) {
        ::new (slot) ArsMagnaMiniBlack(x, y, tx, ty);
      }
    }
    spawnCounter[i] += 1;
  }
}

void ArsMagnaBlack::Draw(DeviceContext& device, RenderResources& resources) {
  if (device.Get() == nullptr || phase == 4) return;
  if (phase == 1 || phase == 2) {
    // Rings inside each other, 100 px apart, each fainter than the last.
    for (int i = 0; i < 5 && ringHalfSize > 100.0f * static_cast<float>(i); ++i) {
      // The loop stops before the inset reaches the half size, which would turn the quad inside
      // out: at 250 px it draws rings of 250, 150 and 50.
      const float inset = 100.0f * static_cast<float>(i);
      const QuadCorners& r = ringCorners;
      g_QuadCorners = RectCorners(r.corner[0].x + inset, r.corner[1].x - inset, r.corner[0].y + inset,
                                  r.corner[2].y - inset);
      const float less = 0.2f * static_cast<float>(i);
      DrawLayered(device, resources, g_ArsMagnaRingTextures[0], g_QuadCorners, Fainter(ringColour, less),
                  Fainter(ringAddColour, less), 1);
    }
    if (phase == 1) {
      DrawLayered(device, resources, SpherePicture(0), sphereCorners, sphereColour.Argb(),
                  sphereAddColour.Argb(), 2);
    } else {
      // Frames 0 to 55 step through pictures 0 to 13, four frames each.
      DrawLayered(device, resources, SpherePicture(frame / 4), sphereCorners, sphereColour.Argb(),
                  sphereAddColour.Argb(), 1);
    }
    return;
  }
  // Alternates pictures 11 and 12, six frames each.
  DrawLayered(device, resources, SpherePicture(11 + pulseFrame / 6), sphereCorners, sphereColour.Argb(),
              sphereAddColour.Argb(), 1);
  DrawLayered(device, resources, g_ArsMagnaMagicCircleTextures[0], ringCorners, ringColour.Argb(),
              ringAddColour.Argb(), 2);
}

SpecialReach ArsMagnaBlack::Reach() const {
  SpecialReach r;
  r.x = x;
  r.y = y;
  r.active = phase == 1;
  r.attack = attack;
  r.touchQuad = reachCorners;
  // The same 0.8 of the ring as reachCorners, so the circle and the quad agree while the reach is
  // active.
  r.radius = 0.8f * ringHalfSize;
  r.divisor = 10;
  r.hitLock = 60;
  r.headAttack = g_PlayerDate.attack;
  r.opaqueBossesOnly = true;
  return r;
}

void ArsMagnaBlack::HitEnemies(TaskList* list) { SpecialHitEnemies(Reach(), list); }
void ArsMagnaBlack::HitBoss(TaskList* list) { SpecialHitBoss(Reach(), list); }
void ArsMagnaBlack::EraseBullets(TaskList* list) { SpecialEraseBullets(Reach(), list); }
bool ArsMagnaBlack::Touches(const EnemyTask& target) const { return SpecialTouches(Reach(), target); }

ArsMagnaMiniBlack::ArsMagnaMiniBlack(float px, float py, float targetXIn, float targetYIn)
    : Move(g_ArsMagnaMiniBlackList, px, py), targetX(targetXIn), targetY(targetYIn) {
  corners = Square(px, py, 0.0f);
  const std::uint32_t n = g_EnemyRandom.Next();
  // Speed is 7.0 to 9.9 px a frame. The launcher keeps targets at least 30 px away sideways, so
  // the division by dx below never meets zero.
  const double s = static_cast<double>(n % 30) / 10.0 + 7.0;
  const double dx = static_cast<double>(targetX) - px;
  velocityX = static_cast<float>(dx > 0.0 ? s : -s);
  // Taken with the unsigned speed: the left-hand spheres fly away from
  // their targets' height.
  velocityY = static_cast<float>((static_cast<double>(targetY) - py) / dx * s);
}

namespace {

// A velocity component above 1 in size slows by 0.1 a frame.
float Brake(float v) {
  // Braking ends at about 1, not 0 (1.05 becomes 0.95 and stays), so a sphere keeps moving until
  // it has passed its target.
  if (v > 1.0f) return static_cast<float>(v - 0.1);
  if (v < -1.0f) return static_cast<float>(v + 0.1);
  return v;
}

}  // namespace

int ArsMagnaMiniBlack::Update() {
  frame += 1;
  switch (phase) {
    case 1: {
      if (halfSize < 64.0f) halfSize += 2.0f;
      velocityX = Brake(velocityX);
      velocityY = Brake(velocityY);
      x += velocityX;
      y += velocityY;
      RotatedQuadCorners(x, y, corners, spinStep, halfSize, spinAngle);
      if (addColour.alpha < 1.0f) {
        addColour.alpha += 0.015625f;
        colour.alpha += 0.015625f;
      }
      // Each axis is tested along its own direction of travel. A left-hand sphere moves away from
      // its target's height, so passedY holds from the start and x alone decides.
      const bool passedX = velocityX > 0.0f ? x > targetX : x < targetX;
      const bool passedY = velocityY > 0.0f ? y > targetY : y < targetY;
      if (passedX && passedY) {
        phase = 2;
        frame = 0;
        // Hovers at 1 px a frame, first back the way it came. The flip at frame 15 returns it by
        // frame 30 to the point where this phase began, and there it bursts.
        velocityX = velocityX > 0.0f ? -1.0f : 1.0f;
        velocityY = velocityY > 0.0f ? -1.0f : 1.0f;
        spinStep /= 2.0f;
      }
      break;
    }
    case 2: {
      if (halfSize < 64.0f) halfSize += 2.0f;
      x += velocityX;
      y += velocityY;
      if (frame % 15 == 0) {
        velocityX = -velocityX;
        velocityY = -velocityY;
      }
      RotatedQuadCorners(x, y, corners, spinStep, halfSize, spinAngle);
      const int t = pulse;
      pulse += pulseStep;
      // The turn needs an exact hit on 50 or 0, so pulseStep must divide 50. Between those ends
      // bright runs from 1.0 to 0.5 and dim from 0.5 to 0.25.
      if (pulse == 50 || pulse == 0) pulseStep = -pulseStep;
      const float bright = static_cast<float>(1.0 - 0.01 * t);
      const float dim = static_cast<float>(0.5 - 0.005 * t);
      addColour = {bright, bright, bright, addColour.alpha};
      colour = {dim, dim, dim, colour.alpha};
      if (frame == 30) {
        // It bursts: one impact for the damage passes.
        phase = 3;
        frame = 0;
        addColour = {1.0f, 1.0f, 1.0f, 1.0f};
        colour = {0.5f, 0.5f, 0.5f, 0.5f};
        g_ShakeFrames = 16;
        g_MeteorImpactCount += 1;
        corners = Square(x, y, 128.0f);
      }
      break;
    }
    case 3:
      // Six explosion pictures of seven frames each fill frames 0 to 41.
      if (frame == 42) return 0;
      break;
    default:
      break;
  }
  return 1;
}

void ArsMagnaMiniBlack::Draw(DeviceContext& device, RenderResources& resources) {
  if (device.Get() == nullptr) return;
  if (phase == 3) {
    int picture = frame / 7;
    if (picture > 5) picture = 5;
    DrawLayered(device, resources, g_ArsMagnaExplosionTextures[picture], corners, colour.Argb(),
                addColour.Argb(), 3);
    return;
  }
  DrawLayered(device, resources, g_ArsMagnaSmallCircleTexture, corners, colour.Argb(), addColour.Argb(),
              2);
}
