#include <gtest/gtest.h>

#include <algorithm>

#include "boss/fifth_boss.h"
#include "boss/fifth_boss_missile.h"
#include "enemy/laser_type_a.h"
#include "player/player_test_fixture.h"
#include "stage/hit_resolution.h"

namespace {

class CollisionTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    MakeRoom<EnemyTypeA>(&g_EnemyTypeAList, 4);
    MakeRoom<EnemyTypeB>(&g_EnemyTypeBList, 4);
    MakeRoom<EnemyTypeF>(&g_EnemyTypeFList, 4);
    MakeRoom<EnemyBullet>(&g_EBulletTypeAList, 4);
    MakeRoom<EnemyBullet>(&g_EBulletTypeEList, 4);
    task_ = PlaceHeroine(1, 300, 240);  // defence 50, hit radius 0.5
  }
  EnemyBullet* Bullet(TaskList* list, float x, float y, float radius, std::int16_t attack) {
    EnemyBullet* b = ::new (list->Take()) EnemyBullet(list, x, y);
    b->hitHalfWidth = radius;
    b->hitHalfHeight = radius;
    b->steps[0].attack = attack;
    return b;
  }
  static void Stand(float x, float y) {
    g_PlayerDate.position[0] = x;
    g_PlayerDate.position[1] = y;
    PlaceBodyBoxes(g_PlayerDate, x, y);
  }
  PlayerTask* task_ = nullptr;
};

TEST_F(CollisionTest, ABulletHurtsByItsAttackLessHerDefenceAndIsRemoved) {
  struct Case {
    std::int16_t attack;
    float life;
    int shake;
  };
  // Whole tens of the damage shake the screen, at most 30 frames for a bullet.
  const Case cases[] = {{45, 100.0f, 0}, {59, 91.0f, 0}, {60, 90.0f, 10}, {75, 75.0f, 20}, {200, -50.0f, 30}};
  for (const Case& c : cases) {
    g_PlayerDate.life = 100.0f;
    g_PlayerDate.wasHit = 0;
    g_ShakeFrames = 7;
    Bullet(g_EBulletTypeAList, 302.0f, 240.0f, 3.0f, c.attack);
    task_->CollisionPass();
    EXPECT_EQ(g_PlayerDate.life, c.life) << c.attack;
    EXPECT_EQ(g_PlayerDate.wasHit, 1);
    EXPECT_EQ(g_ShakeFrames, c.shake) << c.attack;
    EXPECT_TRUE(g_EBulletTypeAList->Empty());
  }
}

TEST_F(CollisionTest, ABulletOutOfReachDoesNothing) {
  Bullet(g_EBulletTypeAList, 304.0f, 240.0f, 3.0f, 100);  // 4 apart, reach 3.5
  task_->CollisionPass();
  EXPECT_EQ(g_PlayerDate.life, 100.0f);
  EXPECT_EQ(g_PlayerDate.wasHit, 0);
  EXPECT_EQ(g_EBulletTypeAList->Count(), 1);
}

TEST_F(CollisionTest, AnEnemyBodyHurtsByItsContactAttackWithAShakeOfAtMostSixteen) {
  Enemy record;
  record.attack = 90;
  record.rushAttack = 130;
  PlaceEnemy<EnemyTypeB>(g_EnemyTypeBList, record, 310, 240, 20, 20);
  task_->CollisionPass();
  EXPECT_EQ(g_PlayerDate.life, 60.0f);
  EXPECT_EQ(g_ShakeFrames, 16);
  EXPECT_EQ(g_EnemyTypeBList->Count(), 1);

  // Charging, the body hits with the charge attack.
  g_PlayerDate.wasHit = 0;
  record.charge[0] = 1;
  task_->CollisionPass();
  EXPECT_EQ(g_PlayerDate.life, -20.0f);
}

