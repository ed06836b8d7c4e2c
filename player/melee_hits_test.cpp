#include "player/melee_hits.h"

#include <gtest/gtest.h>

#include "boss/second_boss_rocket_punch.h"
#include "core/random.h"
#include "enemy/enemy_bullet_classes.h"
#include "player/player_test_fixture.h"
#include "world/beat.h"
#include "world/effects.h"

namespace {

class MeleeTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    records_.assign(8, Enemy{});
    MakeBeat();
    g_MeleeHitCount = 0;
    g_MaxBeat = 0;
    task_ = PlaceHeroine(1, 300, 240);
    Swing();
  }
  // A swing starts: her area in front of her, the marks of her last one gone.
  void Swing() {
    PlayerDate& p = g_PlayerDate;
    p.meleePower = 100.0f;
    p.meleeQuad = MeleeArea(p, p.position[0], p.position[1]);
    p.meleeGauge = 0.0f;
    p.meleeTimer = 10;
    ClearStageHitMarks();
  }
  Enemy& Record(int i, float durability = 500.0f) {
    Enemy& r = records_[static_cast<std::size_t>(i)];
    r.Reset();
    r.size = 1.0f;
    r.durability = durability;
    r.nearDefence = 30;
    r.rushNearDefence = 60;
    return r;
  }
  // An enemy of class T just in front of her.
  template <class T>
  T* Before(TaskList* list, int i, float dx = 30.0f) {
    return PlaceEnemy<T>(list, Record(i), 300.0f + dx, 240.0f, 8.0f, 8.0f);
  }
  // A class-A or class-E bullet at (x, y), of size 1.
  template <class T>
  T* Bullet(int kind, float x, float y) {
    Enemy r;
    r.Reset();
    r.bulletSize[0][0] = 1.0f;
    r.bulletKind[0][0] = static_cast<std::int8_t>(kind);
    BulletSpec cells[2];
    StepsFromCells(r, 0, 0, 0, cells);
    MakeEmitterBullet(kind, x, y, cells, 0.0f, 0);
    TaskList* list = kind == 4 ? g_EBulletTypeEList : g_EBulletTypeAList;
    return static_cast<T*>(list->ActiveSentinel()->previous);
  }

  std::vector<Enemy> records_;
  PlayerTask* task_ = nullptr;
};

TEST_F(MeleeTest, ACounterOnAChargingEnemyGrowsTheChainAndRefillsTheGauge) {
  EnemyTypeA* e = Before<EnemyTypeA>(g_EnemyTypeAList, 0);
  e->definition->charge[0] = 1;
  RunCrossRangeHits(*task_);
  EXPECT_EQ(e->definition->durability, 460.0f);  // power less the charge defence
  EXPECT_EQ(e->definition->charge[0], 0);
  EXPECT_EQ(e->counterRequest, 1);
  EXPECT_EQ(e->meleeMark, 1);
  EXPECT_EQ(g_MeleeHitCount, 1);
  EXPECT_EQ(TheBeat()->count, 1);
  EXPECT_EQ(TheBeat()->hitFlag, 1);
  EXPECT_EQ(g_MaxBeat, 1);
  EXPECT_EQ(g_PlayerDate.meleeGauge, 95.0f);
  EXPECT_EQ(g_PlayerDate.counterToggle, 1);
  EXPECT_EQ(g_ShakeFrames, 10);
  EXPECT_EQ(g_SoundRequest[10], 1);
  // The same swing never strikes it again; the next one does.
  RunCrossRangeHits(*task_);
  EXPECT_EQ(e->definition->durability, 460.0f);
  Swing();
  RunCrossRangeHits(*task_);
  EXPECT_EQ(e->definition->durability, 390.0f);  // an ordinary hit now
  EXPECT_EQ(g_ShakeFrames, 5);
  EXPECT_EQ(g_SoundRequest[9], 1);
  EXPECT_EQ(g_MeleeHitCount, 1);
}

TEST_F(MeleeTest, ADefenceAboveThePowerDoesNothingButStillMarksAndShakes) {
  EnemyTypeB* armoured = Before<EnemyTypeB>(g_EnemyTypeBList, 0);
  armoured->definition->nearDefence = 300;
  EnemyTypeC* countering = Before<EnemyTypeC>(g_EnemyTypeCList, 1, 40.0f);
  countering->definition->nearDefence = 300;
  countering->action = 6;  // in its counter action the whole power lands
  RunCrossRangeHits(*task_);
  EXPECT_EQ(armoured->definition->durability, 500.0f);
  EXPECT_EQ(armoured->meleeMark, 1);
  EXPECT_EQ(countering->definition->durability, 400.0f);
  EXPECT_EQ(g_ShakeFrames, 5);
  EXPECT_EQ(g_PlayerDate.meleeGauge, 0.0f);
}

