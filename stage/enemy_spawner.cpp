#include "stage/enemy_spawner.h"

#include <cmath>
#include <new>

#include "core/game_state.h"
#include "core/globals.h"
#include "core/task_list.h"
#include "core/trig_table.h"
#include "enemy/stage_enemies.h"
#include "stage/background_tiles.h"
#include "stage/game_setup.h"
#include "stage/stage_start.h"
#include "stage/stage_timeline.h"
#include "world/enemy_table_file.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

SpawnerOutput g_SpawnerOutput;

namespace {

constexpr int kEditorWalkLimit = 500;
constexpr float kDegreesPerRadian = 57.295776f;

// The heading a (degrees) through the tables at 10 x its integer part; a
// value from a file may be anything, so the index wraps.
float TableSinDegrees(float a) { return TableSin(static_cast<long long>(std::trunc(a)) * 10); }
float TableCosDegrees(float a) { return TableCos(static_cast<long long>(std::trunc(a)) * 10); }

float Degrees(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x))) *
         kDegreesPerRadian;
}

// The mirrored heading of an angle in degrees by mode.
float MirrorAngle(float a, int mode) {
  switch (mode) {
    case 1:
      return Degrees(TableSinDegrees(a), -TableCosDegrees(a));
    case 2:
      return Degrees(-TableSinDegrees(a), TableCosDegrees(a));
    default: {
      float turned = a + 180.0f;
      if (turned > 360.0f) turned -= 360.0f;
      return turned;
    }
  }
}

std::int32_t Invert(std::int32_t turning) { return turning == 0 ? 1 : 0; }

// The enemy of a walked record by its kind and the stage.
void SpawnByKind(Enemy& record, int stage) {
  const int kind = record.kind;
  if (stage == 5 && kind == 4) {
    if (Enemy* head = TakeChildRecord()) {
      *head = record;
      head->inUse = 1;
      MakeCentipedeChain(*head, g_SpawnerOutput.centipede);
    }
    return;
  }
  if (stage == 6 && kind == 5) {
    g_SpawnerOutput.knight(record);
    return;
  }
  if (kind >= 0 && kind <= 5) g_SpawnerOutput.enemy(record);
}

// Stage 3's warp in front of an arriving enemy: it moves with the near layer
// while the scenery scrolls.
void Stage3Warp(const Enemy& record) {
  if (record.startX >= 640.0f) return;
  float d = 0.0f;
  if (g_ScrollActive && g_NearBackGroundList != nullptr && !g_NearBackGroundList->Empty()) {
    d = 120.0f * TileSpeedX(g_NearBackGroundList->First());
  }
  g_SpawnerOutput.warpAnime(record.startX + d, record.startY, 1, 64.0f, 64.0f, 2, record.kind, 0.0f, 0.0f);
}

void Stage6Circle(const Enemy& record) {
  float sx = 0.0f;
  float sy = 0.0f;
  if (g_MiddleBackGroundList != nullptr && !g_MiddleBackGroundList->Empty()) {
    sx = TileSpeedX(g_MiddleBackGroundList->First());
    sy = TileSpeedY(g_MiddleBackGroundList->First());
  }
  float x = 0.0f;
  float y = 0.0f;
  Stage6WarningPosition(record.startX, record.startY, g_StageFrame, sx, sy, &x, &y);
  g_SpawnerOutput.magicCircle(x, y, record.size, record.kind);
}

void Warn(Enemy& record, int stage) {
  switch (stage) {
    case 1:
    case 2:
      if (record.startX < 640.0f) g_SpawnerOutput.magicCircle(record.startX, record.startY, record.size, record.kind);
      break;
    case 3:
      Stage3Warp(record);
      break;
    case 4:
      if (record.illusory != 0) {
        Enemy* twin = MakeMirrorTwin(record);
        if (twin != nullptr && twin->startX < 640.0f) {
          g_SpawnerOutput.magicCircle(twin->startX, twin->startY, twin->size, twin->kind);
        }
      }
      if (record.startX < 640.0f) g_SpawnerOutput.magicCircle(record.startX, record.startY, record.size, record.kind);
      break;
    case 5:
      if (record.startY > 0.0f) g_SpawnerOutput.magicCircle(record.startX, record.startY, record.size, record.kind);
      break;
    case 6:
      Stage6Circle(record);
      break;
    default:
      break;
  }
}

