/*
 * Checks the main shots in two layers. The first fires whole volleys through PlayerTask::FireShot
 * and compares paths, angles and lifetimes with values worked out from the same sine tables. The
 * second places one shot and one enemy at chosen spots and checks contact, damage, sounds and
 * return fire through HitTest and HitPass. The expected figures rest on the fixture's player
 * values, among them a shot speed of 20, a power of 50 and a spread of 30 degrees.
 */
#include "player/player_shot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "player/player_test_fixture.h"

namespace {

// Fires volleys and hands back the shots without updating them, so each test controls the frame
// count itself. The pointers still belong to g_PlayerShotList, which the next volley clears.
class PlayerShotTest : public PlayerFixture {
 protected:
  // The shots of one volley, in firing order.
  std::vector<PlayerShot*> Volley(int heroine, float x, float y, int facing) {
    g_PlayerTaskList->Clear();
    g_PlayerShotList->Clear();
    PlayerTask* task = PlaceHeroine(heroine, x, y);
    // Has to be set before firing, because the shot copies the facing when it is created.
    g_PlayerDate.facing = facing;
    task->FireShot();
    std::vector<PlayerShot*> shots;
    for (TaskIter it(g_PlayerShotList); it.HasNext();) shots.push_back(static_cast<PlayerShot*>(it.Next()));
    return shots;
  }
};

TEST_F(PlayerShotTest, TheFirstHeroinesPairWeavesInMirrorImage) {
  const std::vector<PlayerShot*> shots = Volley(1, 100, 200, 1);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0]->variant, 0);
  EXPECT_EQ(shots[1]->variant, 1);
  // Origins: 64 ahead, 5 above and 5 below.
  EXPECT_EQ(shots[0]->startX, 164.0f);
  EXPECT_EQ(shots[0]->startY, 195.0f);
  EXPECT_EQ(shots[1]->startY, 205.0f);
  for (int n = 0; n < 5; ++n) {
    for (PlayerShot* s : shots) ASSERT_EQ(s->Update(), 1);
    // Half a turn ahead of the partner and wrapped to the table: n = 0 gives 1800, and n = 3 gives
    // 2400 + 1800 = 4200, which is 600.
    const double phase = (n * 800 + 1800) % 3600;
    EXPECT_EQ(shots[0]->x, 164.0f + 20.0f * n) << n;
    EXPECT_FLOAT_EQ(shots[0]->y, 195.0f + 10.0f * g_SinTable[static_cast<int>(phase)]) << n;
    EXPECT_FLOAT_EQ(shots[1]->y, 205.0f + 10.0f * g_SinTable[(n * 800) % 3600]) << n;
    // Half a turn apart: the offsets from the origins are mirror images.
    EXPECT_NEAR(shots[0]->y - 195.0f, -(shots[1]->y - 205.0f), 1e-4) << n;
    EXPECT_EQ(shots[0]->hitQuad.corner[0].x, shots[0]->x - 33.0f);
    EXPECT_EQ(shots[0]->spriteQuad.corner[2].y, shots[0]->y + 32.0f);
    // The position belongs to frame n, but the counter has already moved on when Update returns.
    EXPECT_EQ(shots[0]->frameCount, n + 1);
  }
}

TEST_F(PlayerShotTest, TheSecondHeroinesFanOpensByHerSpread) {
  const std::vector<PlayerShot*> shots = Volley(2, 100, 200, 1);
  ASSERT_EQ(shots.size(), 6u);
  // Variants 1, -1, 2, -2, 3, -3; spread 30 degrees.
  const int variants[6] = {1, -1, 2, -2, 3, -3};
  // The inner pair flies level, and each further shot opens by 300 tenths. The negative side
  // wraps: -300 becomes 3300 and -600 becomes 3000.
  const float angles[6] = {0.0f, 0.0f, 300.0f, 3300.0f, 600.0f, 3000.0f};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(shots[static_cast<std::size_t>(i)]->variant, variants[i]);
    EXPECT_EQ(shots[static_cast<std::size_t>(i)]->pathAngle, angles[i]) << i;
    EXPECT_EQ(shots[static_cast<std::size_t>(i)]->startY, variants[i] > 0 ? 215.0f : 185.0f);
    EXPECT_EQ(shots[static_cast<std::size_t>(i)]->spinStep, variants[i] > 0 ? 100.0f : -100.0f);
  }
  PlayerShot* s = shots[2];
  for (int n = 0; n < 4; ++n) {
    s->Update();
    EXPECT_FLOAT_EQ(s->x, 130.0f + 20.0f * g_CosTable[300] * n) << n;
    EXPECT_FLOAT_EQ(s->y, 215.0f + 20.0f * g_SinTable[300] * n) << n;
    // The sprite angle starts at 1, not 0, and turns before the quad is built, so the first update
    // already gives 101.
    EXPECT_EQ(s->spriteAngle, 1.0f + 100.0f * (n + 1));
  }
}

