// Golden frames of the stage-5 boss with the generated pack's pictures: the
// boss with its afterimages and charge letter, the cloaking lens over the
// near scenery, and a volley of marks, missiles, an explosion and a bit.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "boss/boss_test_support.h"
#include "boss/fifth_boss.h"
#include "boss/fifth_boss_bit.h"
#include "boss/fifth_boss_missile.h"
#include "core/asset_loader.h"
#include "core/asset_tables.h"
#include "stage/background_tiles.h"

namespace {

// Puts a form 1 boss at the middle of the field with a hand-made trail. The tests call the drawing
// code directly and never FifthBoss::Move, so the state it needs is set by hand. The boss works on
// record_ itself, which is why record_ is a member and a test can read the fade back from its
// colour.
class FifthBossDrawTest : public boss_test::BossGoldenTest {
 protected:
  void SetUp() override {
    BossGoldenTest::SetUp();
    g_Stage = 5;
    RunTexturePlanPrefetched(PlanBossTextures(5));
    RunTexturePlanPrefetched(PlanStgGadgetTextures(5, 1));
    RunTexturePlanPrefetched(PlanStageBackgroundTextures(5));
    RunTexturePlanPrefetched(PlanEnemyTextures(5));
    record_ = boss_test::BossRecord();
    record_.startX = 320.0f;
    record_.startY = 240.0f;
    boss_ = NewFifthBoss(record_, 1);
    boss_->UpdatePlacement();
    // Come from the lower right.
    for (std::size_t i = 0; i < boss_->afterimages.size(); ++i) {
      // The offset starts at 1, since DrawBoss skips a quad that coincides with the boss. Slot 0
      // is centred on (329, 245) and slot 19 on (500, 340).
      const float d = static_cast<float>(i + 1);
      boss_->afterimages[i] = RectCorners(256.0f + 9.0f * d, 384.0f + 9.0f * d, 176.0f + 5.0f * d, 304.0f + 5.0f * d);
    }
    boss_->facingLeft = 1;
  }
  void TearDown() override {
    ReleaseTexturePlan(PlanEnemyTextures(5));
    ReleaseTexturePlan(PlanStageBackgroundTextures(5));
    ReleaseTexturePlan(PlanStgGadgetTextures(5, 1));
    ReleaseTexturePlan(PlanBossTextures(5));
    BossGoldenTest::TearDown();
  }
  void DrawBoss(int frames) {
    Frames(frames, [this] { boss_->DrawBoss(context_, resources_); });
  }
  Enemy record_;
  FifthBoss* boss_ = nullptr;
};

TEST_F(FifthBossDrawTest, TheBossWithItsAfterimagesAuraAndChargeLetter) {
  g_QualityLevel = 0;
  boss_->action = 2;
  boss_->definition->charge[2] = 1;
  boss_->chargePending = 1;
  // The pose index is 16 / 8 = 2, and three frames stay below 24, so one pose is drawn throughout.
  // The pending charge restarts chargeAnimFrame at 0 in the first frame, hence 3 at the end.
  boss_->animCounter = 16;
  DrawBoss(3);
  EXPECT_EQ(boss_->chargeAnimFrame, 3);
  EXPECT_EQ(boss_->animCounter, 19);
  Expect("fifth_boss_charging");
}

// A boss that has not moved for 19 frames leaves no afterimage.
TEST_F(FifthBossDrawTest, AStillBossHasNoAfterimages) {
  g_QualityLevel = 0;
  for (QuadCorners& q : boss_->afterimages) q = boss_->spriteCorners;
  DrawBoss(1);
  plat::Image still;
  ASSERT_TRUE(context_.Get()->ReadBackBuffer(still));
  // Quality 1 skips the afterimage block altogether, which gives the reference picture. The match
  // also needs the same pose in both frames, so the animation counter must not cross a multiple of
  // 8 between them.
  g_QualityLevel = 1;
  DrawBoss(1);
  plat::Image plain;
  ASSERT_TRUE(context_.Get()->ReadBackBuffer(plain));
  EXPECT_EQ(still.rgba, plain.rgba);
}

// Nearly faded out, the lens shows the near scenery through the
// silhouette, a few pixels off, under the last of the boss.
TEST_F(FifthBossDrawTest, TheCloakingLensShowsTheSceneryThroughTheBoss) {
  g_QualityLevel = 0;
  ASSERT_NE(::new (NearBackGround::PoolTake()) NearBackGround(256.0f, 240.0f, 0.0f, 1.0f, 26, 0, 1.0f, 0.0f), nullptr);
  boss_->drawMode = 1;
  boss_->cloaked = 1;
  boss_->warpZoom = 15.0f;
  Frames(45, [this] {
    StepFifthBossCloaks();
    boss_->DrawBoss(context_, resources_);
  });
  // Each step takes 255 / 55 = 4.64 from the alpha byte, which lands on a whole byte 5 lower, so
  // 45 steps go from 255 to 30. The zoom falls by 45 x 0.1 = 4.5.
  EXPECT_EQ(static_cast<std::uint32_t>(record_.colour) >> 24, 30u);
  EXPECT_NEAR(boss_->warpZoom, 10.5f, 0.01f);
  Expect("fifth_boss_lens");
  g_NearBackGroundList->Clear();
}

TEST_F(FifthBossDrawTest, MarksMissilesAnExplosionAndABit) {
  g_QualityLevel = 0;
  g_FifthBossList->Clear();
  g_EnemyRandom.Seed(3);
  MissileTarget* mark = NewMissileTarget(420.0f, 300.0f);
  for (int i = 0; i < 20; ++i) mark->Update();
  MissileTarget* held = NewMissileTarget(160.0f, 140.0f);
  for (int i = 0; i < 40; ++i) held->Update();
  Missile* armed = NewMissile(120.0f, 360.0f, 80, 3.0f, 0.1f, 420.0f, 300.0f, 1, 1);
  Missile* follower = NewMissile(120.0f, 360.0f, 80, 3.0f, 0.1f, 450.0f, 260.0f, 0, 0);
  for (int i = 0; i < 50; ++i) {
    armed->Update();
    follower->Update();
  }
  Missile* exploding = NewMissile(500.0f, 100.0f, 80, 3.0f, 0.1f, 560.0f, 160.0f, 0, 1);
  for (int i = 0; i < 100; ++i) exploding->Update();
  EXPECT_EQ(exploding->missileState, kMissileExploding);
  Enemy bitRecord = boss_test::BossRecord(10.0f);
  bitRecord.size = 0.5f;
  // The curve step is 0.1 / 10 = 0.01, so the 30 moves below bring curveT to about 0.3, short of
  // the halfway speed-up to 0.02.
  bitRecord.acceleration[0] = 0.1f;
  bitRecord.speed[0] = 2.0f;
  bitRecord.startX = 300.0f;
  bitRecord.startY = 80.0f;
  Bit* bit = NewBit(bitRecord, 1, 0.0f, kBitToBottom);
  for (int i = 0; i < 30; ++i) bit->Move();
  Frames(1, [this] {
    for (TaskList* list : {g_BitList, g_MissileList, g_MissileTargetList}) {
      for (Task* t = list->First(); t != list->ActiveSentinel(); t = t->next) {
        static_cast<Move*>(t)->Draw(context_, resources_);
      }
    }
  });
  Expect("fifth_boss_missiles");
  // bitRecord is local and the bit works on it, so the list is emptied before the record goes out
  // of scope.
  g_BitList->Clear();
  g_MissileList->Clear();
  g_MissileTargetList->Clear();
}

}  // namespace
