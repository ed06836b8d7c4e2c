// Golden frames of the stage-4 battle with the generated pack's pictures:
// the two bodies, the main body charging under its letter while the second
// body stands translucent; and the last form alone with its six clones
// fading as they go.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "boss/boss_test_support.h"
#include "boss/fourth_boss.h"
#include "world/record_stores.h"

namespace {

class FourthBossGoldenTest : public boss_test::BossGoldenTest {
 protected:
  FourthBossGoldenTest() : BossGoldenTest(4) {}
  void SetUp() override {
    BossGoldenTest::SetUp();
    g_QualityLevel = 0;
    g_ChildEnemyRecords.assign(kChildEnemyRecordCount, Enemy{});
    records_.reserve(8);
  }
  void TearDown() override {
    g_FourthBossList->Clear();
    g_ChildEnemyRecords.clear();
    BossGoldenTest::TearDown();
  }
  FourthBoss* Body(int form, int kind, int clone, float x, float y) {
    Enemy& e = records_.emplace_back(boss_test::BossRecord());
    e.startX = x;
    e.startY = y;
    FourthBoss* b = NewFourthBoss(e, form, kind, clone);
    b->UpdatePlacement();
    return b;
  }
  void DrawBattle(int frames) {
    Frames(frames, [this] { g_FourthBossList->DrawAll(context_, resources_); });
  }
  std::vector<Enemy> records_;
};

TEST_F(FourthBossGoldenTest, TheMainBodyChargesBesideTheTranslucentSecondBody) {
  FourthBoss* main = Body(2, 8, 0, 420.0f, 160.0f);
  FourthBoss* second = Body(2, 9, 0, 520.0f, 330.0f);
  main->facingLeft = 1;
  second->facingLeft = 1;
  main->action = 1;
  main->definition->charge[1] = 1;
  main->chargePending = 1;
  DrawBattle(3);
  EXPECT_EQ(static_cast<std::uint32_t>(second->definition->colour), 0x99FFFFFFu);
  EXPECT_EQ(main->chargeAnimFrame, 3);
  Expect("fourth_boss_two_bodies");
}

TEST_F(FourthBossGoldenTest, TheLastFormAloneWithItsSixFadingClones) {
  FourthBoss* main = Body(3, 8, 0, 320.0f, 240.0f);
  main->facingLeft = 1;
  for (int i = 1; i <= 6; ++i) {
    float a0 = 0.0f;
    float a1 = 0.0f;
    FourthBossCloneAngles(i, &a0, &a1);
    const float r = 150.0f;
    // A clone starts on the main body; this one is out along its first leg.
    FourthBoss* c = Body(3, 9, i, 320.0f, 240.0f);
    c->definition->startX = 320.0f + r * std::cos(a0 * 0.017453292f);
    c->definition->startY = 240.0f + r * std::sin(a0 * 0.017453292f);
    // Later clones further into their fade.
    auto colour = static_cast<std::uint32_t>(c->definition->colour);
    for (int k = 0; k < 6 * (i - 1); ++k) FadeColour(colour);
    c->definition->colour = static_cast<std::int32_t>(colour);
    c->UpdatePlacement();
  }
  DrawBattle(1);
  Expect("fourth_boss_clones");
}

}  // namespace