TEST_F(CollisionTest, OneBodyHitAFrameInListThenRoutineOrder) {
  Enemy first, second;
  first.attack = 60;
  second.attack = 150;
  PlaceEnemy<EnemyTypeA>(g_EnemyTypeAList, first, 300, 240, 10, 10);
  PlaceEnemy<EnemyTypeB>(g_EnemyTypeBList, second, 300, 240, 10, 10);
  Bullet(g_EBulletTypeAList, 300.0f, 240.0f, 3.0f, 200);
  task_->CollisionPass();
  EXPECT_EQ(g_PlayerDate.life, 90.0f);
  EXPECT_EQ(g_ShakeFrames, 10);
  EXPECT_EQ(g_EBulletTypeAList->Count(), 1);  // not reached
}

TEST_F(CollisionTest, NothingHurtsHerWhileInvulnerable) {
  Enemy record;
  record.attack = 90;
  PlaceEnemy<EnemyTypeA>(g_EnemyTypeAList, record, 300, 240, 10, 10);
  g_PlayerDate.invulnerableTimer = 1;
  task_->CollisionPass();
  EXPECT_EQ(g_PlayerDate.life, 100.0f);
  g_PlayerDate.invulnerableTimer = 0;
  g_ArsMagnaTimer = 10;  // her first special shields the first heroine
  task_->CollisionPass();
  EXPECT_EQ(g_PlayerDate.life, 100.0f);
  g_PlayerDate.arsMagnaVariant = 0;  // the second one does not
  task_->CollisionPass();
  EXPECT_EQ(g_PlayerDate.life, 60.0f);
}

TEST_F(CollisionTest, SpiritsTakeTheHitWhenNoSpecialRuns) {
  g_PlayerDate.spiritCount = 2;
  Bullet(g_EBulletTypeAList, 300.0f, 240.0f, 3.0f, 200);
  task_->CollisionPass();
  EXPECT_EQ(g_PlayerDate.life, 100.0f);
  EXPECT_EQ(g_PlayerDate.hitShake, 55);
  EXPECT_EQ(g_PlayerDate.wasHit, 1);
  EXPECT_EQ(g_ShakeFrames, 0);
  EXPECT_EQ(g_EBulletTypeAList->Count(), 1);
}

// Frame by frame as the world update runs them: the heroine's update, her
// collision pass, then the hit's consequences. A bullet that stays where
// she stands hits her once the spirits' absorbed hit and its safety are
// over, and that later hit is hers: full safety, the stage's hit flag.
TEST_F(CollisionTest, TheSpiritsHitReactionRunsDownSoALaterHitIsHers) {
  g_PlayerDate.spiritCount = 2;
  Bullet(g_EBulletTypeAList, 300.0f, 240.0f, 3.0f, 80);
  const auto frame = [this] {
    task_->Update();
    task_->CollisionPass();
    HandlePlayerHit();
  };
  frame();
  ASSERT_EQ(g_PlayerDate.hitShake, 55);
  EXPECT_EQ(g_PlayerDate.invulnerableTimer, 90);
  EXPECT_EQ(g_PlayerDate.spiritCount, 0);
  // One less each frame, down to 0, and there it stays.
  for (int f = 1; f <= 60; ++f) {
    frame();
    ASSERT_EQ(g_PlayerDate.hitShake, std::max(55 - f, 0)) << f;
  }
  int frames = 61;
  while (g_PlayerDate.invulnerableTimer != 120 && frames < 400) {
    frame();
    ++frames;
  }
  EXPECT_EQ(frames, 92);  // the absorbed hit, 90 frames of safety, then the bullet again
  EXPECT_EQ(g_PlayerDate.invulnerableTimer, 120);
  EXPECT_EQ(g_PlayerDate.life, 70.0f);
  EXPECT_EQ(g_HitThisStage, 1);
  EXPECT_EQ(g_HitThisRun, 1);
  EXPECT_EQ(g_PlayerDate.hitShake, 0);
}

