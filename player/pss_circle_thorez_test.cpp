/*
 * Checks the cone and its beams by calling Update and HitTest directly, so each test fixes the
 * exact number of charging and fading frames. The expected numbers follow from a cone that widens
 * by 4 a frame towards a span of 400 with a power of 900: 50 frames give a half width of 200,
 * which strikes nothing, and 51 give 204, which strikes. Tests that involve chance step NextRandom
 * once for each draw they expect and then ask RandomInStep.
 */
#include "player/pss_circle_thorez.h"

#include <gtest/gtest.h>

#include "core/command_input.h"
#include "player/sub_shot_test_fixture.h"

namespace {

class ThorezConeTest : public SubShotFixture {
 protected:
  void SetUp() override {
    SubShotFixture::SetUp();
    PlaceHeroine(3, 100.0f, 240.0f);
    cone_ = g_PlayerDate.thorezCircle;
    ASSERT_NE(cone_, nullptr);
    *g_DirectionFlags = DirectionFlags{};
  }
  // Runs Update alone, so a cone in state 4 would stay there until HitTest is called.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) cone_->Update();
  }
  // Charged for `frames` (pointing along +x) and let go: the release frame's
  // update and hit test.
  void Strike(int frames) {
    // The change to charging must be accepted, so the cone has to be at rest: a test that strikes
    // repeatedly must let the fade run out in between.
    EXPECT_EQ(SetSubShotState(cone_, 2), 1);
    Frames(frames);
    EXPECT_EQ(SetSubShotState(cone_, 4), 1);
    // Update comes before the hit test, as in a release frame, and must leave the charged corners
    // as they are.
    cone_->Update();
    cone_->HitTest();
  }
  PSSCircleThorez* cone_ = nullptr;
};

TEST_F(ThorezConeTest, SteeringTurnsFortyAtATimeAwayFromThePressedKeys) {
  struct Case {
    const char* name;
    DirectionFlags keys;  // up, down, right, left
    float start;
    float firstStep;
    float settles;
  };
  const Case cases[] = {
      {"right, round through 0", {0, 0, 1, 0}, 0.0f, 3560.0f, 1800.0f},
      {"left from straight back", {0, 0, 0, 1}, 1800.0f, 1840.0f, 0.0f},
      {"up", {1, 0, 0, 0}, 0.0f, 40.0f, 900.0f},
      {"down, round through 0", {0, 1, 0, 0}, 100.0f, 60.0f, 2700.0f},
      {"up and left", {1, 0, 0, 1}, 0.0f, 40.0f, 450.0f},
      {"up and right", {1, 0, 1, 0}, 3000.0f, 2960.0f, 1350.0f},
      {"down and right, round through 0", {0, 1, 1, 0}, 0.0f, 3560.0f, 2250.0f},
      {"down and left", {0, 1, 0, 1}, 900.0f, 860.0f, 3150.0f},
      {"up and down: up wins", {1, 1, 0, 0}, 0.0f, 40.0f, 900.0f},
      {"no key", {0, 0, 0, 0}, 1234.0f, 1234.0f, 1234.0f},
      {"snaps onto the target", {1, 0, 0, 0}, 920.0f, 900.0f, 900.0f},
  };
  for (const Case& c : cases) {
    float a = SteerCone(c.start, c.keys);
    EXPECT_EQ(a, c.firstStep) << c.name;
    // The longest turn is 1800, or 45 steps, so a hundred more steps both reach the target and
    // show that the cone then stays on it.
    for (int i = 0; i < 100; ++i) a = SteerCone(a, c.keys);
    EXPECT_EQ(a, c.settles) << c.name;
  }
}

