// ===========================================================================
// STAND-INS. What the enemy engine calls of work that has not come yet, each
// with the least body that lets enemies run. Whoever brings the real thing
// deletes its entry here (and its body in enemy_stand_ins.cpp) and includes
// the real header instead:
//   - the heroine's position and hit centre   -> the heroine's record
//   - EnemyTask::SpawnChildren                -> child enemy spawning
// ===========================================================================
#pragma once

#include "core/draw_primitives.h"
#include "enemy/bullet_neighbours.h"  // g_HeroineAimStandIn, shared with the bullets

// The heroine's position (PlayerDate::position) and hit centre
// (PlayerDate::hitCentre).
inline Point2f HeroinePosition() { return g_HeroineAimStandIn; }
inline Point2f HeroineHitCentre() { return g_HeroineAimStandIn; }
