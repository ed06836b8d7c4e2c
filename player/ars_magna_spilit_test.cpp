#include "player/ars_magna_spilit.h"

#include <gtest/gtest.h>

#include <new>

#include "core/trig_table.h"
#include "player/player_shot.h"
#include "player/player_test_fixture.h"

namespace {

class ArsMagnaSpilitTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    PlaceHeroine(2, 300.0f, 240.0f);
    g_SpiritFormationRequest = 0;
  }
  static ArsMagnaSpilit* Summon(std::int32_t type) {
    return ::new (ArsMagnaSpilit::PoolTake()) ArsMagnaSpilit(type, 40.0f);
  }
  // Updates until the phase changes; the number of updates it took.
  static int UntilPhaseChanges(ArsMagnaSpilit* s) {
    const std::int32_t phase = s->phase;
    int n = 0;
    while (s->phase == phase && n < 1000) {
      s->Update();
      ++n;
    }
    return n;
  }
};

// A first entry: 72 updates around her at radius 96, the touch reach
// growing from 16 by 2 a frame and the screen shaking; the next update
// ends the special (timer 1) and it closes in to its slot (19 updates of
// phase 3) and circles at radius 64 from then on, its orbit 100 below the
// slot angle.
TEST_F(ArsMagnaSpilitTest, AFirstEntrySpinsInThenClosesInAndCircles) {
  g_ArsMagnaTimer = 300;
  g_SpiritFormationRequest = 1;  // a re-entry clears it too
  ArsMagnaSpilit* s = Summon(1);
  EXPECT_EQ(s->orbitAngle, -100.0f);
  for (int i = 1; i <= 72; ++i) {
    g_ShakeFrames = 0;
    s->Update();
    ASSERT_EQ(s->phase, 1);
    EXPECT_EQ(g_ShakeFrames, 5);
  }
  EXPECT_EQ(s->orbitAngle, 3500.0f);
  EXPECT_NEAR(s->x, 300.0f + 96.0f * TableCos(3500), 0.001f);
  EXPECT_NEAR(s->reachCorners.corner[1].x - s->x, 71.0f * 2.0f + 16.0f, 0.001f);
  s->Update();
  EXPECT_EQ(s->phase, 3);
  EXPECT_EQ(s->frame, 1);
  EXPECT_EQ(g_ArsMagnaTimer, 1);
  EXPECT_EQ(g_SpiritFormationRequest, 0);
  s->Update();
  EXPECT_NEAR(s->x, 300.0f + 64.0f + 1.6f * 19.0f, 0.0001f);  // its slot on her right, closing in
  EXPECT_EQ(s->y, 240.0f);
  EXPECT_EQ(1 + UntilPhaseChanges(s), 20);  // 19 steps in, then the update that ends it
  EXPECT_EQ(s->phase, 2);
  EXPECT_EQ(s->orbitRadius, 64.0f);
  s->Update();
  EXPECT_EQ(s->orbitAngle, 3550.0f);
  EXPECT_NEAR(s->x, 300.0f + 64.0f * TableCos(3550), 0.001f);
}

// With the formation asked for, a circling spirit leaves only on the
// update where its orbit is exactly its slot angle; 20 updates later it
// starts its entry again (frame 1) and asks for the cut-in.
TEST_F(ArsMagnaSpilitTest, AFurtherUseGathersEachSpiritAtItsSlotAngle) {
  struct Case {
    std::int32_t type;
    float orbit;  // before the request
    int updates;  // until it leaves
  };
  for (const Case& c : {Case{1, 3500.0f, 2}, Case{2, 1850.0f, 71}, Case{3, 2650.0f, 1}, Case{4, 900.0f, 72}}) {
    SCOPED_TRACE(c.type);
    g_ArsMagnaSpilitList->Clear();
    g_ArsMagnaRequest = 0;
    ArsMagnaSpilit* s = Summon(c.type);
    s->phase = 2;
    s->orbitRadius = 64.0f;
    s->orbitAngle = c.orbit;
    g_SpiritFormationRequest = 1;
    EXPECT_EQ(UntilPhaseChanges(s), c.updates);
    EXPECT_EQ(s->phase, 4);
    for (int i = 0; i < 19; ++i) s->Update();
    EXPECT_EQ(s->phase, 4);
    EXPECT_EQ(g_ArsMagnaRequest, 0);
    s->Update();
    EXPECT_EQ(s->phase, 1);
    EXPECT_EQ(s->frame, 1);
    EXPECT_EQ(s->orbitRadius, 96.0f);
    EXPECT_EQ(g_ArsMagnaRequest, 1);
  }
}