TEST_F(CollisionTest, ATranslucentGhostNeverTouchesHerInAnyStage) {
  MakeRoom<EnemyTypeD>(&g_EnemyTypeDList, 2);
  Enemy record;
  record.attack = 90;
  for (int stage = 1; stage <= 6; ++stage) {
    g_Stage = stage;
    g_EnemyTypeDList->Clear();
    g_PlayerDate.life = 100.0f;
    g_PlayerDate.wasHit = 0;
    EnemyTypeD* ghost = PlaceEnemy<EnemyTypeD>(g_EnemyTypeDList, record, 300, 240, 10, 10);
    ghost->intangible = 1;
    task_->CollisionPass();
    EXPECT_EQ(g_PlayerDate.life, 100.0f) << stage;
    EXPECT_EQ(g_PlayerDate.wasHit, 0) << stage;
    ghost->intangible = 0;
    task_->CollisionPass();
    EXPECT_EQ(g_PlayerDate.life, 60.0f) << stage;
  }
}

TEST_F(CollisionTest, PiercingBulletsStayInTheStagesThatHaveThem) {
  g_Stage = 3;
  Bullet(g_EBulletTypeEList, 300.0f, 240.0f, 3.0f, 70);
  task_->CollisionPass();
  EXPECT_EQ(g_PlayerDate.life, 80.0f);
  EXPECT_EQ(g_EBulletTypeEList->Count(), 1);
  g_Stage = 1;
  g_PlayerDate.wasHit = 0;
  task_->CollisionPass();
  EXPECT_EQ(g_PlayerDate.life, 60.0f);
  EXPECT_TRUE(g_EBulletTypeEList->Empty());
}

TEST_F(CollisionTest, AWallPushesHerOutAlongTheShallowerSide) {
  g_Stage = 4;
  Enemy wallRecord;
  // A wall 40 x 100 around (320, 240); she stands 8 px inside its left edge.
  PlaceEnemy<EnemyTypeF>(g_EnemyTypeFList, wallRecord, 320, 240, 20, 50);
  Stand(308, 250);
  task_->CollisionPass();
  EXPECT_EQ(g_PlayerDate.position[0], 320.0f - 20.5f);
  EXPECT_EQ(g_PlayerDate.position[1], 250.0f);
  EXPECT_EQ(g_PlayerDate.hitCentre[0], 299.5f);
  EXPECT_EQ(g_PlayerDate.hitBox[1], 300.0f);
  EXPECT_EQ(g_PlayerDate.life, 100.0f);

  // Near its bottom edge the vertical way out is the shorter one.
  Stand(322, 287);
  task_->CollisionPass();
  EXPECT_EQ(g_PlayerDate.position[0], 322.0f);
  EXPECT_EQ(g_PlayerDate.position[1], 290.5f);
}

TEST_F(CollisionTest, AWallThatPushesHerOffTheFieldCrushesHer) {
  g_Stage = 4;
  Enemy wallRecord;
  PlaceEnemy<EnemyTypeF>(g_EnemyTypeFList, wallRecord, 630, 240, 20, 50);
  // The sprite square still stands where she was before this frame.
  g_PlayerDate.spriteQuad = BoxAround(600.0f, 240.0f, 64.0f, 64.0f);
  g_PlayerDate.position[0] = 632.0f;
  g_PlayerDate.position[1] = 240.0f;
  g_PlayerDate.hitCentre[0] = 632.0f;
  g_PlayerDate.hitBox[0] = 631.5f;
  g_PlayerDate.hitBox[1] = 632.5f;
  task_->CollisionPass();
  EXPECT_EQ(g_PlayerDate.position[0], 600.0f);
  EXPECT_EQ(g_PlayerDate.life, 50.0f);
  EXPECT_EQ(g_PlayerDate.wasHit, 1);
  EXPECT_EQ(g_ShakeFrames, 16);

  // While invulnerable she is moved back but not hurt.
  g_PlayerDate.invulnerableTimer = 30;
  g_PlayerDate.wasHit = 0;
  g_PlayerDate.position[0] = 632.0f;
  g_PlayerDate.hitBox[0] = 631.5f;
  g_PlayerDate.hitBox[1] = 632.5f;
  task_->CollisionPass();
  EXPECT_EQ(g_PlayerDate.position[0], 600.0f);
  EXPECT_EQ(g_PlayerDate.life, 50.0f);
}