// The cross-range attack passes a translucent ghost over in every stage
// with ghosts, as the shot does, and strikes a solid one.
TEST_F(MeleeTest, TheTranslucentGhostIsPassedOverInEveryStage) {
  for (int stage : {1, 2, 3, 5, 6}) {
    g_Stage = stage;
    g_EnemyTypeDList->Clear();
    EnemyTypeD* ghost = Before<EnemyTypeD>(g_EnemyTypeDList, 0);
    ghost->intangible = 1;
    Swing();
    RunCrossRangeHits(*task_);
    EXPECT_EQ(ghost->definition->durability, 500.0f) << stage;
    EXPECT_EQ(ghost->meleeMark, 0) << stage;
    ghost->intangible = 0;
    Swing();
    RunCrossRangeHits(*task_);
    EXPECT_EQ(ghost->definition->durability, 430.0f) << stage;
  }
}

TEST_F(MeleeTest, InStageFourIllusionsAreNeverStruckAndASmallCrystalGuardsTheOthers) {
  g_Stage = 4;
  EnemyTypeA* illusion = Before<EnemyTypeA>(g_EnemyTypeAList, 0);
  illusion->definition->illusory = 1;
  EnemyTypeE* small = Before<EnemyTypeE>(g_EnemyTypeEList, 1, 200.0f);  // out of reach
  small->definition->size = 0.5f;
  EnemyTypeE* large = Before<EnemyTypeE>(g_EnemyTypeEList, 2);
  RunCrossRangeHits(*task_);
  EXPECT_EQ(illusion->definition->durability, 500.0f);
  EXPECT_EQ(large->definition->durability, 500.0f);  // the walk ended at the small one
  small->action = 1;
  RunCrossRangeHits(*task_);
  EXPECT_EQ(large->definition->durability, 0.0f);  // broken by a touch
  EXPECT_EQ(TheBeat()->count, 1);
  EXPECT_EQ(g_MaxBeat, 1);
  EXPECT_EQ(g_SoundRequest[26], 1);
  EXPECT_EQ(g_PlayerDate.meleeGauge, 95.0f);
}

// Stage 4's crystals are cut every frame they are touched: each goes with a
// burst of five particles (seven g_Random draws each) and a sound.
TEST_F(MeleeTest, ACutCrystalGoesInABurst) {
  g_Stage = 4;
  Bullet<EBulletTypeE>(4, 330, 240);
  Bullet<EBulletTypeE>(4, 500, 240);  // out of reach
  g_Random.Seed(21);
  RunCrossRangeHits(*task_);
  EXPECT_EQ(g_EBulletTypeEList->Count(), 1);
  EXPECT_EQ(g_PhotonParticleList->Count(), 5);
  EXPECT_EQ(g_SoundRequest[10], 1);
  Random reference;
  reference.Seed(21);
  for (int i = 0; i < 35; ++i) reference.Next();
  EXPECT_EQ(g_Random.Next(), reference.Next());
}

// A chain link of stage 3 is cut only in its second step, in the boss
// battle; the cut explodes, refills the gauge and flips the toggle.
TEST_F(MeleeTest, AChainLinkIsCutInItsSecondStep) {
  g_Stage = 3;
  g_GameState = GameState::BossBattle;
  g_BossDefeated = 1;  // defeated or not
  EBulletTypeE* first = Bullet<EBulletTypeE>(4, 330, 240);
  EBulletTypeE* second = Bullet<EBulletTypeE>(4, 335, 240);
  second->step = 1;
  RunCrossRangeHits(*task_);
  ASSERT_EQ(g_EBulletTypeEList->Count(), 1);
  EXPECT_EQ(g_EBulletTypeEList->First(), first);
  EXPECT_EQ(g_ExplosionList->Count(), 1);
  EXPECT_EQ(g_PlayerDate.meleeGauge, 95.0f);
  EXPECT_EQ(g_PlayerDate.counterToggle, 1);
  EXPECT_EQ(g_ShakeFrames, 5);
  EXPECT_EQ(TheBeat()->count, 0);  // a cut is no counter
}