// A marked spirit's entry ends in the wide formation: 19 updates moving
// out, then circling at radius 128; dismissed, it circles 20 more updates
// and is deleted.
TEST_F(ArsMagnaSpilitTest, AMarkedSpiritMovesOutAndIsLaterDismissed) {
  ArsMagnaSpilit* s = Summon(3);
  s->wideFormation = 1;
  s->frame = 72;
  s->Update();
  EXPECT_EQ(s->phase, 6);
  EXPECT_EQ(UntilPhaseChanges(s), 19 + 1);
  EXPECT_EQ(s->phase, 7);
  EXPECT_EQ(s->orbitRadius, 128.0f);
  s->Update();
  EXPECT_NEAR(s->y, 240.0f + 128.0f * TableSin(static_cast<long long>(s->orbitAngle)), 0.001f);
  s->phase = 5;
  s->frame = 0;
  int updates = 1;
  while (s->Update() != 0) ++updates;
  EXPECT_EQ(updates, 21);
}

// Each type strengthens her while it lives: type 2 her shot, type 3 her
// cross-range attack and reach, type 4 each speed mode's axis speeds by
// 0.5 with the diagonal speeds following; its deletion takes it back.
TEST_F(ArsMagnaSpilitTest, EachSpiritStrengthensHerUntilItIsDeleted) {
  const PlayerDate before = g_PlayerDate;
  ArsMagnaSpilit* spirits[4];
  for (std::int32_t type = 1; type <= 4; ++type) spirits[type - 1] = Summon(type);
  const PlayerDate& p = g_PlayerDate;
  EXPECT_EQ(p.shotPower, before.shotPower + 5.0f);
  EXPECT_EQ(p.meleePower, before.meleePower + 50.0f);
  EXPECT_EQ(p.meleeReach, before.meleeReach + 20.0f);
  for (int m = 0; m < 3; ++m) {
    EXPECT_EQ(p.speedX[m], before.speedX[m] + 0.5f);
    EXPECT_EQ(p.speedY[m], before.speedY[m] + 0.5f);
    EXPECT_EQ(p.speedDiagonal[m], static_cast<float>(p.speedX[m] * TableCos(450)));
  }
  EXPECT_EQ(spirits[1]->addColour.blue, 1.0f);
  EXPECT_EQ(spirits[1]->colour.alpha, 0.0f);
  EXPECT_EQ(spirits[1]->addColour.alpha, 0.5f);
  g_ArsMagnaSpilitList->Clear();
  EXPECT_EQ(p.shotPower, before.shotPower);
  EXPECT_EQ(p.meleePower, before.meleePower);
  EXPECT_EQ(p.meleeReach, before.meleeReach);
  for (int m = 0; m < 3; ++m) {
    EXPECT_EQ(p.speedX[m], before.speedX[m]);
    EXPECT_EQ(p.speedDiagonal[m], static_cast<float>(before.speedX[m] * TableCos(450)));
  }
}

// A spirit shot takes its slot from its own pool but flies in her shot
// list, sized 24 x 24 with a 12 x 12 hit box; it always gives its slot
// back to its own pool, and every one leaves her shot list before that
// pool goes.
TEST_F(ArsMagnaSpilitTest, SpiritShotsFlyWithHerShotsOnSlotsOfTheirOwn) {
  CreateHeroinePool(&g_SpilitBulletList);
  const int free = g_SpilitBulletList->FreeCount();
  ::new (PlayerShot::PoolTake()) PlayerShot(g_PlayerDate, 1);
  NewSpilitBullet(g_PlayerDate, 1, 2);
  NewSpilitBullet(g_PlayerDate, -1, 2);
  EXPECT_TRUE(g_SpilitBulletList->Empty());
  EXPECT_EQ(g_SpilitBulletList->FreeCount(), free - 2);
  ASSERT_EQ(g_PlayerShotList->Count(), 3);
  const auto* shot = static_cast<const SpilitBullet*>(g_PlayerShotList->First()->next);
  EXPECT_EQ(shot->list, g_SpilitBulletList);
  EXPECT_EQ(shot->halfWidth, 12.0f);
  EXPECT_EQ(shot->hitHalfWidth, 6.0f);
  EXPECT_EQ(shot->hitHalfHeight, 6.0f);
  EXPECT_EQ(shot->addColour.blue, 1.0f);
  EXPECT_EQ(shot->colour.alpha, 0.4f);
  DeleteTask(g_PlayerShotList->First()->next);
  EXPECT_EQ(g_SpilitBulletList->FreeCount(), free - 1);
  DestroyHeroinePool(&g_SpilitBulletList);
  EXPECT_EQ(g_SpilitBulletList, nullptr);
  ASSERT_EQ(g_PlayerShotList->Count(), 1);
  EXPECT_EQ(g_PlayerShotList->First()->list, g_PlayerShotList);
}

}  // namespace
