#include "player/ars_magna_black.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "core/random.h"
#include "player/player_test_fixture.h"

namespace {

class ArsMagnaBlackTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    CreateHeroinePool(&g_ArsMagnaBlackList);
    CreateHeroinePool(&g_ArsMagnaMiniBlackList);
    g_ArsMagnaTimer = 500;
    g_MeteorImpactCount = 0;
  }
  static ArsMagnaBlack* Sphere() {
    return g_ArsMagnaBlackList->Empty() ? nullptr : static_cast<ArsMagnaBlack*>(g_ArsMagnaBlackList->First());
  }
  // One frame of the special: the sphere's list, then the small spheres'.
  static void Frame() {
    g_ArsMagnaBlackList->UpdateAll();
    g_ArsMagnaMiniBlackList->UpdateAll();
  }
};

// Replays depend on it: four intervals at construction (spawners 0 to 3),
// then at each launch the spawner's next interval, the target's x, its y,
// and the small sphere's speed.
TEST_F(ArsMagnaBlackTest, TheSphereDrawsItsIntervalsTargetsAndSpeedsInOrder) {
  g_EnemyRandom.Seed(2024);
  Random model;
  model.Seed(2024);
  auto* sphere = ::new (ArsMagnaBlack::PoolTake()) ArsMagnaBlack(319.5f, 239.5f, 40.0f);
  std::int32_t interval[4];
  std::int32_t counter[4] = {};
  for (int i = 0; i < 4; ++i) {
    interval[i] = static_cast<std::int32_t>(model.Next() % 5 + 15);
    EXPECT_EQ(sphere->spawnInterval[i], interval[i]);
  }
  struct Launch {
    float targetX, targetY, speed;
  };
  std::vector<Launch> expected;
  int launched = 0;
  static constexpr float kSignX[4] = {1, -1, 1, -1};
  static constexpr float kSignY[4] = {1, 1, -1, -1};
  for (int update = 1; update <= 120; ++update) {
    if (launched <= 15) {
      for (int i = 0; i < 4; ++i) {
        if (counter[i] == interval[i]) {
          ++launched;
          counter[i] = 0;
          interval[i] = static_cast<std::int32_t>(model.Next() % 5 + 15);
          const auto dx = static_cast<float>(30 + model.Next() % 250);
          const auto dy = static_cast<float>(30 + model.Next() % 170);
          const auto speed = static_cast<float>(static_cast<double>(model.Next() % 30) / 10.0 + 7.0);
          expected.push_back({319.5f + dx * kSignX[i], 239.5f + dy * kSignY[i], speed});
        }
        ++counter[i];
      }
    }
    sphere->Update();
    ASSERT_EQ(g_ArsMagnaMiniBlackList->Count(), launched) << "update " << update;
  }
  EXPECT_GE(launched, 16);
  EXPECT_LE(launched, 19);
  EXPECT_EQ(sphere->miniBlackCount, launched);
  ASSERT_EQ(static_cast<int>(expected.size()), launched);
  int k = 0;
  for (Task* t = g_ArsMagnaMiniBlackList->First(); t != g_ArsMagnaMiniBlackList->ActiveSentinel(); t = t->next, ++k) {
    SCOPED_TRACE(k);
    const auto* mini = static_cast<const ArsMagnaMiniBlack*>(t);
    const Launch& e = expected[static_cast<std::size_t>(k)];
    EXPECT_EQ(mini->targetX, e.targetX);
    EXPECT_EQ(mini->targetY, e.targetY);
    EXPECT_EQ(mini->velocityX > 0 ? mini->velocityX : -mini->velocityX, e.speed);
  }
  // Nothing else was drawn.
  EXPECT_EQ(g_EnemyRandom.Next(), model.Next());
}

