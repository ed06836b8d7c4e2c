/*
 * Checks when the two owning pointers take and drop references. Inner scopes end the life of
 * copies, so counts can be compared before and after. Objects report back through plain ints that
 * outlive them, which lets a test see a deletion after it has happened.
 */
#include "sound/shared_pointers.h"

#include <gtest/gtest.h>

namespace {

struct Base {
  explicit Base(int* destroyed) : destroyed_(destroyed) {}
  Base(const Base&) = delete;
  Base& operator=(const Base&) = delete;
  virtual ~Base() { ++*destroyed_; }
  int* destroyed_;
};

struct Derived : Base {
  using Base::Base;
};

TEST(Sp, CopiesShareOneCountAndTheLastOneDeletes) {
  int destroyed = 0;
  {
    Vesk::sp<Base> a(new Base(&destroyed));
    EXPECT_EQ(a.UseCount(), 1);
    {
      Vesk::sp<Base> b(a);
      // An empty sp has a cell of its own with count 1; the assignment below gives that cell up
      // and joins a's.
      Vesk::sp<Base> c;
      c = b;
      EXPECT_EQ(a.UseCount(), 3);
      EXPECT_EQ(c.get(), a.get());
    }
    EXPECT_EQ(a.UseCount(), 1);
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);
}

TEST(Sp, EmptyPointersAndSelfAssignment) {
  Vesk::sp<Base> empty;
  EXPECT_FALSE(empty);
  EXPECT_EQ(empty.UseCount(), 1);
  Vesk::sp<Base> other;
  other = empty;  // both hold null: nothing happens
  EXPECT_EQ(empty.UseCount(), 1);
  int destroyed = 0;
  Vesk::sp<Base> a(new Base(&destroyed));
  Vesk::sp<Base>& alias = a;
  a = alias;
  EXPECT_EQ(a.UseCount(), 1);
  a = empty;  // releases the object
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(a);
}

TEST(Sp, DerivedConvertsToBaseSharingTheCount) {
  int destroyed = 0;
  Vesk::sp<Base> base;
  {
    Vesk::sp<Derived> derived(new Derived(&destroyed));
    base = derived;
    EXPECT_EQ(derived.UseCount(), 2);
    EXPECT_EQ(base.get(), derived.get());
  }
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(base.UseCount(), 1);
  // The held pointer and null differ, so the assignment goes through and drops the last reference.
  base = Vesk::sp<Base>();
  EXPECT_EQ(destroyed, 1);
}

TEST(Sp, ArraysAreMarkedAndFreedAsArrays) {
  Vesk::sp<char> bytes;
  bytes.ResetArray(new char[16]());
  EXPECT_TRUE(bytes.IsArray());
  Vesk::sp<char> copy = bytes;
  EXPECT_TRUE(copy.IsArray());
  EXPECT_EQ(copy.UseCount(), 2);
  // Only `bytes` lets go; `copy` keeps the array alive, and its count falls from 2 to 1.
  bytes.ResetArray(nullptr);
  EXPECT_FALSE(bytes.IsArray());
  EXPECT_EQ(copy.UseCount(), 1);
}

// Release only counts and frees nothing, so instances can live on the stack and be read at 0.
struct Counted {
  void AddRef() { ++refs; }
  void Release() { --refs; }
  int refs = 1;
};

TEST(ComPtr, EachPointerHoldsOneReference) {
  Counted a;
  Counted b;
  {
    Vesk::Com_ptr<Counted> p(&a);  // takes over the creation's reference
    EXPECT_EQ(a.refs, 1);
    {
      Vesk::Com_ptr<Counted> q(p);
      EXPECT_EQ(a.refs, 2);
      Vesk::Com_ptr<Counted> r(&b);
      r = q;
      EXPECT_EQ(b.refs, 0);
      EXPECT_EQ(a.refs, 3);
      r = r;
      EXPECT_EQ(a.refs, 3);
    }
    EXPECT_EQ(a.refs, 1);
    Counted** slot = p.Out();
    EXPECT_EQ(a.refs, 0);
    EXPECT_FALSE(p);
    // Plays the part of a creation call's new reference, which p gives back at the end of the
    // scope.
    b.refs = 1;
    *slot = &b;
    EXPECT_EQ(p.get(), &b);
  }
  EXPECT_EQ(b.refs, 0);
  Vesk::Com_ptr<Counted> empty;
  Vesk::Com_ptr<Counted> copy(empty);
  EXPECT_FALSE(copy);
}

}  // namespace
