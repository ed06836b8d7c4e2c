#include "boss/second_boss_rocket_punch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "boss/boss_test_support.h"
#include "boss/second_boss.h"
#include "boss/second_boss_butterfly.h"
#include "world/effects.h"

namespace {

using namespace boss_test;

// A fist of size 1 flying left at `speed`; step 1 (its burst) butterflies
// at 1 pixel a frame on a heading that the rings turn.
void FistCells(BulletSpec (&cells)[2], float speed) {
  cells[0] = BulletSpec{};
  cells[1] = BulletSpec{};
  cells[0].kind = kKindRocketPunch;
  cells[0].size = 1.0f;
  cells[0].speed = speed;
  cells[0].moveShape = {kShapeMeander, 2};
  cells[0].moveTarget = kTargetAngle;
  cells[0].targetX = 180.0f;
  cells[0].change = 1;
  cells[0].colour = 0xFFFFFFFFu;
  cells[1].kind = kKindButterfly;
  cells[1].speed = 1.0f;
  cells[1].moveShape = {kShapeMeander, 2};
  cells[1].moveTarget = kTargetAngle;
}

class RocketPunchTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    g_Stage = 2;
    g_Difficulty = 2;
  }
  static RocketPunch* Fist(float x, float y, float speed) {
    BulletSpec cells[2];
    FistCells(cells, speed);
    cells[0].originX = x;  // an emitter's cells start where the shot is fired
    cells[0].originY = y;
    return ::new (RocketPunch::PoolTake()) RocketPunch(x, y, cells, 0.0f);
  }
  // Moves the fist as the stage does; the frame number of its end, or 0.
  static int Fly(RocketPunch*& fist, int frames) {
    for (int f = 1; f <= frames; ++f) {
      if (fist->Move() == 0) {
        DeleteTask(fist);
        fist = nullptr;
        return f;
      }
    }
    return 0;
  }
  static SecondBoss* BossAt(int fromEnd, float x, float y) {
    Enemy& record = Tail(fromEnd);
    record.startX = x;
    record.startY = y;
    SecondBoss* b = NewSecondBoss(record, 0);
    b->UpdatePlacement();
    return b;
  }
};

TEST_F(RocketPunchTest, TheBurstTableAndTheTurnHoldTheirDifficulty) {
  struct Row {
    int difficulty, rings, perRing;
    float speed, acceleration;
  } rows[] = {{0, 3, 8, 0.1f, 0.0f},     {1, 3, 8, 0.1f, 0.0f},    {2, 4, 18, 0.2f, 0.0f},
              {3, 6, 24, 0.3f, 0.01f},   {4, 7, 36, 0.5f, 0.03f},  {5, 7, 36, 0.5f, 0.03f}};
  const float boosts[6] = {0.1f, 0.1f, 0.3f, 0.5f, 1.0f, 1.0f};
  for (const Row& r : rows) {
    const PunchBurst b = PunchBurstFor(r.difficulty);
    EXPECT_EQ(b.rings, r.rings) << r.difficulty;
    EXPECT_EQ(b.perRing, r.perRing) << r.difficulty;
    EXPECT_EQ(b.speedStep, r.speed) << r.difficulty;
    EXPECT_EQ(b.accelerationStep, r.acceleration) << r.difficulty;
    // The turn's speed-up, on a fist that has flown 60 frames.
    g_Difficulty = r.difficulty;
    g_RocketPunchList->Clear();
    PlaceHeroineAt(100.0f, 100.0f);
    RocketPunch* fist = Fist(600.0f, 400.0f, 1.0f);
    for (int f = 0; f < 60; ++f) fist->Move();
    EXPECT_FLOAT_EQ(fist->Current().acceleration, boosts[r.difficulty]) << r.difficulty;
  }
}

