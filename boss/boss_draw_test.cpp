// Golden frames of the first boss's draw, with the generated pack's
// pictures: a charging dash with its afterimages, aura and letter, and the
// counter stance blinking red under its letter.
#include <gtest/gtest.h>

#include <string>

#include "boss/boss.h"
#include "boss/boss_test_support.h"

namespace {

class BossDrawTest : public boss_test::BossGoldenTest {
 protected:
  void SetUp() override {
    BossGoldenTest::SetUp();
    record_ = boss_test::BossRecord();
    record_.startX = 320.0f;
    record_.startY = 240.0f;
    boss_ = NewBoss(record_, 0);
    boss_->UpdatePlacement();
    // Come from the right along a slight slope.
    for (std::size_t i = 0; i < boss_->trail.size(); ++i) {
      boss_->trail[i][0] = 320.0f + 14.0f * static_cast<float>(i + 1);
      boss_->trail[i][1] = 240.0f - 3.0f * static_cast<float>(i + 1);
    }
    boss_->facingLeft = 1;
  }
  void Draw(int frames) {
    Frames(frames, [this] { boss_->Draw(context_, resources_); });
  }
  // Frames as the game steps them: the pose, then the draw.
  void Play(int frames) {
    Frames(frames, [this] {
      StepBossPoses();
      boss_->Draw(context_, resources_);
    });
  }
  Enemy record_;
  Boss* boss_ = nullptr;
};

TEST_F(BossDrawTest, AChargingDashWithItsAfterimagesAuraAndLetter) {
  boss_->action = 1;
  boss_->drawnAction = 1;
  boss_->pose = Boss::kCharge;
  boss_->definition->charge[1] = 1;
  boss_->chargePending = 1;
  Draw(4);
  EXPECT_EQ(boss_->chargeAnimFrame, 4);
  EXPECT_EQ(boss_->auraFrame, 4);
  Expect("boss_charging_dash");
}

TEST_F(BossDrawTest, TheCounterStanceBlinksUnderItsLetter) {
  boss_->action = 6;
  boss_->drawnAction = 6;
  boss_->pose = Boss::kCharge;
  boss_->counterFlash = 0;
  boss_->counterAnimFrame = 19;
  Draw(1);
  EXPECT_EQ(boss_->counterFlash, 1);
  EXPECT_EQ(boss_->counterAnimFrame, 20);
  Expect("boss_counter_stance");
  // Ten frames lit, ten dark.
  Draw(9);
  EXPECT_EQ(boss_->counterFlash, -10);
}

TEST_F(BossDrawTest, TheSwordPoseHoldsItsLastFrameAndTurnsToTheStopPose) {
  boss_->action = 3;
  boss_->drawnAction = 3;
  boss_->pose = Boss::kSword;
  boss_->animCounter = 0;
  // Drawing moves nothing of it: the sword action waits for the stop pose,
  // so a frame not drawn is the same game.
  Draw(60);
  EXPECT_EQ(boss_->pose, Boss::kSword);
  EXPECT_EQ(boss_->animCounter, 0);
  Play(49);
  EXPECT_EQ(boss_->pose, Boss::kSword);
  Play(1);
  EXPECT_EQ(boss_->pose, Boss::kStop);
  EXPECT_EQ(boss_->animCounter, 0);
}

}  // namespace