TEST_F(MeleeTest, AReflectedRocketPunchCountsAsACounter) {
  g_Stage = 2;
  g_GameState = GameState::BossBattle;
  MakeRoom<RocketPunch>(&g_RocketPunchList, 2);
  // Fists of size 1 (hit half size 20) flying left.
  BulletSpec cells[2];
  cells[0].size = 1.0f;
  cells[0].moveTarget = kTargetAngle;
  cells[0].targetX = 180.0f;
  auto* punch = ::new (g_RocketPunchList->Take()) RocketPunch(330.0f, 240.0f, cells, 0.0f);
  punch->charged = 1;
  auto* spent = ::new (g_RocketPunchList->Take()) RocketPunch(330.0f, 240.0f, cells, 0.0f);
  spent->hostile = 0;
  ASSERT_EQ(punch->hitHalfWidth, 20.0f);
  RunCrossRangeHits(*task_);
  EXPECT_EQ(punch->hostile, 0);
  EXPECT_EQ(punch->charged, 0);
  EXPECT_EQ(punch->counterAnimFrame, 0);
  EXPECT_EQ(spent->counterAnimFrame, 64);
  EXPECT_EQ(g_MeleeHitCount, 1);
  EXPECT_EQ(TheBeat()->count, 1);
  EXPECT_EQ(g_MaxBeat, 1);
  EXPECT_EQ(g_PlayerDate.meleeGauge, 95.0f);
  EXPECT_EQ(g_ShakeFrames, 10);
  // Outside the boss battle nothing is returned.
  g_GameState = GameState::StagePlay;
  punch->hostile = 1;
  punch->counterAnimFrame = 64;
  RunCrossRangeHits(*task_);
  EXPECT_EQ(punch->hostile, 1);
  EXPECT_EQ(punch->counterAnimFrame, 64);
}

TEST_F(MeleeTest, AnArmouredCentipedeSegmentPassesTenToItsChainsFirst) {
  g_Stage = 5;
  MakeRoom<Centipede>(&g_CentipedeList, 4);
  Centipede* head = PlaceEnemy<Centipede>(g_CentipedeList, Record(0, 300.0f), 600, 100, 8, 8);
  Centipede* body = PlaceEnemy<Centipede>(g_CentipedeList, Record(1, 300.0f), 330, 240, 8, 8);
  head->chainId = body->chainId = 4;
  body->segmentIndex = 1;
  RunCrossRangeHits(*task_);
  EXPECT_EQ(head->definition->durability, 290.0f);
  EXPECT_EQ(body->definition->durability, 300.0f);
  EXPECT_EQ(body->meleeMark, 1);
  EXPECT_EQ(TheBeat()->count, 0);
}

