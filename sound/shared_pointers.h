// The sound library's own owning pointers: `Vesk::sp`, a reference-counted
// pointer whose copies share one count, and `Vesk::Com_ptr`, which holds one
// reference of a reference-counted platform object (AddRef/Release).
#pragma once

#include <atomic>
#include <cstdint>

namespace Vesk {

// The count and the object shared by every copy of one `sp`; the deleter is
// the one of the type the object was made as.
struct SpCell {
  std::atomic<std::int32_t> count;
  void* object;
  void (*destroy)(void*);
};

template <class T>
class sp {
 public:
  sp() : cell_(new Cell{1, nullptr, nullptr}) {}
  explicit sp(T* p) : cell_(new Cell{1, p, p != nullptr ? &DestroyAs<T> : nullptr}), ptr_(p) {}
  sp(const sp& other) : cell_(new Cell{1, nullptr, nullptr}) { Assign(other); }
  template <class U>
  sp(const sp<U>& other) : cell_(new Cell{1, nullptr, nullptr}) {  // NOLINT: derived to base
    Assign(other);
  }
  sp& operator=(const sp& other) {
    Assign(other);
    return *this;
  }
  template <class U>
  sp& operator=(const sp<U>& other) {
    Assign(other);
    return *this;
  }
  virtual ~sp() { ReleaseRef(); }

  // Takes ownership of an array made with new[] (the shared bytes of a sound).
  void ResetArray(T* p) {
    ReleaseRef();
    cell_ = new Cell{1, p, p != nullptr ? &DestroyArrayAs<T> : nullptr};
    ptr_ = p;
    isArray_ = p != nullptr;
  }

  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  std::int32_t UseCount() const { return cell_->count.load(); }
  bool IsArray() const { return isArray_; }

 private:
  template <class>
  friend class sp;

  using Cell = SpCell;

  template <class U>
  static void DestroyAs(void* p) {
    delete static_cast<U*>(p);
  }
  template <class U>
  static void DestroyArrayAs(void* p) {
    delete[] static_cast<U*>(p);
  }

  template <class U>
  void Assign(const sp<U>& other) {
    if (static_cast<const void*>(&other) == static_cast<const void*>(this)) return;
    if (static_cast<T*>(other.ptr_) == ptr_) return;
    ReleaseRef();
    cell_ = other.cell_;
    ptr_ = other.ptr_;
    isArray_ = other.isArray_;
    cell_->count.fetch_add(1);
  }

  void ReleaseRef() {
    if (cell_->count.fetch_sub(1) == 1) {
      if (cell_->destroy != nullptr) cell_->destroy(cell_->object);
      delete cell_;
    }
    cell_ = nullptr;
    ptr_ = nullptr;
  }

  Cell* cell_;
  T* ptr_ = nullptr;
  bool isArray_ = false;
};

template <class T>
class Com_ptr {
 public:
  Com_ptr() = default;
  // Takes over the caller's reference (no AddRef).
  explicit Com_ptr(T* p) : ptr_(p) {}
  Com_ptr(const Com_ptr& other) : ptr_(other.ptr_) {
    if (ptr_ != nullptr) ptr_->AddRef();
  }
  Com_ptr& operator=(const Com_ptr& other) {
    if (this == &other) return *this;
    T* old = ptr_;
    ptr_ = other.ptr_;
    if (ptr_ != nullptr) ptr_->AddRef();
    if (old != nullptr) old->Release();
    return *this;
  }
  virtual ~Com_ptr() { Reset(); }

  void Reset() {
    if (ptr_ != nullptr) ptr_->Release();
    ptr_ = nullptr;
  }
  // For a creation call that writes a new reference: empties this pointer and
  // gives the address to write to.
  T** Out() {
    Reset();
    return &ptr_;
  }

  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

 private:
  T* ptr_ = nullptr;
};

}  // namespace Vesk