TEST_F(ThorezConeTest, ChargingItWidensFlashesWhiteJustBeforeHalfItsSpanThenTurnsPale) {
  EXPECT_EQ(cone_->coneAngle, 0.0f);
  SetSubShotState(cone_, 2);
  Frames(49);
  EXPECT_EQ(cone_->coneHalfWidth, 196.0f);
  EXPECT_EQ(cone_->colour.red, 0.2f);
  // 49 steps of 0.0061 make 0.2989, just short of the flash; the next step passes 0.3.
  EXPECT_LT(cone_->colour.alpha, 0.3f);
  Frames(1);
  EXPECT_EQ(cone_->colour.alpha, 1.0f);
  EXPECT_EQ(cone_->colour.green, 1.0f);
  Frames(1);
  EXPECT_EQ(cone_->colour.alpha, 0.35f);
  EXPECT_EQ(cone_->colour.blue, 0.4f);
  // Apex on the heroine, the far end 1000 px along +x.
  EXPECT_EQ(cone_->spriteCorners.corner[0].x, 100.0f);
  EXPECT_EQ(cone_->spriteCorners.corner[3].y, 240.0f);
  EXPECT_FLOAT_EQ(cone_->spriteCorners.corner[1].x, 1100.0f);
  // The 51st frame brings the half width to 51 x 4 = 204.
  EXPECT_FLOAT_EQ(cone_->spriteCorners.corner[1].y, 240.0f - 204.0f);
  EXPECT_FLOAT_EQ(cone_->spriteCorners.corner[2].y, 240.0f + 204.0f);
  // It stops one step past its span.
  Frames(100);
  EXPECT_EQ(cone_->coneHalfWidth, 404.0f);
}

TEST_F(ThorezConeTest, LetGoAtHalfItsSpanItStrikesNothing) {
  // The target stands right on the cone's axis, so only the width can spare it.
  Target<EnemyTypeA>(g_EnemyTypeAList, 0, 500.0f, 240.0f);
  Strike(50);  // half width 200
  EXPECT_EQ(Durability(0), 1000.0f);
  EXPECT_EQ(cone_->state, 5);
  // This fading frame finds no hit, so it must request no sound and draw no random number.
  Frames(1);
  EXPECT_EQ(g_SoundRequest[1], 0);
  EXPECT_TRUE(RandomInStep());
}

TEST_F(ThorezConeTest, WideEnoughItStrikesOnceThenTheFadePlaysTheVoiceAndEndsInNineFrames) {
  Target<EnemyTypeA>(g_EnemyTypeAList, 0, 500.0f, 240.0f);
  Record(0).farDefence = 100;
  Strike(51);
  // 1000 less the power of 900 reduced by the far defence of 100.
  EXPECT_EQ(Durability(0), 200.0f);
  EXPECT_EQ(cone_->state, 5);
  EXPECT_EQ(cone_->hitFlag, 1);
  EXPECT_EQ(g_PSSThorezList->Count(), 1);
  EXPECT_EQ(g_SoundRequest[1], 0);  // nothing sounds in the strike itself
  cone_->HitTest();                 // nor does it strike again
  EXPECT_EQ(Durability(0), 200.0f);
  Frames(1);
  EXPECT_EQ(cone_->hitFlag, 0);
  EXPECT_EQ(g_SoundRequest[1], 2);
  for (int i = 0; i < 3; ++i) NextRandom();  // the strike's spark: its countdown and offset
  EXPECT_EQ(g_VoiceRequestClip[0], 3 + static_cast<int>(NextRandom() % 3u));
  EXPECT_TRUE(RandomInStep());
  EXPECT_EQ(g_SoundRequest[4], 1);
  // With the frame above this makes eight fading frames, which leave an alpha of 0.03; the ninth
  // ends the fade.
  Frames(7);
  EXPECT_EQ(cone_->state, 5);
  Frames(1);
  EXPECT_EQ(cone_->state, 0);
  EXPECT_EQ(cone_->coneHalfWidth, 0.0f);
  EXPECT_EQ(SetSubShotState(cone_, 2), 1);
}

