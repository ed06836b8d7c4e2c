// A golden frame of the stage-2 battle with the generated pack's pictures:
// the boss in its fist pose, its jewels, a charged fist turned at the
// heroine and a spray of butterflies in all eight pictures with their glow.
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "boss/boss_test_support.h"
#include "boss/second_boss.h"
#include "boss/second_boss_butterfly.h"
#include "boss/second_boss_jewel.h"
#include "boss/second_boss_rocket_punch.h"
#include "core/renderer.h"
#include "core/trig_table.h"

namespace {

class SecondBossGoldenTest : public boss_test::BossGoldenTest {
 protected:
  SecondBossGoldenTest() : BossGoldenTest(2) {}
  void SetUp() override {
    BossGoldenTest::SetUp();
    BuildTrigTables();
    g_QualityLevel = 0;
    g_TimeStep = 1;
    boss_test::PlaceHeroineAt(120.0f, 380.0f);
  }
  void TearDown() override {
    FreeTrigTables();
    BossGoldenTest::TearDown();
  }
  template <class T>
  static void Each(TaskList* list, void (T::*op)(DeviceContext&, RenderResources&), DeviceContext& d,
                   RenderResources& r) {
    for (Task* t = list->First(); t != list->ActiveSentinel(); t = t->next) (static_cast<T*>(t)->*op)(d, r);
  }
  Enemy bossRecord_ = boss_test::BossRecord(3000.0f);
  Enemy jewelRecords_[3];
};

TEST_F(SecondBossGoldenTest, TheBattleWithButterfliesJewelsAndAFist) {
  bossRecord_.startX = 470.0f;
  bossRecord_.startY = 230.0f;
  SecondBoss* boss = NewSecondBoss(bossRecord_, 1);
  ASSERT_NE(boss, nullptr);
  boss->UpdatePlacement();
  boss->facingLeft = 1;
  boss->action = 3;
  boss->rocketMode = 1;
  boss->animCounter = 70;  // the arm drawn back

  const float jewelAt[3][2] = {{560.0f, 80.0f}, {90.0f, 110.0f}, {380.0f, 400.0f}};
  const std::int32_t jewelColour[3] = {static_cast<std::int32_t>(0xFF00FFFFu), static_cast<std::int32_t>(0xFF00FFFFu),
                                       static_cast<std::int32_t>(0xFFFFFF00u)};
  for (int i = 0; i < 3; ++i) {
    Enemy& r = jewelRecords_[i];
    r = boss_test::BossRecord(50.0f);
    r.startX = jewelAt[i][0];
    r.startY = jewelAt[i][1];
    r.colour = jewelColour[i];
    Jewel* j = NewJewel(r, 0, i == 2 ? 2 : 1);
    ASSERT_NE(j, nullptr);
    j->UpdatePlacement();
    j->animCounter = 5 * i;
  }

  // The fist, turned at the heroine after its flight out.
  BulletSpec fistCells[2];
  fistCells[0].size = 0.8f;
  fistCells[0].speed = 3.0f;
  fistCells[0].moveShape = {kShapeMeander, 2};
  fistCells[0].moveTarget = kTargetPlayer;
  fistCells[0].colour = 0xFFFFFFFFu;
  fistCells[0].originX = 300.0f;
  fistCells[0].originY = 250.0f;
  auto* fist = ::new (RocketPunch::PoolTake()) RocketPunch(300.0f, 250.0f, fistCells, 0.0f);
  fist->Update();
  fist->Update();
  fist->charged = 1;
  fist->chargeAnimFrame = 20;
  fist->auraFrame = 10;

  // Butterflies of the eight pictures fanning out to the left.
  for (int i = 0; i < 8; ++i) {
    BulletSpec cells[2];
    cells[0].size = 0.7f;
    cells[0].speed = 40.0f + 12.0f * static_cast<float>(i);
    cells[0].moveShape = {kShapeMeander, 2};
    cells[0].moveTarget = kTargetAngle;
    cells[0].targetX = 130.0f + 14.0f * static_cast<float>(i);
    cells[0].change = static_cast<std::uint32_t>(i % 2);  // half of them glow red and blue
    cells[0].originX = 400.0f;
    cells[0].originY = 250.0f;
    auto* b = ::new (ButterflyBullet::PoolTake()) ButterflyBullet(400.0f, 250.0f, cells, 0.0f, i);
    b->Update();
    b->Update();
  }

  // In the field's order: the boss and its jewels, the fist, then the
  // butterflies' glow and the butterflies under additive blending.
  Frames(1, [this] {
    plat::GraphicsDevice* d = context_.Get();
    StepSecondBossPoses();  // as the play step moves it before the draw
    Each<SecondBoss>(g_SecondBossList, &SecondBoss::Draw, context_, resources_);
    Each<Jewel>(g_JewelList, &Jewel::Draw, context_, resources_);
    Each<RocketPunch>(g_RocketPunchList, &RocketPunch::Draw, context_, resources_);
    d->SetDestBlend(plat::Blend::One);
    Each<ButterflyBullet>(g_ButterflyBulletList, &ButterflyBullet::DrawGlow, context_, resources_);
    Each<ButterflyBullet>(g_ButterflyBulletList, &ButterflyBullet::Draw, context_, resources_);
    d->SetDestBlend(plat::Blend::InvSrcAlpha);
  });
  Expect("second_boss_battle");
}

// The fist pose's last frame still shows the fist set: its first picture,
// as the counter has come round; the next frame the normal set's.
TEST_F(SecondBossGoldenTest, TheFistPosesLastFrameStillShowsTheFistSet) {
  SecondBoss* boss = NewSecondBoss(bossRecord_, 1);
  ASSERT_NE(boss, nullptr);
  ASSERT_NE(g_Boss2RocketTextures[0], g_Boss2NormalTextures[0]);
  boss->rocketMode = 1;
  boss->animCounter = 0;
  std::vector<plat::Texture*> shown;
  for (int f = 0; f < 202; ++f) {
    StepSecondBossPoses();
    shown.push_back(boss->ShownPicture());
  }
  EXPECT_EQ(shown[0], g_Boss2RocketTextures[0]);
  EXPECT_EQ(shown[199], g_Boss2RocketTextures[kSecondBossRocketFrames[19]]);
  EXPECT_EQ(boss->rocketMode, 0);
  EXPECT_EQ(shown[200], g_Boss2RocketTextures[0]);
  EXPECT_EQ(shown[201], g_Boss2NormalTextures[0]);
}

}  // namespace
