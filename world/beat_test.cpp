/*
 * Checks the meter's levels, the timing of a chain, the stage hold, the flames and their life. The
 * fixture makes one meter through MakeBeat before each test and keeps a pointer to it. Tests raise
 * the count with Hit, step the whole list with Update and then read the meter's fields, so the
 * expected numbers count updates with a time step of 1.
 */
#include "world/beat.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/renderer.h"
#include "stage/field_effects_fixture.h"

namespace {

class BeatTest : public FieldEffectsTest {
 protected:
  void SetUp() override {
    FieldEffectsTest::SetUp();
    MakeBeat();
    beat_ = TheBeat();
    ASSERT_NE(beat_, nullptr);
  }
  void Hit(int times = 1) {
    for (int i = 0; i < times; ++i) RaiseBeat();
  }
  void Update(int n = 1) {
    for (int i = 0; i < n; ++i) g_BeatList->UpdateAll();
  }
  void Draw() {
    DeviceContext none;
    RenderResources resources;
    beat_->Draw(none, resources);
  }
  Beat* beat_ = nullptr;
};

TEST_F(BeatTest, TheLevelChangesAtTwoHundredFiveHundredAndSevenSevenSeven) {
  struct Case {
    int count;
    int level;
    int stored;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{199, 0, 199}, Case{200, 1, 200}, Case{499, 1, 499}, Case{500, 2, 500},
                        Case{776, 2, 776}, Case{777, 3, 777}, Case{800, 3, 777}}) {
    SCOPED_TRACE(c.count);
    beat_->count = c.count;
    // Without the flag the hold would still be 0, and the update would clear the count just set.
    beat_->hitFlag = 1;
    Update();
    EXPECT_EQ(g_BeatLevel, c.level);
    EXPECT_EQ(beat_->count, c.stored);
  }
}

TEST_F(BeatTest, AChainBreaksAtTheHundredAndThirtyNinthUpdateAfterItsLastHit) {
  Hit(3);
  Update();  // sees the hit: the hold is 100, counted down in the same update
  EXPECT_EQ(beat_->slideTimer, 128);
  EXPECT_EQ(beat_->holdTimer, 99);
  // Forty updates finish the slide with the hold at 99, and 98 more bring it down to 1, which
  // makes 138 in which the chain must live.
  for (int i = 1; i < 139; ++i) {
    Update();
    ASSERT_EQ(beat_->count, 3) << i;
  }
  EXPECT_EQ(beat_->slideTimer, 88);
  EXPECT_EQ(beat_->labelShrink, 40.0f);
  EXPECT_EQ(beat_->digitShrink, 20.0f);
  EXPECT_EQ(beat_->holdTimer, 1);
  Update();
  EXPECT_EQ(beat_->count, 0);
  EXPECT_EQ(beat_->holdTimer, 0);
}

TEST_F(BeatTest, AnotherHitStartsTheSlideAndTheHoldAgain) {
  Hit();
  // The first update takes the hit, 40 run the slide and 59 count down, so the chain is still
  // alive with 40 left when the second hit comes.
  Update(100);
  Hit();
  Update();
  EXPECT_EQ(beat_->count, 2);
  EXPECT_EQ(beat_->slideTimer, 128);
  EXPECT_EQ(beat_->labelShrink, 0.0f);
  EXPECT_EQ(beat_->holdTimer, 99);
}

TEST_F(BeatTest, WhileTheStageHoldsTheChainTheCountStaysAndTheSlideStopsAt32) {
  Hit(5);
  g_BeatHold = 1;
  // Far more than the 140 updates after which a chain that is not held is gone. The slide has
  // stopped at 128 - 32 = 96.
  Update(500);
  EXPECT_EQ(beat_->count, 5);
  EXPECT_EQ(beat_->labelShrink, 32.0f);
  EXPECT_EQ(beat_->slideTimer, 96);
}

TEST_F(BeatTest, ACountdownSetFromOutsideRunsOutLikeTheHold) {
  Hit(5);
  // One update for the hit and 40 for the slide; a countdown set earlier would be overwritten with
  // 100.
  Update(41);  // the slide is over
  SetBeatCountdown(89);
  Update(88);
  EXPECT_EQ(beat_->count, 5);
  Update();
  EXPECT_EQ(beat_->count, 0);
}

TEST_F(BeatTest, AHitOnTheHeroineBreaksTheChain) {
  Hit(40);
  Update(10);
  ClearBeatChain();
  EXPECT_EQ(beat_->count, 0);
  EXPECT_EQ(beat_->slideTimer, 0);
  EXPECT_EQ(beat_->hitFlag, 0);
  EXPECT_EQ(beat_->holdTimer, 0);
}

TEST_F(BeatTest, FlamesComeOftenerAtHigherLevelsAndNeverAboveQualityOne) {
  struct Case {
    int level;
    int quality;
    int flames;  // in 60 drawn frames
  };
  for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 12}, Case{2, 0, 12}, Case{3, 0, 24}, Case{1, 1, 6},
                        Case{3, 1, 18}, Case{3, 2, 0}, Case{3, 3, 0}}) {
    SCOPED_TRACE(testing::Message() << c.level << " " << c.quality);
    g_FireEffectList->Clear();
    beat_->fireClock = 0;
    // Set by hand, as Draw only reads the level and no update runs here to replace it. The meter
    // has had no hit, so its slideTimer is 0 and Draw returns after the flames, before any quad
    // needs the device.
    g_BeatLevel = c.level;
    g_QualityLevel = c.quality;
    g_Random.Seed(3);
    // The count is 60 draws times the passes, over 10: level 3 at quality 1 has 3 passes, which
    // gives 18.
    for (int i = 0; i < 60; ++i) Draw();
    EXPECT_EQ(g_FireEffectList->Count(), c.flames);
    // Three draws a flame.
    EXPECT_EQ(g_Random.Next(), NextAfter(3, 3 * c.flames));
  }
  // A flame of the meter stands 48 to 63 px below it, within 47 px of its
  // x less 16, in its level's colour.
  for (Task* t = g_FireEffectList->First(); t != g_FireEffectList->ActiveSentinel(); t = t->next) {
    const auto* f = static_cast<const FireEffect*>(t);
    EXPECT_GE(f->y, 49.0f);
    EXPECT_LE(f->y, 64.0f);
    EXPECT_LE(std::abs(f->x - 79.0f), 47.0f);
    EXPECT_EQ(f->kind, 3);
    EXPECT_EQ(f->red, 0.8f);
  }
}

TEST_F(BeatTest, AFlameLivesEightyFramesAndFades) {
  MakeFireEffect(10, 10, 0);
  int updates = 0;
  while (!g_FireEffectList->Empty()) {
    g_FireEffectList->UpdateAll();
    ++updates;
  }
  // Eighty updates age the flame to frame 80; the next finds it there and removes it.
  EXPECT_EQ(updates, 81);
}

}  // namespace
