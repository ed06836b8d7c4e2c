// The stage-4 boss: the two bodies' construction by form, the spirals'
// fire points, the ends of each other's actions, the refilled emitters'
// volleys and course changes, bullets sent back, spun and pushed, the
// clones and their fade, the form start of both bodies, a missing second
// body, and the two bodies' forms through the stage's handler.
#include "boss/fourth_boss.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "boss/boss_test_support.h"
#include "enemy/enemy_bullet_classes.h"
#include "world/record_stores.h"

namespace {

using namespace boss_test;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

class FourthBossTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    g_Stage = 4;
    g_BossServices = Recorders();
    g_ChildEnemyRecords.assign(kChildEnemyRecordCount, Enemy{});
  }
  void TearDown() override {
    g_ChildEnemyRecords.clear();
    BossTest::TearDown();
  }
  // The bodies of `form`: the main body (tail 15 - 2f) and, below form 3,
  // the second (tail 14 - 2f).
  FourthBoss* Main(int form, float x = 400.0f, float y = 160.0f) {
    Enemy& r = Tail(15 - 2 * form);
    r.startX = x;
    r.startY = y;
    FourthBoss* b = NewFourthBoss(r, form, 8, 0);
    b->UpdatePlacement();
    return b;
  }
  FourthBoss* Second(int form, float x = 500.0f, float y = 320.0f) {
    Enemy& r = Tail(14 - 2 * form);
    r.startX = x;
    r.startY = y;
    FourthBoss* b = NewFourthBoss(r, form, 9, 0);
    b->UpdatePlacement();
    return b;
  }
  static void In(FourthBoss* b, int action, int frame, float change = 300.0f) {
    b->action = action;
    b->frame = frame;
    b->time = static_cast<float>(frame);
    b->definition->changeCondition[action] = static_cast<std::int8_t>(ActionChange::Elapsed);
    b->definition->changeValue[action] = change;
  }
  // A bullet of class A (or B) owned by `owner`, in `colour`.
  static EnemyBullet* Bullet(bool classB, const EnemyTask* owner, std::uint32_t colour, float x, float y) {
    BulletSpec cells[2] = {};
    cells[0].colour = colour;
    cells[0].ownerSerial = owner != nullptr ? owner->serial : -1;
    cells[0].speed = 1.0f;
    cells[0].moveShape = {kShapeMeander, kShapeMeander};
    void* slot = EBulletTypeA::PoolTake();
    if (classB) return ::new (slot) EBulletTypeB(x, y, cells, 0.0f);
    return ::new (slot) EBulletTypeA(x, y, cells, 0.0f);
  }
  static EnemyBullet* ClassE(const EnemyTask* owner, float x, float y) {
    BulletSpec cells[2] = {};
    cells[0].ownerSerial = owner->serial;
    return ::new (g_EBulletTypeEList->Take()) EBulletTypeE(x, y, cells, 0.0f, 0);
  }
  static int Count(TaskList* list) { return list->Count(); }
};

