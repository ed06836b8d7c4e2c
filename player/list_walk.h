// Walks over the object lists the heroine tests against.
#pragma once

#include <array>

#include "core/task_list.h"
#include "world/task_pools.h"

// Visits the objects of `list` (all of class T) in list order until `visit`
// returns true, and says whether it did. `visit` gets the object and the
// cursor, through which it may delete the object it is on. A list that
// does not exist is passed over.
template <class T, class F>
bool WalkList(TaskList* list, F&& visit) {
  if (list == nullptr) return false;
  for (TaskIter it(list); it.HasNext();) {
    T& object = *static_cast<T*>(it.Next());
    if (visit(object, it)) return true;
  }
  return false;
}

// The first object of a list, or null.
template <class T>
T* FirstOf(TaskList* list) {
  if (list == nullptr || list->Empty()) return nullptr;
  return static_cast<T*>(list->First());
}

// The six ordinary enemy lists, A to F:
//   const auto [a, b, c, d, e, f] = EnemyTypeLists();
inline std::array<TaskList*, 6> EnemyTypeLists() {
  return {g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList, g_EnemyTypeDList, g_EnemyTypeEList, g_EnemyTypeFList};
}