// The enemy walk of every stage.
void WalkTable(int stage) {
  const int limit = SpawnWalkLimit(stage);
  const int lead = WarningLead(stage);
  const int size = static_cast<int>(g_StageEnemyTable.size());
  for (int i = g_NextSpawnIndex; i < limit && i < size; ++i) {
    Enemy& record = g_StageEnemyTable[static_cast<std::size_t>(i)];
    if (record.inUse == 0) continue;
    if (record.spawnTime == g_StageFrame) {
      SpawnByKind(record, stage);
      ++g_NextSpawnIndex;
    } else if (record.spawnTime == g_StageFrame + lead) {
      Warn(record, stage);
    } else if (record.spawnTime > g_StageFrame + lead) {
      break;
    }
  }
}

bool ComesNow(const Enemy* record) { return record != nullptr && record->spawnTime == g_StageFrame; }

// A boss whose frame lies before the boss approach would never come in a
// stage started at the boss (stage 4's comes just before it, stage 5's
// enters mid-stage and stays into the battle): it comes on the stage's
// first frame instead.
bool BossComesNow(const Enemy* record) {
  if (ComesNow(record)) return true;
  const int approach = BossApproachFrame(g_Stage);
  return record != nullptr && g_StartAtBoss != 0 && g_StageFrame == approach && record->spawnTime < approach;
}

// Child records (run-time enemies) whose frame has come become enemies of
// kind 0..4.
void WalkChildRecords(bool illusoryOnly) {
  for (Enemy& child : g_ChildEnemyRecords) {
    if (child.inUse == 0 || child.spawnTime != g_StageFrame) continue;
    if (illusoryOnly && child.illusory == 0) continue;
    if (child.kind >= 0 && child.kind <= 4) g_SpawnerOutput.enemy(child);
  }
}

}  // namespace

Task* MakeEnemyOfKind(Enemy& record) { return MakeStageEnemy(record, 0.0f); }

int WarningLead(int stage) { return stage == 3 || stage == 4 ? 120 : 114; }

int SpawnWalkLimit(int stage) {
  if (g_EditorMode) return kEditorWalkLimit;
  return g_StageEnemyCount - EnemyTableTailLength(stage);
}

void MirrorRecord(Enemy& e, int mode) {
  for (int a = 0; a < kEnemyActions; ++a) {
    for (auto& turning : e.counterClockwise[a]) turning = Invert(turning);
    for (int c = 0; c < kEnemyCells; ++c) {
      for (auto& turning : e.bulletCounterClockwise[a][c]) turning = Invert(turning);
    }
  }
  const bool mirrorX = mode == 1 || mode == 3;
  const bool mirrorY = mode == 2 || mode == 3;
  // Up-down alone keeps the start position.
  if (mirrorX) e.startX = 640.0f - e.startX;
  if (mode == 3) e.startY = 480.0f - e.startY;
  for (int a = 0; a < kEnemyActions; ++a) {
    if (e.moveTarget[a] == 0) {
      if (mirrorX) e.targetX[a] = 640.0f - e.targetX[a];
      if (mirrorY) e.targetY[a] = 480.0f - e.targetY[a];
    } else if (e.moveTarget[a] == 1) {
      e.targetX[a] = MirrorAngle(e.targetX[a], mode);
    }
    for (int c = 0; c < kEnemyCells; ++c) {
      if (e.bulletMoveTarget[a][c] == 1) e.bulletTargetX[a][c] = MirrorAngle(e.bulletTargetX[a][c], mode);
      if (e.burstAngle[a][c] != 0.0f) e.burstAngle[a][c] = MirrorAngle(e.burstAngle[a][c], mode);
      if (mode == 3) {
        e.fireX[a][c] = 640.0f - e.fireX[a][c];
        e.fireY[a][c] = 480.0f - e.fireY[a][c];
      }
    }
  }
}

Enemy* MakeMirrorTwin(Enemy& source) {
  const int mode = source.illusory;
  if (mode < 1 || mode > 3) return nullptr;
  const int index = FindFreeChildRecord();
  if (index < 0) return nullptr;
  Enemy& twin = g_ChildEnemyRecords[static_cast<std::size_t>(index)];
  twin = source;
  twin.inUse = 1;
  MirrorRecord(twin, mode);
  source.illusory = 0;
  twin.illusory = 1;
  return &twin;
}

