// The heroine's collision pass: her body against everything that can hurt
// her, the wall push, her cross-range hits and her item pickup.
#include <algorithm>

#include "boss/fifth_boss_missile.h"
#include "boss/second_boss.h"
#include "boss/sixth_boss.h"
#include "core/command_input.h"
#include "core/globals.h"
#include "enemy/feather.h"
#include "enemy/knight.h"
#include "enemy/lance.h"
#include "enemy/laser_type_a.h"
#include "enemy/lmd.h"
#include "enemy/stage_enemies.h"
#include "player/hit_geometry.h"
#include "player/list_walk.h"
#include "player/melee_hits.h"
#include "player/player_task.h"
#include "sound/sound_manager.h"
#include "world/stage_state.h"

namespace {

// The attack of an enemy's body: its charge attack while the running action
// charges.
float ContactAttack(const EnemyTask& enemy) {
  const Enemy& record = *enemy.definition;
  const int a = enemy.action;
  const bool charging = a >= 0 && a < kEnemyActions && record.charge[static_cast<std::size_t>(a)] != 0;
  return charging ? record.rushAttack : record.attack;
}

float StepAttack(const EnemyBullet& bullet) {
  return bullet.steps[bullet.step == 1 ? 1 : 0].attack;
}

Point2f Centre(const PlayerDate& p) { return {p.position[0], p.position[1]}; }

bool OnScreen(const QuadCorners& q) {
  return q.corner[0].x < 639.0f && q.corner[1].x > 0.0f && q.corner[1].y < 479.0f && q.corner[2].y > 0.0f;
}

bool InBossBattle() { return g_GameState == GameState::BossBattle; }

}  // namespace

bool PlayerTask::ApplyBodyHit(float attack, int shakeCap) {
  PlayerDate& p = *player;
  // While spirits guard her and no special runs, they take the hit.
  if (p.spiritCount != 0 && g_ArsMagnaTimer == 0) {
    p.hitShake = 55;
    p.wasHit = 1;
    return false;
  }
  double damage = static_cast<double>(attack) - p.defence;
  if (damage < 0.0) damage = 0.0;
  p.life = static_cast<float>(p.life - damage);
  p.wasHit = 1;
  // Whole tens of the damage, as frames; any damage below 10 ends a shake.
  const int tens = damage >= 1000.0 ? 1000 : static_cast<int>(damage) / 10 * 10;
  g_ShakeFrames = std::min(tens, shakeCap);
  return true;
}

bool PlayerTask::TouchesEnemy(const EnemyTask& enemy) const {
  const PlayerDate& p = *player;
  const QuadCorners& q = enemy.hitCorners;
  if (enemy.spriteRadius > 0.5f) return CircleTouchesQuad(Centre(p), p.hitRadius, q);
  if (!OnScreen(q)) return false;
  // The quad must span the hit box vertically, not merely overlap it.
  if (!(q.corner[1].x >= p.hitBox[0] && q.corner[0].x <= p.hitBox[1] && q.corner[0].y <= p.hitBox[2] &&
        q.corner[3].y >= p.hitBox[3])) {
    return false;
  }
  if (enemy.boxHitTest != 0) {
    const double dx = static_cast<double>(p.hitCentre[0]) - enemy.x;
    const double dy = static_cast<double>(p.hitCentre[1]) - enemy.y;
    const double reach = static_cast<double>(p.hitRadius) + enemy.hitHalfWidth;
    return dx * dx + dy * dy <= reach * reach;
  }
  return CircleTouchesQuad(Centre(p), p.hitRadius, q);
}

// The plain test decides every case: the bullet's box spans the hit box
// vertically and reaches it horizontally, and the circles touch.
bool PlayerTask::TouchesBullet(const EnemyBullet& bullet) const {
  const PlayerDate& p = *player;
  const float rx = bullet.hitHalfWidth;
  const float ry = bullet.hitHalfHeight;
  if (!(bullet.x + rx >= p.hitBox[0] && bullet.x - rx <= p.hitBox[1] && bullet.y - ry <= p.hitBox[2] &&
        bullet.y + ry >= p.hitBox[3])) {
    return false;
  }
  const double dx = static_cast<double>(p.hitCentre[0]) - bullet.x;
  const double dy = static_cast<double>(p.hitCentre[1]) - bullet.y;
  const double reach = static_cast<double>(p.hitRadius) + rx;
  return dx * dx + dy * dy <= reach * reach;
}