TEST_F(FourthBossTest, TheBodiesTakeTheirCellsOutOfTheirRecordsByForm) {
  Tail(15).vortex[1][0] = 0.25f;
  Tail(15).vortex[2][0] = 0.5f;
  FourthBoss* main = Main(0);
  EXPECT_EQ(main->definition->kind, 8);
  EXPECT_EQ(g_FourthBossSwirl, 0.25f);
  EXPECT_EQ(main->definition->vortex[1][0], 0.0f);
  EXPECT_EQ(main->definition->vortex[2][0], 0.0f);
  EXPECT_EQ(main->battleReady, 0);
  EXPECT_EQ(main->timerRunning, 1);
  EXPECT_EQ(main->active, 1);
  EXPECT_EQ(main->halfWidth, 64.0f);
  EXPECT_EQ(main->hitHalfWidth, 37.0f);
  // The second body's swirl cell goes too, without touching the swirl.
  Tail(14).vortex[1][0] = 0.75f;
  FourthBoss* second = Second(0);
  EXPECT_EQ(g_FourthBossSwirl, 0.25f);
  EXPECT_EQ(second->definition->vortex[1][0], 0.0f);
  EXPECT_EQ(FourthBossSecond(), second);

  // Form 2: the second phase's C of the emitters held back, the next action
  // of action 3 is action 0, the second body translucent.
  g_FourthBossList->Clear();
  Tail(11).bulletPhaseAngle[1][0][1] = 4.0f;
  Tail(11).bulletPhaseAngle[3][0][1] = 6.0f;
  Tail(10).nextAction[3] = 4;
  FourthBoss* main2 = Main(2);
  FourthBoss* second2 = Second(2);
  EXPECT_EQ(main2->savedParamC1, 4.0f);
  EXPECT_EQ(main2->savedParamC3, 6.0f);
  EXPECT_EQ(main2->definition->bulletPhaseAngle[1][0][1], 0.0f);
  EXPECT_EQ(main2->definition->bulletPhaseAngle[3][0][1], 0.0f);
  EXPECT_EQ(second2->definition->nextAction[3], 0);
  EXPECT_EQ(static_cast<std::uint32_t>(second2->definition->colour), 0x99FFFFFFu);
  EXPECT_EQ(main2->definition->nearDefence, 9999);
  EXPECT_EQ(second2->definition->farDefence, 9999);
  EXPECT_EQ(main2->active, 0);
  EXPECT_EQ(main2->battleReady, 1);
  EXPECT_EQ(main2->action, 0);

  // Form 3: the push and the swirl taken out of action 2's first emitter.
  g_FourthBossList->Clear();
  Tail(9).bulletSpeed[2][0] = 3.0f;
  Tail(9).bulletAcceleration[2][0] = 15.0f;
  FourthBoss* main3 = Main(3);
  EXPECT_EQ(main3->pushSpeed, 3.0f);
  EXPECT_EQ(main3->swirlSpeed, 15.0f);
  EXPECT_EQ(main3->definition->bulletSpeed[2][0], 0.0f);
  EXPECT_EQ(main3->definition->bulletAcceleration[2][0], 0.0f);
  EXPECT_EQ(FourthBossSecond(), nullptr);
}

TEST_F(FourthBossTest, TheClonesLeaveInSixDirectionsAndTurnForTheirSecondLeg) {
  const float expected[6][2] = {{270, 120}, {150, 0}, {30, 240}, {90, 300}, {330, 180}, {210, 60}};
  for (int i = 1; i <= 6; ++i) {
    float a0 = 0.0f;
    float a1 = 0.0f;
    FourthBossCloneAngles(i, &a0, &a1);
    EXPECT_EQ(a0, expected[i - 1][0]);
    EXPECT_EQ(a1, expected[i - 1][1]);
    // Each second leg is the first turned by -150 degrees.
    EXPECT_EQ(std::fmod(a0 - 150.0f + 720.0f, 360.0f), a1);
  }
  FourthBoss* main = Main(3, 300.0f, 200.0f);
  In(main, 1, 59, 400.0f);
  main->timerRunning = 1;  // the form started on an earlier frame (its voice outranks the clones')
  main->definition->childDelay[1] = 60;
  RegisteredRecord(12)->durability = 40.0f;
  main->frame = 60;
  main->Move();
  ASSERT_EQ(Count(g_FourthBossList), 7);
  int i = 0;
  for (Task* t = main->next; t != g_FourthBossList->ActiveSentinel(); t = t->next) {
    auto* c = static_cast<FourthBoss*>(t);
    ++i;
    EXPECT_EQ(c->cloneIndex, i);
    EXPECT_EQ(c->form, 3);
    EXPECT_EQ(c->definition->kind, 9);
    EXPECT_EQ(static_cast<std::uint32_t>(c->definition->colour), 0x77FFFFFFu);
    EXPECT_EQ(c->definition->startX, 300.0f);
    EXPECT_EQ(c->definition->startY, 200.0f);
    EXPECT_EQ(c->definition->moveTarget[0], static_cast<std::int8_t>(MoveTarget::Angle));
    EXPECT_EQ(c->definition->targetX[0], expected[i - 1][0]);
    EXPECT_EQ(c->definition->targetX[1], expected[i - 1][1]);
    EXPECT_EQ(c->definition->inUse, 1);
    EXPECT_EQ(c->active, 1);
  }
  EXPECT_EQ(g_SoundRequest[kBossVoiceChannel], 2);
  const int clip = g_VoiceRequestClip[kBossVoiceChannel - 1];
  EXPECT_TRUE(clip == 23 || clip == 24) << clip;
  EXPECT_EQ(FourthBossSecond(), nullptr);  // clones are not a second body
}

