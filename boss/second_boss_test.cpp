#include "boss/second_boss.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "boss/boss_test_support.h"
#include "boss/second_boss_butterfly.h"
#include "boss/second_boss_jewel.h"
#include "boss/second_boss_rocket_punch.h"
#include "world/record_stores.h"
#include "stage/stg_hud.h"

namespace {

using namespace boss_test;

// A stage-2 form that goes straight into action `a` on its first frame and
// stays there; its emitters are empty until a test fills them.
Enemy SecondRecord(int a) {
  Enemy e = BossRecord(2000.0f);
  for (int k = 0; k < kEnemyActions; ++k) {
    e.moveShape[k] = {static_cast<std::int8_t>(MoveShape::Meander), static_cast<std::int8_t>(MoveShape::None)};
    e.moveTarget[k] = static_cast<std::int8_t>(MoveTarget::Angle);
    e.targetX[k] = 180.0f;
    e.speed[k] = 0.0f;
    e.acceleration[k] = 0.0f;
    for (int c = 0; c < kEnemyCells; ++c) {
      e.bulletCount[k][c] = 0;
      e.fireTime[k][c] = 0;
    }
  }
  e.changeCondition[0] = static_cast<std::int8_t>(ActionChange::Elapsed);
  e.changeValue[0] = 0.0f;
  e.nextAction[0] = static_cast<std::int8_t>(a);
  e.startX = 480.0f;
  e.startY = 240.0f;
  return e;
}

// An emitter of butterflies flying at `degrees` with the fan `fan` of `count`.
void Emitter(Enemy& e, int a, int c, int fan, int count, float fanAngle, int first, int bullets, int interval) {
  e.fanMode[a][c] = static_cast<std::int8_t>(fan);
  e.fanCount[a][c] = static_cast<std::int16_t>(count);
  e.fanAngle[a][c] = fanAngle;
  e.fireTime[a][c] = first;
  e.bulletCount[a][c] = static_cast<std::int16_t>(bullets);
  e.burstInterval[a][c] = static_cast<std::int16_t>(interval);
  e.bulletKind[a][c] = static_cast<std::int8_t>(BulletKind::ButterflyBullet);
  e.bulletSpeed[a][c] = 2.0f;
  e.bulletSize[a][c] = 1.0f;
  e.bulletMoveTarget[a][c] = static_cast<std::int8_t>(MoveTarget::Angle);
  e.bulletTargetX[a][c] = 180.0f;
}

class SecondBossTest : public LaterStageTest {
 protected:
  SecondBossTest() : LaterStageTest(2) {}

  // Form `form` on tail record 5 - form, set up as `record`.
  SecondBoss* Make(int form, const Enemy& record) {
    Enemy& slot = Tail(5 - form);
    slot = record;
    return NewSecondBoss(slot, form);
  }
  // One frame as the stage runs it: the engine's update, then the class's
  // step, then the butterflies.
  static void Frame(SecondBoss& b) {
    b.Update();
    b.Move();
    UpdateList(g_ButterflyBulletList);
  }
  // "frame:colour@degrees" of every butterfly made since the last call.
  std::vector<std::string> NewButterflies(int frame) {
    std::vector<std::string> out;
    for (Task* t = g_ButterflyBulletList->First(); t != g_ButterflyBulletList->ActiveSentinel(); t = t->next) {
      auto* b = static_cast<ButterflyBullet*>(t);
      if (!seen_.insert(b).second) continue;
      const double degrees = std::atan2(b->dirY, b->dirX) * 180.0 / 3.14159265358979;
      const long rounded = std::lround(degrees < 0.0 ? degrees + 360.0 : degrees);
      out.push_back(std::to_string(frame) + ":" + std::to_string(b->textureIndex) + "@" + std::to_string(rounded));
    }
    return out;
  }
  std::vector<std::string> Run(SecondBoss& b, int frames) {
    std::vector<std::string> all;
    for (int f = 1; f <= frames; ++f) {
      Frame(b);
      for (const std::string& s : NewButterflies(f)) all.push_back(s);
    }
    return all;
  }
  static int Count(TaskList* list) { return list->Count(); }
  std::set<const Task*> seen_;
};

TEST_F(SecondBossTest, ConstructionByForm) {
  Enemy record = SecondRecord(1);
  record.durability = 1234.9f;
  record.nearDefence = 10;
  record.farDefence = 20;
  record.arsMagnaDefence = 30;
  SecondBoss* first = Make(0, record);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->halfWidth, 128.0f);
  EXPECT_EQ(first->hitHalfHeight, 65.0f);
  EXPECT_EQ(first->boxHitTest, 1);
  EXPECT_EQ(first->definition->kind, 7);
  EXPECT_EQ(first->action, 0);
  EXPECT_EQ(first->startLife, 1234);
  EXPECT_EQ(first->timerRunning, 1);
  EXPECT_EQ(first->battleReady, 0);
  EXPECT_EQ(first->definition->nearDefence, 10);
  // Later forms hold their defences and their timer until their start.
  SecondBoss* second = Make(1, record);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->timerRunning, 0);
  EXPECT_EQ(second->battleReady, 1);
  EXPECT_EQ(second->definition->nearDefence, 9999);
  EXPECT_EQ(second->definition->farDefence, 9999);
  EXPECT_EQ(second->definition->arsMagnaDefence, 9999);
  EXPECT_EQ(second->savedDefence, (SavedDefences{10, 20, 30}));
  // The HUD reads its form and life.
  BossLife life;
  ASSERT_TRUE(BossLifeOf(second, life));
  EXPECT_EQ(life.form, 1);
  EXPECT_EQ(life.maxDurability, 1234.0f);
  EXPECT_EQ(BossForm(second), 1);
  EXPECT_EQ(BossStarted(second), 1);
  // The pool holds two.
  EXPECT_EQ(Make(2, record), nullptr);
}

