/*
 * Moves a spiral with the heroine through three timed phases, rebuilding a turning quad for
 * drawing and a smaller upright one for contact on each update. The hit methods share no stored
 * state of their own: each passes a fresh Reach() to the common special routines, so the limits on
 * contact are set there.
 */
#include "player/ars_magna_dspiral.h"

#include "core/asset_tables.h"
#include "player/ars_magna_hits.h"
#include "world/player_date.h"
#include "world/stage_state.h"

ArsMagnaDSpiral::ArsMagnaDSpiral(float attackValue)
    : Move(g_ArsMagnaDSpiralList, g_PlayerDate.position[0], g_PlayerDate.position[1]), attack(attackValue) {
  spiralCorners = BoxAround(x, y, 0.0f, 0.0f);
  innerCorners = spiralCorners;
}

int ArsMagnaDSpiral::Update() {
  x = g_PlayerDate.position[0];
  y = g_PlayerDate.position[1];
  // A phase change zeroes frame, but the increment below still runs, so later phases start at 1.
  // Growth therefore counts 0 to 32, 33 updates, reaching radius 33 * 8 = 264, while holding takes
  // 80.
  if (phase == 1) {
    radius += 8.0f;
    innerHalfSize = radius * 0.75f;
    colour.alpha += 0.03125f;
    if (frame == 32) {
      phase = 2;
      frame = 0;
    }
  } else if (phase == 2) {
    if (frame == 80) {
      phase = 3;
      frame = 0;
    }
  } else if (phase == 3) {
    colour.alpha -= 0.05f;
    if (frame == 20) return 0;
  }
  RotatedQuadCorners(x, y, spiralCorners, spinStep, radius, spinAngle);
  innerCorners = BoxAround(x, y, innerHalfSize, innerHalfSize);
  g_ShakeFrames = 5;
  frame += 1;
  return 1;
}

void ArsMagnaDSpiral::Draw(DeviceContext& device, RenderResources& resources) {
  DrawQuad(device.Get(), resources.sharedQuad, g_ArsMagnaEffectTextures[0], spiralCorners, colour.Argb(), 1);
}

SpecialReach ArsMagnaDSpiral::Reach() const {
  SpecialReach r;
  r.x = x;
  r.y = y;
  r.active = phase == 2;
  r.attack = attack;
  r.touchQuad = innerCorners;
  r.radius = innerHalfSize;
  r.divisor = 100;
  r.hitLock = 5;
  r.headAttack = attack;
  r.opaqueBossesOnly = false;
  return r;
}

void ArsMagnaDSpiral::HitEnemies(TaskList* list) { SpecialHitEnemies(Reach(), list); }
void ArsMagnaDSpiral::HitBoss(TaskList* list) { SpecialHitBoss(Reach(), list); }
void ArsMagnaDSpiral::EraseBullets(TaskList* list) { SpecialEraseBullets(Reach(), list); }
void ArsMagnaDSpiral::EraseBulletsFourthBoss(TaskList* list) { SpecialEraseBulletsFourthBoss(Reach(), list); }
bool ArsMagnaDSpiral::Touches(const EnemyTask& target) const { return SpecialTouches(Reach(), target); }