bool PlayerTask::TouchesLmd(const LMD& lmd) const {
  const PlayerDate& p = *player;
  const QuadCorners& q = lmd.strikeBox;
  if (!(q.corner[1].x >= p.hitBox[0] && q.corner[0].x <= p.hitBox[1] && q.corner[3].y >= p.hitBox[2] &&
        q.corner[0].y <= p.hitBox[3])) {
    return false;
  }
  const double dx = static_cast<double>(p.hitCentre[0]) - lmd.strikePoint[0];
  const double dy = static_cast<double>(p.hitCentre[1]) - lmd.strikePoint[1];
  const double reach = static_cast<double>(p.hitRadius) + lmd.strikeRadius;
  return dx * dx + dy * dy <= reach * reach;
}

void PlayerTask::HitByEnemies(TaskList* list) {
  WalkList<EnemyTask>(list, [this](EnemyTask& e, TaskIter&) {
    if (player->wasHit != 0) return true;
    if (TouchesEnemy(e)) ApplyBodyHit(ContactAttack(e), 16);
    return false;
  });
}

void PlayerTask::HitByLargeEnemies(TaskList* list) {
  WalkList<EnemyTask>(list, [this](EnemyTask& e, TaskIter&) {
    if (player->wasHit != 0) return true;
    if (e.definition->size <= 0.95f && e.action == 0) return false;
    if (TouchesEnemy(e)) ApplyBodyHit(ContactAttack(e), 16);
    return false;
  });
}

void PlayerTask::HitByEnemyTypeD() {
  WalkList<EnemyTypeD>(g_EnemyTypeDList, [this](EnemyTypeD& e, TaskIter&) {
    if (player->wasHit != 0) return true;
    if (e.intangible != 0) return false;
    if (TouchesEnemy(e)) ApplyBodyHit(ContactAttack(e), 16);
    return false;
  });
}

void PlayerTask::HitByBoss(TaskList* list) {
  // Looked at once: every body of one boss list can still hurt in this call.
  if (player->wasHit != 0) return;
  const int stage = g_Stage;
  WalkList<EnemyTask>(list, [this, stage](EnemyTask& e, TaskIter&) {
    // The first body that cannot be touched ends the walk.
    if (stage == 1 && e.definition->nearDefence == 9999) return true;
    // The stage-2 boss's body is out of reach until its form has started.
    if (stage == 2 && static_cast<SecondBoss&>(e).timerRunning == 0) return true;
    if (stage >= 3 && stage <= 6 && static_cast<LaterStageBoss&>(e).active == 0) return true;
    if (TouchesEnemy(e)) ApplyBodyHit(ContactAttack(e), 16);
    return false;
  });
}

void PlayerTask::HitByKnights() {
  WalkList<Knight>(g_KnightList, [this](Knight& k, TaskIter&) {
    if (player->wasHit != 0) return true;
    if (TouchesEnemy(k)) {
      ApplyBodyHit(ContactAttack(k), 16);
    } else if (k.swinging != 0 && k.swordActive != 0 &&
               CircleTouchesQuad(Centre(*player), player->hitRadius, k.swordHitQuad)) {
      ApplyBodyHit(k.definition->attack, 30);
    }
    return false;
  });
}

namespace {

// Bullets of a list that hurt by their current step's attack, then are
// removed (`removed`) or stay.
template <class T, class Skip, class Attack>
void HitByProjectiles(PlayerTask& task, TaskList* list, bool removed, Skip skip, Attack attackOf) {
  WalkList<T>(list, [&](T& b, TaskIter& it) {
    if (task.player->wasHit != 0) return true;
    if (skip(b) || !task.TouchesBullet(b)) return false;
    if (task.ApplyBodyHit(attackOf(b), 30) && removed) it.EraseCurrent();
    return false;
  });
}

}  // namespace

void PlayerTask::HitByBullets(TaskList* list) {
  HitByProjectiles<EnemyBullet>(*this, list, true, [](const EnemyBullet&) { return false; }, StepAttack);
}

void PlayerTask::HitByPiercingBullets() {
  HitByProjectiles<EnemyBullet>(*this, g_EBulletTypeEList, false, [](const EnemyBullet&) { return false; },
                                StepAttack);
}

void PlayerTask::HitByFeathers() {
  HitByProjectiles<Feather>(*this, g_FeatherList, true, [](const Feather&) { return false; },
                            [](const Feather& f) { return f.featherAttack; });
}