TEST_F(FourthBossTest, ClonesWithoutRoomHandBackTheirRecords) {
  FourthBoss* main = Main(3);
  // Room for two clones only.
  for (int i = 0; i < 11; ++i) ASSERT_NE(g_FourthBossList->Take(), nullptr);
  In(main, 1, 60, 400.0f);
  main->definition->childDelay[1] = 60;
  main->Move();
  int inUse = 0;
  for (const Enemy& c : g_ChildEnemyRecords) inUse += c.inUse;
  EXPECT_EQ(inUse, 2);
}

TEST_F(FourthBossTest, ACloneLosesThreeOfAlphaAFrameAndGoesOnItsFortiethFrameOfActionTwo) {
  std::uint32_t colour = 0x77FFFFFFu;
  ASSERT_TRUE(FadeColour(colour));
  EXPECT_EQ(colour, 0x74FFFFFFu);
  Main(3);
  Enemy& r = g_ChildEnemyRecords[0];
  r = *RegisteredRecord(12);
  r.inUse = 1;
  FourthBoss* clone = NewFourthBoss(r, 3, 9, 1);
  In(clone, 2, 0, 99999.0f);
  std::vector<int> alphas;
  int frames = 0;
  while (clone->Move() == 1 && frames < 100) {
    ++frames;
    alphas.push_back(static_cast<int>(static_cast<std::uint32_t>(clone->definition->colour) >> 24));
  }
  EXPECT_EQ(frames + 1, 40);
  EXPECT_EQ(alphas.front(), 116);
  EXPECT_EQ(alphas[1], 113);
  EXPECT_EQ(alphas.back(), 2);
  EXPECT_EQ(r.inUse, 0);
  EXPECT_EQ(FadeColour(colour = 0x02FFFFFFu), false);
  colour = 0x0380FF00u;
  ASSERT_TRUE(FadeColour(colour));
  EXPECT_EQ(colour, 0x0080FF00u);
}

TEST_F(FourthBossTest, TheSpiralsFirePointRunsRoundTheGrowingEllipse) {
  Tail(13).vortex[1][0] = 0.5f;  // the swirl, taken by the main body
  FourthBoss* main = Main(1, 400.0f, 160.0f);
  Enemy& e = *main->definition;
  In(main, 2, 30, 300.0f);
  e.fireTime[2][0] = 30;
  e.bulletCount[2][0] = 5;
  e.burstInterval[2][0] = 4;
  e.bulletLongRadius[2][0][0] = 39.5f;
  e.bulletShortRadius[2][0][0] = 19.5f;
  e.bulletSpeedLimit[2][0] = 40.0f;  // theta = 40 * 30 = 1200 tenths
  e.bulletTargetX[2][0] = 90.0f;     // phi = 900
  main->spinSide = 0;
  main->Move();
  EXPECT_EQ(e.bulletLongRadius[2][0][0], 40.0f);
  EXPECT_EQ(e.bulletShortRadius[2][0][0], 20.0f);
  const float l = 40.0f * TableCos(1200);
  const float m = -(20.0f * TableSin(1200));
  EXPECT_FLOAT_EQ(e.fireX[2][0], TableCos(900) * l);
  EXPECT_FLOAT_EQ(e.fireY[2][0], TableSin(900) * m);
  EXPECT_EQ(e.bulletCount[2][0], 4);  // it fired
  EXPECT_EQ(Count(g_EBulletTypeAList), 1);
  // Theta beyond a whole turn is brought back; the other spin side keeps
  // the sine's sign.
  main->frame = 34;
  main->time = 124.0f;  // 40 * 124 = 4960 -> 1360
  e.fireTime[2][0] = 34;
  main->spinSide = 1;
  main->Move();
  EXPECT_FLOAT_EQ(e.fireX[2][0], TableCos(900) * 40.5f * TableCos(1360));
  EXPECT_FLOAT_EQ(e.fireY[2][0], TableSin(900) * 20.5f * TableSin(1360));
}

