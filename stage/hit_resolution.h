// The receiving side of every attack: the running special's damage to
// enemies, bosses and bullets, a hit on the heroine and her downing, and
// the destruction of every enemy whose durability is used up, with its
// explosions, noise, stage rules, items, return fire and vanishing
// bullets. Also the shared helpers that turn bullets into points, spray
// bullets at the heroine, split crystals, throw glares and drop items.
//
// Order of the g_EnemyRandom draws of one destroyed enemy (replays depend
// on it; the explosions and the other effects draw from g_Random, which is
// never replayed):
//   1. stage 4 crystals split (SplitEnemyTypeE: the pattern draw, then one
//      draw per child);
//   2. DropItems: each scattered item five draws (two signs, two
//      distances, its speed), the point items first, then the small mana,
//      then the large mana;
//   3. SprayBullets: ox, oy, their two signs, and again after every bullet.
#pragma once

#include <cstdint>

#include "world/stage_calls.h"  // the parts the actors call

class EnemyTask;
class Move;
class TaskList;

void ApplyArsMagnaToEnemies(TaskList* list);
void ApplyArsMagnaToBoss(TaskList* list);
void ApplyArsMagnaToBullets(TaskList* list);
void ApplyArsMagnaToFourthBossBullets();


void HandlePlayerHit();
void ResolveEnemyDestruction(TaskList* list);