// 30 updates swelling, 56 of ring burst, 121 fading; then it waits for
// its last small sphere and ends the special (timer 1) on the first update
// that finds none.
TEST_F(ArsMagnaBlackTest, TheSpherePhasesLastThirtyFiftySixAndOneHundredTwentyOneUpdates) {
  g_EnemyRandom.Seed(7);
  ::new (ArsMagnaBlack::PoolTake()) ArsMagnaBlack(319.5f, 239.5f, 40.0f);
  std::vector<int> changes;
  std::uint32_t phase = 1;
  int update = 0;
  int lastMiniGone = 0;
  while (Sphere() != nullptr && update < 2000) {
    ++update;
    const bool minisBefore = !g_ArsMagnaMiniBlackList->Empty();
    Frame();
    if (minisBefore && g_ArsMagnaMiniBlackList->Empty()) lastMiniGone = update;
    if (Sphere() != nullptr && Sphere()->phase != phase) {
      phase = Sphere()->phase;
      changes.push_back(update);
      if (phase == 2) {
        EXPECT_EQ(Sphere()->sphereHalfSize, 180.0f);
        EXPECT_NEAR(Sphere()->ringHalfSize, 500.0f, 0.001f);
        EXPECT_NEAR(Sphere()->sphereAddColour.alpha, 1.0f, 0.0001f);
      }
      if (phase == 3) {
        EXPECT_EQ(Sphere()->ringHalfSize, 180.0f);
      }
    }
  }
  EXPECT_EQ(changes, (std::vector<int>{30, 86, 207}));
  // Deleted on the update after the last small sphere went (they are
  // updated after it), and the special ends.
  EXPECT_EQ(update, lastMiniGone + 1);
  EXPECT_EQ(g_ArsMagnaTimer, 1);
}

// A sphere whose small spheres are gone before it has faded deletes itself
// on its first waiting update; while one remains it waits and draws
// nothing.
TEST_F(ArsMagnaBlackTest, AFadedSphereWaitsForItsLastSmallSphere) {
  auto* sphere = ::new (ArsMagnaBlack::PoolTake()) ArsMagnaBlack(319.5f, 239.5f, 40.0f);
  sphere->phase = 4;
  sphere->miniBlackCount = 16;  // done launching
  ::new (ArsMagnaMiniBlack::PoolTake()) ArsMagnaMiniBlack(319.5f, 239.5f, 400.0f, 300.0f);
  EXPECT_EQ(sphere->Update(), 1);
  EXPECT_EQ(g_ArsMagnaTimer, 500);
  g_ArsMagnaMiniBlackList->Clear();
  EXPECT_EQ(sphere->Update(), 0);
  EXPECT_EQ(g_ArsMagnaTimer, 1);
}

// A small sphere: speed (n % 30) / 10 + 7 from one draw; the y speed is
// taken with the unsigned speed, so one launched to the left flies
// vertically away from its target, whose height then counts as passed.
// It hovers 30 frames once both targets are passed, bursts (one impact,
// shake 16, a 256-px square) and is gone on its 42nd update after.
TEST_F(ArsMagnaBlackTest, ASmallSphereFliesHoversAndBurstsOnce) {
  struct Case {
    float targetX, targetY;
  };
  for (const Case& c : {Case{500.0f, 340.0f}, Case{100.0f, 340.0f}}) {
    SCOPED_TRACE(c.targetX);
    g_ArsMagnaMiniBlackList->Clear();
    g_MeteorImpactCount = 0;
    g_EnemyRandom.Seed(31);
    Random model;
    model.Seed(31);
    const double s = static_cast<double>(model.Next() % 30) / 10.0 + 7.0;
    auto* mini = ::new (ArsMagnaMiniBlack::PoolTake()) ArsMagnaMiniBlack(300.0f, 240.0f, c.targetX, c.targetY);
    EXPECT_EQ(mini->velocityX, static_cast<float>(c.targetX > 300.0f ? s : -s));
    EXPECT_EQ(mini->velocityY, static_cast<float>((c.targetY - 240.0) / (c.targetX - 300.0) * s));
    if (c.targetX < 300.0f) {
      EXPECT_LT(mini->velocityY, 0.0f);  // aimed below, it flies up
    }
    int update = 0;
    while (mini->phase == 1 && update < 500) {
      ++update;
      mini->Update();
    }
    ASSERT_EQ(mini->phase, 2u);
    EXPECT_TRUE(c.targetX > 300.0f ? mini->x > c.targetX : mini->x < c.targetX);
    const int hoverStart = update;
    while (mini->phase == 2) {
      ++update;
      mini->Update();
    }
    EXPECT_EQ(update - hoverStart, 30);
    EXPECT_EQ(g_MeteorImpactCount, 1);
    EXPECT_EQ(g_ShakeFrames, 16);
    EXPECT_EQ(mini->corners.corner[2].x - mini->corners.corner[0].x, 256.0f);
    int exploding = 0;
    while (mini->Update() != 0) ++exploding;
    EXPECT_EQ(exploding + 1, 42);
    EXPECT_EQ(g_MeteorImpactCount, 1);
  }
}

}  // namespace