void PlayerTask::HitByMissiles() {
  HitByProjectiles<Missile>(*this, g_MissileList, true, [](const Missile& m) { return m.armed == 0; },
                            [](const Missile& m) { return StepAttack(m); });
}

void PlayerTask::HitByLmds() {
  WalkList<LMD>(g_LMDList, [this](LMD& lmd, TaskIter&) {
    if (player->wasHit != 0) return true;
    if (TouchesLmd(lmd)) ApplyBodyHit(lmd.strikeDamage, 30);
    return false;
  });
}

void PlayerTask::HitByLasers() {
  WalkList<LaserTypeA>(g_LaserTypeAList, [this](LaserTypeA& laser, TaskIter&) {
    if (player->wasHit != 0) return true;
    // Only a firing beam hurts (a closing one, state 3, never does), and
    // never one of look 3 (the stage-5 boss's second cell).
    if (laser.laserState != 2 || laser.look == 3) return false;
    if (CircleTouchesQuad(Centre(*player), player->hitRadius, laser.hitCorners)) {
      ApplyBodyHit(laser.beamAttack, 30);
    }
    return false;
  });
}

void PlayerTask::HitByLances() {
  // Every lance may hurt in the same frame: the hit flag is not looked at.
  WalkList<Lance>(g_LanceList, [this](Lance& lance, TaskIter&) {
    if (lance.lanceState == 0) return false;
    const Point2f c = Centre(*player);
    const float r = player->hitRadius;
    // A growing lance hurts only where its shape and the part grown so far overlap.
    if (lance.lanceState == 1 && !CircleTouchesQuad(c, r, lance.outlinePoints)) return false;
    if (CircleTouchesQuad(c, r, lance.hitPoints) || CircleTouchesQuad(c, r, lance.headPoints)) {
      ApplyBodyHit(lance.steps[0].attack, 30);
    }
    return false;
  });
}

void PlayerTask::PushOutOfWalls(TaskList* list) {
  PlayerDate& p = *player;
  WalkList<EnemyTask>(list, [this, &p](EnemyTask& wall, TaskIter&) {
    if (!OnScreen(wall.hitCorners)) return false;
    const float cx = wall.hitCentre[0];
    const float cy = wall.hitCentre[1];
    if (!(cx + wall.hitHalfWidth >= p.hitBox[0] && cx - wall.hitHalfWidth <= p.hitBox[1] &&
          cy - wall.hitHalfHeight <= p.hitBox[2] && cy + wall.hitHalfHeight >= p.hitBox[3])) {
      return false;
    }
    float& px = p.position[0];
    float& py = p.position[1];
    const double dx = static_cast<double>(px) - cx;
    const double e = static_cast<double>(wall.hitHalfWidth) + p.hitRadius;
    const double f = e * e - dx * dx;
    const double dy = static_cast<double>(py) - cy;
    const double g = static_cast<double>(wall.hitHalfHeight) + p.hitRadius;
    const double h = g * g - dy * dy;
    // Out along the axis of the shallower overlap.
    bool alongX = false;
    bool alongY = false;
    if (f >= 0.0 && h >= 0.0) {
      alongX = f <= h;
      alongY = f >= h;
    } else if (f >= 0.0) {
      alongX = true;
    } else if (h >= 0.0) {
      alongY = true;
    }
    if (alongX) px = static_cast<float>(dx > 0.0 ? cx + e : cx - e);
    if (alongY) py = static_cast<float>(dy > 0.0 ? cy + g : cy - g);

    // Pushed off the screen: crushed back to where she stood.
    if (px > 639.0f || px < 0.0f || py > 479.0f || py < 0.0f) {
      px = p.spriteQuad.corner[3].x + 64.0f;
      py = p.spriteQuad.corner[3].y - 64.0f;
      if (p.invulnerableTimer == 0) {
        if (p.spiritCount != 0 && g_ArsMagnaTimer == 0) {
          p.hitShake = 55;
          p.wasHit = 1;
        } else {
          p.life -= 50.0f;
          p.wasHit = 1;
          g_ShakeFrames = 16;
        }
      }
    }
    PlaceBodyBoxes(p, px, py);
    if (g_ActionFlags->flags[2] != 0) p.meleeQuad = MeleeArea(p, px, py);
    return false;
  });
}

