#include "player/ars_magna_control.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "core/random.h"
#include "player/ars_magna_dspiral.h"
#include "player/ars_magna_meteor.h"
#include "player/ars_magna_spilit.h"
#include "player/player_test_fixture.h"
#include "stage/magic_back_ground.h"

namespace {

class ArsMagnaControlTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    g_MeteorDelay.fill(7);
    g_MeteorsLeft = 0;
    g_PowerUpBonusGiven = 0;
    g_Paused = 0;
  }
  void TearDown() override {
    g_PowerUpBonusGiven = 0;
    g_Paused = 0;
    g_TimeStep = 1;
    PlayerFixture::TearDown();
  }
  // Heroine `number` with special `variant`, released: the frame of the
  // release, then the special's time set as the cut-in sets it.
  static void Release(int number, int variant, int duration) {
    PlaceHeroine(number, 300.0f, 240.0f);
    g_PlayerDate.arsMagnaVariant = variant;
    g_ArsMagnaTimer = 0;
    g_ArsMagnaRequest = 1;
    UpdateArsMagna();
    g_ArsMagnaRequest = 0;
    g_ArsMagnaTimer = duration;
  }
};

// The meteor rain: its four spawners start at once (four meteors on the
// first frame), each drawing five numbers for its meteor and a sixth for
// its wait of 20 to 39 frames; 20 meteors in all; the special ends on the
// frame after the last one is gone.
TEST_F(ArsMagnaControlTest, TheMeteorRainSpawnsTwentyMeteorsAndEndsAfterTheLast) {
  Release(2, 1, 2000);
  EXPECT_EQ(g_MeteorsLeft, 20);
  EXPECT_EQ(g_MeteorDelay, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
  g_EnemyRandom.Seed(77);
  Random model;
  model.Seed(77);
  static constexpr float kCorners[4][4] = {
      {-320, -600, 0, 0}, {0, -600, 480, 0}, {-320, -360, 160, 240}, {0, -360, 320, 240}};
  std::int32_t delay[4] = {};
  int spawned = 0;
  int frame = 0;
  int lastGone = 0;
  while (g_ArsMagnaTimer != 0 && frame < 2000) {
    ++frame;
    std::vector<float> expectedVelocity;
    for (int i = 0; i < 4; ++i) {
      if (delay[i] != 0) {
        --delay[i];
        continue;
      }
      if (spawned == 20) continue;
      std::uint32_t r[5];
      for (std::uint32_t& v : r) v = model.Next();
      const float sx = kCorners[i][0] + static_cast<float>(r[0] % 320);
      const float ex = kCorners[i][2] + static_cast<float>(r[2] % 320);
      expectedVelocity.push_back((ex - sx) / static_cast<float>(r[4] % 20 + 20));
      delay[i] = static_cast<std::int32_t>(model.Next() % 20 + 20);
      ++spawned;
    }
    const bool hadMeteors = !g_ArsMagnaMeteorList->Empty();
    UpdateArsMagna();
    if (frame == 1) {
      EXPECT_EQ(g_ArsMagnaMeteorList->Count(), 4);
    }
    // The new meteors are the list's last, in spawner order.
    const int made = static_cast<int>(expectedVelocity.size());
    Task* t = g_ArsMagnaMeteorList->ActiveSentinel();
    for (int k = made - 1; k >= 0; --k) {
      t = t->previous;
      EXPECT_EQ(static_cast<ArsMagnaMeteor*>(t)->velocityX, expectedVelocity[static_cast<std::size_t>(k)]);
    }
    if (hadMeteors && g_ArsMagnaMeteorList->Empty()) lastGone = frame;
  }
  EXPECT_EQ(spawned, 20);
  EXPECT_EQ(g_MeteorsLeft, 0);
  EXPECT_EQ(frame, lastGone + 1);
  EXPECT_EQ(g_EnemyRandom.Next(), model.Next());
}

// With every meteor spawned, a spawner whose wait is over asks for the
// special's sound every frame; while paused the time stands.
TEST_F(ArsMagnaControlTest, AnIdleSpawnerKeepsAskingForItsSoundAndAPauseStopsTheClock) {
  Release(2, 1, 100);
  g_MeteorsLeft = 0;
  ::new (ArsMagnaMeteor::PoolTake()) ArsMagnaMeteor(0, 0, 10, 10, 30);
  for (int i = 0; i < 3; ++i) {
    g_SoundRequest[12] = 0;
    UpdateArsMagna();
    EXPECT_EQ(g_SoundRequest[12], 1);
  }
  EXPECT_EQ(g_ArsMagnaTimer, 97);
  g_Paused = 1;
  UpdateArsMagna();
  EXPECT_EQ(g_ArsMagnaTimer, 97);
}

// The first heroine's power-up: the tiles move while it runs; on the frame
// the timer is 1 they go and the bonus the cut-in gave is taken back, once.
// A bonus never given is not taken back.
TEST_F(ArsMagnaControlTest, ThePowerUpsBonusIsTakenBackOnceAndOnlyWhenGiven) {
  for (bool given : {true, false}) {
    SCOPED_TRACE(given);
    Release(1, 0, 4);
    g_PlayerTaskList->Clear();
    const float reach = g_PlayerDate.meleeReach;
    const float angle = g_PlayerDate.meleeAngle;
    const float rate = g_PlayerDate.meleeGaugeRate;
    if (given) GivePowerUpBonus();
    MakeMagicBackGround(100, 100, 3, 0, 1, -1, 2.0f);
    for (int timer = 4; timer >= 1; --timer) {
      EXPECT_EQ(g_MagicBackGroundList->Empty(), false);
      UpdateArsMagna();
    }
    EXPECT_EQ(g_ArsMagnaTimer, 0);
    EXPECT_TRUE(g_MagicBackGroundList->Empty());
    EXPECT_EQ(g_PlayerDate.meleeReach, reach);
    EXPECT_EQ(g_PlayerDate.meleeAngle, angle);
    EXPECT_EQ(g_PlayerDate.meleeGaugeRate, rate);
    EXPECT_EQ(g_PowerUpBonusGiven, 0);
    UpdateArsMagna();
    EXPECT_EQ(g_PlayerDate.meleeReach, reach);
  }
}

// Each use of the spirit special adds a spirit of the next type (and asks
// for its sound) once; with four, it marks them all, and when its timer
// is 1 the marked ones from the head of the list are dismissed.
TEST_F(ArsMagnaControlTest, EachSpiritUseAddsOneUntilFourThenSendsThemOut) {
  for (std::int32_t use = 1; use <= 4; ++use) {
    SCOPED_TRACE(use);
    Release(2, 0, 50);
    g_PlayerTaskList->Clear();
    g_SoundRequest[12] = 0;
    UpdateArsMagna();
    UpdateArsMagna();
    EXPECT_EQ(g_PlayerDate.spiritCount, use);
    EXPECT_EQ(g_ArsMagnaSpilitList->Count(), use);
    EXPECT_EQ(static_cast<ArsMagnaSpilit*>(g_ArsMagnaSpilitList->ActiveSentinel()->previous)->type, use);
    EXPECT_EQ(g_SoundRequest[12], 1);
  }
  Release(2, 0, 3);
  g_PlayerTaskList->Clear();
  UpdateArsMagna();
  std::vector<std::int32_t> phases;
  for (Task* t = g_ArsMagnaSpilitList->First(); t != g_ArsMagnaSpilitList->ActiveSentinel(); t = t->next) {
    auto* s = static_cast<ArsMagnaSpilit*>(t);
    EXPECT_EQ(s->wideFormation, 1);
    s->phase = 7;
  }
  // The third lost its mark: the walk stops there.
  static_cast<ArsMagnaSpilit*>(g_ArsMagnaSpilitList->First()->next->next)->wideFormation = 0;
  UpdateArsMagna();
  UpdateArsMagna();
  EXPECT_EQ(g_ArsMagnaTimer, 0);
  for (Task* t = g_ArsMagnaSpilitList->First(); t != g_ArsMagnaSpilitList->ActiveSentinel(); t = t->next) {
    phases.push_back(static_cast<ArsMagnaSpilit*>(t)->phase);
  }
  EXPECT_EQ(phases, (std::vector<std::int32_t>{5, 5, 7, 7}));
  EXPECT_EQ(g_PlayerDate.spiritCount, 0);
}

// The third heroine: her spiral and the tiles move while the special
// runs; when the timer is 1 the tiles go, and after her first special the
// game's time runs at full speed again.
TEST_F(ArsMagnaControlTest, TheSpiralsTilesGoWhenItsTimeIsUp) {
  for (int variant : {1, 0}) {
    SCOPED_TRACE(variant);
    Release(3, variant, 2);
    g_PlayerTaskList->Clear();
    g_TimeStep = 2;
    auto* spiral = ::new (ArsMagnaDSpiral::PoolTake()) ArsMagnaDSpiral(10.0f);
    MakeMagicBackGround(100, 100, 1, 0, 1, -1, 1.0f);
    UpdateArsMagna();
    EXPECT_EQ(spiral->frame, 1);
    EXPECT_FALSE(g_MagicBackGroundList->Empty());
    UpdateArsMagna();
    EXPECT_TRUE(g_MagicBackGroundList->Empty());
    EXPECT_EQ(g_TimeStep, variant != 0 ? 1 : 2);
    EXPECT_EQ(g_ArsMagnaTimer, 0);
    g_ArsMagnaDSpiralList->Clear();
  }
}

}  // namespace