// Out along its step for 60 frames, then at the heroine from where it is,
// then four rings of 18 butterflies where she was at the turn.
TEST_F(RocketPunchTest, APathTurnAndBurst) {
  PlaceHeroineAt(300.0f, 400.0f);  // where it flies at first: out of reach
  RocketPunch* fist = Fist(400.0f, 240.0f, 2.0f);
  EXPECT_EQ(fist->halfWidth, 64.0f);
  EXPECT_EQ(fist->hitHalfWidth, 20.0f);
  EXPECT_EQ(fist->steps[0].kind, kKindRocketPunch);
  EXPECT_EQ(fist->markX, 300.0f);
  EXPECT_TRUE(fist->burstTemplate);
  for (int f = 1; f < 60; ++f) {
    fist->Move();
    EXPECT_EQ(fist->x, 400.0f - 2.0f * static_cast<float>(f - 1)) << f;
    EXPECT_NEAR(fist->y, 240.0f, 1e-3f);
  }
  PlaceHeroineAt(100.0f, 100.0f);
  fist->Move();  // its 60th frame: the turn
  EXPECT_EQ(fist->reaimed, 1);
  EXPECT_EQ(fist->charged, 1);
  EXPECT_EQ(fist->chargePending, 1);
  EXPECT_EQ(fist->frame, 1);
  EXPECT_EQ(fist->steps[0].originX, 282.0f);
  EXPECT_EQ(fist->steps[0].moveTarget, kTargetPlayer);
  EXPECT_FLOAT_EQ(fist->steps[0].acceleration, 0.3f);
  EXPECT_EQ(fist->markX, 100.0f);
  EXPECT_EQ(fist->markY, 100.0f);
  // She moves on; it still bursts where she was.
  PlaceHeroineAt(500.0f, 50.0f);
  Random probe;
  probe.Seed(1);
  const int texture = static_cast<int>(probe.Next() & 7u);
  // d = 2 t + 0.15 t^2 along the 229.6 pixels to the mark: within 10 on
  // both axes at t = 32.
  const int end = Fly(fist, 100);
  EXPECT_EQ(end, 32);
  ASSERT_EQ(g_ButterflyBulletList->Count(), 72);
  std::vector<std::string> rings;
  int i = 0;
  for (Task* t = g_ButterflyBulletList->First(); t != g_ButterflyBulletList->ActiveSentinel(); t = t->next, ++i) {
    const auto* b = static_cast<const ButterflyBullet*>(t);
    EXPECT_EQ(b->steps[0].kind, kKindButterfly);
    EXPECT_EQ(b->step, 1);
    EXPECT_NEAR(b->x, 100.0f, 10.0f);
    EXPECT_NEAR(b->y, 100.0f, 10.0f);
    EXPECT_FLOAT_EQ(b->steps[1].targetX, static_cast<float>((i % 18) * 20)) << i;
    if (i % 18 != 0) continue;
    char line[64];
    std::snprintf(line, sizeof line, "size %.1f speed %.1f picture %d", static_cast<double>(b->steps[1].size),
                  static_cast<double>(b->steps[1].speed), b->textureIndex);
    rings.push_back(line);
  }
  auto picture = [&](int k) { return std::to_string((texture + k) % 8); };
  EXPECT_EQ(rings, (std::vector<std::string>{"size 0.4 speed 1.0 picture " + picture(0),
                                             "size 0.5 speed 1.2 picture " + picture(1),
                                             "size 0.6 speed 1.4 picture " + picture(2),
                                             "size 0.7 speed 1.6 picture " + picture(3)}));
}

TEST_F(RocketPunchTest, NearTheHeroineAtLaunchItBurstsBeforeItsTurn) {
  PlaceHeroineAt(380.0f, 245.0f);
  RocketPunch* fist = Fist(400.0f, 240.0f, 2.0f);
  EXPECT_EQ(Fly(fist, 59), 7);  // x 388: 8 pixels short of her
  EXPECT_EQ(g_ButterflyBulletList->Count(), 72);
}

// A fist fast enough to step over its mark never bursts, and the field's
// edge does not remove it (its path stands still out there).
TEST_F(RocketPunchTest, AFistThatOvershootsFliesOnForever) {
  PlaceHeroineAt(310.0f, 245.0f);  // passed at x 325 and 300
  RocketPunch* fist = Fist(400.0f, 240.0f, 25.0f);
  EXPECT_EQ(Fly(fist, 59), 0);
  EXPECT_LT(fist->x + fist->halfWidth, 0.0f);
  EXPECT_EQ(g_RocketPunchList->Count(), 1);
  EXPECT_EQ(g_ButterflyBulletList->Count(), 0);
}

// A fist made from a bullet's lone step 0 has nothing to burst into: it
// ends at its mark and makes nothing (no draw is taken either).
TEST_F(RocketPunchTest, AFistFromALoneFirstStepBurstsIntoNothing) {
  PlaceHeroineAt(380.0f, 240.0f);
  BulletSpec steps[2];
  FistCells(steps, 2.0f);
  steps[0].originX = 400.0f;
  steps[0].originY = 240.0f;
  steps[1].originX = 400.0f;
  steps[1].originY = 240.0f;
  steps[1].size = 1.0f;
  RocketPunch* fist = RocketPunch::FromSpec(steps, 0);
  ASSERT_NE(fist, nullptr);
  EXPECT_FALSE(fist->burstTemplate);
  EXPECT_EQ(fist->steps[1].size, 0.0f);
  Random probe;
  probe.Seed(1);
  EXPECT_EQ(Fly(fist, 59), 7);
  EXPECT_EQ(g_ButterflyBulletList->Count(), 0);
  EXPECT_EQ(g_EnemyRandom.Next(), probe.Next());
  // From step 1 it carries its own template.
  RocketPunch* second = RocketPunch::FromSpec(steps, 1);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->burstTemplate);
  EXPECT_EQ(second->steps[0].kind, kKindRocketPunch);
}

