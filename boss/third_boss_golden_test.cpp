// Golden frames of the stage-3 battle with the generated pack's pictures:
// the boss in its attack pose with three anchors flying out at the heroine,
// and the same anchors bitten in and glowing after the release while the
// boss is back in its normal pose; a boss warped out is not drawn.
#include <gtest/gtest.h>

#include <vector>

#include "boss/boss_test_support.h"
#include "boss/third_boss.h"
#include "enemy/anchor.h"

namespace {

class ThirdBossGoldenTest : public boss_test::BossGoldenTest {
 protected:
  ThirdBossGoldenTest() : BossGoldenTest(3) {}
  void SetUp() override {
    BossGoldenTest::SetUp();
    g_QualityLevel = 0;
    record_ = boss_test::BossRecord();
    record_.startX = 470.0f;
    record_.startY = 240.0f;
    boss_ = NewThirdBoss(record_, 1);
    boss_->UpdatePlacement();
    boss_->facingLeft = 1;
    // Three anchors on their way out to the left, spread by 30 degrees.
    anchorRecords_.reserve(3);
    const float from[3][2] = {{380.0f, 240.0f}, {390.0f, 180.0f}, {390.0f, 300.0f}};
    const float step[3][2] = {{-8.0f, 0.0f}, {-7.0f, -4.0f}, {-7.0f, 4.0f}};
    for (int i = 0; i < 3; ++i) {
      Enemy& e = anchorRecords_.emplace_back(boss_test::BossRecord());
      e.startX = from[i][0];
      e.startY = from[i][1];
      ASSERT_TRUE(MakeAnchor(e, Anchor::kSummoned, 0.0f, i == 0 ? 0 : (i == 1 ? 1 : -1)));
      auto* a = static_cast<Anchor*>(g_AnchorList->ActiveSentinel()->previous);
      a->UpdatePlacement();
      a->trail[0][0] = a->x - step[i][0];
      a->trail[0][1] = a->y - step[i][1];
    }
  }
  void DrawBattle(int frames) {
    Frames(frames, [this] {
      // As the frame's update moves them before the draw.
      StepThirdBossPoses();
      StepAnchorLooks();
      g_ThirdBossList->DrawAll(context_, resources_);
      g_AnchorList->DrawAll(context_, resources_);
    });
  }
  Enemy record_;
  std::vector<Enemy> anchorRecords_;
  ThirdBoss* boss_ = nullptr;
};

TEST_F(ThirdBossGoldenTest, TheBossAttacksWithItsAnchorsFlyingOut) {
  boss_->pose = ThirdBoss::kAttack;
  boss_->animCounter = 10;
  DrawBattle(1);
  EXPECT_EQ(boss_->animCounter, 11);
  Expect("third_boss_anchors_out");
}

TEST_F(ThirdBossGoldenTest, TheReleasedAnchorsGlowWhereTheyBitIn) {
  boss_->pose = ThirdBoss::kAttack;
  DrawBattle(1);  // their headings, from the way out
  for (Task* t = g_AnchorList->First(); t != g_AnchorList->ActiveSentinel(); t = t->next) {
    static_cast<Anchor*>(t)->action = 2;
  }
  CalmThirdBoss();
  EXPECT_EQ(boss_->pose, ThirdBoss::kNormal);
  DrawBattle(8);
  Expect("third_boss_anchors_released");
}

TEST_F(ThirdBossGoldenTest, AWarpedOutBossIsNotDrawn) {
  g_AnchorList->Clear();
  boss_->warping = 1;
  DrawBattle(1);
  plat::Image frame;
  ASSERT_TRUE(context_.Get()->ReadBackBuffer(frame));
  const plat::Image half = frontend_test::HalfSize(frame);
  // Only the plain field colour.
  for (int y = 0; y < half.height; y += 7) {
    for (int x = 0; x < half.width; x += 7) {
      ASSERT_EQ(half.ArgbAt(x, y) & 0x00FFFFFFu, 0x00203050u) << x << "," << y;
    }
  }
}

}  // namespace
