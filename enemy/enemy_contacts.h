// Walls that enemies cannot cross (stage 4's obstacles, stage 5's
// partitions) and stage 4's crystals knocking each other about like
// billiard balls. The world update runs the pair tests over its lists; each
// returns 1 (they move or change objects and never delete one).
#pragma once

#include "enemy/enemy_task.h"

class Task;
class EnemyTypeE;

// The crystal masses by the record's size: large 1.0, medium 0.05,
// small 0.01.
float CrystalMass(float size);

// Two crystals whose hit boxes touch, the second partly inside the field:
// CollideEnemies.
void TestEnemyContact(EnemyTask& a, EnemyTask& b);
// A swept test of two circles over their last move; at contact their
// velocities are exchanged along the line between them by their masses.
// Two crystals that already overlapped are pushed apart instead.
void CollideEnemies(EnemyTask& a, EnemyTask& b);
void BounceEnemiesApart(EnemyTask& a, EnemyTask& b);

// Which axes a box pushed into a wall is set flush along (the axis of least
// penetration, both when equal); neither when the wall is off the field or
// the boxes do not touch. dx, dy: from the wall's hit centre to the box.
struct WallAxes {
  bool x = false;
  bool y = false;
};
WallAxes WallPushAxes(const EnemyTask& enemy, const EnemyTask& wall, float& dx, float& dy);
// Flush against the wall on its left (side <= 0) or right, above (side <=
// 0) or below.
void FlushAgainstWallX(EnemyTask& t, const EnemyTask& wall, float side);
void FlushAgainstWallY(EnemyTask& t, const EnemyTask& wall, float side);
// The path starts again where a wall left the enemy (upright quads); the
// bursts keep their rhythm.
void RestartAfterWallPush(EnemyTask& t);

// Pair tests of the world update (the enemy or crystal first, the wall
// second).
int PushEnemyOutOfWall(Task* enemy, Task* wall);
int PushEnemyTypeEOutOfWall(Task* crystal, Task* wall);
int WaterBreaksPartition(Task* water, Task* partition);

// Stage 4: one crystal's contact pass (EnemyTypeE::CheckContacts).
void CheckEnemyTypeEContacts(Task* crystal);
