/*
 * Drives one circle by hand through charge, release, fade and dismissal, then checks what its hits
 * take from targets placed around it. Tests count updates from a known start, so radii, angles and
 * alphas follow from the step sizes. The hit tests begin with a circle already released and
 * compare the durability left with the starting 1000.
 */
#include "player/pss_circle_lapis.h"

#include <gtest/gtest.h>

#include "player/sub_shot_test_fixture.h"

#include "boss/fourth_boss.h"
namespace {

// Starts each test with heroine 2 at (320, 240) and her circle at rest. The null check in SetUp
// stops a test before it could use a missing circle.
class LapisCircleTest : public SubShotFixture {
 protected:
  void SetUp() override {
    SubShotFixture::SetUp();
    PlaceHeroine(2, 320.0f, 240.0f);
    circle_ = g_PlayerDate.lapisCircle;
    ASSERT_NE(circle_, nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) circle_->Update();
  }
  // Charged for `frames` and let go where the heroine is.
  void Release(int frames) {
    EXPECT_EQ(SetSubShotState(circle_, 2), 1);
    Frames(frames);
    EXPECT_EQ(SetSubShotState(circle_, 3), 1);
    // State 3 lasts one update, which settles on 4 or 5 without fading yet, so fades are counted
    // from after Release.
    circle_->Update();
  }
  PSSCircleLapis* circle_ = nullptr;
};

TEST_F(LapisCircleTest, AtRestItIsAPointOnTheHeroineWithItsParameters) {
  EXPECT_EQ(circle_->state, 0);
  EXPECT_EQ(circle_->power, 10.0f);
  EXPECT_EQ(circle_->fadeStep, 1.0f / 400.0f);
  circle_->Init();
  EXPECT_EQ(circle_->spriteCorners.corner[2].x, 320.0f);
  EXPECT_EQ(circle_->addColour.alpha, 0.4f);
  Frames(10);
  EXPECT_EQ(circle_->orbitRadius, 0.0f);  // nothing happens at rest
}

TEST_F(LapisCircleTest, ChargingItGrowsAroundHerTurnsAndPulses) {
  SetSubShotState(circle_, 2);
  Frames(1);
  EXPECT_EQ(circle_->orbitRadius, 0.8f);
  EXPECT_EQ(circle_->hitRadius, 0.8f * 0.65f);
  EXPECT_EQ(circle_->spinAngle, 50.0f);
  EXPECT_EQ(circle_->pulse, 1);
  const QuadCorners square = SpunSquare(320.0f, 240.0f, 50.0f, 0.8f);
  EXPECT_EQ(circle_->spriteCorners.corner[1].x, square.corner[1].x);
  EXPECT_EQ(circle_->boxCorners.corner[2].y, 240.0f + circle_->hitRadius);
  Frames(8);
  EXPECT_EQ(circle_->spinAngle, 451.0f);  // 450 is moved on by one
  Frames(1);
  // Colours are set before the pulse moves, so the tenth update shows the pulse of 9 left by the
  // ninth.
  EXPECT_FLOAT_EQ(circle_->addColour.red, 1.0f - 0.01f * 9.0f);
  EXPECT_FLOAT_EQ(circle_->colour.green, 0.5f - 0.005f * 9.0f);
  Frames(40);
  EXPECT_EQ(circle_->pulse, 50);
  EXPECT_EQ(circle_->pulseStep, -1);
  // Both radii stop one step past their bounds.
  Frames(600);
  // At 0.8 a frame, 400 takes about 500 updates; 650 have run, so growth has ended. Ranges are
  // used because the rounded sums are not exact.
  EXPECT_GT(circle_->orbitRadius, 400.0f);
  EXPECT_LE(circle_->orbitRadius, 400.8f);
  EXPECT_GT(circle_->hitRadius, 260.0f);
  EXPECT_LE(circle_->hitRadius, 260.52f);
  // It follows her.
  g_PlayerDate.position[0] = 100.0f;
  Frames(1);
  EXPECT_EQ(circle_->boxCorners.corner[0].x, 100.0f - circle_->hitRadius);
}

TEST_F(LapisCircleTest, LetGoTooSoonItOnlyFadesWithinEightFrames) {
  Target<EnemyTypeA>(g_EnemyTypeAList, 0, 320.0f, 240.0f);
  Release(10);  // radius 8
  EXPECT_EQ(circle_->state, 5);
  EXPECT_EQ(circle_->fadeStep, 0.05f);
  // No voice, no effect and no random number drawn: those belong to a full release.
  EXPECT_EQ(g_SoundRequest[1], 0);
  EXPECT_EQ(g_SoundRequest[4], 0);
  EXPECT_TRUE(RandomInStep());
  EXPECT_EQ(SetSubShotState(circle_, 2), 0);
  circle_->HitTest();
  EXPECT_EQ(Durability(0), 1000.0f);
  // 0.4 - 7 * 0.05 leaves 0.05, so the eighth update ends it.
  Frames(7);
  EXPECT_EQ(circle_->state, 5);
  EXPECT_GT(circle_->addColour.red, 0.5f);  // red while it fades
  EXPECT_EQ(circle_->addColour.green, 0.0f);
  EXPECT_EQ(circle_->addColour.blue, 0.0f);
  Frames(1);
  EXPECT_EQ(circle_->state, 0);
}

TEST_F(LapisCircleTest, LetGoLateItStaysWhereSheWasAndActsForItsSpan) {
  Release(100);  // radius 80
  EXPECT_EQ(circle_->state, 4);
  EXPECT_EQ(circle_->x, 320.0f);
  EXPECT_EQ(circle_->y, 240.0f);
  EXPECT_EQ(g_SoundRequest[1], 2);
  EXPECT_EQ(g_VoiceRequestClip[0], 3 + static_cast<int>(NextRandom() % 3u));
  EXPECT_EQ(g_SoundRequest[4], 1);
  EXPECT_EQ(circle_->addColour.alpha, 1.0f);
  EXPECT_EQ(circle_->colour.alpha, 0.5f);
  g_PlayerDate.position[0] = 100.0f;
  g_PlayerDate.position[1] = 100.0f;
  // On paper 400 steps of 1 / 400 use up the alpha, but the rounded sum stays just above zero, so
  // the state changes one update later.
  Frames(400);
  EXPECT_EQ(circle_->state, 4);
  const QuadCorners square = SpunSquare(320.0f, 240.0f, circle_->spinAngle, 80.0f);
  EXPECT_NEAR(circle_->spriteCorners.corner[0].x, square.corner[0].x, 0.01f);
  EXPECT_EQ(circle_->addColour.green, 0.0f);
  Frames(1);  // alpha 1 - 401 / 400
  EXPECT_EQ(circle_->state, 0);
  EXPECT_EQ(circle_->orbitRadius, 0.0f);
}

TEST_F(LapisCircleTest, DismissedItGoesToHerAndFades) {
  g_PlayerDate.position[0] = 50.0f;
  circle_->Dismiss();
  EXPECT_EQ(circle_->state, 5);
  EXPECT_EQ(circle_->x, 50.0f);
  Frames(7);
  EXPECT_EQ(circle_->state, 5);
  Frames(1);
  EXPECT_EQ(circle_->state, 0);
}

// Adds a circle charged for 200 updates: drawn radius 160, touch radius 160 * 0.65 = 104. The
// effect request is cleared so that a 2 found later comes from a hit.
class LapisHitTest : public LapisCircleTest {
 protected:
  void SetUp() override {
    LapisCircleTest::SetUp();
    Release(200);  // touch radius 104 around (320, 240)
    g_SoundRequest[5] = 0;
  }
};

TEST_F(LapisHitTest, EveryTargetInsideLosesThePowerEachFrameAndAHardOneShieldsTheRestOfItsList) {
  Target<EnemyTypeA>(g_EnemyTypeAList, 0, 330.0f, 240.0f);
  Target<EnemyTypeA>(g_EnemyTypeAList, 1, 340.0f, 240.0f);
  Target<EnemyTypeA>(g_EnemyTypeAList, 2, 350.0f, 240.0f);
  Target<EnemyTypeB>(g_EnemyTypeBList, 3, 360.0f, 240.0f);
  Target<EnemyTypeA>(g_EnemyTypeAList, 4, 600.0f, 240.0f);  // out of reach
  Record(1).farDefence = 200;
  circle_->HitTest();
  circle_->HitTest();
  EXPECT_EQ(Durability(0), 980.0f);
  EXPECT_EQ(Durability(1), 1000.0f);
  EXPECT_EQ(Durability(2), 1000.0f);  // behind the hard one in its list
  EXPECT_EQ(Durability(3), 980.0f);   // another list
  EXPECT_EQ(Durability(4), 1000.0f);
  // This is the value a hit posts, not a count: there were four hits.
  EXPECT_EQ(g_SoundRequest[5], 2);
}

TEST_F(LapisHitTest, AChargingTargetLosesOneAndAGhostIsPassed) {
  EnemyTypeD* charging = Target<EnemyTypeD>(g_EnemyTypeDList, 0, 330.0f, 240.0f);
  EnemyTypeD* ghost = Target<EnemyTypeD>(g_EnemyTypeDList, 1, 330.0f, 240.0f);
  // The mark at index 1 counts because the target's action is 1; the damage drops from 10 to 1.
  Record(0).charge[1] = 1;
  charging->action = 1;
  ghost->intangible = 1;
  circle_->HitTest();
  EXPECT_EQ(Durability(0), 999.0f);
  EXPECT_EQ(Durability(1), 1000.0f);
}

TEST_F(LapisHitTest, OnlyTargetsWithinFiftyPixelsOfTheFieldAreTested) {
  g_PSSCircleLapisList->Clear();
  g_PlayerTaskList->Clear();
  PlaceHeroine(2, 10.0f, 240.0f);
  // Clearing the lists removed the first circle, so the pointer must be taken again.
  circle_ = g_PlayerDate.lapisCircle;
  Release(200);
  // Both lie within the touch radius of 104, at 60 and 59 pixels from x = 10; the strict -50 bound
  // separates them.
  Target<EnemyTypeA>(g_EnemyTypeAList, 0, -50.0f, 240.0f);
  Target<EnemyTypeA>(g_EnemyTypeAList, 1, -49.0f, 240.0f);
  circle_->HitTest();
  EXPECT_EQ(Durability(0), 1000.0f);
  EXPECT_EQ(Durability(1), 990.0f);
}

TEST_F(LapisHitTest, InStageFourIllusoryTargetsAndASecondBodyNotYetComeUpAreSafe) {
  g_Stage = 4;
  g_GameState = GameState::BossBattle;
  MakeRoom<FourthBoss>(&g_FourthBossList, 3);
  Target<EnemyTypeA>(g_EnemyTypeAList, 0, 330.0f, 240.0f);
  Record(0).illusory = 1;
  Target<FourthBoss>(g_FourthBossList, 1, 330.0f, 240.0f);
  Target<FourthBoss>(g_FourthBossList, 2, 330.0f, 240.0f);
  Target<FourthBoss>(g_FourthBossList, 3, 330.0f, 240.0f);
  // The two bodies of kind 9 differ in the top byte of their colour: 0x80 is passed over, 0xFF is
  // hit.
  Record(2).kind = 9;
  Record(2).colour = static_cast<std::int32_t>(0x80FFFFFFu);
  Record(3).kind = 9;
  Record(3).colour = static_cast<std::int32_t>(0xFFFFFFFFu);
  circle_->HitTest();
  EXPECT_EQ(Durability(0), 1000.0f);
  EXPECT_EQ(Durability(1), 990.0f);
  EXPECT_EQ(Durability(2), 1000.0f);
  EXPECT_EQ(Durability(3), 990.0f);
}

TEST_F(LapisHitTest, ACentipedesFirstSegmentBearsItsDamageAndTheBodyTakesOne) {
  g_Stage = 5;
  MakeRoom<Centipede>(&g_CentipedeList, 4);
  Centipede* headA = Target<Centipede>(g_CentipedeList, 0, 600.0f, 400.0f);  // out of reach
  Centipede* bodyA = Target<Centipede>(g_CentipedeList, 1, 330.0f, 240.0f);
  Centipede* headB = Target<Centipede>(g_CentipedeList, 2, 340.0f, 240.0f);
  headA->chainId = bodyA->chainId = 1;
  headB->chainId = 2;
  bodyA->segmentIndex = 1;
  circle_->HitTest();
  // The body hit takes 1 from record 0 although that head is out of reach; the second chain's head
  // loses 10 from its own record.
  EXPECT_EQ(Durability(0), 999.0f);
  EXPECT_EQ(Durability(1), 1000.0f);
  EXPECT_EQ(Durability(2), 990.0f);
}

TEST_F(LapisHitTest, NothingIsTestedOutsideTheSixStagesOrWhenNotActive) {
  Target<EnemyTypeA>(g_EnemyTypeAList, 0, 330.0f, 240.0f);
  // The circle is still active here, so the stage alone stops the hits; the second half restores a
  // valid stage and changes the state.
  g_Stage = 7;
  circle_->HitTest();
  EXPECT_EQ(Durability(0), 1000.0f);
  g_Stage = 1;
  circle_->Dismiss();
  circle_->HitTest();
  EXPECT_EQ(Durability(0), 1000.0f);
}

}  // namespace