// The second heroine reaches round and quad targets alike with a circle of
// her reach; her square area is only the round targets' first test, so a
// target in its corner is out of reach.
TEST_F(MeleeTest, TheSecondHeroinesAreaIsACircle) {
  g_PlayerDate.SetHeroine(2);
  Swing();
  const float reach = g_PlayerDate.meleeReach;
  ASSERT_GT(reach, 20.0f);
  struct Case {
    const char* name;
    float dx, dy;
    bool round;
    bool touched;
  };
  const float corner = 8.0f + 0.9f * reach;  // inside her square, outside her circle
  const Case cases[] = {
      {"quad ahead", reach + 7.0f, 0.0f, false, true},
      {"quad just beyond", reach + 9.0f, 0.0f, false, false},
      {"quad behind", -(reach + 7.0f), 0.0f, false, true},
      {"quad in the corner", corner, corner, false, false},
      {"round ahead", reach + 7.0f, 0.0f, true, true},
      {"round in the corner", corner, corner, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_EnemyTypeAList->Clear();
    EnemyTypeA* e = PlaceEnemy<EnemyTypeA>(g_EnemyTypeAList, Record(0), 300.0f + c.dx, 240.0f + c.dy, 8.0f, 8.0f);
    e->boxHitTest = c.round ? 1 : 0;
    EXPECT_EQ(task_->MeleeTouchesEnemy(*e), c.touched);
  }
}

// The fifth boss is countered only while it is ready for it: the counter
// turns it white, staggers it and sends every missile target to its second
// state; otherwise it takes an ordinary hit.
TEST_F(MeleeTest, TheFifthBossIsCounteredOnlyWhenReady) {
  g_Stage = 5;
  g_GameState = GameState::BossBattle;
  MakeRoom<FifthBoss>(&g_FifthBossList, 2);
  MakeRoom<MissileTarget>(&g_MissileTargetList, 2);
  auto* target = ::new (g_MissileTargetList->Take()) MissileTarget(100.0f, 100.0f);
  FifthBoss* boss = Before<FifthBoss>(g_FifthBossList, 0);
  boss->definition->charge[0] = 1;  // a charge alone is no counter here
  RunCrossRangeHits(*task_);
  EXPECT_EQ(boss->definition->durability, 430.0f);
  EXPECT_EQ(TheBeat()->count, 0);
  EXPECT_EQ(target->targetState, 0);
  Swing();
  boss->counterReady = 1;
  RunCrossRangeHits(*task_);
  EXPECT_EQ(boss->definition->durability, 390.0f);  // power less the charge defence
  EXPECT_EQ(boss->counterReady, 0);
  EXPECT_EQ(boss->definition->charge[0], 0);
  EXPECT_EQ(boss->counterRequest, 1);
  EXPECT_EQ(static_cast<std::uint32_t>(boss->definition->colour), 0xFFFFFFFFu);
  EXPECT_EQ(boss->stagger, 15.0f);
  EXPECT_EQ(target->targetState, 2);
  EXPECT_EQ(TheBeat()->count, 1);
  EXPECT_EQ(g_PlayerDate.meleeGauge, 95.0f);
}

// The stage-5 boss can be countered while the running action charges: from
// the action's start until the counter takes the charge, or the action ends.
TEST_F(MeleeTest, TheFifthBossIsReadyForACounterWhileItsActionCharges) {
  g_Stage = 5;
  g_GameState = GameState::BossBattle;
  MakeRoom<FifthBoss>(&g_FifthBossList, 2);
  MakeRoom<MissileTarget>(&g_MissileTargetList, 2);
  FifthBoss* boss = Before<FifthBoss>(g_FifthBossList, 0);
  Enemy& e = *boss->definition;
  e.charge[4] = 1;
  // Actions 4 to 6 of form 0 only stand: what the boss's step adds is the flag.
  auto enter = [boss](int action) {
    boss->action = action;
    boss->frame = 1;
    boss->Move();
  };
  enter(5);
  EXPECT_EQ(boss->counterReady, 0);
  enter(4);
  EXPECT_EQ(boss->counterReady, 1);
  boss->Move();
  EXPECT_EQ(boss->counterReady, 1);
  // Its end: the next action has no charge.
  enter(5);
  EXPECT_EQ(boss->counterReady, 0);
  // Countered: the flag and the charge go, and the boss's next step leaves
  // it clear.
  enter(4);
  RunCrossRangeHits(*task_);
  EXPECT_EQ(boss->counterRequest, 1);
  EXPECT_EQ(boss->counterReady, 0);
  boss->Move();
  EXPECT_EQ(boss->counterReady, 0);
}

// A counter on the sixth boss shakes off its detached parts, each in a
// burst of particles.
TEST_F(MeleeTest, ACounterOnTheSixthBossShakesOffItsParts) {
  g_Stage = 6;
  g_GameState = GameState::BossBattle;
  MakeRoom<SixthBoss>(&g_SixthBossList, 3);
  SixthBoss* body = Before<SixthBoss>(g_SixthBossList, 0);
  SixthBoss* part = Before<SixthBoss>(g_SixthBossList, 1, 20.0f);
  part->form = 10;
  body->definition->charge[0] = 1;
  body->windowDraw = 1;
  RunCrossRangeHits(*task_);
  ASSERT_EQ(g_SixthBossList->Count(), 1);
  EXPECT_EQ(g_SixthBossList->First(), body);
  EXPECT_EQ(g_PhotonParticleList->Count(), 50);
  EXPECT_EQ(body->windowZoom, 10.0f);
  EXPECT_EQ(body->windowDraw, 0);
  EXPECT_EQ(body->definition->durability, 460.0f);
  EXPECT_EQ(TheBeat()->count, 1);
}

TEST_F(MeleeTest, TheThirdHeroinesDrainNeverPassesAHundred) {
  g_PlayerDate.SetHeroine(3);
  g_PlayerDate.arsMagnaVariant = 0;
  Swing();
  g_ArsMagnaTimer = 100;
  g_PlayerDate.life = 99.9f;
  Before<EnemyTypeA>(g_EnemyTypeAList, 0);
  RunCrossRangeHits(*task_);
  EXPECT_EQ(g_PlayerDate.life, 100.0f);
}

}  // namespace
