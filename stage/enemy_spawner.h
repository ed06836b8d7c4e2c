// The enemy spawner: walks the stage enemy table by stage frame, makes the
// enemy of every record whose frame has come, puts a warning circle or warp
// where an enemy will appear, and makes the bosses, their helpers and the
// stage-4 mirror twins from the table's tail and the child records.
#pragma once

#include "boss/boss.h"
#include "boss/fifth_boss.h"
#include "boss/fourth_boss.h"
#include "boss/later_stage_boss.h"
#include "boss/second_boss.h"
#include "boss/third_boss.h"
#include "enemy/centipede.h"
#include "enemy/knight.h"
#include "enemy/partition_water_mirror.h"  // MakeWater, MakeMirrorThorez
#include "world/enemy_record.h"
#include "world/magic_circle.h"
#include "world/warp_anime.h"

class Task;

// The enemy of kind 0..5 (EnemyTypeA..F) on the record with angle offset 0,
// linked at the tail of its list; null for other kinds or a full pool.
Task* MakeEnemyOfKind(Enemy& record);

// What the spawner makes, by constructor. Each points at the class's maker;
// tests put recorders in their place.
struct SpawnerOutput {
  Task* (*enemy)(Enemy& record) = MakeEnemyOfKind;  // kinds 0..5: EnemyTypeA..F
  // False when the segment was not made (the chain ends there).
  bool (*centipede)(Enemy& record, int segment) = MakeCentipede;
  void (*water)(Enemy& record) = MakeWater;
  void (*knight)(Enemy& record) = MakeKnight;
  void (*mirrorThorez)(Enemy& record) = MakeMirrorThorez;
  void (*boss)(Enemy& record, int form) = MakeBoss;
  void (*secondBoss)(Enemy& record, int form) = MakeSecondBoss;
  void (*thirdBoss)(Enemy& record, int form) = MakeThirdBoss;
  void (*fourthBoss)(Enemy& record, int a, int b, int c) = MakeFourthBoss;
  void (*fifthBoss)(Enemy& record, int form) = MakeFifthBoss;
  void (*magicCircle)(float x, float y, float size, int kind) = MakeMagicCircle;
  void (*warpAnime)(float x, float y, int creatorWord, float halfWidth, float halfHeight, int mode,
                    int look, float destinationX, float destinationY) = MakeWarpAnime;
};
extern SpawnerOutput g_SpawnerOutput;

// Once per frame in stage play and boss battle, after g_StageFrame has been
// set and before the world update. Does nothing while g_TimeStep is 0.
void SpawnStageEnemies();

// The walkers by stage (stages 1 and 2 share one).
void SpawnEnemiesStage();
void SpawnEnemiesStage3();
void SpawnEnemiesStage4();
void SpawnEnemiesStage5();
void SpawnEnemiesStage6();

// Frames between a warning and its enemy: 114, or 120 in stages 3 and 4.
int WarningLead(int stage);
// The first record the walk does not reach: editor mode 500, otherwise the
// count less the tail (10 in stages 1 to 3, 20 in stages 4 to 6).
int SpawnWalkLimit(int stage);

// The stage-4 mirror twin of a record with illusory mode 1, 2 or 3: a free
// child record becomes the mirrored copy, the source's mode is cleared and
// the copy's set to 1. Returns the copy, or null when no child record is
// free (the source is then left as it is).
Enemy* MakeMirrorTwin(Enemy& source);
// Mirrors the copy in place by mode (1 left-right, 2 up-down, 3 both).
void MirrorRecord(Enemy& record, int mode);

// Where the stage-6 warning circle of a record at (x, y) goes at stage
// frame `frame`, given the first middle tile's scroll (sx, sy): where the
// circle, drifting against the scroll (which may change on the way), is over
// (x, y) 114 frames later, when the enemy appears.
void Stage6WarningPosition(float x, float y, int frame, float sx, float sy, float* outX, float* outY);