int PlayerTask::CollisionPass() {
  PlayerDate& p = *player;
  const auto [a, b, c, d, e, f] = EnemyTypeLists();

  // 1. Body hits. Nothing hurts her while she is invulnerable, while a boss
  // falls, while the stage is being left, or inside the first special of
  // the first two heroines.
  const bool shielded = g_ArsMagnaTimer != 0 && (p.heroine == 1 || p.heroine == 2) && p.arsMagnaVariant != 0;
  if (p.invulnerableTimer == 0 && g_BossDefeated == 0 && g_StageExitPhase == 0 && !shielded) {
    const bool boss = InBossBattle();
    auto bullets = [this](std::initializer_list<TaskList*> lists) {
      for (TaskList* l : lists) HitByBullets(l);
    };
    auto enemies = [this](std::initializer_list<TaskList*> lists) {
      for (TaskList* l : lists) HitByEnemies(l);
    };
    switch (g_Stage) {
      case 1:
      case 2:
      case 3:
        enemies({a, b, c});
        HitByEnemyTypeD();
        enemies({e, f});
        break;
      case 4:
        enemies({a, b, c});
        HitByEnemyTypeD();
        HitByLargeEnemies(e);
        break;
      case 5:
        enemies({a, b});
        HitByEnemyTypeD();
        HitByLargeEnemies(g_CentipedeList);
        HitByEnemies(g_WaterList);
        HitByLasers();
        break;
      case 6:
        enemies({a, b, c});
        HitByEnemyTypeD();
        enemies({e});
        HitByKnights();
        HitByEnemies(g_BossList);
        HitByLmds();
        break;
      default:
        break;
    }
    switch (g_Stage) {
      case 1:
        if (boss) {
          HitByBoss(g_BossList);
          HitByLmds();
        }
        bullets({g_EBulletTypeAList, g_EBulletTypeBList, g_EBulletTypeCList, g_EBulletTypeDList,
                 g_EBulletTypeEList});
        break;
      case 2:
        if (boss) {
          HitByBoss(g_SecondBossList);
          HitByEnemies(g_JewelList);
          bullets({g_ButterflyBulletList, g_RocketPunchList});
        }
        bullets({g_EBulletTypeAList, g_EBulletTypeBList, g_EBulletTypeCList, g_EBulletTypeDList});
        HitByLasers();
        break;
      case 3:
        if (boss) {
          HitByBoss(g_ThirdBossList);
          HitByEnemies(g_AnchorList);
        }
        bullets({g_EBulletTypeAList, g_EBulletTypeBList, g_EBulletTypeCList, g_EBulletTypeDList});
        HitByPiercingBullets();
        break;
      case 4:
        if (boss) HitByBoss(g_FourthBossList);
        bullets({g_EBulletTypeAList, g_EBulletTypeBList, g_EBulletTypeCList, g_EBulletTypeDList});
        HitByPiercingBullets();
        break;
      case 5:
        if (boss) {
          HitByEnemies(g_BitList);
          HitByBoss(g_FifthBossList);
          HitByMissiles();
        }
        bullets({g_EBulletTypeAList, g_EBulletTypeBList, g_EBulletTypeCList, g_EBulletTypeDList});
        break;
      case 6:
        if (boss) {
          HitByBoss(g_SixthBossList);
          HitByLances();
          HitByFeathers();
        }
        bullets({g_EBulletTypeAList, g_EBulletTypeBList, g_EBulletTypeCList, g_EBulletTypeDList});
        HitByPiercingBullets();
        break;
      default:
        break;
    }
  }

  // 2. Walls push her out, hit or not.
  if (g_Stage == 4) {
    PushOutOfWalls(f);
  } else if (g_Stage == 5) {
    PushOutOfWalls(f);
    PushOutOfWalls(g_PartitionList);
  }

  // 3. The cross-range swing; a swing that countered nothing ends with the
  // toggle at 0.
  if (p.meleeTimer != 0) {
    RunCrossRangeHits(*this);
    if (p.meleeGauge == 0.0f) p.counterToggle = 0;
    p.meleeTimer -= 1;
  }

  // 4. Items.
  PickUpItems(g_ItemPointList, 0);
  PickUpItems(g_ItemManaOneList, 1);
  PickUpItems(g_ItemManaTenList, 2);
  PickUpItems(g_ItemArcanaList, 4);
  PickUpItems(g_ItemArcanaPieceList, 5);
  return 1;
}
