// The hits the specials that touch share (the black sphere, the double
// spiral, the spirits): one family of routines over what each special
// shows of itself, in the phase in which it hurts.
//
// A special touches a target that overlaps the screen, whose hit box
// overlaps the special's touch quad and whose position lies within the
// target's hit half width plus the special's touch radius of the
// special's centre. Its damage is attack - defence / divisor (0 from a
// defence of 9500 up, never below 0); a touched enemy is then locked for
// the special's hit lock, so it is hit again only after that many frames.
#pragma once

#include <cstdint>

#include "core/draw_primitives.h"

class EnemyTask;
class TaskList;

struct SpecialReach {
  float x = 0.0f;  // centre
  float y = 0.0f;
  bool active = false;  // in the phase that hurts
  float attack = 0.0f;
  QuadCorners touchQuad{};
  float radius = 0.0f;
  int divisor = 10;
  std::int32_t hitLock = 60;  // the target's hitTimer after a hit
  float headAttack = 0.0f;    // the attack on a stage-5 centipede head
  bool opaqueBossesOnly = true;
};

bool SpecialTouches(const SpecialReach& special, const EnemyTask& target);
// The enemies of the list it touches are hurt by the stage's rules.
void SpecialHitEnemies(const SpecialReach& special, TaskList* list);
// The bosses of the list it touches are hurt; a special never takes a
// boss's durability below 0 (a boss pushed below it keeps 1).
void SpecialHitBoss(const SpecialReach& special, TaskList* list);
// The bullets of the list it touches become point items.
void SpecialEraseBullets(const SpecialReach& special, TaskList* list);
// The same while a fourth boss exists: in its modes 2 and 3 one touched
// bullet turns the whole list into point items and clears its action flag.
void SpecialEraseBulletsFourthBoss(const SpecialReach& special, TaskList* list);
