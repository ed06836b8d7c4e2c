// The heroine's game object: one task per stage in the one-slot pool
// g_PlayerTaskList. Its update turns the frame's commands into flight,
// turns, volleys, the cross-range start, the special's release and the
// gauges; its post-update is her collision pass. All her state lives in
// g_PlayerDate; the task holds only cooldowns.
#pragma once

#include <cstdint>

#include "core/draw_primitives.h"
#include "core/task_list.h"
#include "world/task_pools.h"
#include "world/player_date.h"

namespace plat {
class Texture;
}
class EnemyTask;
class EnemyBullet;
class LMD;
class PlayerSubShot;
class Lance;

class PlayerTask : public Move {
 public:
  TASK_POOL_HELPERS(g_PlayerTaskList)

  // On a slot of g_PlayerTaskList, at the heroine's position.
  PlayerTask(float x, float y);

  // One frame of the heroine; always 1 (the task is never deleted by it).
  int Update() override;
  // The collision pass; always 1.
  int PostUpdate() override { return CollisionPass(); }

  // Fires one volley of main shots.
  void FireShot();
  // The muzzle spark of a volley (made by the heroine's drawing).
  void SpawnMuzzleSparks();

  // --- The drawing (player_draw.cpp): by the heroine, her sprite and its
  // animation, blink, aura, trail, shot-hold marker and swing effect.
  void Draw(DeviceContext& device, RenderResources& resources) override;
  void DrawSiora(DeviceContext& device, RenderResources& resources);
  void DrawLapis(DeviceContext& device, RenderResources& resources);
  void DrawThorez(DeviceContext& device, RenderResources& resources);

  // --- Collision pass: body hits, wall push, cross-range hits, items.
  int CollisionPass();
  void HitByEnemies(TaskList* list);
  void HitByLargeEnemies(TaskList* list);
  void HitByEnemyTypeD();
  void HitByBoss(TaskList* list);
  void HitByKnights();
  void HitByBullets(TaskList* list);
  void HitByPiercingBullets();
  void HitByFeathers();
  void HitByMissiles();
  void HitByLmds();
  void HitByLasers();
  void HitByLances();
  void PushOutOfWalls(TaskList* list);
  bool TouchesEnemy(const EnemyTask& enemy) const;
  bool TouchesBullet(const EnemyBullet& bullet) const;
  bool TouchesLmd(const LMD& lmd) const;
  // One body hit of `attack` less her defence, the shake capped at
  // `shakeCap`; false when the spirits took it instead.
  bool ApplyBodyHit(float attack, int shakeCap);

  // --- Cross-range hits (while a swing runs). Each target is damaged once
  // per swing (its hit mark); a hit on a charging target is a counter:
  // the Beat grows and the gauge refills to 95.
  void MeleeHit(TaskList* list);
  void MeleeHitEnemyTypeD();
  void MeleeHitSolidEnemies(TaskList* list);
  void MeleeBreakEnemyTypeE();
  void MeleeHitFourthBoss();
  void MeleeHitFifthBoss();
  void MeleeHitSixthBoss();
  void MeleeHitCentipedes();
  void MeleeShatterLances();
  void MeleeReflectRocketPunches();
  bool MeleeTouchesEnemy(const EnemyTask& enemy) const;
  // A round projectile of half sizes radiusX, radiusY at (x, y).
  bool MeleeTouchesObject(float x, float y, float radiusX, float radiusY) const;
  bool MeleeTouchesBullet(float x, float y, float radiusX, float radiusY) const;
  // Cuts a stage-3 chain link in its second step (with the cut's effects).
  bool MeleeCutsWarpBullet(const EnemyBullet& bullet);
  bool MeleeTouchesLance(const Lance& lance) const;

  // Collects the items of one list that reach her hit box and draws in
  // those within 32 px of it. Kinds: 0 points, 1 and 2 mana, 4 card,
  // 5 card piece.
  void PickUpItems(TaskList* list, std::uint8_t kind);

  PlayerDate* player = &g_PlayerDate;
  std::int32_t shotCooldown = 0;   // frames until the next volley may be fired
  std::int32_t turnLock = 0;       // frames until the next turn is allowed
  std::int32_t meleeCooldown = 0;  // frames after a cross-range start without volleys
  std::int32_t holdStep = 1;       // +1 or -1, direction of the shot-hold counter
  plat::Texture* texture = nullptr;  // sprite chosen by the drawing

 private:
  void FlyIn();
  void Control();
  void Turn();
};

// Engages (states 0..2 take a new state and give 1) or refuses (states 3..5
// give 0) a sub-shot object; any other state is given back as it is.
std::int32_t SetSubShotState(PlayerSubShot* subShot, std::int8_t state);
// Clears the cross-range hit mark of every enemy of the list.
void ClearHitMarks(TaskList* list);
// ClearHitMarks on the current stage's lists (and the feathers' marks).
void ClearStageHitMarks();

// Puts the heroine's sprite square, hit centre and hit box at (x, y).
void PlaceBodyBoxes(PlayerDate& player, float x, float y);

// One updated frame of a downed heroine: she sinks, faster each frame
// (fallFrame / 20 px), until she has fallen out of the field. The drawing
// only shows where she is.
void SinkDownedHeroine(PlayerDate& player);

// The cross-range area of a heroine at (x, y): her square of the reach for
// the second heroine, else a wedge in front of her. Corners TL, TR, BR, BL.
QuadCorners MeleeArea(const PlayerDate& player, float x, float y);
