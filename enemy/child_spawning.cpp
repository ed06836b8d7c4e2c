// The child step of an action: children made from one of the stage's
// registered records at a fixed interval, in fans, rows, random spreads or
// lines, each on its own copy in the child records.
#include <cstdint>
#include <cstdlib>

#include "core/globals.h"
#include "core/random.h"
#include "core/trig_table.h"
#include "enemy/anchor.h"
#include "enemy/centipede.h"
#include "enemy/enemy_task.h"
#include "enemy/stage_enemies.h"
#include "world/enemy_record_io.h"   // EnemyTableTailLength
#include "world/enemy_table_file.h"  // g_StageEnemyTable
#include "world/record_stores.h"        // g_ChildEnemyRecords
#include "world/warp_anime.h"

namespace {

constexpr int kEditorRegisteredBase = 500;

Enemy* ChildAt(int index) {
  if (index < 0 || index >= static_cast<int>(g_ChildEnemyRecords.size())) return nullptr;
  return &g_ChildEnemyRecords[static_cast<std::size_t>(index)];
}

// One turn of 360 (degrees) or 3600 (tenths) off or on.
float Once(float a, float turn) {
  if (a < 0.0f) return a + turn;
  if (a >= turn) return a - turn;
  return a;
}

}  // namespace

Enemy* RegisteredRecord(int k) {
  const int base = g_EditorMode ? kEditorRegisteredBase : g_StageEnemyCount - EnemyTableTailLength(g_Stage);
  const int index = base + k;
  if (k < 0 || index < 0 || index >= static_cast<int>(g_StageEnemyTable.size())) return nullptr;
  return &g_StageEnemyTable[static_cast<std::size_t>(index)];
}

int EnemyTask::TakeChildRecord() {
  const Enemy* registered = RegisteredRecord(definition->childRecord[action]);
  if (registered == nullptr) return -1;
  const int index = FindFreeChildRecord();
  Enemy* record = ChildAt(index);
  if (record == nullptr) return -1;
  *record = *registered;
  record->inUse = 1;
  record->startX += x;
  record->startY += y;
  return index;
}

bool EnemyTask::SpawnEnemyOfKind(int recordIndex, float angle, int fanIndex) {
  Enemy& e = *definition;
  const int a = action;
  // A record that gets no object goes back to the free records.
  auto make = [&](int index, int fan) {
    Enemy* record = ChildAt(index);
    if (record == nullptr) return;
    bool made = false;
    switch (record->kind) {
      case 0:
      case 1:
      case 2:
      case 3:
        made = MakeStageEnemy(*record, angle) != nullptr;
        break;
      case 4:
        if (g_Stage == 5) {
          made = MakeCentipedeChain(*record);
        } else {
          made = MakeStageEnemy(*record, angle) != nullptr;
        }
        break;
      case 7:
        made = MakeAnchor(*record, 0, angle, 0);
        break;
      case 8:
        made = MakeAnchor(*record, 1, angle, fan);
        break;
      default:
        break;
    }
    if (!made) record->inUse = 0;
  };

  if (e.childLineMode[a] == 0) {
    make(recordIndex, fanIndex);
    --e.childCount[a];
    return e.childCount[a] != 0;
  }
  const int line = e.childLineCount[a];
  if (line <= 0) {
    if (Enemy* record = ChildAt(recordIndex)) record->inUse = 0;
    return true;
  }
  int current = recordIndex;
  for (int k = 1; k <= line; ++k) {
    make(current, 0);
    --e.childCount[a];
    if (e.childCount[a] == 0) return false;
    if (k < line) {
      current = TakeChildRecord();
      Enemy* record = ChildAt(current);
      if (record == nullptr) break;  // no record left: the line ends
      record->speed[0] += static_cast<float>(k) * e.childLineSpeedStep[a];
      record->acceleration[0] += static_cast<float>(k) * e.childLineAccelerationStep[a];
    }
  }
  return true;
}

