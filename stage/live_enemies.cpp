/*
 * Merges the live enemies of the six kind lists into one spawn-time order, counts them and adds
 * new ones. The list pointers are read from the globals on each call, and a null list counts as
 * empty. The merge compares front enemies only, so it relies on each list being sorted, which
 * MakeLiveEnemy keeps up by its sorted insert.
 */
#include "stage/live_enemies.h"

#include <cstdint>

#include "core/task_list.h"
#include "enemy/enemy_task.h"
#include "stage/enemy_spawner.h"
#include "world/enemy_table_file.h"
#include "world/task_pools.h"

std::array<TaskList*, 6> EnemyKindLists() {
  return {g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList, g_EnemyTypeDList, g_EnemyTypeEList, g_EnemyTypeFList};
}

Enemy* RecordOfEnemy(const Task* task) {
  return task != nullptr ? static_cast<const EnemyTask*>(task)->definition : nullptr;
}

std::vector<Task*> LiveEnemiesBySpawnTime(int limit) {
  const std::array<TaskList*, 6> lists = EnemyKindLists();
  std::array<Task*, 6> heads{};
  for (int k = 0; k < 6; ++k) heads[k] = lists[k] != nullptr ? lists[k]->First() : nullptr;
  // The front record of a list still running, else null.
  auto front = [&](int k) -> const Enemy* {
    // The sentinel is tested first because it marks the end and is no enemy to read a record from.
    // An enemy without a record also ends its list here, as its head can no longer move.
    if (lists[k] == nullptr || heads[k] == lists[k]->ActiveSentinel()) return nullptr;
    return RecordOfEnemy(heads[k]);
  };
  std::vector<Task*> order;
  while (static_cast<int>(order.size()) < limit) {
    int best = -1;
    std::int32_t bestTime = 0;
    for (int k = 0; k < 6; ++k) {
      const Enemy* record = front(k);
      if (record == nullptr) continue;
      // The starting bestTime of 0 is not compared while best is below 0, so negative times sort
      // properly too.
      if (best < 0 || record->spawnTime < bestTime) {
        best = k;
        bestTime = record->spawnTime;
      }
    }
    if (best < 0) break;
    const Enemy* taken = front(best);
    order.push_back(heads[best]);
    const int kind = taken != nullptr ? taken->kind : best;
    // Whichever list is chosen still has a front, so each pass moves one head on and the loop
    // ends.
    const int moves = kind >= 0 && kind < 6 && front(kind) != nullptr ? kind : best;
    heads[moves] = heads[moves]->next;
  }
  return order;
}

int LiveEnemyCount() {
  int n = 0;
  for (TaskList* list : EnemyKindLists()) {
    if (list != nullptr) n += list->Capacity() - list->FreeCount();
  }
  return n;
}

namespace {
std::int32_t SpawnTimeOf(const Task* task) {
  const Enemy* record = RecordOfEnemy(task);
  return record != nullptr ? record->spawnTime : 0;
}
}  // namespace

Task* MakeLiveEnemy(Enemy& record) {
  Task* task = MakeEnemyOfKind(record);
  if (task != nullptr) InsertBySpawnFrame(task, SpawnTimeOf);
  return task;
}
