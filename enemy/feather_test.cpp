/*
 * Checks feathers and black holes against real pools, with the heroine placed by hand. Random
 * values are tested by running a second generator from the same seed beside the enemy one, and
 * movement by calling Update a known number of times. Feathers and holes meet only through the
 * global lists, which the fixture fills in SetUp and empties in TearDown.
 */
#include "enemy/feather.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "enemy/black_hole.h"
#include "enemy/bullet_test_pools.h"
#include "enemy/enemy_task.h"
#include "world/effects.h"

namespace {

class FeatherTest : public BulletPoolsTest {
 protected:
  void SetUp() override {
    BulletPoolsTest::SetUp();
    Make(feathers_, g_FeatherList, sizeof(Feather), 20);
    Make(holes_, g_BlackHoleList, sizeof(BlackHole), 5);
    Make(particles_, g_PhotonParticleList, sizeof(PhotonParticle), 50);
    g_Difficulty = 3;
    g_TimeStep = 1;
    g_Paused = 0;
  }
  void TearDown() override {
    // The lists are emptied while the globals still point at them, and only then set to null, so
    // no later test finds a pool that died with this fixture.
    for (TaskList* list : {g_FeatherList, g_BlackHoleList, g_PhotonParticleList}) list->Clear();
    g_FeatherList = g_BlackHoleList = g_PhotonParticleList = nullptr;
    BulletPoolsTest::TearDown();
  }
  // The slot is not tested for null, so a test must stay within the 20 feathers of the pool.
  static Feather* NewFeather(float x, float y) { return ::new (Feather::PoolTake()) Feather(x, y, 3.0f, 0.2f); }
  static void Heroine(float x, float y) {
    g_PlayerDate.position[0] = x;
    g_PlayerDate.position[1] = y;
  }
  std::unique_ptr<TaskList> feathers_, holes_, particles_;
};

// The replay follows the constructor's draws one by one: size first, then Scatter's picture side,
// sprite angle, direction, start, turn, spin and radius. Reordering them in Feather breaks this
// test even if the ranges stay the same.
TEST_F(FeatherTest, AFeatherTakesItsSwingFromTheEnemyGeneratorInOrder) {
  g_EnemyRandom.Seed(77);
  Random r;
  r.Seed(77);
  Feather* f = NewFeather(200.0f, 100.0f);
  const float s = static_cast<float>(r.Next() % 50u) / 100.0f + 0.5f;
  EXPECT_EQ(f->halfWidth, 32.0f * s);
  EXPECT_EQ(f->hitHalfHeight, 7.0f * s);
  EXPECT_EQ(f->spinRadius, static_cast<int>(std::sqrt(2.0f * (32.0f * s) * (32.0f * s))));
  EXPECT_EQ(f->featherAttack, 80.0f);
  EXPECT_EQ(f->mirrored, static_cast<int>(r.Next() & 1u));
  EXPECT_EQ(f->spriteAngle, static_cast<float>(r.Next() % 3599u));
  const float rate = (r.Next() & 1u) != 0 ? -3.0f : 3.0f;
  EXPECT_EQ(f->swingRate, rate);
  const auto start = static_cast<float>(r.Next() % 500u);
  const auto turn = static_cast<float>(r.Next() % 500u);
  EXPECT_EQ(f->arcStartAngle, start + (rate < 0.0f ? 1000.0f : 300.0f));
  EXPECT_EQ(f->turnAngle, turn + (rate < 0.0f ? 300.0f : 1000.0f));
  EXPECT_EQ(f->spinStep, static_cast<float>(r.Next() % 10u));
  EXPECT_EQ(f->arcRadius, static_cast<float>(r.Next() % 100u + 100u));
  // Both generators give the same next value only if the feather drew exactly as often as the
  // replay.
  EXPECT_EQ(g_EnemyRandom.Next(), r.Next());

  // It swings on its arc and sinks by its drift.
  EXPECT_EQ(f->Update(), 1);
  EXPECT_EQ(f->x, 200.0f);
  EXPECT_EQ(f->y, 100.0f);
  f->Update();
  const float theta = rate * 1.0f + f->arcStartAngle;
  EXPECT_EQ(f->phaseValue[0], theta);
  const float R = f->arcRadius;
  EXPECT_EQ(f->x, 200.0f + (R * CosTenths(theta) - R * CosTenths(f->arcStartAngle)));
  EXPECT_EQ(f->y, 100.0f + (R * SinTenths(theta) - R * SinTenths(f->arcStartAngle)) + 0.2f);
}

TEST_F(FeatherTest, KnockBackSpeedAndLengthFollowTheDistance) {
  struct Case {
    float distance;
    float speed;
    int frames;
  };
  // At distance 0 the length counts as 1: 199 x 0.02 + 8 = 11.98, and 19.9 truncates to 19 for 79
  // frames, with no direction. At 250 the terms change sign, giving 8 - 1 = 7 and 60 - 5 = 55. At
  // 700 the speed is 8 - 10 = -2.
  for (const Case& c : {Case{0.0f, 11.98f, 79}, Case{100.0f, 10.0f, 70}, Case{250.0f, 7.0f, 55},
                        Case{700.0f, -2.0f, 10}}) {
    Feather* f = NewFeather(300.0f + c.distance, 200.0f);
    Heroine(300.0f, 200.0f);
    f->KnockBack();
    EXPECT_EQ(f->knockedBack, 1);
    EXPECT_FLOAT_EQ(f->knockSpeed, c.speed) << c.distance;
    EXPECT_EQ(f->knockFrames, c.frames) << c.distance;
    EXPECT_EQ(f->knockDirX, c.distance == 0.0f ? 0.0f : 1.0f);
    EXPECT_EQ(f->knockDirY, 0.0f);
    DeleteTask(f);
  }
}

TEST_F(FeatherTest, AKnockedFeatherSlowsDownAndThenSwingsAnew) {
  Feather* f = NewFeather(400.0f, 200.0f);
  Heroine(300.0f, 200.0f);
  f->KnockBack();  // 10 pixels a frame for 70 frames
  f->Update();
  // The speed drops by 0.2 before the move, so the first step is 9.8 and not 10.
  EXPECT_FLOAT_EQ(f->x, 409.8f);
  g_TimeStep = 0;
  f->Update();  // the game stands: no move
  EXPECT_FLOAT_EQ(f->x, 409.8f);
  g_TimeStep = 1;
  // One of the 70 frames is used and the standing one does not count, so 68 more leave exactly 1.
  for (int i = 0; i < 68; ++i) f->Update();
  EXPECT_EQ(f->knockedBack, 1);
  EXPECT_EQ(f->knockFrames, 1);
  f->Update();
  EXPECT_EQ(f->knockedBack, 0);
  EXPECT_EQ(f->arcStartX, f->x);

  // Far away the speed turns negative and is held at 0.
  Heroine(1100.0f, 200.0f);
  Feather* far = NewFeather(400.0f, 200.0f);
  far->KnockBack();
  EXPECT_EQ(far->knockDirX, -1.0f);
  far->Update();
  EXPECT_EQ(far->knockSpeed, 0.0f);
  EXPECT_EQ(far->x, 400.0f);
}

TEST_F(FeatherTest, AFeatherLeavesByTheSidesAndTheBottomOnly) {
  struct Case {
    float x, y;
    int kept;
  };
  for (const Case& c : {Case{689.0f, 100.0f, 0}, Case{-50.0f, 100.0f, 0}, Case{300.0f, 529.0f, 0},
                        Case{300.0f, -900.0f, 1}, Case{688.0f, 528.0f, 1}}) {
    Feather* f = NewFeather(c.x, c.y);
    // Without drift, and at time 0, the first update tests exactly the given position. The limits
    // themselves already count as outside, and there is none at the top.
    f->drift = 0.0f;
    EXPECT_EQ(f->Update(), c.kept) << c.x << "," << c.y;
    DeleteTask(f);
  }
}

TEST_F(FeatherTest, ABlackHoleOpensPullsAndClosesOnItsTimeline) {
  ::new (BlackHole::PoolTake()) BlackHole(300.0f, 200.0f, 2.0f, 100);
  auto* h = static_cast<BlackHole*>(g_BlackHoleList->First());
  EXPECT_EQ(h->halfWidth, 181.01933598375618f);
  Heroine(400.0f, 200.0f);
  std::vector<int> pictures;
  int frames = 0;
  while (h->Update() == 1) {
    ++frames;
    // Samples frames 1, 9, 17 and so on, so pictures[5] is frame 41, just after the 40 frames of
    // opening.
    if (frames % 8 == 1) pictures.push_back(h->Picture());
    ASSERT_LT(frames, 1000);
  }
  // 40 appearing, 100 pulling, 40 fading (the 40th deletes).
  EXPECT_EQ(frames, 179);
  // The heroine starts 100 away and is drawn 2 a frame, so 50 of the 100 pulling frames are
  // enough.
  EXPECT_EQ(g_PlayerDate.position[0], 300.0f);  // pulled into the hole, held there
  EXPECT_EQ(pictures.front(), 0);
  EXPECT_EQ(pictures[5], 5);
  EXPECT_EQ(pictures.back(), 0);
}

TEST_F(FeatherTest, ABlackHoleDrawsFeathersInAndSwallowsTheNearOnes) {
  auto* h = ::new (BlackHole::PoolTake()) BlackHole(300.0f, 200.0f, 2.0f, 50);
  // Skips the opening, so the very first update already pulls.
  h->holeState = BlackHole::kActive;
  Heroine(300.0f, 400.0f);
  Feather* farOne = NewFeather(500.0f, 200.0f);  // 200 away: drawn in
  farOne->arcStartX = 500.0f;
  farOne->arcStartY = 200.0f;
  NewFeather(350.0f, 200.0f);  // within 100: swallowed
  g_Random.Seed(3);
  h->Update();
  EXPECT_EQ(g_FeatherList->Count(), 1);
  // The pull of 2 shifts the arc's start and not x, because a swinging feather computes x from
  // that start in each update.
  EXPECT_EQ(farOne->arcStartX, 498.0f);
  EXPECT_EQ(g_PhotonParticleList->Count(), 5);
  EXPECT_EQ(g_PlayerDate.position[1], 398.0f);
  // Standing still: nothing is pulled, but the squares keep turning.
  g_TimeStep = 0;
  const float angle = h->spriteAngle;
  h->Update();
  EXPECT_EQ(g_PlayerDate.position[1], 398.0f);
  EXPECT_NE(h->spriteAngle, angle);
}

}  // namespace