TEST_F(SecondBossTest, JewelCountsAndTheFistPoseShift) {
  const int spawning[6] = {0, 0, 1, 2, 2, 0};
  const int beams[6] = {0, 2, 4, 8, 8, 0};
  for (int d = 0; d <= 5; ++d) {
    EXPECT_EQ(JewelSummonCount(d, 1), spawning[d]) << d;
    EXPECT_EQ(JewelSummonCount(d, 2), beams[d]) << d;
  }
  // Rocket table entries 0, 1, 2 at counters 0, 10, 20; 200 reads entry 0.
  EXPECT_EQ(RocketPoseShift(0), 33.0f);
  EXPECT_EQ(RocketPoseShift(19), 0.0f);
  EXPECT_EQ(RocketPoseShift(20), 14.0f);
  EXPECT_EQ(RocketPoseShift(199), 33.0f);
  EXPECT_EQ(RocketPoseShift(200), 33.0f);
}

// Form 0, action 1: a three-way fan every 10 frames; the colour steps after
// every burst, and the boss tells the stage it is ready.
TEST_F(SecondBossTest, TheFirstFormsColourSteppingFansByFrame) {
  Enemy record = SecondRecord(1);
  Emitter(record, 1, 0, 0, 1, 20.0f, 5, 9, 10);
  SecondBoss* b = Make(0, record);
  const std::vector<std::string> shots = Run(*b, 40);
  const std::vector<std::string> expected = {"5:0@180",  "5:0@200",  "5:0@160",  "15:1@180", "15:1@200",
                                             "15:1@160", "25:2@180", "25:2@200", "25:2@160"};
  EXPECT_EQ(shots, expected);
  EXPECT_EQ(b->battleReady, 1);
  EXPECT_EQ(b->butterflyColour, 2);  // no burst step after the last shot
  EXPECT_EQ(b->definition->bulletCount[1][0], 0);
}

// Form 1, action 1 (type 2): the colour runs along the centred fan; the
// running colour carries from emitter to emitter within the volley, the
// random spreads draw theirs after their angles.
TEST_F(SecondBossTest, TheSecondFormsRainbowAndTheCarriedColour) {
  Enemy record = SecondRecord(1);
  Emitter(record, 1, 0, 4, 2, 30.0f, 3, 2, 0);  // two random columns
  Emitter(record, 1, 2, 0, 1, 20.0f, 3, 3, 0);  // centre, one each side
  Emitter(record, 1, 4, 1, 1, 20.0f, 3, 2, 0);  // even fan
  Emitter(record, 1, 6, 5, 1, 0.0f, 3, 1, 0);   // single
  Emitter(record, 1, 8, 5, 1, 0.0f, 3, 1, 0);   // the fists' cell fires no butterfly
  SecondBoss* b = Make(1, record);
  b->butterflyColour = 6;
  g_EnemyRandom.Seed(77);
  Random probe;
  probe.Seed(77);
  probe.Next();
  probe.Next();
  const int r1 = static_cast<int>(probe.Next() & 7u);
  probe.Next();
  probe.Next();
  const int r2 = static_cast<int>(probe.Next() & 7u);
  std::vector<int> colours;
  for (int f = 1; f <= 3; ++f) Frame(*b);
  for (Task* t = g_ButterflyBulletList->First(); t != g_ButterflyBulletList->ActiveSentinel(); t = t->next) {
    colours.push_back(static_cast<ButterflyBullet*>(t)->textureIndex);
  }
  // Spreads r1, r2; the fan's centre takes the carried r2, its sides run
  // 7 then back to 6; the even fan and the single take the boss's colour.
  const std::vector<int> expected = {r1, r2, r2, 7, 6, 6, 6, 6};
  EXPECT_EQ(colours, expected);
  EXPECT_EQ(b->butterflyColour, 6);
  EXPECT_EQ(b->definition->bulletCount[1][8], 1);
}