TEST_F(ThorezConeTest, OnlyATargetWhoseCentreLiesInsideIsStruckAndTakesItsDamage) {
  // At 500 px along the cone it is 102 px wide on each side.
  struct Case {
    const char* name;
    float y;
    int action;
    int charge;
    int farDefence;
    float left;
  };
  // The heroine is at x 100 and the targets at x 600, so the cone is 204 x 500 / 1000 = 102 wide
  // there: 110 off the axis is outside and 95 inside.
  const Case cases[] = {
      {"box touches, centre outside", 240.0f + 110.0f, 0, 0, 100, 1000.0f},
      {"inside, less the far defence", 240.0f + 95.0f, 0, 0, 100, 200.0f},
      {"counter action: full power", 240.0f, 6, 0, 100, 100.0f},
      {"charging: ten", 240.0f, 1, 1, 100, 990.0f},
      {"defence above the power: nothing", 240.0f, 0, 0, 1000, 1000.0f},
  };
  for (const Case& c : cases) {
    Record(0).durability = 1000.0f;
    Record(0).farDefence = static_cast<std::int16_t>(c.farDefence);
    // The cases share one record, so charges set by an earlier case must be wiped.
    Record(0).charge = {};
    Record(0).charge[static_cast<std::size_t>(c.action)] = c.charge;
    EnemyTypeA* e = Target<EnemyTypeA>(g_EnemyTypeAList, 0, 600.0f, c.y);
    e->action = c.action;
    Strike(51);
    EXPECT_EQ(Durability(0), c.left) << c.name;
    // More than the nine frames a fade needs after a hit, so the next case can charge again. The
    // list is then cleared, or the old target would be struck as well.
    Frames(20);
    g_EnemyTypeAList->Clear();
  }
}

TEST_F(ThorezConeTest, EveryStruckTargetIsDamagedThoughOnlyThirtyTwoBeamsCanShow) {
  // The targets stand in a row on the axis from x 300 to 630, all inside the cone, so each loses
  // the full 900.
  for (int i = 0; i < 34; ++i) Target<EnemyTypeA>(g_EnemyTypeAList, i, 300.0f + 10.0f * static_cast<float>(i), 240.0f);
  Strike(60);
  EXPECT_EQ(g_PSSThorezList->Count(), 32);
  for (int i = 0; i < 34; ++i) EXPECT_EQ(Durability(i), 100.0f) << i;
}

TEST_F(ThorezConeTest, InStageOneAGhostIsPassed) {
  EnemyTypeD* ghost = Target<EnemyTypeD>(g_EnemyTypeDList, 0, 500.0f, 240.0f);
  // The ghost stands where the other tests strike an ordinary target, so only this flag can
  // explain the miss.
  ghost->intangible = 1;
  Strike(51);
  EXPECT_EQ(Durability(0), 1000.0f);
  EXPECT_EQ(cone_->hitFlag, 0);
}

TEST(ThorezBeamTest, TheBeamPointsAtTheTargetAndAStrikeOnItsOwnStartGoesAlongX) {
  struct Case {
    float dx, dy;
    int angle;
  };
  // Screen y grows downwards, so (0, 1) gives 900. For (3, 4) the 53.13 degrees are cut to 531
  // tenths.
  const Case cases[] = {{1, 0, 0},   {0, 1, 900},     {-1, 0, 1800}, {0, -1, 2700},
                        {1, 1, 450}, {-1, -1, 2250}, {3, 4, 531},   {0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(BeamAngle(100.0f, 100.0f, 100.0f + c.dx, 100.0f + c.dy), c.angle) << c.dx << "," << c.dy;
  }
}

class ThorezBeamLife : public SubShotFixture {};

TEST_F(ThorezBeamLife, ABeamIsSixPixelsWideAThousandLongAndGoneOnItsFortyFirstUpdate) {
  auto* beam = ::new (PSSThorez::PoolTake()) PSSThorez(100.0f, 200.0f, 400.0f, 200.0f);
  EXPECT_FLOAT_EQ(beam->corners.corner[0].x, 100.0f);
  // The beam runs level, so its 6 px width shows as 3 px above and below y 200.
  EXPECT_FLOAT_EQ(beam->corners.corner[0].y, 197.0f);
  EXPECT_FLOAT_EQ(beam->corners.corner[3].y, 203.0f);
  EXPECT_FLOAT_EQ(beam->corners.corner[1].x, 1100.0f);
  EXPECT_FLOAT_EQ(beam->corners.corner[1].y, 197.0f);
  EXPECT_FLOAT_EQ(beam->corners.corner[2].y, 203.0f);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(beam->Update(), 1);
  // 24 updates of 0.0125 use up the plain pass's 0.3.
  EXPECT_NEAR(beam->colour.alpha, 0.0f, 1e-6);
  for (int i = 24; i < 40; ++i) EXPECT_EQ(beam->Update(), 1);
  EXPECT_EQ(beam->frame, 40);
  EXPECT_EQ(beam->Update(), 0);
  // Update only returns 0 and frees nothing, so the test gives the slot back itself.
  DeleteTask(beam);
}

}  // namespace