// Returned, a fist aims at the last boss of the list and can only hit the
// first: here it flies away from the first and keeps flying.
TEST_F(RocketPunchTest, AReturnedFistAimsAtTheLastBossAndMissesTheFirst) {
  SecondBoss* first = BossAt(5, 300.0f, 240.0f);
  SecondBoss* last = BossAt(4, 500.0f, 300.0f);
  ASSERT_NE(last, nullptr);
  RocketPunch* fist = Fist(400.0f, 240.0f, 5.0f);
  fist->Move();
  fist->Reflect();
  EXPECT_EQ(fist->hostile, 0);
  EXPECT_EQ(fist->steps[0].targetX, 500.0f);
  EXPECT_EQ(fist->steps[0].targetY, 300.0f);
  EXPECT_EQ(Fly(fist, 200), 0);
  EXPECT_EQ(first->definition->durability, 1000.0f);
  EXPECT_GT(fist->x, 640.0f);
}

TEST_F(RocketPunchTest, AReturnedFistHitsTheBossForFiveHundred) {
  g_Random.Seed(5);
  Random probe;
  probe.Seed(5);
  const int clip = 10 + static_cast<int>(probe.Next() % 3u);
  SecondBoss* boss = BossAt(5, 300.0f, 240.0f);
  boss->rocketMode = 1;
  boss->animCounter = 50;
  RocketPunch* fist = Fist(405.0f, 240.0f, 5.0f);
  fist->Move();
  fist->Reflect();
  // 85 pixels (65 + 20) between the centres is a hit: x 400, 395, 390, 385.
  EXPECT_EQ(Fly(fist, 10), 4);
  EXPECT_EQ(boss->definition->durability, 500.0f);
  EXPECT_EQ(boss->counterRequest, 1);
  EXPECT_EQ(boss->rocketMode, 0);
  EXPECT_EQ(boss->animCounter, 0);
  EXPECT_EQ(g_ShakeFrames, 10);
  EXPECT_EQ(g_SoundRequest[kBossVoiceChannel], 3);
  EXPECT_EQ(g_VoiceRequestClip[1], clip);
  EXPECT_EQ(g_ExplosionList->Count(), 1);
  // The boss turns to its counter action on the engine's next check.
  boss->definition->actionEnabled[6] = 1;
  boss->Update();
  EXPECT_EQ(boss->action, 6);
  EXPECT_EQ(boss->counterAnimFrame, 0);
}

// The draw: a fist that stands shows no sprite (its animation waits) but
// its letters count on; the turn's charge sound is requested once.
TEST_F(RocketPunchTest, TheDrawTakesTheChargeAndCountsTheLetters) {
  RocketPunch* fist = Fist(400.0f, 240.0f, 0.0f);
  fist->prevPos = {fist->x, fist->y};
  fist->chargePending = 1;
  fist->charged = 1;
  DeviceContext context;
  RenderResources resources;
  fist->Draw(context, resources);
  EXPECT_EQ(fist->chargePending, 0);
  EXPECT_EQ(fist->chargeAnimFrame, 1);
  EXPECT_EQ(fist->counterAnimFrame, 65);
  EXPECT_EQ(fist->spriteFrame, 0);
  EXPECT_EQ(fist->auraFrame, 0);
  EXPECT_EQ(g_SoundRequest[22], 1);
  // Moving, its sprite and aura step.
  fist->x += 3.0f;
  fist->Draw(context, resources);
  EXPECT_EQ(fist->spriteFrame, 1);
  EXPECT_EQ(fist->auraFrame, 1);
  EXPECT_EQ(fist->chargeAnimFrame, 2);
  // With the effects off no sound is asked for.
  ClearSoundRequests();
  g_SoundEffectsOff = 1;
  fist->chargePending = 1;
  fist->Draw(context, resources);
  EXPECT_EQ(g_SoundRequest[22], 0);
  EXPECT_EQ(fist->chargeAnimFrame, 1);
}

}  // namespace