// A line of butterflies stops as soon as its emitter runs out.
TEST_F(SecondBossTest, ALineEndsWhenItsEmitterRunsOut) {
  Enemy record = SecondRecord(2);
  Emitter(record, 2, 0, 5, 1, 0.0f, 2, 3, 0);
  record.lineMode[2][0] = 1;
  record.lineCount[2][0] = 5;
  record.lineSpeedStep[2][0] = 0.5f;
  SecondBoss* b = Make(0, record);
  Frame(*b);
  Frame(*b);
  ASSERT_EQ(Count(g_ButterflyBulletList), 3);
  std::vector<float> speeds;
  for (Task* t = g_ButterflyBulletList->First(); t != g_ButterflyBulletList->ActiveSentinel(); t = t->next) {
    speeds.push_back(static_cast<ButterflyBullet*>(t)->steps[0].speed);
  }
  EXPECT_EQ(speeds, (std::vector<float>{2.0f, 2.5f, 3.0f}));
  EXPECT_EQ(b->definition->bulletCount[2][0], 0);
  EXPECT_EQ(b->definition->bulletSpeed[2][0], 2.0f);
  EXPECT_EQ(b->definition->lineCount[2][0], 5);
}

// Form 0, action 3: a ring of jewels every 30 frames, each on its own copy
// of tail record 6, set off from the boss.
TEST_F(SecondBossTest, JewelRingsComeOnTheSummonTimer) {
  g_Difficulty = 3;
  Enemy record = SecondRecord(3);
  record.childDelay[3] = 30;
  Enemy& jewel = Tail(6);
  jewel = BossRecord(50.0f);
  jewel.startX = -40.0f;
  jewel.startY = 10.0f;
  SecondBoss* b = Make(0, record);
  std::vector<int> ringFrames;
  for (int f = 1; f <= 70; ++f) {
    const int before = Count(g_JewelList);
    Frame(*b);
    if (Count(g_JewelList) != before) ringFrames.push_back(f);
  }
  EXPECT_EQ(ringFrames, (std::vector<int>{31, 62}));
  ASSERT_EQ(Count(g_JewelList), 4);
  auto* first = static_cast<Jewel*>(g_JewelList->First());
  EXPECT_EQ(first->variant, 0);
  EXPECT_EQ(first->jewelKind, 1);
  EXPECT_EQ(first->definition, &g_ChildEnemyRecords[0]);
  EXPECT_EQ(first->definition->startX, 440.0f);
  EXPECT_EQ(first->definition->startY, 250.0f);
  EXPECT_EQ(static_cast<Jewel*>(first->next)->variant, 1);
  EXPECT_EQ(first->definition->kind, 6);
  // The registered record itself is untouched.
  EXPECT_EQ(jewel.startX, -40.0f);
}

TEST_F(SecondBossTest, TheEasiestLevelSummonsNoSpawningJewels) {
  g_Difficulty = 1;
  for (int form : {0, 1}) {
    Enemy record = SecondRecord(form == 0 ? 3 : 2);
    record.childDelay[3] = record.childDelay[2] = 1;
    SecondBoss* b = Make(form, record);
    for (int f = 0; f < 20; ++f) Frame(*b);
    EXPECT_EQ(Count(g_JewelList), 0) << form;
    DeleteTask(b);
  }
}

