// ===========================================================================
// STAND-INS. What the shooting field (set-up, spawner, world update, play
// step and timeline) calls of classes and passes that are not in the game
// yet. Each has the least body that lets a stage run: makers make nothing,
// per-object routines keep the object, passes do nothing. Whoever brings the
// real thing deletes its entry here (and its body in pending_stage_calls.cpp)
// and the callers include the real header instead.
//
//   Centipede, Knight, move routines, the centipede's
//     wall test                                       -> the enemy classes
//   enemy bullet routines                             -> enemy bullets
// ===========================================================================
#pragma once

#include <cstdint>

#include "world/enemy_record.h"
#include "records/save_data.h"

class EnemyTask;
class Task;
class TaskList;

// --- Enemies.
void MakeCentipede(Enemy& record, int segment);
void MakeKnight(Enemy& record);
// Per-class move routines of the world update; 0 deletes the object.
int MoveKnight(Task* knight);
int MoveCentipede(Task* segment);
// One Bit's frame: EnemyTask::CheckActionChange, then Bit::Move.
int MoveBit(Task* bit);
// Pair test; 0 deletes the first object named.
int CentipedeHitTest(Task* segment, Task* partition);  // Centipede::HitTest

// --- Stage pictures (editor branch of the stage start).
void LoadHeroineTexturesFromPack();
