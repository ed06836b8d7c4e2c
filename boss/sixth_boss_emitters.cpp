// The emitter pass of the stage-6 boss's forms 0 to 3: the common pass over
// fewer cells where cell 8 paces the special attacks, aimed at the heroine
// and speeding up in form 3's first attack, and with the Lance as a bullet.
#include <cmath>

#include "boss/sixth_boss.h"
#include "enemy/bullet_emitters.h"
#include "enemy/enemy_bullet_classes.h"
#include "enemy/lance.h"
#include "world/player_date.h"

namespace {

constexpr std::int8_t kLanceKind = 7;
constexpr float kDegreesPerRadian = 57.2957763671875f;

// Kinds 0 to 6 as every enemy fires them; 7 a Lance.
void MakeSixthBossBullet(int kind, float px, float py, const BulletSpec (&cells)[2], float emitterAngle, int lane) {
  if (kind == kLanceKind) {
    MakeLance(px, py, cells, emitterAngle);
    return;
  }
  MakeEmitterBullet(kind, px, py, cells, emitterAngle, lane);
}

}  // namespace

float SixthBossAimDegrees(float bx, float by, float px, float py) {
  if (bx == px && by == py) return 0.0f;
  const float dx = bx - px;
  const float dy = by - py;
  const float d = std::sqrt(dx * dx + dy * dy);
  if (d == 0.0f) return 0.0f;
  float angle = static_cast<float>(std::atan2(dy / d, dx / d)) * kDegreesPerRadian + 180.0f;
  while (angle < 0.0f) angle += 360.0f;
  while (angle > 360.0f) angle -= 360.0f;
  return angle;
}

void SixthBoss::FireOwnEmitters(int relative) {
  Enemy& e = *definition;
  const auto a = static_cast<std::size_t>(action);
  const bool aiming = form == 3 && action == 1;
  int limit = 8;
  if (form == 1 || form == 2 || aiming) limit = 10;

  if (aiming) {
    const Point2f h = HeroinePosition();
    for (std::size_t s : {2u, 4u, 6u, 8u}) {
      // Only the emitter's first shot of the action is aimed.
      if (e.fireTime[a][s] != frame || e.bulletCount[a][s] != savedBulletCount[s]) continue;
      savedAimSpeed[s / 2] = e.bulletSpeed[a][s];
      e.bulletTargetX[a][s] = SixthBossAimDegrees(x, y, h.x, h.y);
    }
  }

  EmitterOwner owner = Emitters();
  owner.cellEnd = limit;
  owner.makeBullet = MakeSixthBossBullet;
  owner.burstSpeedUp = aiming;
  FireDueEmitters(owner, relative);
}

void SixthBoss::SpawnBullet(int cell, int lane) {
  EmitterOwner owner = Emitters();
  owner.makeBullet = MakeSixthBossBullet;
  FireEmitterCell(owner, cell, lane);
}