// Form 2's summon timer counts only on frames where time runs.
TEST_F(SecondBossTest, TheBeamRingWaitsWhileTimeStandsStill) {
  g_Difficulty = 2;
  Enemy record = SecondRecord(2);
  record.childDelay[2] = 3;
  SecondBoss* b = Make(2, record);
  Frame(*b);  // into action 2: the timer counts from 3
  EXPECT_EQ(b->childTimer, 2);
  g_TimeStep = 0;
  for (int f = 0; f < 10; ++f) b->Move();
  EXPECT_EQ(b->childTimer, 2);
  EXPECT_EQ(Count(g_JewelList), 0);
  g_TimeStep = 1;
  for (int f = 0; f < 2; ++f) b->Move();
  EXPECT_EQ(Count(g_JewelList), 0);
  b->Move();
  EXPECT_EQ(Count(g_JewelList), 4);
  EXPECT_EQ(static_cast<Jewel*>(g_JewelList->First())->jewelKind, 2);
}

// A table too short for its tail holds no jewel record: no ring, and
// nothing read outside the table.
TEST_F(SecondBossTest, ATableShorterThanItsTailMakesNoJewels) {
  g_Difficulty = 4;
  // The boss's own record lives outside the table, which is cut under it.
  Enemy record = SecondRecord(2);
  SecondBoss* b = NewSecondBoss(record, 2);
  g_StageEnemyTable.resize(1);
  g_StageEnemyCount = 1;
  Frame(*b);
  EXPECT_EQ(Count(g_JewelList), 0);
  for (const Enemy& e : g_ChildEnemyRecords) EXPECT_EQ(e.inUse, 0);
}

// No jewel pool left: the copies go back to the free records.
TEST_F(SecondBossTest, ACopyWithoutAJewelIsHandedBack) {
  g_Difficulty = 4;
  GiveSlots<Jewel>(g_JewelList, 3);
  Enemy record = SecondRecord(2);
  SecondBoss* b = Make(2, record);
  Frame(*b);  // no delay: a ring of eight at once, three of them made
  EXPECT_EQ(Count(g_JewelList), 3);
  auto inUse = [] {
    int n = 0;
    for (const Enemy& e : g_ChildEnemyRecords) n += e.inUse;
    return n;
  };
  EXPECT_EQ(inUse(), 3);
  b->Move();  // and again: none made, none kept
  EXPECT_EQ(Count(g_JewelList), 3);
  EXPECT_EQ(inUse(), 3);
}

// Form 1, action 3: the fists by frame. The pose starts 120 frames before
// each fist, leans the hit centre, and the form never times out here.
TEST_F(SecondBossTest, TheFistsByFrame) {
  Enemy record = SecondRecord(3);
  record.fireTime[3][8] = 130;
  record.bulletCount[3][8] = 2;
  record.burstInterval[3][8] = 150;
  record.fireX[3][8] = -60.0f;
  record.fireY[3][8] = 20.0f;
  record.bulletKind[3][8] = static_cast<std::int8_t>(BulletKind::RocketPunch);
  record.bulletSpeed[3][8] = 0.0f;
  record.bulletSize[3][8] = 1.0f;
  record.changeCondition[3] = static_cast<std::int8_t>(ActionChange::Elapsed);
  record.changeValue[3] = 300.0f;
  record.nextAction[3] = 1;
  SecondBoss* b = Make(1, record);
  g_BossFormTime[1] = 0;
  PlaceHeroineAt(100.0f, 100.0f);
  std::vector<int> poseFrames;
  std::vector<int> fistFrames;
  for (int f = 1; f <= 300; ++f) {
    ClearSoundRequests();
    const int fists = Count(g_RocketPunchList);
    b->Update();
    b->Move();
    if (b->rocketMode == 1 && b->animCounter == 0) poseFrames.push_back(f);
    b->animCounter += 1;  // as the draw does
    if (Count(g_RocketPunchList) != fists) {
      fistFrames.push_back(f);
      EXPECT_EQ(g_SoundRequest[kBossVoiceChannel], 2);
      EXPECT_GE(g_VoiceRequestClip[1], 23);
      EXPECT_LE(g_VoiceRequestClip[1], 25);
      EXPECT_EQ(g_SoundRequest[27], 2);
    }
    EXPECT_EQ(b->timedOut, 0) << f;
    if (f == 10) {
      EXPECT_EQ(b->hitCentre[0], b->x + 33.0f);
      EXPECT_EQ(b->hitCentre[1], b->y + 33.0f);
    }
  }
  EXPECT_EQ(fistFrames, (std::vector<int>{130, 280}));
  EXPECT_EQ(poseFrames, (std::vector<int>{10, 160}));
  auto* fist = static_cast<RocketPunch*>(g_RocketPunchList->First());
  EXPECT_EQ(fist->steps[0].originX, 420.0f);
  EXPECT_EQ(fist->steps[0].originY, 260.0f);
  EXPECT_EQ(b->definition->fireX[3][8], -60.0f);
  // Out of the fists' action the spent timer ends the form at once.
  b->Update();
  b->Move();
  EXPECT_EQ(b->action, 1);
  EXPECT_EQ(b->timedOut, 1);
}

