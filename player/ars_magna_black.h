// The first heroine's first special: a black sphere at the centre of the
// field swells, throws out rings, settles into a magic circle and fades,
// while it sends out small spheres that fly off, hover and explode. The
// sphere ends the special itself once it has faded and its last small
// sphere is gone.
//
// g_EnemyRandom draws: four spawn intervals at construction (spawner 0 to
// 3); at each launch the spawner's next interval, the target's x, its y,
// then the small sphere's speed in its constructor.
#pragma once

#include <cstdint>

#include "core/draw_primitives.h"
#include "core/renderer.h"
#include "core/task_list.h"
#include "world/task_pools.h"

class EnemyTask;
struct SpecialReach;

class ArsMagnaBlack : public Move {
 public:
  TASK_POOL_HELPERS(g_ArsMagnaBlackList)
  ArsMagnaBlack(float px, float py, float attackValue);
  // 0 once it has faded and no small sphere is left (the special ends).
  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;

  // The hits of its swelling phase: enemies and bosses it touches are
  // hurt, bullets it touches become point items.
  void HitEnemies(TaskList* list);
  void HitBoss(TaskList* list);
  void EraseBullets(TaskList* list);
  bool Touches(const EnemyTask& target) const;
  SpecialReach Reach() const;

  QuadCorners sphereCorners{};
  QuadCorners ringCorners{};   // the rings and the magic circle
  QuadCorners reachCorners{};  // 0.8 of the ring; set while swelling only
  float sphereHalfSize = 0.0f;
  float ringHalfSize = 0.0f;
  float attack = 0.0f;
  std::uint32_t phase = 1;  // 1 swelling, 2 ring burst, 3 fading, 4 waiting
  std::int32_t frame = 0;   // updates in the phase
  std::int32_t spawnInterval[4] = {};
  std::int32_t spawnCounter[4] = {};
  std::int32_t miniBlackCount = 0;
  std::int32_t pulseFrame = 0;  // 0..11 while fading
  ColourRecord sphereAddColour{1.0f, 1.0f, 1.0f, 0.5f};
  ColourRecord sphereColour{0.5f, 0.5f, 0.5f, 0.5f};
  ColourRecord ringAddColour{1.0f, 1.0f, 1.0f, 0.5f};
  ColourRecord ringColour{0.5f, 0.5f, 0.5f, 0.5f};

 private:
  void LaunchSmallSpheres();
};

class ArsMagnaMiniBlack : public Move {
 public:
  TASK_POOL_HELPERS(g_ArsMagnaMiniBlackList)
  // From (px, py) past the target; one g_EnemyRandom draw for its speed.
  ArsMagnaMiniBlack(float px, float py, float targetXIn, float targetYIn);
  // 0 on the 42nd update of its explosion.
  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;

  QuadCorners corners{};
  float halfSize = 0.0f;  // grows to 64
  float targetX = 0.0f;
  float targetY = 0.0f;
  float velocityX = 0.0f;
  float velocityY = 0.0f;
  float spinStep = 100.0f;  // tenths of a degree a frame
  float spinAngle = 0.0f;
  std::int32_t pulse = 0;  // 0..50
  std::int32_t pulseStep = 1;
  std::uint32_t phase = 1;  // 1 flying out, 2 hovering, 3 exploding
  std::int32_t frame = 0;
  ColourRecord addColour{1.0f, 1.0f, 1.0f, 0.5f};
  ColourRecord colour{0.5f, 0.5f, 0.5f, 0.5f};
};
