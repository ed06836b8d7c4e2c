// One bullet of the heroine's main shot: it flies her path (a weaving pair,
// a fan, or a straight shot with weaving companions), hits the first target
// of the stage it touches and is used up, or leaves the field.
#pragma once

#include <cstdint>

#include "core/draw_primitives.h"
#include "core/task_list.h"
#include "world/task_pools.h"

class PlayerDate;
class EnemyTask;

class PlayerShot : public Move {
 public:
  TASK_POOL_HELPERS(g_PlayerShotList)

  // On a slot of g_PlayerShotList, from the heroine's position and facing.
  PlayerShot(const PlayerDate& player, std::int32_t variant);

  // 0 once the shot has left the field.
  int Update() override;
  // The hit pass; 0 when the shot hit something and is used up.
  int PostUpdate() override { return HitPass(); }
  void Draw(DeviceContext& device, RenderResources& resources) override;

  int HitPass();
  // 0 on contact with the target, 1 otherwise.
  int HitTest(const EnemyTask& target);

  // The hit routines, each true when the shot hit (and is used up).
  bool HitList(TaskList* list);
  bool HitEnemyTypeD();
  bool HitSolidEnemies(TaskList* list);
  bool HitFourthBoss();
  bool HitSixthBoss();
  bool HitEnemyTypeE();
  bool HitWallEnemies();
  bool HitWalls(TaskList* list);
  bool HitCentipedes();
  bool HitAnchors();

  QuadCorners spriteQuad{};
  float halfWidth = 0.0f;       // sprite half sizes
  float halfHeight = 0.0f;
  std::int32_t frameCount = 0;  // frames since creation
  float startX = 0.0f;          // origin of the path
  float startY = 0.0f;
  float damage = 0.0f;          // shot power at creation
  float speed = 0.0f;           // negative when fired to the left
  float pathAngle = 0.0f;       // fan direction, tenths of a degree
  float hitHalfWidth = 0.0f;
  float hitHalfHeight = 0.0f;
  float hitCentre[2] = {};
  QuadCorners hitQuad{};
  std::int32_t heroine = 0;
  std::int32_t right = 0;       // fired to the right (the drawing's mirror flag)
  float spriteAngle = 1.0f;     // tenths of a degree
  float spinStep = 0.0f;
  std::int32_t variant = 0;
  float previousX = 0.0f;
  float previousY = 0.0f;

 protected:
  // For shots kept in a pool of their own (the spirits' bullets).
  PlayerShot(TaskList* owner, const PlayerDate& player, std::int32_t variant);
};
