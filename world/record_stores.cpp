/*
 * Defines the run-time enemy records and hands out the first free one, or nullptr when none is
 * left.
 */
#include "world/record_stores.h"

std::vector<Enemy> g_ChildEnemyRecords;
std::vector<Enemy> g_EditPage;
std::vector<Enemy> g_RegisteredEnemies;

int FindFreeChildRecord() {
  for (std::size_t i = 0; i < g_ChildEnemyRecords.size(); ++i) {
    if (g_ChildEnemyRecords[i].inUse == 0) return static_cast<int>(i);
  }
  return -1;
}

Enemy* TakeChildRecord() {
  const int i = FindFreeChildRecord();
  if (i < 0) return nullptr;
  Enemy& record = g_ChildEnemyRecords[static_cast<std::size_t>(i)];
  record.Reset();
  record.inUse = 1;
  // Points into the vector, so resizing g_ChildEnemyRecords would invalidate it.
  return &record;
}
