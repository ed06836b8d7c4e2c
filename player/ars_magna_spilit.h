// The second heroine's second special: spirits (types 1 to 4, one more
// with each use, up to four) that spin in around her, hurting what they
// touch while they enter, then circle her and strengthen her for as long
// as they live: type 2 her shot, type 3 her cross-range attack and reach,
// type 4 her speeds. A use with four spirits sends them out into a wide
// formation, where they fire beside her, until the special ends and they
// are dismissed.
//
// Phases: 1 entering (72 updates at radius 96), 2 circling (radius 64),
// 3 closing in, 4 moving to its slot (a further use), 5 dismissed (20
// updates, then gone), 6 moving out, 7 wide formation (radius 128).
#pragma once

#include <array>
#include <cstdint>

#include "core/draw_primitives.h"
#include "core/renderer.h"
#include "core/task_list.h"
#include "player/player_shot.h"
#include "world/task_pools.h"

class EnemyTask;
class PlayerDate;
struct SpecialReach;

class ArsMagnaSpilit : public Move {
 public:
  TASK_POOL_HELPERS(g_ArsMagnaSpilitList)
  // At the heroine's position; strengthens her by its type.
  ArsMagnaSpilit(std::int32_t typeIn, float attackValue);
  // Takes its strengthening back.
  ~ArsMagnaSpilit() override;
  // A fresh entry: radius 96 at the type's start angle, phase 1.
  void Reset();
  // 0 at the end of its dismissal.
  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;

  // The hits of its entry.
  void HitEnemies(TaskList* list);
  void HitBoss(TaskList* list);
  void EraseBullets(TaskList* list);
  void EraseBulletsFourthBoss(TaskList* list);
  bool Touches(const EnemyTask& target) const;
  SpecialReach Reach() const;

  QuadCorners corners{};
  QuadCorners reachCorners{};  // half size frame x 2 + 16, set while entering
  std::array<QuadCorners, 20> trail{};  // entry k: the corners k + 1 updates ago
  float orbitAngle = 0.0f;   // tenths of a degree
  float orbitRadius = 96.0f;
  float spinAngle = 0.0f;
  float attack = 0.0f;
  std::int32_t phase = 1;
  std::int32_t frame = 0;
  std::int32_t type = 1;
  ColourRecord addColour{};
  ColourRecord colour{};
  ColourRecord guardColour{};
  std::int32_t wideFormation = 0;  // marked by a use with four spirits

 private:
  void Orbit();
  void AtSlot(float distance);
  void Spin();
  void Shape(float cornerDistance);
};

// A spirit's shot: a main shot of the second heroine from the spirit's
// place, that moves, hits and draws with her shots while its slot comes
// from its own pool.
class SpilitBullet : public PlayerShot {
 public:
  TASK_POOL_HELPERS(g_SpilitBulletList)
  SpilitBullet(std::int32_t variant, const PlayerDate& player, std::int32_t typeIn);
  void Draw(DeviceContext& device, RenderResources& resources) override;

  std::int32_t type = 1;
  ColourRecord addColour{};
  ColourRecord colour{};
};

// A spirit shot of `type` on side +1 or -1 from the heroine's position;
// none while its pool is missing or full.
void NewSpilitBullet(PlayerDate& player, int side, int type);
