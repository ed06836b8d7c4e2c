// ===========================================================================
// STAND-INS. What the shooting field (set-up, spawner, world update, play
// step and timeline) calls of classes and passes that are not in the game
// yet. Each has the least body that lets a stage run: makers make nothing,
// per-object routines keep the object, passes do nothing. Whoever brings the
// real thing deletes its entry here (and its body in pending_stage_calls.cpp)
// and the callers include the real header instead.
//
//   move routines                                     -> the enemy classes
//   enemy bullet routines                             -> enemy bullets
// ===========================================================================
#pragma once

#include <cstdint>

#include "world/enemy_record.h"
#include "records/save_data.h"

class EnemyTask;
class Task;
class TaskList;

