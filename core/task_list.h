// Fixed pools of game objects. Every game object is a Task living in a slot
// of its class's TaskList; nothing is allocated on its own.
#pragma once

#include <cstddef>
#include <cstdint>

class TaskList;
struct DeviceContext;
struct RenderResources;

// Base of every game object: owning list and the links of the list it is in.
class Task {
 public:
  // Unlinks the object from its list; frees nothing (the slot goes back to
  // the pool in DeleteTask).
  virtual ~Task();
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;

  TaskList* list = nullptr;
  Task* next = nullptr;
  Task* previous = nullptr;

 protected:
  // Sets the owning list and links the object at the tail of its active
  // list, so objects run, collide and draw in creation order.
  explicit Task(TaskList* owner);

 private:
  friend class TaskList;
  struct SentinelTag {};
  Task(TaskList* owner, SentinelTag);  // a sentinel links to itself
};

// Every game class derives from Move: a Task with a position.
class Move : public Task {
 public:
  // Returns 0 to ask the caller to delete the object.
  virtual int Update();
  // Collision pass of the heroine and her shots; the default keeps the object.
  virtual int PostUpdate();
  // Draws the object; the default draws nothing.
  virtual void Draw(DeviceContext& device, RenderResources& resources);

  float x = 0.0f;
  float y = 0.0f;

 protected:
  Move(TaskList* owner, float px, float py) : Task(owner), x(px), y(py) {}
};

// Destroys the object (class destructor, unlink) and gives its slot back to
// the pool it was taken from.
void DeleteTask(Task* task);

// A fixed pool: one block of element size x (capacity + 2) bytes; slot 0 is
// the active sentinel, slot 1 the free sentinel, slots 2.. the objects.
// The element size must be at least sizeof(Move) and a multiple of the
// objects' alignment (sizeof of the pool's class always is).
class TaskList {
 public:
  TaskList(int elementSize, int capacity);
  // Frees the block; no object destructor runs.
  ~TaskList();
  TaskList(const TaskList&) = delete;
  TaskList& operator=(const TaskList&) = delete;

  // First free slot, unlinked from the free list; null when exhausted. The
  // memory is raw: the caller constructs the object in place. Slots come in
  // address order until one is given back.
  void* Take();
  // Pushes a slot at the head of the free list (reused first).
  void Give(void* slot);

  // Deletes every object, first to last.
  void Clear();
  // Unlinks `node` and links it between `before` and `after`.
  static void MoveNode(Task* after, Task* before, Task* node);

  // Walks the list calling Move::Update; an object that returns 0 is deleted
  // at once and the walk goes on with the object that followed it. Objects
  // appended during the walk are updated in the same walk.
  void UpdateAll();
  // The same walk with Move::PostUpdate.
  void PostUpdateAll();
  // Move::Draw of every object in order.
  void DrawAll(DeviceContext& device, RenderResources& resources);

  Task* ActiveSentinel() const { return activeSentinel_; }
  Task* First() const { return activeSentinel_->next; }
  bool Empty() const { return activeSentinel_->next == activeSentinel_; }
  int ElementSize() const { return elementSize_; }
  int Capacity() const { return capacity_; }
  int FreeCount() const { return freeCount_; }
  // Number of live objects (walks the active list).
  int Count() const;

  // Sets `flag` to 1 on every object of the list, first to last (the
  // objects are of class T): how items are told to home in.
  template <class T>
  void MarkAll(std::int32_t T::*flag) {
    for (Task* node = activeSentinel_->next; node != activeSentinel_; node = node->next) {
      static_cast<T*>(node)->*flag = 1;
    }
  }
  // Calls `step` on every object of the list, first to last (the objects
  // are of class T).
  template <class T>
  void CallAll(void (T::*step)()) {
    for (Task* node = activeSentinel_->next; node != activeSentinel_; node = node->next) {
      (static_cast<T*>(node)->*step)();
    }
  }

 private:
  struct FreeSlot {
    FreeSlot* next;
  };
  std::byte* Slot(int i) const { return block_ + static_cast<std::size_t>(i) * static_cast<std::size_t>(elementSize_); }

  Task* activeSentinel_ = nullptr;
  FreeSlot* freeSentinel_ = nullptr;
  std::byte* block_ = nullptr;
  int elementSize_ = 0;
  int capacity_ = 0;
  int freeCount_ = 0;
  int untouched_ = 2;  // first slot never taken yet
};

// A cursor over one list, starting at its active sentinel.
class TaskIter {
 public:
  explicit TaskIter(TaskList* list) : list_(list), current_(list->ActiveSentinel()) {}
  bool HasNext() const { return current_->next != list_->ActiveSentinel(); }
  Task* Next() {
    current_ = current_->next;
    return current_;
  }
  // Deletes the current object; the following Next continues with the
  // object that followed it.
  void EraseCurrent() {
    current_ = current_->previous;
    DeleteTask(current_->next);
  }
  Task* Current() const { return current_; }

 private:
  TaskList* list_;
  Task* current_;
};

// Pool helpers of a class, bound to its pool global:
//   class Explosion : public Move { public: TASK_POOL_HELPERS(g_ExplosionList) ... };
//   void* slot = Explosion::PoolTake(); if (slot) new (slot) Explosion(...);
#define TASK_POOL_HELPERS(poolGlobal)                                        \
  static void* PoolTake() { return (poolGlobal)->Take(); }                   \
  static void PoolGive(void* slot) { (poolGlobal)->Give(slot); }