TEST_F(FourthBossTest, TheSpiralsEndEndsTheSecondBodysActionOne) {
  Tail(13).vortex[1][0] = 0.5f;
  FourthBoss* main = Main(1);
  FourthBoss* second = Second(1);
  In(main, 2, 299, 300.0f);
  main->definition->fireX[2][0] = 12.0f;
  main->definition->bulletLongRadius[2][0][0] = 30.0f;
  In(second, 1, 50, 99999.0f);
  second->definition->nextAction[1] = 2;
  second->definition->longRadius[2][0] = 7.0f;
  second->definition->shortRadius[2][0] = 8.0f;
  main->spinSide = 1;
  main->Move();
  EXPECT_EQ(main->definition->fireX[2][0], 0.0f);
  EXPECT_EQ(main->definition->bulletLongRadius[2][0][0], 0.0f);
  EXPECT_EQ(second->frame, 99999);
  EXPECT_EQ(second->definition->longRadius[2][0], 0.0f);
  EXPECT_EQ(second->definition->shortRadius[2][0], 0.0f);
  EXPECT_EQ(second->definition->counterClockwise[2][0], 1);
  EXPECT_EQ(second->definition->phaseAngle[2][0], 1800.0f);
  // The second body's circle grows by the swirl, and its last frame ends the
  // main body's action 3.
  In(second, 2, 239, 240.0f);
  In(main, 3, 10, 99999.0f);
  second->Move();
  EXPECT_EQ(second->definition->longRadius[2][0], 0.5f);
  EXPECT_EQ(main->frame, 99999);
}

TEST_F(FourthBossTest, WithoutASecondBodyTheStepsThatActOnItDoNothing) {
  FourthBoss* main = Main(1);
  In(main, 2, 299, 300.0f);
  main->Move();  // the spiral's end with no second body
  In(main, 1, 5, 300.0f);
  main->Move();  // the form start with no second body
  EXPECT_EQ(main->timerRunning, 1);
  EXPECT_EQ(FourthBossSecond(), nullptr);
  // The form's end makes the main body's next form alone.
  main->definition->durability = 0.0f;
  BossFormStage4();
  EXPECT_TRUE(g_FourthBossList->Empty());
  int made = 0;
  for (const std::string& s : g_Log) {
    if (s.find("make") == std::string::npos) continue;
    ++made;
    EXPECT_NE(s.find("form 2 kind 8"), std::string::npos) << s;
  }
  EXPECT_EQ(made, 1);
}

TEST_F(FourthBossTest, TheFormStartFreesBothBodies) {
  FourthBoss* main = Main(1);
  FourthBoss* second = Second(1);
  In(main, 1, 1, 300.0f);
  main->Move();
  EXPECT_EQ(g_BossTitleCardState, 128);
  EXPECT_EQ(g_VoiceRequestClip[1], 1);
  EXPECT_EQ(main->definition->nearDefence, 10);
  EXPECT_EQ(second->definition->nearDefence, 10);
  EXPECT_EQ(second->definition->arsMagnaDefence, 30);
  EXPECT_EQ(main->active, 1);
  EXPECT_EQ(second->active, 1);
  EXPECT_EQ(second->timerRunning, 0);  // only the main body runs the timer
}

TEST_F(FourthBossTest, BulletsAreSentBackAtFrame100) {
  FourthBoss* main = Main(1);
  FourthBoss* second = Second(1);
  EnemyBullet* own = Bullet(false, main, 0xFF00FF00u, 100.0f, 100.0f);
  own->steps[1].changeFrame = 77;
  EnemyBullet* other = Bullet(false, second, kWhite, 100.0f, 100.0f);
  EnemyBullet* link = ClassE(main, 320.0f, 400.0f);
  link->steps[1].changeFrame = 30;
  In(main, 4, 99, 300.0f);
  main->Move();
  EXPECT_EQ(own->steps[1].moveTarget, 0);  // untouched before frame 100
  EXPECT_EQ(main->spinSide, 0);
  main->frame = 100;
  main->Move();
  EXPECT_EQ(own->steps[1].moveTarget, kTargetPoint);
  EXPECT_EQ(own->steps[1].targetX, 320.0f);
  EXPECT_EQ(own->steps[1].targetY, 240.0f);
  EXPECT_EQ(own->frame, 77);
  EXPECT_EQ(other->steps[1].targetX, 0.0f);
  EXPECT_EQ(link->steps[1].moveTarget, kTargetAngle);
  EXPECT_FLOAT_EQ(link->steps[1].targetX, 90.0f);  // straight down, away from the centre
  EXPECT_EQ(link->frame, 30);
  EXPECT_EQ(main->spinSide, 1);
}