TEST_F(PlayerShotTest, FiredLeftTheFanKeepsItsOffsetsAndCrosses) {
  const std::vector<PlayerShot*> shots = Volley(2, 300, 200, 0);
  PlayerShot* upper = shots[3];  // variant -2: starts above, aims at 330 degrees
  PlayerShot* lower = shots[2];  // variant 2: starts below, aims at 30 degrees
  EXPECT_EQ(upper->startX, 270.0f);
  EXPECT_EQ(upper->startY, 185.0f);
  EXPECT_EQ(upper->speed, -20.0f);
  // The first update leaves a shot on its origin, so one alone would show no direction. After
  // three, n has reached 2: the upper shot is at 185 + 2 * (-20) * (-0.5) = 205 and the lower at
  // 195.
  for (int n = 0; n < 3; ++n) {
    upper->Update();
    lower->Update();
  }
  // Moving left, the upper one goes down and the lower one up.
  EXPECT_GT(upper->y, 185.0f);
  EXPECT_LT(lower->y, 215.0f);
  EXPECT_LT(upper->x, 270.0f);
}

TEST_F(PlayerShotTest, TheThirdHeroineFiresStraightWithWeavingCompanions) {
  const std::vector<PlayerShot*> shots = Volley(3, 100, 200, 1);
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shots[0]->variant, 1);
  EXPECT_EQ(shots[1]->variant, 2);
  EXPECT_EQ(shots[2]->variant, -2);
  EXPECT_EQ(shots[0]->halfWidth, 60.0f);
  EXPECT_EQ(shots[1]->halfHeight, 56.0f);
  for (int n = 0; n < 4; ++n) {
    for (PlayerShot* s : shots) s->Update();
    EXPECT_EQ(shots[0]->x, 130.0f + 20.0f * n);
    EXPECT_EQ(shots[0]->y, 200.0f);
    // Variant 2 begins half a turn on and variant -2 at zero, so the companions swing to opposite
    // sides while the factor 3n + 10 widens both.
    EXPECT_FLOAT_EQ(shots[1]->y, 200.0f + g_SinTable[(n * 400 + 1800) % 3600] * (3.0f * n + 10.0f)) << n;
    EXPECT_FLOAT_EQ(shots[2]->y, 200.0f + g_SinTable[(n * 400) % 3600] * (3.0f * n + 10.0f)) << n;
  }
  // The straight one points along its flight; its sprite is a turned square.
  EXPECT_EQ(shots[0]->spriteAngle, 0.0f);
  // previousX and previousY hold the position one update back, so this is the step from which
  // Update took the angle.
  const float dx = shots[2]->x - shots[2]->previousX;
  const float dy = shots[2]->y - shots[2]->previousY;
  const double heading = std::atan2(dy, dx) * 57.2957763671875 * 10.0;
  // Update wraps its angle to stay positive, so a negative heading is lifted by a full turn before
  // comparing.
  EXPECT_NEAR(shots[2]->spriteAngle, heading < 0 ? heading + 3600.0 : heading, 1e-3);
}

TEST_F(PlayerShotTest, LeavesTheFieldByItsOwnSpeedsMargin) {
  struct Case {
    int facing;
    float x;
    int updatesKept;
  };
  // Right: gone once its hit quad's left edge passes 639 - 20 = 619 (at
  // x 590 + 20 n, the fourth update). Left, the speed is -20: gone once its
  // right edge passes -20 (at x 50 - 20 n, the sixth update).
  for (const Case& c : {Case{1, 560.0f, 3}, Case{0, 80.0f, 5}}) {
    const std::vector<PlayerShot*> shots = Volley(3, c.x, 240, c.facing);
    ASSERT_FALSE(shots.empty());
    // The first shot is the straight one, with a hit half width of 12. To the right its left edge
    // runs 578, 598, 618 and then 638, past 619. To the left its right edge runs from 62 down to
    // -18, still kept, and then to -38.
    PlayerShot* s = shots.front();
    int kept = 0;
    while (s->Update() == 1) ++kept;
    EXPECT_EQ(kept, c.updatesKept) << c.facing;
  }
}