void EnemyTask::SpawnChildren() {
  Enemy& e = *definition;
  const int a = action;

  if (g_Stage == 3 && childTimer == 120) {
    // The warp shows what is coming, 120 frames of firing ahead.
    if (const Enemy* registered = RegisteredRecord(e.childRecord[a])) {
      MakeWarpAnime(x, y, 1, 64.0f, 64.0f, 2, registered->kind, 0.0f, 0.0f);
    }
  }

  if (childTimer == 0) {
    const int mode = e.childFanMode[a];
    const int n = e.childFanCount[a];
    const float f = e.childFanAngle[a];
    const float turning = childHeading;

    // The fan step of one child: the running angle h turns with the
    // spawning action's Meander and Zigzag phases; a Curve phase starts the
    // child's own curve S further on.
    float h = 0.0f;
    auto fanStep = [&](int index, float delta, float sum) {
      for (int p = 0; p < 2; ++p) {
        const auto shape = static_cast<MoveShape>(e.moveShape[a][p]);
        if (shape == MoveShape::Meander || shape == MoveShape::Zigzag) {
          h = Once(h + delta, 360.0f);
        } else if (shape == MoveShape::Curve) {
          if (Enemy* r = ChildAt(index)) r->phaseAngle[0][p] = Once(r->phaseAngle[0][p] + sum * 10.0f, 3600.0f);
        }
      }
    };
    // False once the action's children have run out.
    auto spawn = [&](int index, float angle, int fan) {
      if (ChildAt(index) == nullptr) return true;  // no record: no child
      return SpawnEnemyOfKind(index, angle + turning, fan);
    };
    // A random deviation of up to f degrees either way, in tenths.
    auto deviation = [&] {
      const std::int32_t m = std::abs(TruncToInt(f * 10.0f));
      const std::uint32_t r = g_EnemyRandom.Next();
      const bool negative = (g_EnemyRandom.Next() & 1u) != 0;
      const float d = m == 0 ? 0.0f : static_cast<float>(r % static_cast<std::uint32_t>(m)) / 10.0f;
      return negative ? -d : d;
    };
    auto randomSpeed = [&](int index) {
      Enemy* r = ChildAt(index);
      const float s0 = r != nullptr ? r->speed[0] : 0.0f;
      const std::int32_t m = TruncToInt(std::abs(s0) * 250.0f);
      const std::uint32_t draw = g_EnemyRandom.Next();
      const float u = m <= 0 ? 0.0f : static_cast<float>(draw % static_cast<std::uint32_t>(m)) / 100.0f;
      if (r != nullptr) r->speed[a] += s0 >= 0.0f ? s0 + u : s0 - u;
    };

    bool more = true;
    switch (mode) {
      case 0:
        more = spawn(TakeChildRecord(), 0.0f, 0);
        for (int sign : {1, -1}) {
          h = 0.0f;
          for (int k = 1; more && k <= n; ++k) {
            const int r = TakeChildRecord();
            fanStep(r, static_cast<float>(sign) * f, static_cast<float>(sign * k) * f);
            more = spawn(r, h, sign * k);
          }
        }
        break;
      case 1:
        for (int sign : {1, -1}) {
          h = 0.0f;
          for (int k = 1; more && k <= n; ++k) {
            const int r = TakeChildRecord();
            const float delta = k == 1 ? f * 0.5f : f;
            fanStep(r, static_cast<float>(sign) * delta, static_cast<float>(sign) * (static_cast<float>(k) - 0.5f) * f);
            more = spawn(r, h, 0);
          }
        }
        break;
      case 2: {
        const int centre = TakeChildRecord();
        // The row runs across the centre child's heading in this action.
        const Enemy* c = ChildAt(centre);
        const float a2 = c != nullptr ? WrapTenths(c->targetX[a] * 10.0f) : 0.0f;
        const float stepX = SinTenths(a2) * f;
        const float stepY = -CosTenths(a2) * f;
        more = spawn(centre, 0.0f, 0);
        for (int sign : {1, -1}) {
          float ox = 0.0f;
          float oy = 0.0f;
          for (int k = 1; more && k <= n; ++k) {
            const int r = TakeChildRecord();
            ox += static_cast<float>(sign) * stepX;
            oy += static_cast<float>(sign) * stepY;
            if (Enemy* row = ChildAt(r)) {
              row->startX += ox;
              row->startY += oy;
            }
            more = spawn(r, 0.0f, 0);
          }
        }
        break;
      }
      case 3:
      case 4:
        for (int k = 1; more && k <= n; ++k) {
          const int r = TakeChildRecord();
          const float delta = deviation();
          h = 0.0f;
          fanStep(r, delta, delta);
          if (mode == 3) randomSpeed(r);
          more = spawn(r, h, 0);
        }
        break;
      default:
        more = spawn(TakeChildRecord(), 0.0f, 0);
        break;
    }
    if (!more) return;  // the action's children have run out

    // Successive spawns turn by the action's angle, swinging back at its
    // reverse limit.
    if (e.childAngle[a] != 0.0f) {
      childHeading += e.childAngle[a];
      if (e.childReverse[a] != 0.0f && std::abs(childHeading) >= e.childReverse[a]) e.childAngle[a] = -e.childAngle[a];
    }
    childTimer = e.childDelay[a];
  } else {
    childTimer -= g_TimeStep;
  }

  if (childPending != 0) {
    childTimer = e.childDelay[a];
    childPending = 0;
  }
}