// The start of forms 1 and 2: the card, its sound and the form's voice,
// the defences back and the timer running; once only.
TEST_F(SecondBossTest, FormStartsOnceWithCardSoundAndVoice) {
  struct Case {
    int form, action, clip;
  } cases[] = {{1, 1, 1}, {2, 2, 2}};
  for (const Case& c : cases) {
    ClearSoundRequests();
    g_BossTitleCardState = 0;
    g_SecondBossList->Clear();
    Enemy record = SecondRecord(c.action);
    record.nearDefence = 10;
    record.farDefence = 20;
    record.arsMagnaDefence = 30;
    SecondBoss* b = Make(c.form, record);
    g_BossFormTime[c.form] = 100;
    b->Update();
    b->Move();
    EXPECT_EQ(g_BossTitleCardState, 128) << c.form;
    EXPECT_EQ(g_SoundRequest[kBossFormStartChannel], 1);
    EXPECT_EQ(g_SoundRequest[kBossVoiceChannel], 3);
    EXPECT_EQ(g_VoiceRequestClip[1], c.clip);
    EXPECT_EQ(b->definition->nearDefence, 10);
    EXPECT_EQ(b->definition->arsMagnaDefence, 30);
    EXPECT_EQ(b->timerRunning, 1);
    EXPECT_EQ(g_BossFormTime[c.form], 99);
    g_BossTitleCardState = 0;
    b->Update();
    b->Move();
    EXPECT_EQ(g_BossTitleCardState, 0);
    EXPECT_EQ(g_BossFormTime[c.form], 98);
  }
}

// Form 0 counts nothing in its entrance; its timer starts with its first
// frame in action 1.
TEST_F(SecondBossTest, TheFirstFormsTimerStartsWithItsBattle) {
  Enemy record = SecondRecord(1);
  record.changeValue[0] = 5.0f;
  SecondBoss* b = Make(0, record);
  for (int f = 0; f < 5; ++f) Frame(*b);
  EXPECT_EQ(b->action, 0);
  EXPECT_EQ(g_BossFormTime[0], 3600);
  Frame(*b);
  EXPECT_EQ(b->action, 1);
  EXPECT_EQ(g_BossFormTime[0], 3599);
  g_BossFormTime[0] = 1;
  Frame(*b);
  EXPECT_EQ(g_BossFormTime[0], 0);
  EXPECT_EQ(b->timedOut, 0);
  Frame(*b);
  EXPECT_EQ(b->timedOut, 1);
}

// The pose's step runs the normal cycle of 180 frames; the fist pose runs
// 200 and hands back to it. The draw moves neither.
TEST_F(SecondBossTest, TheTwoAnimationsTurnOver) {
  Enemy record = SecondRecord(1);
  SecondBoss* b = Make(0, record);
  DeviceContext context;
  RenderResources resources;
  b->rocketMode = 1;
  for (int f = 0; f < 300; ++f) b->Draw(context, resources);
  EXPECT_EQ(b->rocketMode, 1);
  EXPECT_EQ(b->animCounter, 0);
  b->rocketMode = 0;
  for (int f = 0; f < 180; ++f) b->StepPose();
  EXPECT_EQ(b->animCounter, 180);
  b->StepPose();
  EXPECT_EQ(b->shownCounter, 0);
  EXPECT_EQ(b->animCounter, 1);
  b->rocketMode = 1;
  b->animCounter = 0;
  for (int f = 0; f < 200; ++f) b->StepPose();
  EXPECT_EQ(b->rocketMode, 1);
  EXPECT_EQ(b->animCounter, 200);
  b->StepPose();
  EXPECT_EQ(b->rocketMode, 0);
  EXPECT_EQ(b->animCounter, 1);
}

}  // namespace