TEST_F(FourthBossTest, ActionOneFiresOneVolleyAndActionThreeThree) {
  FourthBoss* main = Main(2);
  main->timerRunning = 1;  // started
  Enemy& e = *main->definition;
  main->savedParamC1 = 2.5f;
  main->savedParamC3 = 4.5f;
  for (int a : {1, 3}) {
    e.fireTime[a][0] = 5;
    e.bulletCount[a][0] = 2;
    e.burstInterval[a][0] = 1;
    e.bulletKind[a][0] = static_cast<std::int8_t>(a == 1 ? BulletKind::EBulletTypeA : BulletKind::EBulletTypeB);
    e.bulletColour[a][0] = kWhite;
  }
  // Runs action a from its start; the frame on which it ended.
  auto run = [&](int a, int length) {
    In(main, a, 0, static_cast<float>(length));
    main->savedBulletCount[0] = 2;
    for (int f = 0; f < length; ++f) {
      main->frame = f;
      main->time = static_cast<float>(f);
      main->Move();
      if (main->frame == length) return f;
    }
    return -1;
  };
  // Action 1, first run: refillCount 0 from the construction, so the
  // volley's end (two shots at 5 and 6, empty at 7) ends the action.
  EXPECT_EQ(run(1, 200), 7);
  EXPECT_EQ(main->refillCount, 2);  // the action's end leaves 2
  EXPECT_EQ(Count(g_EBulletTypeAList), 2);
  for (Task* t = g_EBulletTypeAList->First(); t != g_EBulletTypeAList->ActiveSentinel(); t = t->next) {
    EXPECT_EQ(static_cast<EnemyBullet*>(t)->steps[0].phaseAngle[1], 2.5f);
  }
  EXPECT_EQ(e.bulletPhaseAngle[1][0][1], 0.0f);
  // Action 3 with refillCount 2: a refilled emitter fires again on the
  // frame of its refill, so volleys at 5-6, 7-8 and 9-10, refills at 7, 9
  // and 11, the last of which ends it and turns the B bullets.
  g_FourthBossActionFlag = 0;
  EXPECT_EQ(run(3, 400), 11);
  EXPECT_EQ(Count(g_EBulletTypeBList), 6);
  for (Task* t = g_EBulletTypeBList->First(); t != g_EBulletTypeBList->ActiveSentinel(); t = t->next) {
    auto* b = static_cast<EnemyBullet*>(t);
    EXPECT_EQ(b->steps[0].phaseAngle[1], 4.5f);
    EXPECT_EQ(b->steps[1].changeFrame, b->frame + 1);
  }
  EXPECT_EQ(main->refillCount, 0);
  EXPECT_EQ(g_FourthBossActionFlag, 1);
}

TEST_F(FourthBossTest, ABrokenPatternEmptiesTheFirstEmitterAtOnce) {
  FourthBoss* main = Main(2);
  Enemy& e = *main->definition;
  e.fireTime[1][0] = 50;
  e.bulletCount[1][0] = 9;
  In(main, 1, 10, 300.0f);
  main->savedBulletCount[0] = 9;
  g_FourthBossActionFlag = 0;
  g_EnemyRandom.Seed(3);
  Random twin;
  twin.Seed(3);
  const float y = (twin.Next() & 1u) != 0 ? 60.0f : 420.0f;
  main->Move();
  EXPECT_EQ(main->frame, 300);  // the action ends on this frame
  EXPECT_EQ(e.targetY[2], y);
  EXPECT_EQ(main->refillCount, 2);  // 0 - 1, then the end's 2
  EXPECT_EQ(e.bulletCount[1][0], 9);  // refilled for the next time
  EXPECT_EQ(e.fireTime[1][0], 51);
}

TEST_F(FourthBossTest, TheSecondBodyGoesToTheOtherSideAndTakesItsOwnBulletsOfAnyColour) {
  FourthBoss* main = Main(2);
  FourthBoss* second = Second(2);
  main->definition->targetY[2] = 60.0f;
  second->savedParamC1 = 3.0f;
  EnemyBullet* red = Bullet(false, second, 0xFFFF0000u, 10.0f, 10.0f);
  EnemyBullet* mainWhite = Bullet(false, main, kWhite, 10.0f, 10.0f);
  In(second, 1, 10, 300.0f);
  second->definition->bulletCount[1][0] = 0;
  second->Move();
  EXPECT_EQ(second->definition->targetY[2], 420.0f);
  EXPECT_EQ(red->steps[0].phaseAngle[1], 3.0f);
  EXPECT_EQ(mainWhite->steps[0].phaseAngle[1], 0.0f);
  EXPECT_EQ(g_BossTitleCardState, 0);  // no form start of its own
}

