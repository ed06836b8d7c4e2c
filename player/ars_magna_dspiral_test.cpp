#include "player/ars_magna_dspiral.h"

#include <gtest/gtest.h>

#include <new>

#include "player/player_test_fixture.h"

namespace {

using ArsMagnaDSpiralTest = PlayerFixture;

// It grows for 33 updates (to a radius of 264, touch half size 198),
// holds for 80 (the only phase that hurts), fades for 20 and is deleted
// on the 20th; it follows the heroine all along, also while it fades, and
// the screen shakes for all of it.
TEST_F(ArsMagnaDSpiralTest, TheSpiralGrowsHoldsAndFadesAroundTheHeroine) {
  g_PlayerDate.position[0] = 200.0f;
  g_PlayerDate.position[1] = 240.0f;
  auto* spiral = ::new (ArsMagnaDSpiral::PoolTake()) ArsMagnaDSpiral(30.0f);
  int update = 0;
  int phase2At = 0;
  int phase3At = 0;
  while (spiral != nullptr) {
    ++update;
    g_PlayerDate.position[0] = 200.0f + static_cast<float>(update);
    g_ShakeFrames = 0;
    if (spiral->Update() == 0) break;
    EXPECT_EQ(spiral->x, g_PlayerDate.position[0]);
    EXPECT_EQ(g_ShakeFrames, 5);
    if (spiral->phase == 2 && phase2At == 0) {
      phase2At = update;
      EXPECT_EQ(spiral->radius, 264.0f);
      EXPECT_EQ(spiral->innerHalfSize, 198.0f);
      EXPECT_EQ(spiral->innerCorners.corner[0].x, spiral->x - 198.0f);
    }
    if (spiral->phase == 3 && phase3At == 0) phase3At = update;
  }
  EXPECT_EQ(phase2At, 33);
  EXPECT_EQ(phase3At, 33 + 80);
  EXPECT_EQ(update, 33 + 80 + 20);
}

}  // namespace