void Stage6WarningPosition(float x, float y, int frame, float sx, float sy, float* outX, float* outY) {
  // The circle moves by minus the middle layer's scroll in each of the 114
  // world updates before the enemy appears. A change of the scroll comes
  // after the world update of its frame, so the updates up to and including
  // that frame still use the old scroll.
  float ax = sx;
  float ay = sy;
  int updatesBefore = 114;
  const int next = NextStage6ScrollChange(frame);
  if (next >= 0 && next - frame <= 113) {
    updatesBefore = next - frame + 1;
    Stage6ScrollAfter(next, &ax, &ay);
  }
  const auto before = static_cast<float>(updatesBefore);
  const auto after = static_cast<float>(114 - updatesBefore);
  *outX = x + before * sx + after * ax;
  *outY = y + before * sy + after * ay;
}

void SpawnEnemiesStage() {
  WalkTable(g_Stage);
  Enemy* boss = TailRecord(5, 505);
  if (!ComesNow(boss)) return;
  if (g_Stage == 1) {
    g_SpawnerOutput.boss(*boss, 0);
  } else {
    g_SpawnerOutput.secondBoss(*boss, 0);
  }
}

void SpawnEnemiesStage3() {
  WalkTable(3);
  Enemy* boss = TailRecord(5, 505);
  if (ComesNow(boss)) g_SpawnerOutput.thirdBoss(*boss, 0);
  if (g_GameState != GameState::BossBattle) return;
  WalkChildRecords(false);
  for (Enemy& child : g_ChildEnemyRecords) {
    if (child.inUse != 0 && child.spawnTime == g_StageFrame + 120) Stage3Warp(child);
  }
}

void SpawnEnemiesStage4() {
  WalkTable(4);
  if (g_StageFrame > 1) WalkChildRecords(true);
  Enemy* body = TailRecord(15, 505);
  Enemy* second = TailRecord(14, 506);
  if (BossComesNow(body)) {
    g_SpawnerOutput.fourthBoss(*body, 0, 8, 0);
    if (second != nullptr) g_SpawnerOutput.fourthBoss(*second, 0, 9, 0);
  }
  Enemy* mirror = TailRecord(7, 513);
  if (ComesNow(mirror)) g_SpawnerOutput.mirrorThorez(*mirror);
}

void SpawnEnemiesStage5() {
  WalkTable(5);
  if (g_StageFrame == 0) {
    Enemy* last = TailRecord(1, 519);
    if (last != nullptr) {
      const int index = FindFreeChildRecord();
      if (index >= 0) {
        Enemy& water = g_ChildEnemyRecords[static_cast<std::size_t>(index)];
        water = *last;
        water.inUse = 1;
        g_SpawnerOutput.water(water);
      }
    }
  }
  Enemy* boss = TailRecord(15, 505);
  if (BossComesNow(boss)) g_SpawnerOutput.fifthBoss(*boss, 0);
}

void SpawnEnemiesStage6() {
  WalkTable(6);
  if (g_StageFrame == 4368) {
    Enemy* midBoss = TailRecord(15, 505);
    g_BossFormTime[2] = g_EditorMode ? 2700 : 3600;
    if (midBoss != nullptr) g_SpawnerOutput.boss(*midBoss, 2);
  }
}

void SpawnStageEnemies() {
  if (g_TimeStep == 0) return;
  switch (g_Stage) {
    case 1:
    case 2:
      SpawnEnemiesStage();
      break;
    case 3:
      SpawnEnemiesStage3();
      break;
    case 4:
      SpawnEnemiesStage4();
      break;
    case 5:
      SpawnEnemiesStage5();
      break;
    case 6:
      SpawnEnemiesStage6();
      break;
    default:
      break;
  }
}

// The enemy objects as the table loader and the stage start see them.
namespace {

std::int32_t SpawnFrameOfEnemy(const Task* task) {
  return static_cast<const EnemyTask*>(task)->definition->spawnTime;
}

void ClearEnemyLists() {
  for (TaskList* list : {g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList, g_EnemyTypeDList,
                         g_EnemyTypeEList, g_EnemyTypeFList}) {
    ClearList(list);
  }
}

}  // namespace

EnemyObjectHooks g_EnemyObjectHooks = {MakeEnemyOfKind, SpawnFrameOfEnemy, ClearEnemyLists};