TEST_F(FourthBossTest, TheSwirlSpinsTheWhiteBulletsAboutTheCentre) {
  FourthBoss* main = Main(3);
  main->swirlSpeed = 15.0f;
  main->spinSide = 1;
  EnemyBullet* white = Bullet(false, nullptr, kWhite, 420.0f, 240.0f);
  EnemyBullet* red = Bullet(false, nullptr, 0xFFFF0000u, 420.0f, 240.0f);
  white->frame = 33;
  In(main, 3, 1, 240.0f);
  main->Move();
  const BulletSpec& s = white->steps[0];
  EXPECT_EQ(s.counterClockwise[0], 1u);
  EXPECT_EQ(s.speed, -15.0f);
  EXPECT_FLOAT_EQ(s.longRadius[0], 100.0f / 0.70710677f);
  EXPECT_FLOAT_EQ(s.shortRadius[0], s.longRadius[0]);
  // atan2(0, -100) = 180 degrees: 1800 - 1800 = 0.
  EXPECT_FLOAT_EQ(s.phaseAngle[0], 0.0f);
  EXPECT_EQ(s.originX, 420.0f);
  EXPECT_EQ(s.moveShape[0], kShapeCurve);
  EXPECT_EQ(s.moveTarget, kTargetAngle);
  EXPECT_EQ(s.targetX, 45.0f);
  EXPECT_EQ(white->frame, 0);
  EXPECT_EQ(red->steps[0].speed, 1.0f);
  EXPECT_EQ(main->spinSide, 0);
  // Spinning the other way from above the centre: 90 degrees * -10 - 1800.
  EnemyBullet* above = Bullet(false, nullptr, kWhite, 320.0f, 140.0f);
  main->Move();
  EXPECT_FLOAT_EQ(above->steps[0].phaseAngle[0], 3600.0f - 900.0f - 1800.0f);
  EXPECT_EQ(above->steps[0].counterClockwise[0], 0u);
}

TEST_F(FourthBossTest, ThePushEndsOnlyWhenNoWhiteBulletIsLeftInTheWideField) {
  FourthBoss* main = Main(3);
  main->pushSpeed = 10.0f;
  PlaceHeroineAt(320.0f, 340.0f);  // straight below the centre
  EnemyBullet* white = Bullet(false, nullptr, kWhite, 320.0f, 500.0f);
  EnemyBullet* red = Bullet(false, nullptr, 0xFFFF0000u, 320.0f, 240.0f);
  const float redOrigin = red->steps[0].originY;
  const float whiteOrigin = white->steps[0].originY;
  In(main, 4, 1, 99999.0f);
  main->Move();
  EXPECT_EQ(main->pushDirX, 0.0f);
  EXPECT_EQ(main->pushDirY, 1.0f);
  EXPECT_EQ(white->steps[0].originY, whiteOrigin + 10.0f);
  EXPECT_EQ(red->steps[0].originY, redOrigin);
  EXPECT_EQ(main->frame, 1);  // still inside (y 500 <= 520)
  white->y = 520.0f;
  main->frame = 2;
  main->Move();
  EXPECT_EQ(main->frame, 2);  // on the edge counts as inside
  white->y = 520.5f;
  main->Move();
  EXPECT_EQ(main->frame, 99999);
  EXPECT_EQ(Count(g_EBulletTypeAList), 1);  // the red one stays
}

TEST_F(FourthBossTest, AHeroineOnTheCentrePushesToTheRight) {
  FourthBoss* main = Main(3);
  PlaceHeroineAt(320.0f, 240.0f);
  In(main, 4, 1, 99999.0f);
  main->Move();
  EXPECT_EQ(main->pushDirX, 1.0f);
  EXPECT_EQ(main->pushDirY, 0.0f);
  EXPECT_EQ(main->frame, 99999);  // no white bullet: over at once
}

