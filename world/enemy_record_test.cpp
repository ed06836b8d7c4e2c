/*
 * Checks the life cycle of a record in memory: zero when constructed, defaults after Reset, and
 * independent values after copying or assigning. No file or byte layout is involved.
 */
#include "world/enemy_record.h"

#include <gtest/gtest.h>

#include <new>

namespace {

TEST(EnemyRecord, ResetDefaults) {
  Enemy e;
  e.Reset();
  EXPECT_EQ(e.spawnTime, 1);
  EXPECT_EQ(e.size, 10.0f);
  EXPECT_EQ(e.durability, 1.0f);
  EXPECT_EQ(e.attack, 1);
  EXPECT_EQ(e.arsMagnaDefence, 1);
  EXPECT_EQ(e.inUse, 0);
  for (int a = 0; a < kEnemyActions; ++a) {
    EXPECT_EQ(e.actionEnabled[a], a == 0 ? 1 : 0);
    EXPECT_EQ(e.nextAction[a], 1);
    // The two phases are checked apart because Reset gives them different shapes.
    EXPECT_EQ(e.moveShape[a][0], static_cast<std::int8_t>(MoveShape::Meander));
    EXPECT_EQ(e.moveShape[a][1], static_cast<std::int8_t>(MoveShape::None));
    EXPECT_EQ(e.counterClockwise[a][0], 0);
    EXPECT_EQ(e.counterClockwise[a][1], 0);
    EXPECT_EQ(e.childFanMode[a], 5);
    for (int c = 0; c < kEnemyCells; ++c) {
      EXPECT_EQ(e.bulletMoveShape[a][c][0], 1);
      EXPECT_EQ(e.bulletMoveShape[a][c][1], 2);
      // Bullets default to 1 here, while the enemy's own path above defaults to 0.
      EXPECT_EQ(e.bulletCounterClockwise[a][c][0], 1);
      EXPECT_EQ(e.bulletCounterClockwise[a][c][1], 1);
      EXPECT_EQ(e.bulletMoveTarget[a][c], static_cast<std::int8_t>(MoveTarget::Angle));
      EXPECT_EQ(e.fanMode[a][c], 5);
      EXPECT_EQ(e.fanCount[a][c], 1);
      EXPECT_EQ(e.bulletAttack[a][c], 1);
      EXPECT_EQ(e.bulletSize[a][c], 1000.0f);
    }
  }
}

// Changes the copy after assigning and looks at the source, which would show any storage shared
// between the two.
TEST(EnemyRecord, AssignmentIsDeepAndCopiesInUse) {
  Enemy a;
  a.Reset();
  a.inUse = 1;
  a.fireTime[4][7] = 33;
  Enemy b;
  b.Reset();
  b = a;
  EXPECT_EQ(b.inUse, 1);
  EXPECT_EQ(b.fireTime[4][7], 33);
  b.fireTime[4][7] = 1;
  EXPECT_EQ(a.fireTime[4][7], 33);
  a = a;  // NOLINT: self-assignment keeps every value
  EXPECT_EQ(a.fireTime[4][7], 33);
}

TEST(EnemyRecord, CopyConstructionCopiesEveryValue) {
  Enemy a;
  a.Reset();
  a.kind = 3;
  a.inUse = 1;
  a.bulletPhaseAngle[6][9] = {12.5f, -3.0f};
  a.childLineCount[6] = 4;
  // The value is above the signed 32-bit maximum, so it is stored as a negative number and cast
  // back before comparing.
  a.colour = static_cast<std::int32_t>(0xFF00FF00u);
  const Enemy b(a);
  EXPECT_EQ(b.kind, 3);
  EXPECT_EQ(b.inUse, 1);
  EXPECT_EQ(b.bulletPhaseAngle[6][9][0], 12.5f);
  EXPECT_EQ(b.bulletPhaseAngle[6][9][1], -3.0f);
  EXPECT_EQ(b.childLineCount[6], 4);
  EXPECT_EQ(static_cast<std::uint32_t>(b.colour), 0xFF00FF00u);
  // Here the source changes after the copy, the reverse of the assignment test.
  a.childLineCount[6] = 0;
  EXPECT_EQ(b.childLineCount[6], 4);
}

TEST(EnemyRecord, AFreshRecordHoldsNoLeftovers) {
  // Before Reset every value is zero, not whatever the memory held.
  alignas(Enemy) unsigned char storage[sizeof(Enemy)];
  // Fills the storage with a non-zero pattern first, so a zero read later can only come from the
  // member initialisers.
  for (unsigned char& byte : storage) byte = 0xA5;
  Enemy* e = ::new (storage) Enemy;
  EXPECT_EQ(e->durability, 0.0f);
  EXPECT_EQ(e->moveTarget[6], 0);
  EXPECT_EQ(e->bulletMoveTarget[6][9], 0);
  EXPECT_EQ(e->bulletCount[3][4], 0);
  // Placement new has no matching delete, so the destructor is called by hand; the array itself
  // frees the storage.
  e->~Enemy();
}

TEST(EnemyRecord, FreeingTwiceIsHarmless) {
  Enemy e;
  e.Reset();
  e.FreeArrays();
  e.FreeArrays();
  EXPECT_EQ(e.fanCount[0][0], 1);
}

}  // namespace
