/*
 * Edits whole enemy records on the edit page and moves them between the page and the live test
 * enemies. The operations take their ranges and steps from the g_Editor globals that the command
 * rows fill in, so they check those values themselves and skip or refuse what lies outside the
 * page. Spawning copies a page record into a registered slot and builds the live enemy on that
 * slot; collecting goes the other way, from the live enemies' records to the page. A slot and its
 * enemy belong together, so deleting and clearing release both.
 */
#include "editor/page_operations.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "core/task_list.h"
#include "editor/editor_state.h"
#include "world/enemy_record.h"
#include "platform/message_box.h"
#include "stage/game_setup.h"
#include "stage/live_enemies.h"

namespace {

// The three caps bound the repeat paste from above only; a negative step can take a start point or
// speed below the negative of its cap.
constexpr int kTimeCap = 99999;
constexpr float kPointCap = 999.0f;
constexpr float kSpeedCap = 9999.0f;

// Returns null for an index outside the page, which callers have to test before writing.
Enemy* PageRecord(int index) {
  if (index < 0 || index >= static_cast<int>(g_EditPage.size())) return nullptr;
  return &g_EditPage[static_cast<std::size_t>(index)];
}

// One past the last usable index. It follows the container when that holds fewer records than the
// page constant.
int PageEnd() { return std::min(kEditPageSize, static_cast<int>(g_EditPage.size())); }

}  // namespace

void EditorRepeatPaste() {
  const int n = g_EditorPasteCount;
  Enemy* source = PageRecord(g_EditorRecord);
  if (source == nullptr || n < 1) return;
  int i = g_EditorPasteFirst;
  // The target index and the copy number advance together even when a target is skipped. With a
  // first index of -2, record 0 is therefore copy 3 and gets three steps.
  for (int j = 1; j <= n; ++j, ++i) {
    // The last n records of the page are never destinations.
    if (i < 0 || i >= kEditPageSize - n) continue;
    Enemy* target = PageRecord(i);
    if (target == nullptr) continue;
    *target = *source;
    // Counts from 1, so the first copy is already one step away from the source. The source is
    // read again for each copy: if it lies in the target range, later copies build on its changed
    // values.
    const auto times = static_cast<float>(j);
    // Computed in 64 bits so that the product and sum cannot overflow before the cap is applied.
    const std::int64_t time = static_cast<std::int64_t>(target->spawnTime) +
                              static_cast<std::int64_t>(j) * g_EditorPasteTimeStep;
    target->spawnTime = static_cast<std::int32_t>(std::min<std::int64_t>(time, kTimeCap));
    target->startX = std::min(target->startX + times * g_EditorPasteXStep, kPointCap);
    target->startY = std::min(target->startY + times * g_EditorPasteYStep, kPointCap);
    for (int a = 0; a < kEnemyActions; ++a) {
      target->speed[a] = std::min(target->speed[a] + times * g_EditorPasteSpeedStep, kSpeedCap);
      target->acceleration[a] = std::min(target->acceleration[a] + times * g_EditorPasteAccelStep, kSpeedCap);
    }
  }
}

// Builds an order of record indices by insertion, then rearranges the records once. Each record
// goes in front of the first one that must follow it; the strict comparison puts equal keys behind
// those already placed, which keeps the sort stable.
void EditorSortPageByTime(int mode) {
  if (mode != 0 && mode != 1) return;
  // The records from 200 on stay where they are.
  const int count = std::min(kEditPageOrdinary, PageEnd());
  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(count));
  for (int r = 0; r < count; ++r) {
    const Enemy& e = g_EditPage[static_cast<std::size_t>(r)];
    auto stopsBefore = [&](int other) {
      const Enemy& o = g_EditPage[static_cast<std::size_t>(other)];
      if (mode == 1) return o.kind > e.kind;
      return o.spawnTime > e.spawnTime || o.spawnTime == 1;
    };
    auto at = order.end();
    // A blank record skips the search and goes to the end. Searching would put its time of 1 in
    // front of larger times. For times 300, 1, 100 the order becomes 100, 300, 1.
    if (mode == 1 || e.spawnTime != 1) at = std::find_if(order.begin(), order.end(), stopsBefore);
    order.insert(at, r);
  }
  // The records are gathered in a second vector first, because writing straight to the page would
  // overwrite some that are still to be read.
  std::vector<Enemy> sorted;
  sorted.reserve(order.size());
  for (int r : order) sorted.push_back(g_EditPage[static_cast<std::size_t>(r)]);
  for (std::size_t k = 0; k < sorted.size(); ++k) g_EditPage[k] = sorted[k];
}

