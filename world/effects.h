// Short-lived decorations of the shooting field: explosions, hit sparks,
// glowing particles, muzzle sparks, floating damage numbers and glares.
// Each lives in its class's pool, moves in its update (0 ends it) and draws
// itself. Colours are four floats packed at draw time (PackArgb); additive
// draws set the destination blend to one and back.
//
// Random draws: every effect draws from g_Random only. Only the eye sees
// them, and how many there are depends on the quality level, which a
// replay does not keep: a draw from g_EnemyRandom here would play the
// replay's enemies differently at another level.
#pragma once

#include <cstdint>

#include "core/draw_primitives.h"
#include "core/task_list.h"
#include "world/task_pools.h"

// The destination blend: one (additive) or back to inverse source alpha.
void SetAdditiveBlend(DeviceContext& device, bool additive);

// The square of half size h around (x, y) upside down: corners 0 and 1 on
// its bottom edge (BoxAround puts them on the top edge).
QuadCorners FlippedSquare(float x, float y, float h);

// (dx, dy) divided by its length into (ux, uy); false, leaving them as
// they are, when the length is 0.
bool UnitVector(double dx, double dy, float& ux, float& uy);

// draw mod n, where n comes from a size and may be 0 or below: such a
// divisor gives 0 (the draw is still taken by the caller).
std::uint32_t ModOrZero(std::uint32_t draw, int n);

class Explosion : public Move {
 public:
  TASK_POOL_HELPERS(g_ExplosionList)
  // Type 0: a chained small explosion over the box of `source` that makes
  // chain - 1 more at random offsets; 1: a flying shard; 2 and 3: a growing
  // ring. x, y = the source's top-right corner.
  Explosion(const QuadCorners& source, int chain, int type);
  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;

  QuadCorners corners{};
  std::int32_t frame = 0;      // type 0 frames; types 1..3 life left
  std::int32_t countdown = 0;  // type 0 frames to the child; types 1..3 initial life
  std::int32_t chain = 0;
  float size = 0.0f;           // type 0 box width; types 1..3 half size
  std::uint32_t type = 0;
  float dirX = 0.0f;
  float dirY = 0.0f;
  float speed = 0.0f;
  float angle = 0.0f;          // tenths of a degree
  float red = 0.0f, green = 0.0f, blue = 0.0f, alpha = 0.0f;
};

class HitEffect : public Move {
 public:
  TASK_POOL_HELPERS(g_HitEffectList)
  // A spark with `generations` - 1 sparks to follow it, toward +x when
  // `facing` is non-zero; `spread` scales the followers' offsets.
  HitEffect(float px, float py, int generations, int facing, float spread, int kind);
  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;

  QuadCorners corners{};
  std::int32_t frame = 0;
  std::int32_t generations = 0;  // left
  std::int32_t countdown = 0;
  float halfSize = 0.0f;
  float red = 0.0f, green = 0.0f, blue = 0.0f, alpha = 0.0f;
  std::int32_t facing = 0;
  float spread = 0.0f;
  std::uint32_t kind = 0;
};

class PhotonParticle : public Move {
 public:
  TASK_POOL_HELPERS(g_PhotonParticleList)
  // Flies along `degrees` (0..359) at `speed`, shrinking for 80 frames.
  PhotonParticle(float px, float py, int degrees, float speed);
  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;

  std::int32_t frame = 0;
  QuadCorners corners{};
  float velocityX = 0.0f;
  float velocityY = 0.0f;
  float red = 1.0f, green = 1.0f, blue = 1.0f, alpha = 0.8f;
};

class ShotEffect : public Move {
 public:
  TASK_POOL_HELPERS(g_ShotEffectList)
  // The heroine's muzzle spark: her colour and size, 20 frames.
  ShotEffect(float px, float py, int degrees, float speed);
  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;

  std::int32_t frame = 0;
  QuadCorners corners{};
  float velocityX = 0.0f;
  float velocityY = 0.0f;
  float halfSize = 0.0f;
  float red = 0.0f, green = 0.0f, blue = 0.0f, alpha = 0.0f;
  float red2 = 0.0f, green2 = 0.0f, blue2 = 0.0f, alpha2 = 0.0f;  // kept, never drawn
};

class DamageEffect : public Move {
 public:
  TASK_POOL_HELPERS(g_DamageEffectList)
  // The damage (its last four digits) near (x, y): it rises, holds and
  // drifts away from the heroine, coloured by numerator / denominator (the
  // target's durability left of its full durability).
  DamageEffect(int damage, float px, float py, float numerator, float denominator, float spreadX,
               float spreadY);
  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;

  float box[8] = {};  // left, top, right, top, right, bottom, left, bottom
  float frame = 0.0f;
  float red = 0.0f, green = 0.0f, blue = 0.0f, alpha = 0.0f;
  float halfSize = 0.0f;
  std::int32_t digits[4] = {};  // thousands, hundreds, tens, units
  float centreX = 0.0f;
  float centreY = 0.0f;
  std::int32_t phase = 0;       // 0 rising, 1 holding, 2 drifting
  std::int32_t driftRight = 0;

 private:
  void PlaceBox();
};

class CrossGlare : public Move {
 public:
  TASK_POOL_HELPERS(g_CrossGlareList)
  CrossGlare(float px, float py, int degrees, float speed);
  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;

  std::int32_t frame = 0;
  float angle = 0.0f;  // tenths of a degree
  QuadCorners corners{};
  float velocityX = 0.0f;
  float velocityY = 0.0f;
  float red = 1.0f, green = 1.0f, blue = 1.0f, alpha = 0.8f;
};

// Each maker takes a slot of its pool and makes nothing when none is free.
void MakeExplosion(const QuadCorners& source, int chain, int type);
void MakeHitEffect(float x, float y, int generations, int facing, float spread, int kind);
void MakeDamageEffect(int damage, float x, float y, float numerator, float denominator, float spreadX,
                      float spreadY);
void MakePhotonParticle(float x, float y, int degrees, float speed);
void MakeShotEffect(float x, float y, int degrees, float speed);
void MakeCrossGlare(float x, float y, int degrees, float speed);

// A ring of particles around an object: 50 at quality 0, 10 at quality 1,
// none above (and then no draws). Five g_Random draws a particle.
void SpawnPhotonBurst(const Move& around);
// `count` particles where a cut projectile was (five for a cut); seven
// g_Random draws each, whether or not a slot is free.
void SpawnCutBurst(float x, float y, int count = 5);

// The angle of a mirror-burst particle from a draw taken as signed:
// |n mod 360|, 0..359 for every draw.
int BurstAngle(std::uint32_t draw);