// The hit side against one enemy.
class ShotHitTest : public PlayerShotTest {
 protected:
  // The two defences differ, so the remaining durability tells which of them was subtracted.
  void SetUp() override {
    PlayerShotTest::SetUp();
    MakeRoom<EnemyTypeA>(&g_EnemyTypeAList, 4);
    record_.durability = 1000.0f;
    record_.farDefence = 20;
    record_.rushFarDefence = 35;
  }
  // A first-heroine shot whose hit quad is centred on (x, y).
  PlayerShot* ShotAt(float x, float y) {
    g_PlayerTaskList->Clear();
    g_PlayerShotList->Clear();
    // Cancels the offsets of variant 0, which starts 64 ahead and 5 above the heroine. This holds
    // for a shot fired to the right.
    PlayerTask* task = PlaceHeroine(1, x - 64.0f, y + 5.0f);
    g_PlayerDate.shotCount = 1;
    task->FireShot();
    PlayerShot* s = static_cast<PlayerShot*>(g_PlayerShotList->First());
    // Without this update the hit quad and hit centre would still be zero. At n = 0 the weave is
    // also zero, so the shot sits on (x, y).
    s->Update();
    // Cleared after firing, so that the tests see only the requests made by the hit.
    g_SoundRequest[6] = g_SoundRequest[7] = 0;
    return s;
  }
  // Enemies placed with this record write their damage into it, so the tests read the durability
  // here and must reset it between cases.
  Enemy record_;
};

TEST_F(ShotHitTest, DamageIsPowerLessTheFarDefenceOfTheCurrentAction) {
  struct Case {
    const char* name;
    int action;
    int charge;
    float expected;
    int channel;
  };
  // With a power of 50, the losses are 50 - 20 = 30, 50 - 35 = 15 and the full 50.
  const Case cases[] = {
      {"normal", 0, 0, 970.0f, 6},
      {"charging", 1, 1, 985.0f, 7},
      {"counter action takes the full shot", 6, 0, 950.0f, 6},
  };
  for (const Case& c : cases) {
    record_.durability = 1000.0f;
    record_.charge = {};
    // Charging is looked up by action, so the flag goes into the slot of the action the enemy is
    // given below.
    record_.charge[static_cast<std::size_t>(c.action)] = c.charge;
    PlayerShot* s = ShotAt(300, 200);
    EnemyTypeA* e = PlaceEnemy<EnemyTypeA>(g_EnemyTypeAList, record_, 310, 200, 20, 20);
    e->action = c.action;
    EXPECT_EQ(s->HitPass(), 0) << c.name;
    EXPECT_EQ(record_.durability, c.expected) << c.name;
    EXPECT_EQ(g_SoundRequest[c.channel], 1) << c.name;
    g_EnemyTypeAList->Clear();
    g_PlayerShotList->Clear();
  }
}

TEST_F(ShotHitTest, AShotWeakerThanTheDefenceIsStillUsedUp) {
  record_.farDefence = 80;
  PlayerShot* s = ShotAt(300, 200);
  PlaceEnemy<EnemyTypeA>(g_EnemyTypeAList, record_, 310, 200, 20, 20);
  EXPECT_EQ(s->HitPass(), 0);
  // 50 - 80 is negative and is clamped to zero, so the durability does not rise, while the sound
  // still tells of the blocked hit.
  EXPECT_EQ(record_.durability, 1000.0f);
  EXPECT_EQ(g_SoundRequest[7], 1);
  EXPECT_EQ(g_SoundRequest[6], 0);
}

TEST_F(ShotHitTest, AChargingEnemyReturnsFireAtMostEveryCooldown) {
  record_.returnFire = 1;
  record_.charge[0] = 1;
  g_Difficulty = 2;
  PlayerShot* s = ShotAt(300, 200);
  EnemyTypeA* e = PlaceEnemy<EnemyTypeA>(g_EnemyTypeAList, record_, 310, 200, 20, 20);
  s->HitPass();
  // (5 - 2) * 10 frames at difficulty 2.
  EXPECT_EQ(e->returnFireCooldown, 30);
  // A value other than 0 or 30 shows whether the second hit rewrote a running cooldown. The same
  // shot can hit again, because HitPass only reports that it is used up.
  e->returnFireCooldown = 5;
  s->HitPass();
  EXPECT_EQ(e->returnFireCooldown, 5);
}

TEST_F(ShotHitTest, MissesWhatItDoesNotTouch) {
  PlayerShot* s = ShotAt(300, 200);
  PlaceEnemy<EnemyTypeA>(g_EnemyTypeAList, record_, 360, 200, 10, 10);  // 33 + 10 short of 60
  EXPECT_EQ(s->HitPass(), 1);
  EXPECT_EQ(record_.durability, 1000.0f);
}

TEST_F(ShotHitTest, RoundTargetsAreTestedByDistance) {
  PlayerShot* s = ShotAt(300, 200);  // hit half width 33
  EnemyTypeA* e = PlaceEnemy<EnemyTypeA>(g_EnemyTypeAList, record_, 300.0f + 33.0f + 20.0f, 200, 20, 20);
  e->boxHitTest = 1;
  // The boxes only share the edge at x = 333, and the distance equals the reach, so both limits
  // have to be inclusive.
  EXPECT_EQ(s->HitTest(*e), 0);  // centres exactly 33 + 20 apart
  // Moves the circle's centre but not the corners. The distance becomes the root of 53 * 53 + 1,
  // just over 53.
  e->hitCentre[1] = 201.0f;
  EXPECT_EQ(s->HitTest(*e), 1);
}

