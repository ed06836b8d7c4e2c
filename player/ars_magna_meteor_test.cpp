#include "player/ars_magna_meteor.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "player/player_test_fixture.h"

namespace {

using ArsMagnaMeteorTest = PlayerFixture;

// A 20-frame flight: rings on its updates 0, 5, 10, 15 and 20 (the last at
// the impact point), one impact with its sound on update 20, which leaves
// it one step past its end point; it explodes in place with the screen
// shaking and is deleted on update 90. Effects off: no sound, the impact
// counts all the same.
TEST_F(ArsMagnaMeteorTest, AMeteorLeavesRingsStrikesOnceAndExplodes) {
  for (int effectsOff : {0, 1}) {
    SCOPED_TRACE(effectsOff);
    g_SoundEffectsOff = effectsOff;
    g_SoundRequest[21] = 0;
    g_MeteorImpactCount = 0;
    g_CircleEffectList->Clear();
    auto* meteor = ::new (ArsMagnaMeteor::PoolTake()) ArsMagnaMeteor(100.0f, -200.0f, 300.0f, 200.0f, 20);
    EXPECT_EQ(meteor->velocityX, 10.0f);
    EXPECT_EQ(meteor->velocityY, 20.0f);
    std::vector<int> ringsAt;
    int impactAt = -1;
    int update = 0;
    for (;; ++update) {
      const int rings = g_CircleEffectList->Count();
      const int impacts = g_MeteorImpactCount;
      g_ShakeFrames = 0;
      if (meteor->Update() == 0) break;
      if (g_CircleEffectList->Count() != rings) ringsAt.push_back(update);
      if (g_MeteorImpactCount != impacts) {
        EXPECT_EQ(impactAt, -1);
        impactAt = update;
        EXPECT_EQ(meteor->x, 310.0f);
        EXPECT_EQ(meteor->y, 220.0f);
        EXPECT_EQ(g_SoundRequest[21], effectsOff ? 0 : 1);
      }
      if (update > 20) {
        EXPECT_EQ(g_ShakeFrames, 20);
      }
    }
    EXPECT_EQ(ringsAt, (std::vector<int>{0, 5, 10, 15, 20}));
    EXPECT_EQ(impactAt, 20);
    EXPECT_EQ(update, 90);
    const auto* last = static_cast<const CircleEffect*>(g_CircleEffectList->ActiveSentinel()->previous);
    EXPECT_EQ(last->x, 310.0f);
  }
  g_SoundEffectsOff = 0;
}

// The explosion's picture runs on from wherever the flight's back-and-forth
// animation stood, and wraps at 70.
TEST_F(ArsMagnaMeteorTest, TheExplosionRunsOnFromTheFlightsPictureAndWraps) {
  auto* meteor = ::new (ArsMagnaMeteor::PoolTake()) ArsMagnaMeteor(0.0f, 0.0f, 100.0f, 100.0f, 37);
  for (int i = 0; i <= 37; ++i) meteor->Update();
  // 38 flight steps of +-1 between 0 and 14: up, down, and up to 10.
  EXPECT_EQ(meteor->animFrame, 10);
  for (int i = 0; i < 59; ++i) meteor->Update();
  EXPECT_EQ(meteor->animFrame, 69);
  meteor->Update();
  EXPECT_EQ(meteor->animFrame, 0);
}

// A ring grows from 25.6 by 5 a frame for 20 updates while both passes
// fade, and is deleted on its 21st.
TEST_F(ArsMagnaMeteorTest, ARingGrowsAndFadesForTwentyFrames) {
  auto* ring = ::new (CircleEffect::PoolTake()) CircleEffect(50.0f, 60.0f, 25.6f);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(ring->Update(), 1);
  EXPECT_NEAR(ring->halfSize, 125.6f, 0.0001f);
  EXPECT_NEAR(ring->corners.corner[0].x, 50.0f - 125.6f, 0.0001f);
  EXPECT_NEAR(ring->addColour.alpha, 0.0f, 0.0001f);
  EXPECT_NEAR(ring->colour.alpha, 0.0f, 0.0001f);
  EXPECT_EQ(ring->Update(), 0);
}

}  // namespace
