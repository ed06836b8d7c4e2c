/*
 * Keeps game objects in one block of equal slots and on a circular, doubly linked list closed by a
 * sentinel. A slot from Take is raw memory; constructing a Task in it links the object at the
 * tail. DeleteTask undoes both steps: the destructor unlinks the object, then Give puts the slot
 * on the free list. The walks end when they come back to the sentinel.
 */
#include "core/task_list.h"

#include <new>

Task::Task(TaskList* owner) : list(owner) {
  Task* sentinel = owner->ActiveSentinel();
  previous = sentinel->previous;
  next = sentinel;
  sentinel->previous->next = this;
  sentinel->previous = this;
}

Task::Task(TaskList* owner, SentinelTag) : list(owner), next(this), previous(this) {}

Task::~Task() {
  if (previous) previous->next = next;
  if (next) next->previous = previous;
}

int Move::Update() { return 1; }
int Move::PostUpdate() { return 1; }
void Move::Draw(DeviceContext&, RenderResources&) {}

void DeleteTask(Task* task) {
  TaskList* owner = task->list;
  // Owner and slot are read before the destructor runs, since the object is gone afterwards. The
  // cast finds the start of the most derived object, wherever its Task part lies.
  void* slot = dynamic_cast<void*>(task);  // start of the whole object
  task->~Task();
  owner->Give(slot);
}

TaskList::TaskList(int elementSize, int capacity) : elementSize_(elementSize), capacity_(capacity) {
  const std::size_t bytes = static_cast<std::size_t>(elementSize) * static_cast<std::size_t>(capacity + 2);
  // Left untouched: a slot's memory is first written when it is first
  // taken, so a pool larger than a run needs costs no resident memory.
  block_ = new std::byte[bytes];
  activeSentinel_ = ::new (Slot(0)) Task(this, Task::SentinelTag{});
  freeSentinel_ = ::new (Slot(1)) FreeSlot{nullptr};
  // Linked to itself, which is how Take recognises an empty free list.
  freeSentinel_->next = freeSentinel_;
  // Slots never taken count as free too.
  freeCount_ = capacity;
}

TaskList::~TaskList() { delete[] block_; }

// Slots given back come first, the last given first; then the slots never
// taken, in order: the same order as a free list of every slot would give.
void* TaskList::Take() {
  FreeSlot* slot = freeSentinel_->next;
  if (slot != freeSentinel_) {
    freeSentinel_->next = slot->next;
  } else if (untouched_ < capacity_ + 2) {
    slot = reinterpret_cast<FreeSlot*>(Slot(untouched_++));
  } else {
    return nullptr;
  }
  --freeCount_;
  return slot;
}

void TaskList::Give(void* slot) {
  FreeSlot* node = ::new (slot) FreeSlot{freeSentinel_->next};
  freeSentinel_->next = node;
  ++freeCount_;
}

void TaskList::Clear() {
  Task* sentinel = activeSentinel_;
  while (sentinel->next != sentinel) DeleteTask(sentinel->next);
}

void TaskList::MoveNode(Task* after, Task* before, Task* node) {
  // Unlinking first lets a caller pass the node's own neighbours, which puts it back in place.
  // Neither neighbour may be the node itself.
  node->previous->next = node->next;
  node->next->previous = node->previous;
  node->previous = before;
  node->next = after;
  before->next = node;
  after->previous = node;
}

void TaskList::UpdateAll() {
  Task* sentinel = activeSentinel_;
  for (Task* node = sentinel->next; node != sentinel;) {
    if (static_cast<Move*>(node)->Update() == 0) {
      // The predecessor, possibly the sentinel, outlives the deletion, and its next is then the
      // object that followed.
      Task* before = node->previous;
      DeleteTask(node);
      node = before->next;
    } else {
      node = node->next;
    }
  }
}

void TaskList::PostUpdateAll() {
  Task* sentinel = activeSentinel_;
  for (Task* node = sentinel->next; node != sentinel;) {
    if (static_cast<Move*>(node)->PostUpdate() == 0) {
      Task* before = node->previous;
      DeleteTask(node);
      node = before->next;
    } else {
      node = node->next;
    }
  }
}

void TaskList::DrawAll(DeviceContext& device, RenderResources& resources) {
  Task* sentinel = activeSentinel_;
  // The link is read after Draw returns, so Draw must not delete its own object.
  for (Task* node = sentinel->next; node != sentinel; node = node->next) {
    static_cast<Move*>(node)->Draw(device, resources);
  }
}

int TaskList::Count() const {
  int n = 0;
  for (Task* node = activeSentinel_->next; node != activeSentinel_; node = node->next) ++n;
  return n;
}
