/*
 * Tests what a special touches and applies the result to one task list at a time. Enemies and
 * bosses go through SpecialTouches, which puts a screen test before the box and circle test that
 * bullets get alone. The walk's callback returns false to go on and true to stop, and the list
 * routines do nothing while the special is inactive.
 */
#include "player/ars_magna_hits.h"

#include "core/task_list.h"
#include "enemy/enemy_bullet.h"
#include "enemy/enemy_task.h"
#include "player/list_walk.h"
#include "world/stage_calls.h"
#include "world/task_pools.h"

namespace {

// Some of the target's hit quad lies on the screen.
bool OverlapsScreen(const QuadCorners& q) {
  return q.corner[0].x < 639.0f && q.corner[1].x > 0.0f && q.corner[1].y < 479.0f && q.corner[2].y > 0.0f;
}

// The box of half sizes (w, h) around (cx, cy) overlaps the touch quad,
// and (px, py) lies within w + R of the special's centre.
bool Reaches(const SpecialReach& s, float cx, float cy, float w, float h, float px, float py) {
  const QuadCorners& q = s.touchQuad;
  if (cx + w < q.corner[0].x || cx - w > q.corner[1].x || cy - h > q.corner[2].y || cy + h < q.corner[0].y) {
    return false;
  }
  const double dx = static_cast<double>(s.x) - px;
  const double dy = static_cast<double>(s.y) - py;
  // Only the half width widens the circle, not the half height. With radius 80 and half width 10
  // the reach is 90, so a target 75 across and 60 down, 96 away, is missed although its box
  // overlaps.
  const double reach = static_cast<double>(w) + s.radius;
  return dx * dx + dy * dy <= reach * reach;
}

bool TouchesBullet(const SpecialReach& s, const EnemyBullet& b) {
  return Reaches(s, b.x, b.y, b.hitHalfWidth, b.hitHalfHeight, b.x, b.y);
}

}  // namespace

bool SpecialTouches(const SpecialReach& s, const EnemyTask& target) {
  if (!OverlapsScreen(target.hitCorners)) return false;
  return Reaches(s, target.hitCentre[0], target.hitCentre[1], target.hitHalfWidth, target.hitHalfHeight, target.x,
                 target.y);
}

void SpecialHitEnemies(const SpecialReach& s, TaskList* list) {
  if (!s.active) return;
  WalkList<EnemyTask>(list, [&s, list](EnemyTask& e, TaskIter&) {
    if (e.definition->illusory != 0 || e.hitTimer != 0 || !SpecialTouches(s, e)) return false;
    // Set apart from the damage, so a hit that costs nothing still locks the target.
    e.hitTimer = s.hitLock;
    HurtEnemyBySpecial(list, e, s.attack, s.headAttack, s.divisor);
    return false;
  });
}

void SpecialHitBoss(const SpecialReach& s, TaskList* list) {
  if (!s.active) return;
  WalkList<EnemyTask>(list, [&s](EnemyTask& b, TaskIter&) {
    if (s.opaqueBossesOnly && !OpaqueBoss(b)) return false;
    if (b.hitTimer != 0 || !SpecialTouches(s, b)) return false;
    b.hitTimer = s.hitLock;
    // With attack 50 and defence 250, divisor 10 gives 25 and divisor 100 gives 48, as the
    // quotient is cut to 2.
    HurtBossBySpecial(b, SpecialDamage(s.attack, b.definition->arsMagnaDefence, s.divisor));
    return false;
  });
}

void SpecialEraseBullets(const SpecialReach& s, TaskList* list) {
  if (!s.active) return;
  WalkList<EnemyBullet>(list, [&s](EnemyBullet& b, TaskIter& it) {
    if (!TouchesBullet(s, b)) return false;
    ConvertBulletToPoint(b);
    it.EraseCurrent();
    return false;
  });
}

void SpecialEraseBulletsFourthBoss(const SpecialReach& s, TaskList* list) {
  if (!s.active || g_FourthBossList == nullptr || g_FourthBossList->Empty()) return;
  WalkList<EnemyBullet>(list, [&s, list](EnemyBullet& b, TaskIter& it) {
    if (!TouchesBullet(s, b)) return false;
    ConvertBulletToPoint(b);
    it.EraseCurrent();
    if (!FourthBossClearsAll()) return false;
    FourthBossClear(list);
    // The whole list has just been cleared, so the walk must not step on from here.
    return true;
  });
}
