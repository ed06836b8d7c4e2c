/*
 * Checks the spawn circle through its list: its lifetime and path, its starting values by stage
 * and kind, its link to the middle layer in stage 6, and its behaviour at time step 0. The tests
 * set g_Stage before making a circle, because the constructor reads it, and then compare the
 * object's fields directly, either at once or after a number of list updates.
 */
#include "world/magic_circle.h"

#include <gtest/gtest.h>

#include "stage/background_tiles.h"
#include "stage/field_test_fixture.h"

namespace {

using MagicCircleTest = FieldTest;

// The oldest circle (the caller knows there is one).
magicCircle* OnlyCircle() { return static_cast<magicCircle*>(g_MagicCircleList->First()); }

// The total is 97 growing, 18 glowing and 16 collapsing updates. Update 114 falls in the glow,
// when 114 steps of -2 have used up the 228 px offset.
TEST_F(MagicCircleTest, LivesOneHundredThirtyOneUpdatesAndReachesItsPointAfter114) {
  g_Stage = 1;
  MakeMagicCircle(500.0f, 200.0f, 1.0f, 0);
  ASSERT_EQ(g_MagicCircleList->Count(), 1);
  magicCircle* c = OnlyCircle();
  EXPECT_FLOAT_EQ(c->x, 728.0f);
  int updates = 0;
  float radiusAt97 = 0.0f;
  int alphaAt97 = 0;
  // The cap ends the loop even if the circle is never removed.
  while (!g_MagicCircleList->Empty() && updates < 1000) {
    UpdateList(g_MagicCircleList);
    ++updates;
    // Copied while the circle is still in the list; after the loop it has been removed, so c must
    // not be read there.
    if (updates == 97) {
      radiusAt97 = c->radius;
      alphaAt97 = static_cast<int>(c->colour >> 24);
    }
    if (updates == 114) {
      EXPECT_FLOAT_EQ(c->x, 500.0f);
    }
    // The first glowing update replaces the faded-in colour with the fully opaque one.
    if (updates == 98) {
      EXPECT_EQ(c->colour, 0xFF5555FFu);
    }
  }
  EXPECT_EQ(updates, 131);
  // The growth step is 1/96 but runs 97 times, so the radius peaks at about 129.33 before the glow
  // sets it back to 128.
  EXPECT_NEAR(radiusAt97, 128.0f * 97.0f / 96.0f, 1e-3f);
  EXPECT_EQ(alphaAt97, 194);
}

TEST_F(MagicCircleTest, StartsByStageAndKind) {
  struct Case {
    int stage, kind;
    float size;
    float x, y, fullRadius, vx, vy;
    std::uint32_t colour;
  };
  // Size scales the wide radius too: kind 4 at 0.5 gives 256 x 0.5 = 128. Kind 2 is wide in stage
  // 2 but not in stages 4 and 5.
  const Case cases[] = {
      {1, 3, 1.0f, 728.0f, 200.0f, 128.0f, -2.0f, 0.0f, 0x005555FFu},
      {1, 4, 0.5f, 728.0f, 200.0f, 128.0f, -2.0f, 0.0f, 0x005555FFu},
      {2, 2, 1.0f, 682.4f, 200.0f, 256.0f, -1.6f, 0.0f, 0x00FF5555u},
      {4, 2, 1.0f, 614.0f, 200.0f, 128.0f, -1.0f, 0.0f, 0x00DDDDDDu},
      {5, 4, 1.0f, 500.0f, 143.0f, 256.0f, 0.0f, 0.5f, 0x00DDDDDDu},
      {5, 2, 1.0f, 500.0f, 143.0f, 128.0f, 0.0f, 0.5f, 0x00DDDDDDu},
      // No circle of its own in stage 3, no size for kinds above 4: such a
      // circle is fully set and stays blank.
      {3, 0, 1.0f, 500.0f, 200.0f, 0.0f, 0.0f, 0.0f, 0x00000000u},
      {1, 5, 1.0f, 728.0f, 200.0f, 0.0f, -2.0f, 0.0f, 0x005555FFu},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.stage << "/" << k.kind);
    g_Stage = k.stage;
    // Without this, OnlyCircle would return the first case's circle again.
    ClearList(g_MagicCircleList);
    MakeMagicCircle(500.0f, 200.0f, k.size, k.kind);
    ASSERT_EQ(g_MagicCircleList->Count(), 1);
    const magicCircle* c = OnlyCircle();
    EXPECT_FLOAT_EQ(c->x, k.x);
    EXPECT_FLOAT_EQ(c->y, k.y);
    EXPECT_FLOAT_EQ(c->fullRadius, k.fullRadius);
    EXPECT_FLOAT_EQ(c->velocityX, k.vx);
    EXPECT_FLOAT_EQ(c->velocityY, k.vy);
    EXPECT_EQ(c->colour, k.colour);
    EXPECT_EQ(c->phase, 0);
    EXPECT_EQ(c->phaseCountdown, 96);
    EXPECT_FLOAT_EQ(c->radius, 0.0f);
  }
}

TEST_F(MagicCircleTest, StageSixCircleFollowsTheMiddleLayerBackwards) {
  g_Stage = 6;
  // The layer must exist before the circle is made, since its speed is read only in the
  // constructor.
  MakeMiddleBackGround(336.0f, 240.0f, 0.0f, 1.0f, 0, 0, 0.5f, 0.005f);
  MakeMagicCircle(400.0f, 300.0f, 1.0f, 0);
  EXPECT_FLOAT_EQ(OnlyCircle()->velocityY, -1.0f);
  EXPECT_FLOAT_EQ(OnlyCircle()->fullRadius, 256.0f);
  SetMagicCircleVelocity(OnlyCircle(), 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(OnlyCircle()->velocityY, 1.0f);
}

TEST_F(MagicCircleTest, WhilePausedACircleKeepsItsCornersAndDoesNotAge) {
  g_Stage = 1;
  MakeMagicCircle(500.0f, 200.0f, 1.0f, 1);
  for (int i = 0; i < 10; ++i) UpdateList(g_MagicCircleList);
  const magicCircle* c = OnlyCircle();
  const int countdown = c->phaseCountdown;
  const float radius = c->radius;
  const QuadCorners corners = c->corners;
  // Updates still run and rebuild the corners, but from an unchanged centre, radius and angle, so
  // they come out the same.
  g_TimeStep = 0;
  for (int i = 0; i < 50; ++i) UpdateList(g_MagicCircleList);
  EXPECT_EQ(c->phaseCountdown, countdown);
  EXPECT_FLOAT_EQ(c->radius, radius);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(c->corners.corner[i].x, corners.corner[i].x);
    EXPECT_FLOAT_EQ(c->corners.corner[i].y, corners.corner[i].y);
  }
}

}  // namespace