TEST_F(CollisionTest, TwoBossBodiesCanHurtInOneFrameUnlessTheFirstIsIntangible) {
  MakeRoom<Boss>(&g_BossList, 2);
  g_GameState = GameState::BossBattle;
  Enemy first, second;
  first.attack = 60;
  second.attack = 70;
  PlaceEnemy<Boss>(g_BossList, first, 300, 240, 10, 10);
  PlaceEnemy<Boss>(g_BossList, second, 300, 240, 10, 10);
  task_->CollisionPass();
  EXPECT_EQ(g_PlayerDate.life, 100.0f - 10.0f - 20.0f);

  // A stage-1 boss whose near defence is 9999 cannot be touched, and it
  // hides every body behind it.
  g_PlayerDate.life = 100.0f;
  g_PlayerDate.wasHit = 0;
  first.nearDefence = 9999;
  task_->CollisionPass();
  EXPECT_EQ(g_PlayerDate.life, 100.0f);
}

// The stage-5 boss's body hurts her in every form once the form's battle
// has begun: form 0 from its arrival, the later forms from their start
// (until then they glide in, their defences held).
TEST_F(CollisionTest, TheStageFiveBossTouchesHerInEveryFormOnceItsBattleHasBegun) {
  MakeRoom<FifthBoss>(&g_FifthBossList, 2);
  g_Stage = 5;
  g_GameState = GameState::BossBattle;
  for (int form = 0; form < 4; ++form) {
    SCOPED_TRACE(form);
    Enemy record{};
    record.attack = 80;  // 30 past her defence
    record.startX = 300.0f;
    record.startY = 240.0f;
    FifthBoss* b = NewFifthBoss(record, form);
    ASSERT_NE(b, nullptr);
    b->UpdatePlacement();
    g_PlayerDate.life = 100.0f;
    g_PlayerDate.wasHit = 0;
    task_->CollisionPass();
    if (form != 0) {
      EXPECT_EQ(g_PlayerDate.life, 100.0f) << "touched before its battle";
      b->BeginBattle();
      g_BossTitleCardState = 0;
      g_PlayerDate.wasHit = 0;
      task_->CollisionPass();
    }
    EXPECT_EQ(g_PlayerDate.life, 70.0f);
    g_FifthBossList->Clear();
  }
}

TEST_F(CollisionTest, AGrowingLanceHurtsOnlyWhereItHasGrown) {
  MakeRoom<Lance>(&g_LanceList, 2);
  g_Stage = 6;
  g_GameState = GameState::BossBattle;
  BulletSpec cells[2];
  cells[0].size = 1.0f;
  Lance* lance = ::new (g_LanceList->Take()) Lance(300, 240, cells, 0.0f);
  lance->steps[0].attack = 80;
  lance->hitPoints = BoxAround(300, 240, 40, 5);
  lance->headPoints = BoxAround(350, 240, 10, 5);
  lance->outlinePoints = BoxAround(330, 240, 10, 5);  // grown only on the right
  lance->lanceState = 1;
  task_->CollisionPass();
  EXPECT_EQ(g_PlayerDate.life, 100.0f);
  lance->lanceState = 2;
  task_->CollisionPass();
  EXPECT_EQ(g_PlayerDate.life, 70.0f);
  // Lances do not look at the hit flag: still set, the lance hurts again.
  task_->CollisionPass();
  EXPECT_EQ(g_PlayerDate.life, 40.0f);
}

// A knight 170 pixels to her right swings at her: its body never reaches
// her, and of the blade's five shapes only the one of phase 5 (frames 25 to
// 29 of the swing) lies over her; it hurts by the knight's attack.
TEST_F(CollisionTest, AKnightsSwordHurtsHerWhereItsPolygonLies) {
  g_Stage = 6;
  MakeRoom<Knight>(&g_KnightList, 2);
  Enemy record;
  record.Reset();
  record.startX = 470.0f;
  record.startY = 240.0f;
  record.attack = 90;
  record.moveShape[0] = {static_cast<std::int8_t>(MoveShape::None), static_cast<std::int8_t>(MoveShape::None)};
  record.fireTime[0][kKnightSwordCell] = 1;  // the swing starts on its first frame
  auto* knight = ::new (Knight::PoolTake()) Knight(record);
  int hitAt = -1;
  for (int n = 1; n <= 41 && hitAt < 0; ++n) {
    knight->Move();
    task_->CollisionPass();
    if (g_PlayerDate.wasHit != 0) hitAt = knight->swingTimer;
  }
  EXPECT_EQ(hitAt, 25);
  EXPECT_EQ(g_PlayerDate.life, 60.0f);
  EXPECT_EQ(g_ShakeFrames, 30);
  EXPECT_EQ(knight->facingLeft, 1);
}