TEST_F(FourthBossTest, TheSecondBodyStartsAgainFromTheEdgeItMeets) {
  Main(0);
  FourthBoss* second = Second(0, 639.0f, 200.0f);
  Enemy& e = *second->definition;
  In(second, 2, 25, 300.0f);
  second->time = 25.0f;
  e.burstInterval[2][0] = 10;
  e.burstInterval[2][2] = 7;
  e.speed[2] = 2.0f;
  e.acceleration[2] = 0.1f;
  e.roam[2] = 120;
  second->voicePending = 1;
  second->Move();
  EXPECT_EQ(e.fireTime[2][0], 5);  // 10 - 25 mod 10
  EXPECT_EQ(e.fireTime[2][2], 3);  // 7 - 25 mod 7
  EXPECT_FLOAT_EQ(e.speed[2], 4.5f);
  EXPECT_EQ(second->frame, 1);
  EXPECT_EQ(second->time, 1.0f);
  EXPECT_EQ(e.startX, 639.0f);
  EXPECT_EQ(e.changeValue[2], 180.0f);
  EXPECT_EQ(second->voicePending, 0);
  EXPECT_EQ(g_SoundRequest[kBossVoiceChannel], 2);
  // The change value is not taken below 0.
  second->x = 0.0f;
  second->Move();
  second->Move();
  EXPECT_EQ(e.changeValue[2], 0.0f);
}

TEST_F(FourthBossTest, OnlyTheMainBodyRunsTheTimer) {
  FourthBoss* main = Main(0);
  FourthBoss* second = Second(0);
  In(main, 3, 1, 300.0f);
  In(second, 1, 5, 300.0f);
  const int before = g_BossFormTime[0];
  second->Move();
  EXPECT_EQ(g_BossFormTime[0], before);
  main->Move();
  EXPECT_EQ(main->battleReady, 1);
  EXPECT_EQ(g_BossFormTime[0], before - 1);
  g_BossFormTime[0] = 0;
  main->Move();
  EXPECT_EQ(main->timedOut, 1);
}

TEST_F(FourthBossTest, TheSecondBodyBeatenFirstThenTheMainBodyThroughTheForms) {
  g_BossServices.makeBoss = DefaultBossServices().makeBoss;
  Main(0);
  Second(0);
  std::vector<std::string> seen;
  auto kinds = [] {
    std::string s;
    for (Task* t = g_FourthBossList->First(); t != g_FourthBossList->ActiveSentinel(); t = t->next) {
      auto* b = static_cast<FourthBoss*>(t);
      s += std::to_string(b->definition->kind) + ":" + std::to_string(b->form) + " ";
    }
    return s;
  };
  seen.push_back(kinds());
  for (int form = 0; form <= 3; ++form) {
    FourthBoss* main = FourthBossMain();
    ASSERT_NE(main, nullptr);
    if (FourthBoss* second = FourthBossSecond()) {
      // The second body falls first; what goes beyond its life reaches the
      // main body, which holds.
      const float life = main->definition->durability;
      second->definition->durability = -50.0f;
      BossFormStage4();
      EXPECT_EQ(main->definition->durability, life - 50.0f);
      EXPECT_EQ(second->definition->durability, 0.0f);
      EXPECT_EQ(FourthBossMain(), main);
    }
    main->definition->durability = 0.0f;
    BossFormStage4();
    seen.push_back(kinds());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"8:0 9:0 ", "8:1 9:1 ", "8:2 9:2 ", "8:3 ", "8:3 "}));
  EXPECT_EQ(FourthBossMain()->defeated, 1);
}

// A stage table shorter than the boss's tail: the clones' record and the
// next forms' records are not there, so nothing is read outside the table.
TEST_F(FourthBossTest, AShortTableGivesNoClonesAndNoNextForm) {
  Enemy record = BossRecord();  // the body's own record outlives the cut
  record.childDelay[1] = 60;
  FourthBoss* main = NewFourthBoss(record, 3, 8, 0);
  g_StageEnemyTable.resize(5);
  g_StageEnemyCount = 5;
  In(main, 1, 60, 400.0f);
  main->timerRunning = 1;
  main->Move();
  EXPECT_EQ(Count(g_FourthBossList), 1);
  for (const Enemy& c : g_ChildEnemyRecords) EXPECT_EQ(c.inUse, 0);

  g_FourthBossList->Clear();
  FourthBoss* body = NewFourthBoss(record, 1, 8, 0);
  body->definition->durability = 0.0f;
  BossFormStage4();
  EXPECT_TRUE(g_FourthBossList->Empty());
  for (const std::string& s : g_Log) EXPECT_EQ(s.find("make"), std::string::npos) << s;
}

}  // namespace
