// The enemies standing in the six enemy lists (EnemyTypeA..F) taken in
// spawn-time order: the editor's live test enemies, which the stage start
// turns into the test-play table and the editor lists, saves and exports.
#pragma once

#include <array>
#include <vector>

class Task;
class TaskList;
class Enemy;

// The lists of kinds 0..5 (null where a list is not made).
std::array<TaskList*, 6> EnemyKindLists();

// The live enemies, each list kept in its own order, merged by their
// records' spawn time: at every step the front enemy with the smallest
// spawn time is taken, a tie going to the earlier list (A first); then the
// list named by the taken record's kind moves on (its own list when that
// kind names no list still running). At most `limit` are taken.
std::vector<Task*> LiveEnemiesBySpawnTime(int limit = 1 << 20);

// Live objects of the six lists (capacity less free slots of each).
int LiveEnemyCount();

// The record an enemy runs (null for none).
Enemy* RecordOfEnemy(const Task* task);

// A live enemy of the record's kind (0..5) with angle offset 0, placed in
// its list before the first enemy whose record has a later spawn time;
// null when none is made (another kind, or a full pool).
Task* MakeLiveEnemy(Enemy& record);