TEST_F(CollisionTest, TheSwingRunsDownOneFrameAPass) {
  g_PlayerDate.meleeTimer = 2;
  g_PlayerDate.counterToggle = 1;
  g_PlayerDate.meleeGauge = 95.0f;  // a counter refilled it
  task_->CollisionPass();
  EXPECT_EQ(g_PlayerDate.meleeTimer, 1);
  EXPECT_EQ(g_PlayerDate.counterToggle, 1);
  g_PlayerDate.meleeGauge = 0.0f;  // no counter
  task_->CollisionPass();
  EXPECT_EQ(g_PlayerDate.meleeTimer, 0);
  EXPECT_EQ(g_PlayerDate.counterToggle, 0);
}

}  // namespace

namespace {

// A firing beam of each look laid across the heroine in stage 5: the looks
// 1 and 2 hurt by their attack less her defence, look 3 passes her.
TEST_F(CollisionTest, ALaserOfLookThreePassesHerHarmlessly) {
  MakeRoom<LaserTypeA>(&g_LaserTypeAList, 4);
  g_Stage = 5;
  g_GameState = GameState::BossBattle;
  const struct {
    int look;
    float life;
  } cases[] = {{1, 50.0f}, {2, 50.0f}, {3, 100.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.look);
    g_PlayerDate.life = 100.0f;
    g_PlayerDate.wasHit = 0;
    g_LaserTypeAList->Clear();
    auto* laser = ::new (LaserTypeA::PoolTake())
        LaserTypeA(0.0f, 240.0f, 0.0f, 0.0f, 100.0f, 40, 0.6f, 0.4f, 0.0f, 1, 0.0f, 0.0f, 0, 0, c.look, 0.0f);
    laser->laserState = kLaserFiring;
    laser->hitCorners = BoxAround(300, 240, 400, 4);
    task_->CollisionPass();
    EXPECT_EQ(g_PlayerDate.life, c.life);
  }
  g_LaserTypeAList->Clear();
}

// Missiles over her in the stage-5 battle: a follower passes harmlessly and
// flies on; the armed one hurts by its attack less her defence and goes,
// in flight by its own small box and exploding by the explosion's.
TEST_F(CollisionTest, OnlyTheArmedMissileHurtsHerInFlightOrExploding) {
  MakeRoom<Missile>(&g_MissileList, 4);
  g_Stage = 5;
  g_GameState = GameState::BossBattle;
  const struct {
    int armed;
    bool exploding;
    float x;
    float life;
    int left;
  } cases[] = {{0, false, 302.0f, 100.0f, 1}, {1, false, 302.0f, 70.0f, 0}, {1, false, 312.0f, 100.0f, 1},
               {1, true, 320.0f, 70.0f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.armed << " " << c.exploding << " " << c.x);
    g_PlayerDate.life = 100.0f;
    g_PlayerDate.wasHit = 0;
    g_MissileList->Clear();
    Missile* m = NewMissile(c.x, 240.0f, 80, 3.0f, 0.1f, 600.0f, 240.0f, 0, c.armed);
    ASSERT_NE(m, nullptr);
    if (c.exploding) {
      m->missileState = kMissileExploding;
      m->hitHalfWidth = m->hitHalfHeight = MissileExplosionHitSize(15);  // 28
    }
    task_->CollisionPass();
    EXPECT_EQ(g_PlayerDate.life, c.life);
    EXPECT_EQ(g_MissileList->Count(), c.left);
  }
  g_MissileList->Clear();
}


}  // namespace