TEST_F(ShotHitTest, TheSecondAndThirdHeroineSeeQuadTargetsAsCircles) {
  g_PlayerTaskList->Clear();
  PlayerTask* task = PlaceHeroine(2, 100, 200);
  g_PlayerDate.shotCount = 1;
  task->FireShot();
  PlayerShot* s = static_cast<PlayerShot*>(g_PlayerShotList->First());
  s->Update();  // hit quad (118..142, 203..227)
  // A box whose corner overlaps the shot's box, but whose circle does not
  // reach the shot's corner.
  EnemyTypeA* e = PlaceEnemy<EnemyTypeA>(g_EnemyTypeAList, record_, 152, 237, 12, 12);
  // The boxes share the patch from (140, 225) to (142, 227), but the shot's corner (142, 227) lies
  // 10 and 10 away from the target's centre, about 14.1 against a radius of 12.
  EXPECT_EQ(s->HitTest(*e), 1);
  e->hitCentre[0] = 150.0f;
  e->hitCentre[1] = 215.0f;
  // The centre is now level with the shot and 8 from its right edge at 142, within the radius. The
  // corners are unchanged, so the boxes overlap as before.
  EXPECT_EQ(s->HitTest(*e), 0);
}

TEST_F(ShotHitTest, TheFirstHeroineCutsTurnedTargetsAlongTheirEdges) {
  PlayerShot* s = ShotAt(300, 200);  // hit quad (267..333, 175..225)
  EnemyTypeA* e = PlaceEnemy<EnemyTypeA>(g_EnemyTypeAList, record_, 400, 200, 10, 10);
  // Above 0.5 this selects the edge test. The corners are then set by hand, so the place given to
  // PlaceEnemy no longer matters.
  e->spriteRadius = 1.0f;
  // A diamond whose left corner pokes into the shot's quad.
  e->hitCorners.corner[0] = {350.0f, 180.0f};
  e->hitCorners.corner[1] = {370.0f, 200.0f};
  e->hitCorners.corner[2] = {350.0f, 220.0f};
  e->hitCorners.corner[3] = {320.0f, 200.0f};
  EXPECT_EQ(s->HitTest(*e), 0);
  // Shifts the left corner from 320 to 340, beyond the shot's right edge at 333, so no edges
  // cross.
  for (Point2f& c : e->hitCorners.corner) c.x += 20.0f;
  EXPECT_EQ(s->HitTest(*e), 1);
}

// In every stage whose ghost list the shot walks as ghosts.
TEST_F(ShotHitTest, TheTranslucentGhostIsPassedOver) {
  MakeRoom<EnemyTypeD>(&g_EnemyTypeDList, 2);
  for (int stage : {1, 2, 3, 5, 6}) {
    g_Stage = stage;
    g_EnemyTypeDList->Clear();
    PlayerShot* s = ShotAt(300, 200);
    EnemyTypeD* ghost = PlaceEnemy<EnemyTypeD>(g_EnemyTypeDList, record_, 310, 200, 20, 20);
    // The same shot and enemy are used for both passes, so only this flag can account for the
    // different results.
    ghost->intangible = 1;
    EXPECT_EQ(s->HitPass(), 1) << stage;
    EXPECT_EQ(record_.durability, 1000.0f) << stage;
    ghost->intangible = 0;
    EXPECT_EQ(s->HitPass(), 0) << stage;
    // The solid pass has taken durability, and the next stage starts by expecting the full 1000.
    record_.durability = 1000.0f;
  }
}

TEST_F(ShotHitTest, InTheBossBattleTheBossIsHitLast) {
  MakeRoom<Boss>(&g_BossList, 2);
  Enemy bossRecord;
  bossRecord.durability = 5000.0f;
  PlayerShot* s = ShotAt(300, 200);
  PlaceEnemy<Boss>(g_BossList, bossRecord, 310, 200, 20, 20);
  EXPECT_EQ(s->HitPass(), 1);  // stage play: not a target
  g_GameState = GameState::BossBattle;
  EXPECT_EQ(s->HitPass(), 0);
  // The full power of 50 is lost, since this record sets no defence.
  EXPECT_EQ(bossRecord.durability, 4950.0f);
  // The battle state stays on, so this shows that a defeated boss stops being a target by itself.
  g_BossDefeated = 1;
  EXPECT_EQ(s->HitPass(), 1);
}

}  // namespace