void EditorClearMarked() {
  // The count is a byte: 100 or more clears the whole page.
  const auto count = static_cast<std::int8_t>(g_EditorClearCount);
  const bool whole = count >= 100;
  const int first = whole ? 0 : std::max(g_EditorClearFirst, 0);
  // With first 218 and count 5 the end is held at 219. A count of 0 puts the end before the start,
  // so nothing is cleared.
  const int last = whole ? kEditPageSize - 1 : std::min(first + count - 1, kEditPageSize - 1);
  for (int r = first; r <= last; ++r) {
    if (Enemy* record = PageRecord(r)) record->Reset();
  }
}

void EditorRenumber() {
  if (g_EditorRecord < 0 || g_EditorRecord >= kEditPageSize) return;
  for (int r = g_EditorRecord; r < kEditPageSize; ++r) {
    Enemy* record = PageRecord(r);
    if (record == nullptr) break;
    std::int32_t& t = record->spawnTime;
    if (t == 0) continue;
    // Blank records stay at 1 whatever the shift, and negative times are brought up to 1 without
    // being shifted.
    if (t <= 1) {
      t = 1;
      continue;
    }
    const std::int64_t shifted = static_cast<std::int64_t>(t) + g_EditorTimeShift;
    // A time of 501 shifted by -500 lands on 1, and anything lower is held there. The upper bound
    // is the integer range, not the paste's time cap.
    t = shifted <= 1 ? 1 : static_cast<std::int32_t>(std::min<std::int64_t>(shifted, INT32_MAX));
  }
}

void EditorCollectLiveEnemies() {
  const std::array<TaskList*, 6> lists = EnemyKindLists();
  std::array<Task*, 6> heads{};
  for (int k = 0; k < 6; ++k) heads[k] = lists[k] != nullptr ? lists[k]->First() : nullptr;
  // A list is finished at its sentinel, or at a task without a record; its head then stays put, so
  // later tasks of that list are not collected.
  auto running = [&](int k) {
    return lists[k] != nullptr && heads[k] != lists[k]->ActiveSentinel() && RecordOfEnemy(heads[k]) != nullptr;
  };
  for (int next = 0; next < PageEnd(); ++next) {
    int from = -1;
    for (int k = 0; k < 6 && from < 0; ++k) {
      if (running(k)) from = k;
    }
    // Page records beyond the last live enemy keep their contents.
    if (from < 0) break;
    const Enemy& record = *RecordOfEnemy(heads[from]);
    g_EditPage[static_cast<std::size_t>(next)] = record;
    // The list the record's kind names moves on (its own, unless the kind
    // was changed under it).
    const int kind = record.kind;
    const int moves = kind >= 0 && kind < 6 && running(kind) ? kind : from;
    heads[moves] = heads[moves]->next;
  }
}

void EditorDeleteMarked() {
  const int n = g_EditorDeleteIndex;
  if (n < 1) return;
  const std::vector<Task*> order = LiveEnemiesBySpawnTime(n);
  if (static_cast<int>(order.size()) < n) return;
  Task* task = order[static_cast<std::size_t>(n - 1)];
  // The record is found through the task, so it has to be reset before the task is deleted.
  RecordOfEnemy(task)->Reset();
  DeleteTask(task);
}

void EditorSpawnRegistered() {
  // The command counts records from 1, the page from 0.
  int f = g_EditorSpawnFirst - 1;
  int c = g_EditorSpawnCount;
  if (f < 0 || f >= PageEnd() || c < 1) return;
  const int slots = std::min(kRegisteredSlots, static_cast<int>(g_RegisteredEnemies.size()));
  for (int slot = 0; slot < slots; ++slot) {
    Enemy& record = g_RegisteredEnemies[static_cast<std::size_t>(slot)];
    if (record.inUse == 0) {
      record = g_EditPage[static_cast<std::size_t>(f)];
      MakeLiveEnemy(record);
      // Set after the copy, which would otherwise replace the mark with the page record's own
      // value. The slot is taken even when no enemy was made for the kind.
      record.inUse = 1;
      --c;
      ++f;
    }
    // Tested before the limits, so a run that ends exactly on the last record or slot finishes
    // without the message.
    if (c == 0) return;
    if (f == PageEnd() || slot == kRegisteredSlots - 1) {
      plat::ShowMessageBox("登録最大数を超えた、またはエディットデータ数の上限を超えました", nullptr);
      return;
    }
  }
}

void EditorClearRegistered() {
  const int slots = std::min(kRegisteredSlots, static_cast<int>(g_RegisteredEnemies.size()));
  for (int slot = 0; slot < slots; ++slot) g_RegisteredEnemies[static_cast<std::size_t>(slot)].Reset();
  // Needed along with the reset: enemies left alive would still use slots that the next spawn
  // takes as free.
  for (TaskList* list : EnemyKindLists()) {
    if (list != nullptr) list->Clear();
  }
}
