/*
 * Checks the stage-6 boss by putting one on a tail record, setting its cells and globals by hand
 * and calling one step at a time. The fixture makes the boss and enters actions, and the tests
 * then read the bullet, beam, lance and black hole lists as well as the boss's own fields. Frame
 * numbers matter throughout: a cell is due when its fireTime equals the boss's frame, so tests set
 * frame directly instead of playing up to it. Global settings such as g_Difficulty and g_TimeStep
 * are set before the call that reads them.
 */
#include "boss/sixth_boss.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "boss/boss_test_support.h"
#include "core/renderer.h"
#include "enemy/black_hole.h"
#include "enemy/enemy_bullet_classes.h"
#include "enemy/feather.h"
#include "enemy/lance.h"
#include "enemy/lmd.h"

namespace {

using namespace boss_test;

// The stage-6 boss on its own records: form f on the tail record of its
// role, placed at (x, y).
class SixthBossTest : public BossTest {
 protected:
  // Blanks the five records used here after the base set-up, so each test starts from default
  // cells and sets just what it needs.
  void SetUp() override {
    BossTest::SetUp();
    g_Stage = 6;
    for (int k : {13, 12, 11, 10, 9}) Tail(k) = BossRecord();
  }
  // Gives the record's place counted from the end of the table. The companion, form 10, takes the
  // default, 11.
  static int FromEnd(int form) {
    switch (form) {
      case 0: return 13;
      case 1: return 12;
      case 2: return 10;
      case 3: return 9;
      default: return 11;
    }
  }
  // Start coordinates go into the record before construction. The result is null when the list has
  // no free slot, so callers check it.
  SixthBoss* Make(int form, float x = 400.0f, float y = 240.0f) {
    Enemy& record = Tail(FromEnd(form));
    record.startX = x;
    record.startY = y;
    SixthBoss* b = NewSixthBoss(record, form);
    if (b != nullptr) b->UpdatePlacement();
    return b;
  }
  // One frame as the stage runs it: the class's step, the engine's, the
  // pose's, then the draw.
  void Frame(SixthBoss& b) {
    // Move comes first because it may change the action or ask for a pose that StepPose then plays
    // in the same frame.
    b.Move();
    b.Update();
    b.StepPose();
    b.DrawBoss(context_, resources_);
  }
  // Puts the boss into action a on its first frame.
  static void Enter(SixthBoss& b, int a) {
    // Leaves the old action before entering the new one, then sets frame to 1 so that cells with a
    // fireTime of 1 are due at once.
    LeaveBossAction(b);
    EnterBossAction(b, a);
    b.frame = 1;
  }
  // Positions come in list order, which the tests below rely on when they index a beam.
  static std::vector<std::pair<float, float>> Beams() {
    std::vector<std::pair<float, float>> at;
    for (Task* t = g_LMDList->First(); t != g_LMDList->ActiveSentinel(); t = t->next) {
      const auto* l = static_cast<LMD*>(t);
      at.emplace_back(l->x, l->y);
    }
    return at;
  }
  DeviceContext context_;  // no device: the draw only steps its counters
  RenderResources resources_;
};

TEST_F(SixthBossTest, EachFormTakesItsRoleAtConstruction) {
  g_Difficulty = 3;
  for (int k : {12, 10, 9}) {
    // Three different defences show up any mix-up between the saved slots. The fraction in the
    // durability shows that startLife is cut to 2345, not rounded.
    Tail(k).nearDefence = 11;
    Tail(k).farDefence = 12;
    Tail(k).arsMagnaDefence = 13;
    Tail(k).durability = 2345.7f;
  }
  // Starts away from zero so that the reset by form 0 can be seen.
  g_NextSpawnIndex = 40;
  SixthBoss* first = Make(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->definition->kind, 8);
  EXPECT_EQ(first->battleReady, 0);
  EXPECT_EQ(first->timerRunning, 1);
  EXPECT_EQ(first->reentriesLeft, 5);
  EXPECT_EQ(first->halfWidth, 64.0f);
  EXPECT_EQ(first->hitHalfWidth, 20.0f);
  EXPECT_EQ(first->hitHalfHeight, 45.0f);
  EXPECT_EQ(first->boxHitTest, 0);
  EXPECT_EQ(g_NextSpawnIndex, 0);

  // A second generator with the same seed predicts the draw: form 2 takes the lowest bit of the
  // first number as its starting gridColumn.
  Random expected;
  expected.Seed(1);
  SixthBoss* third = Make(2);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->gridColumn, static_cast<std::int32_t>(expected.Next() & 1u));
  EXPECT_EQ(third->battleReady, 1);
  EXPECT_EQ(third->timerRunning, 0);
  EXPECT_EQ(third->startLife, 2345);
  // Shielded through the entrance, the old values kept.
  EXPECT_EQ(third->definition->nearDefence, 9999);
  EXPECT_EQ(third->definition->arsMagnaDefence, 9999);
  EXPECT_EQ(third->savedDefence, (SavedDefences{11, 12, 13}));
  // Frees a slot. Forms 0, 3 and the companion then fill all three, which the last check of this
  // test needs.
  DeleteTask(third);

  SixthBoss* last = Make(3);
  ASSERT_NE(last, nullptr);
  // Only the even cells from 2 to 8 are turned into Lances; the odd ones and cell 0 keep kind 0.
  for (int c = 0; c < kEnemyCells; ++c) {
    const bool lance = c == 2 || c == 4 || c == 6 || c == 8;
    EXPECT_EQ(last->definition->bulletKind[3][static_cast<std::size_t>(c)], lance ? 7 : 0) << c;
  }
  SixthBoss* companion = Make(10);
  ASSERT_NE(companion, nullptr);
  EXPECT_EQ(companion->definition->kind, 7);
  EXPECT_EQ(companion->battleReady, 0);
  // Three slots: a fourth object finds none.
  EXPECT_EQ(Make(1), nullptr);
}

TEST_F(SixthBossTest, TheCompanionLeavesTrailTimerAndEmittersAlone) {
  SixthBoss* c = Make(10);
  ASSERT_NE(c, nullptr);
  // Sets up a cell that is due on frame 1 with shots to spare, so an empty bullet list at the end
  // means the emitters were not run.
  c->definition->fireTime[0][0] = 1;
  c->definition->bulletCount[0][0] = 5;
  c->frame = 1;
  // A copy of the whole timer table, so a change to any form's time would be noticed.
  const auto timers = g_BossFormTime;
  for (int f = 0; f < 20; ++f) EXPECT_EQ(c->Move(), 1);
  EXPECT_EQ(g_BossFormTime, timers);
  EXPECT_EQ(c->trailQuads[0].corner[2].x, 0.0f);
  EXPECT_TRUE(g_EBulletTypeAList->Empty());
  EXPECT_EQ(c->timedOut, 0);
}

TEST_F(SixthBossTest, TheFormTimerRunsOnceTheBattleHasBegunAndStopsAtZero) {
  SixthBoss* b = Make(0);
  ASSERT_NE(b, nullptr);
  b->Move();  // the entrance: not yet
  EXPECT_EQ(g_BossFormTime[0], 3600);
  Enter(*b, 1);
  b->Move();
  EXPECT_EQ(b->battleReady, 1);
  EXPECT_EQ(g_BossFormTime[0], 3599);
  // With the time step at zero the timer must hold its value although Move still runs.
  g_TimeStep = 0;
  b->Move();
  EXPECT_EQ(g_BossFormTime[0], 3599);
  g_TimeStep = 1;
  // The step from 1 to 0 does not yet set timedOut; the flag comes with the next Move, and the
  // time then stays at 0 instead of going negative.
  g_BossFormTime[0] = 1;
  b->Move();
  EXPECT_EQ(g_BossFormTime[0], 0);
  EXPECT_EQ(b->timedOut, 0);
  for (int f = 0; f < 3; ++f) {
    b->Move();
    EXPECT_EQ(g_BossFormTime[0], 0);
    EXPECT_EQ(b->timedOut, 1);
  }
}

// The boss comes back just outside the screen: -64 on the left or top, 703 (640 + 64 - 1) on the
// right, 543 (480 + 64 - 1) at the bottom. At (500, 300) the right edge is 140 away and the bottom
// 180, so x becomes 703. At (500, 340) both are 140 away and the bottom wins.
TEST_F(SixthBossTest, TheDashComesBackAtTheEdgeNearestTheHeroine) {
  struct Case {
    float px, py;
    float x, y;
  };
  // w = h = 64. Exactly 320 or 240 count right or lower; equal distances
  // pick the top or bottom edge.
  const Case cases[] = {
      {320.0f, 240.0f, 320.0f, 543.0f}, {500.0f, 300.0f, 703.0f, 300.0f}, {500.0f, 340.0f, 500.0f, 543.0f},
      {600.0f, 40.0f, 600.0f, -64.0f},  {600.0f, 100.0f, 703.0f, 100.0f}, {80.0f, 400.0f, 80.0f, 543.0f},
      {50.0f, 300.0f, -64.0f, 300.0f},  {100.0f, 100.0f, 100.0f, -64.0f}, {50.0f, 100.0f, -64.0f, 100.0f},
  };
  for (const Case& c : cases) {
    const Point2f p = SixthBossReentryPoint(c.px, c.py, 64.0f, 64.0f);
    EXPECT_EQ(p.x, c.x) << c.px << "," << c.py;
    EXPECT_EQ(p.y, c.y) << c.px << "," << c.py;
  }
}

TEST_F(SixthBossTest, AReentryRestartsTheDashAndTheLastOneArmsTheStop) {
  g_Difficulty = 1;
  SixthBoss* b = Make(0);
  ASSERT_NE(b, nullptr);
  Enemy& e = *b->definition;
  e.speed[2] = 2.0f;
  e.acceleration[2] = 0.5f;
  // Cells 0 and 4 have a burst interval and are moved with the restarted clock. Cell 0 was due at
  // 40, so at frame 37 it becomes 3. Cell 4 was due at 20, already past, and becomes 1.
  e.burstInterval[2][0] = 6;
  e.fireTime[2][0] = 40;
  e.fireTime[2][2] = 10;  // no burst: left alone
  e.burstInterval[2][4] = 6;
  e.fireTime[2][4] = 20;
  Enter(*b, 2);
  // One re-entry left makes this call the last, which enables action 5 and sets the stop distance.
  b->reentriesLeft = 1;
  b->frame = 37;
  // The heroine is equally near the left and top edges, so the boss comes in from above at her x.
  PlaceHeroineAt(100.0f, 100.0f);
  b->ReenterDash();
  EXPECT_EQ(b->x, 100.0f);
  EXPECT_EQ(b->y, -64.0f);
  EXPECT_EQ(e.startY, -64.0f);
  EXPECT_EQ(e.fireTime[2][0], 3);
  EXPECT_EQ(e.fireTime[2][2], 10);
  EXPECT_EQ(e.fireTime[2][4], 1);
  EXPECT_EQ(b->frame, 1);
  EXPECT_EQ(b->time, 1.0f);
  // Each re-entry adds the acceleration to the speed: 2.0 + 0.5.
  EXPECT_EQ(e.speed[2], 2.5f);
  EXPECT_EQ(b->reentriesLeft, 0);
  EXPECT_EQ(e.actionEnabled[5], 1);
  EXPECT_EQ(e.stopDistance[2], 150.0f);
}

// Angles grow clockwise on screen because y points down: 90 is straight below and 180 is to the
// left. For a heroine up and to the right, the difference (-100, 100) has the angle 135, and the
// half turn added makes 315. Standing on the same point gives 0.
TEST_F(SixthBossTest, TheAimedAngleLooksFromTheBossAtTheHeroine) {
  EXPECT_EQ(SixthBossAimDegrees(300.0f, 200.0f, 300.0f, 200.0f), 0.0f);
  EXPECT_FLOAT_EQ(SixthBossAimDegrees(400.0f, 240.0f, 100.0f, 240.0f), 180.0f);
  EXPECT_FLOAT_EQ(SixthBossAimDegrees(400.0f, 240.0f, 400.0f, 340.0f), 90.0f);
  EXPECT_FLOAT_EQ(SixthBossAimDegrees(400.0f, 240.0f, 500.0f, 140.0f), 315.0f);
}

// The emitter pass stops before cell 8 in form 0 and in form 3's second action, and takes in cells
// 8 and 9 in the other three cases. A shot fired lowers the count from 2 to 1; a skipped cell
// keeps both.
TEST_F(SixthBossTest, CellEightFiresBulletsOnlyWhereNoSpecialAttackOwnsIt) {
  struct Case {
    int form;
    int action;
    bool fires;
  };
  for (const Case& c : {Case{0, 1, false}, Case{1, 1, true}, Case{2, 1, true}, Case{3, 1, true}, Case{3, 2, false}}) {
    g_EBulletTypeAList->Clear();
    SixthBoss* b = Make(c.form);
    ASSERT_NE(b, nullptr);
    Enter(*b, c.action);
    Enemy& e = *b->definition;
    e.fireTime[c.action][8] = 1;
    e.bulletCount[c.action][8] = 2;
    e.bulletSpeed[c.action][8] = 1.0f;
    // The cells were filled after the action was entered, so their saved copies are renewed by
    // hand. The aiming pass compares bulletCount with the saved count to recognise a first shot.
    SaveBossCells(*b);
    b->FireOwnEmitters(1);
    EXPECT_EQ(g_EBulletTypeAList->Count(), c.fires ? 1 : 0) << c.form << "/" << c.action;
    EXPECT_EQ(e.bulletCount[c.action][8], c.fires ? 1 : 2);
    // Gives the slot back: the five cases would not fit into a list of three.
    DeleteTask(b);
  }
}

TEST_F(SixthBossTest, FormThreeAimsItsFirstShotAndSpeedsUpTheBurst) {
  SixthBoss* b = Make(3);
  ASSERT_NE(b, nullptr);
  Enemy& e = *b->definition;
  // Far beyond the burst, so the action does not end until the test sets frame to 30.
  e.changeValue[1] = 30.0f;
  e.fireTime[1][2] = 1;
  e.bulletCount[1][2] = 3;
  e.burstInterval[1][2] = 2;
  e.bulletSpeed[1][2] = 1.5f;
  e.bulletMoveTarget[1][2] = static_cast<std::int8_t>(MoveTarget::Angle);
  Enter(*b, 1);
  PlaceHeroineAt(400.0f, 400.0f);  // straight below the boss
  std::vector<float> speeds;
  // An interval of 2 puts the three shots on frames 1, 3 and 5; frames 2 and 4 add nothing.
  for (int f = 1; f <= 5; ++f) {
    b->frame = f;
    b->FireOwnEmitters(1);
  }
  for (Task* t = g_EBulletTypeAList->First(); t != g_EBulletTypeAList->ActiveSentinel(); t = t->next) {
    speeds.push_back(static_cast<EnemyBullet*>(t)->steps[0].speed);
  }
  // Each further shot is 16/15 as fast as the one before: 1.5, 1.6, then about 1.707.
  const float k = 16.0f / 15.0f;
  ASSERT_EQ(speeds.size(), 3u);
  EXPECT_FLOAT_EQ(speeds[0], 1.5f);
  EXPECT_FLOAT_EQ(speeds[1], 1.5f * k);
  EXPECT_FLOAT_EQ(speeds[2], 1.5f * k * k);
  EXPECT_FLOAT_EQ(e.bulletTargetX[1][2], 90.0f);
  // The saved speeds are indexed by half the cell number, so cell 2 is kept in slot 1.
  EXPECT_EQ(b->savedAimSpeed[1], 1.5f);
  // The action puts the authored speed back when it reaches its change value.
  b->frame = 30;
  b->Move();
  EXPECT_EQ(e.bulletSpeed[1][2], 1.5f);
}

// Each of the four arms begins with a beam on the heroine and goes on until one lies past the
// screen edge. From the middle, three steps of 85.33 down reach 496 and four to the right reach
// 661, so the arms hold 4, 4, 5 and 5 beams, 18 in all.
TEST_F(SixthBossTest, TheCrossStandsFourBeamsOnTheHeroineAndReachesTheEdges) {
  g_Difficulty = 4;
  SixthBoss* b = Make(2);
  ASSERT_NE(b, nullptr);
  Enter(*b, 4);
  b->definition->fireTime[4][8] = 1;
  PlaceHeroineAt(320.0f, 240.0f);
  b->LmdGrid(1);
  const auto beams = Beams();
  ASSERT_EQ(beams.size(), 18u);
  EXPECT_EQ(std::count(beams.begin(), beams.end(), std::make_pair(320.0f, 240.0f)), 4);
  // The expected positions add d again and again instead of multiplying, because they are compared
  // exactly and the rounding must match.
  const float d = 85.333336f;
  EXPECT_EQ(beams[3], std::make_pair(320.0f, 240.0f + d + d + d));  // down: 4
  EXPECT_EQ(beams[7], std::make_pair(320.0f, 240.0f - d - d - d));  // up: 4
  EXPECT_EQ(beams[12], std::make_pair(320.0f + d + d + d + d, 240.0f));  // right: 5
  EXPECT_EQ(beams[17], std::make_pair(320.0f - d - d - d - d, 240.0f));  // left: 5
}

TEST_F(SixthBossTest, TheGridLinesAlternateColumnAndRowAndCountDown) {
  g_Difficulty = 1;
  SixthBoss* b = Make(2);
  ASSERT_NE(b, nullptr);
  // Construction picks the first direction at random, so it is fixed here to start with a column.
  b->gridColumn = 1;
  Enter(*b, 6);
  Enemy& e = *b->definition;
  e.fireTime[6][8] = 1;
  e.bulletCount[6][8] = 2;
  e.burstInterval[6][8] = 50;
  PlaceHeroineAt(100.0f, 200.0f);
  b->LmdGrid(0);
  // A column stands at the heroine's x and steps by 281.6 from the top. The third beam, at 563.2,
  // is already below the screen.
  EXPECT_EQ(Beams(), (std::vector<std::pair<float, float>>{{100.0f, 0.0f}, {100.0f, 281.6f}, {100.0f, 563.2f}}));
  EXPECT_EQ(b->gridColumn, 0);
  EXPECT_EQ(e.bulletCount[6][8], 1);
  EXPECT_EQ(e.fireTime[6][8], 51);
  g_LMDList->Clear();
  // The first line moved fireTime from 1 to 51, so the second is due here and runs as a row at the
  // heroine's y.
  b->frame = 51;
  b->LmdGrid(0);
  EXPECT_EQ(Beams(), (std::vector<std::pair<float, float>>{{0.0f, 200.0f}, {281.6f, 200.0f}, {563.2f, 200.0f}}));
  EXPECT_EQ(b->gridColumn, 1);
  g_LMDList->Clear();
  // One more interval later the count has reached 0, and that alone must hold the third line back.
  b->frame = 101;
  b->LmdGrid(0);  // no shots left
  EXPECT_TRUE(g_LMDList->Empty());
}

TEST_F(SixthBossTest, RingsOfBeamsWidenAndAnEmptyRingStillCounts) {
  g_Difficulty = 2;
  SixthBoss* b = Make(3, 300.0f, 200.0f);
  ASSERT_NE(b, nullptr);
  Enter(*b, 5);
  Enemy& e = *b->definition;
  e.fireTime[5][8] = 1;
  e.burstInterval[5][8] = 40;
  e.warpCount[5][8] = 4;
  // The radius is 150 plus 50 for each count, so a count of 1 gives 200. Four beams stand a
  // quarter turn apart: the first at (500, 200), the second at (300, 400).
  b->lmdRingCount = 1.0f;
  b->LmdRing();
  ASSERT_EQ(Beams().size(), 4u);
  EXPECT_NEAR(Beams()[0].first, 500.0f, 1e-3);  // 150 + 50 to the right
  EXPECT_NEAR(Beams()[1].second, 400.0f, 1e-3);  // then below
  EXPECT_EQ(b->lmdRingCount, 2.0f);
  EXPECT_EQ(e.fireTime[5][8], 41);
  g_LMDList->Clear();
  // With no beams to place, the ring still raises the count and books the next one 40 frames on,
  // so a later ring would be as wide as if this one had been seen.
  e.warpCount[5][8] = 0;
  b->frame = 41;
  b->LmdRing();
  EXPECT_TRUE(g_LMDList->Empty());
  EXPECT_EQ(b->lmdRingCount, 3.0f);
  EXPECT_EQ(e.fireTime[5][8], 81);
}

// A boss in the right half puts the hexagon's centre at x = 60. The corners lie 180 away: one is
// straight above at y = 60, and the last checked is 180 * sin 60 = 155.88 to the left and 90
// below. Only the centre beam is checked for makesCopy.
TEST_F(SixthBossTest, TheHexagonSummonsFromItsCentreOnTheFarSide) {
  g_Difficulty = 4;
  SixthBoss* b = Make(1, 500.0f, 240.0f);
  ASSERT_NE(b, nullptr);
  Enter(*b, 2);
  b->definition->fireTime[2][8] = 1;
  b->LmdHexagon();
  const auto beams = Beams();
  ASSERT_EQ(beams.size(), 7u);
  EXPECT_EQ(beams[0], std::make_pair(60.0f, 240.0f));
  EXPECT_EQ(static_cast<LMD*>(g_LMDList->First())->makesCopy, 1);
  EXPECT_EQ(beams[1], std::make_pair(60.0f, 60.0f));
  EXPECT_EQ(beams[6], std::make_pair(60.0f - 155.884572f, 330.0f));
}

TEST_F(SixthBossTest, LanceVolleysCoverAnEdgeOrRingTheHeroine) {
  SixthBoss* b = Make(3);
  ASSERT_NE(b, nullptr);
  Enter(*b, 3);
  Enemy& e = *b->definition;
  e.warpCount[3][8] = 4;
  // The volley's state is written directly instead of through SetUpLanceVolley, whose random draws
  // would make the pattern unknown.
  b->volleyPattern = 0;
  b->volleySide = 1;
  e.fireX[3][8] = 0.0f;
  e.fireY[3][8] = 0.0f;
  b->volleyAllAtOnce = 1;
  b->lancesLeft = 4;
  e.fireTime[3][8] = 1;
  e.bulletSize[3][8] = 1.0f;
  b->FireLanceVolley();
  std::vector<float> ys;
  for (Task* t = g_LanceList->First(); t != g_LanceList->ActiveSentinel(); t = t->next) {
    ys.push_back(static_cast<Lance*>(t)->portalY);
  }
  // Four lances share 480 pixels, 120 apart. The launch point moves on after each one, so it ends
  // at 480, where no lance was made.
  EXPECT_EQ(ys, (std::vector<float>{0.0f, 120.0f, 240.0f, 360.0f}));
  EXPECT_EQ(e.fireY[3][8], 480.0f);  // on the far corner
  EXPECT_EQ(b->lancesLeft, 0);
  EXPECT_EQ(g_SoundRequest[30], 1);

  // The ring of four going forward: 0, 900, 1800, 2700 and back to 0.
  g_LanceList->Clear();
  Enter(*b, 6);
  e.warpCount[6][8] = 4;
  e.fireTime[6][8] = 1;
  // Each lance fired puts the next one 5 frames later, so four of them take fireTime from 1 to 21.
  e.splitTime[6][8] = 5;
  PlaceHeroineAt(300.0f, 240.0f);
  b->ringAngle = 0.0f;
  b->volleyPattern = 6;
  b->volleySide = 1;
  b->volleyAllAtOnce = 0;
  b->lancesLeft = 4;
  e.fireX[6][8] = 500.0f;
  e.fireY[6][8] = 240.0f;
  std::vector<float> angles;
  for (int i = 0; i < 4; ++i) {
    // Noted before firing, because FireLanceVolley turns the angle on for the next lance.
    angles.push_back(b->ringAngle);
    // Jumps to the frame on which the next lance is due; on another frame the call would return
    // without firing.
    b->frame = e.fireTime[6][8];
    b->FireLanceVolley();
  }
  EXPECT_EQ(angles, (std::vector<float>{0.0f, 900.0f, 1800.0f, 2700.0f}));
  EXPECT_EQ(b->ringAngle, 0.0f);
  EXPECT_EQ(g_LanceList->Count(), 4);
  EXPECT_EQ(e.fireTime[6][8], 21);
  EXPECT_EQ(b->lancesLeft, 0);
}

TEST_F(SixthBossTest, AVolleyWithNoLancesFiresNothing) {
  SixthBoss* b = Make(3);
  ASSERT_NE(b, nullptr);
  Enter(*b, 3);
  b->definition->warpCount[3][8] = 0;
  b->definition->fireTime[3][8] = 1;
  // Set-up copies the zero warpCount into lancesLeft. The volley is due on frame 1, so the empty
  // count is what stops it, before the step size is divided by zero.
  b->SetUpLanceVolley(0);
  EXPECT_EQ(b->lancesLeft, 0);
  b->FireLanceVolley();
  EXPECT_TRUE(g_LanceList->Empty());
}

TEST_F(SixthBossTest, BlackHolesByDifficulty) {
  struct Case {
    int difficulty;
    std::vector<std::vector<float>> holes;  // x, y, strength, frames
  };
  PlaceHeroineAt(100.0f, 300.0f);
  Random r;
  r.Seed(9);
  const bool odd = (r.Next() & 1u) != 0;
  // Replays the draws the boss will make: difficulty 2 uses the lowest bit of the first number,
  // difficulty 4 the second number modulo 3. Difficulties 1 and 3 must draw nothing, or this
  // prediction would no longer fit.
  r.Seed(9);
  r.Next();
  const std::uint32_t three = r.Next() % 3u;
  const std::vector<float> atBoss2 = odd ? std::vector<float>{400, 240, 1, 300} : std::vector<float>{100, 300, 1, 300};
  std::vector<std::vector<float>> four;
  // A remainder of 0 gives just the hole at the heroine, 1 just the one at (340, 30), and 2 gives
  // both.
  if (three != 1) four.push_back({100, 300, 2, 500});
  if (three != 0) four.push_back({340, 30, 2, 300});
  const Case cases[] = {
      {1, {{400, 240, 1, 200}}}, {2, {atBoss2}}, {3, {{100, 300, 1.5f, 400}}}, {4, four}, {5, {}},
  };
  // Seeded once, outside the loop, so the cases share one sequence and their order matters.
  g_EnemyRandom.Seed(9);
  for (const Case& c : cases) {
    g_BlackHoleList->Clear();
    g_Difficulty = c.difficulty;
    SixthBoss* b = Make(3, 400.0f, 240.0f);
    ASSERT_NE(b, nullptr);
    b->OpenBlackHoles();
    std::vector<std::vector<float>> made;
    for (Task* t = g_BlackHoleList->First(); t != g_BlackHoleList->ActiveSentinel(); t = t->next) {
      const auto* h = static_cast<BlackHole*>(t);
      made.push_back({h->x, h->y, h->pullStrength, static_cast<float>(h->activeFrames)});
    }
    EXPECT_EQ(made, c.holes) << c.difficulty;
    // Removes the boss before the next case, as the list holds no more than three.
    DeleteTask(b);
  }
}

TEST_F(SixthBossTest, DebrisFallsByCallsNotByTime) {
  // The recording services write to g_Log, which is cleared before each call, so its size is the
  // number of pieces dropped by that call.
  g_BossServices = Recorders();
  SixthBoss* b = Make(1);
  ASSERT_NE(b, nullptr);
  // The time step stays at zero for both halves of the test, so the debris counter must advance
  // with the calls alone.
  g_TimeStep = 0;
  int pieces = 0;
  for (int f = 0; f < 121; ++f) {
    g_Log.clear();
    b->DropDebris();
    pieces += static_cast<int>(g_Log.size());
  }
  EXPECT_EQ(pieces, 3);  // calls 1, 61 and 121
  DeleteTask(b);
  SixthBoss* c = Make(2);
  ASSERT_NE(c, nullptr);
  std::vector<int> at;
  g_BossDefeated = 0;
  for (int f = 1; f <= 60; ++f) {
    // Call 46 is due anyway under the interval of 45. The shorter interval shows in the next
    // piece, at 56 instead of 91.
    if (f == 46) g_BossDefeated = 1;
    g_Log.clear();
    c->DropDebris();
    if (!g_Log.empty()) at.push_back(f);
  }
  // Every 45 calls, every 10 once the boss is beaten.
  EXPECT_EQ(at, (std::vector<int>{1, 46, 56}));
}

TEST_F(SixthBossTest, PosesPlayTheirLengthAndPassOn) {
  SixthBoss* b = Make(3);
  ASSERT_NE(b, nullptr);
  struct Case {
    int pose;
    int frames;
    int next;
  };
  // Poses 0 and 7 name themselves as the next and so repeat; the others lead into another pose.
  for (const Case& c : {Case{6, 32, 7}, Case{8, 16, 3}, Case{9, 48, 10}, Case{11, 16, 3}, Case{12, 152, 3},
                        Case{0, 32, 0}, Case{7, 32, 7}}) {
    b->pose = c.pose;
    b->animCounter = 0;
    // One step short of the full length the pose must still be the same. The next step passes on
    // and sets the counter back to 0.
    for (int f = 1; f < c.frames; ++f) b->StepPose();
    EXPECT_EQ(b->pose, c.pose) << c.pose;
    b->StepPose();
    EXPECT_EQ(b->pose, c.next) << c.pose;
    EXPECT_EQ(b->animCounter, 0);
  }
  // Drawing moves nothing on: a frame not drawn is the same game.
  b->pose = 9;
  // This is the last count of pose 9, so a single real step would pass on to pose 10. That makes
  // it the most telling place to show that drawing, or a zero time step, moves nothing.
  b->animCounter = 47;
  for (int f = 0; f < 3; ++f) b->DrawBoss(context_, resources_);
  EXPECT_EQ(b->pose, 9);
  EXPECT_EQ(b->animCounter, 47);
  // With the game standing still nothing moves on.
  g_TimeStep = 0;
  b->StepPose();
  EXPECT_EQ(b->pose, 9);
  EXPECT_EQ(b->animCounter, 47);
  // The last frame of the 152-frame change must still find a picture: index 151 gives the texture
  // at index 10.
  EXPECT_EQ(SixthBossPicture(12, 151), g_FinalBossChangeTextures[10]);
}

TEST_F(SixthBossTest, TheFinalFormWaitsForTheSceneryThenTransforms) {
  SixthBoss* b = Make(3);
  ASSERT_NE(b, nullptr);
  Enemy& e = *b->definition;
  e.changeCondition[0] = static_cast<std::int8_t>(ActionChange::Elapsed);
  // Too long to run out during the test, so action 0 can only end through the transformation.
  e.changeValue[0] = 30000.0f;
  e.nextAction[0] = 1;
  for (int f = 0; f < 10; ++f) Frame(*b);
  EXPECT_EQ(b->action, 0);
  EXPECT_EQ(b->pose, SixthBoss::kIdle);
  SetSixthBossGoOn(b);
  int frames = 0;
  // The limit of 400 keeps a boss that never changes from hanging the test.
  while (b->action == 0 && frames < 400) {
    Frame(*b);
    ++frames;
  }
  // 152 frames of the change; the frame after, action 0 ends.
  EXPECT_EQ(frames, 153);
  EXPECT_EQ(b->action, 1);
  EXPECT_EQ(SixthBossPhase(b), SixthBoss::kFinalIdle);
  EXPECT_EQ(b->transformRequest, 0);
}

// The window opens 80 frames before form 2's action 1 ends and closes from
// the first frame of action 4; back in steps of 0.1 the zoom lands on 10
// exactly, which must end it too.
TEST_F(SixthBossTest, FormTwosWindowOpensAndShutsInEightyFramesEach) {
  SixthBoss* b = Make(2);
  ASSERT_NE(b, nullptr);
  b->definition->changeValue[1] = 300.0f;
  Enter(*b, 1);
  // 300 less 80, the frame on which the window has to start opening.
  b->frame = 220;
  b->Move();
  EXPECT_EQ(b->windowDraw, 1);
  EXPECT_EQ(b->windowZoomIn, 1);
  EXPECT_EQ(g_SoundRequest[29], 1);
  // Drawing moves nothing of it: the cross-range attack reads the window,
  // so a frame not drawn is the same game.
  const float zoom = b->windowZoom;
  const std::int32_t colour = b->definition->colour;
  for (int f = 0; f < 5; ++f) b->DrawBoss(context_, resources_);
  EXPECT_EQ(b->windowZoom, zoom);
  EXPECT_EQ(b->definition->colour, colour);
  // A frame as the game steps it: the look, then the draw.
  auto frame = [this, b] {
    StepSixthBossPoses();
    b->DrawBoss(context_, resources_);
  };
  // Eighty steps of 0.1 take the zoom from 10 down to 2 while the colour's top byte, its alpha,
  // fades to 0.
  for (int f = 0; f < 80; ++f) frame();
  EXPECT_NEAR(b->windowZoom, 2.0f, 1e-4);
  EXPECT_EQ(static_cast<std::uint32_t>(b->definition->colour) >> 24, 0u);
  frame();
  EXPECT_NEAR(b->windowZoom, 2.0f, 1e-4);  // held at 2
  Enter(*b, 4);
  b->Move();
  EXPECT_EQ(b->windowZoomIn, 0);
  int frames = 0;
  // Waits for the window to close by itself, with a limit in case the end value is missed.
  while (b->windowDraw == 1 && frames < 500) {
    frame();
    ++frames;
  }
  EXPECT_EQ(frames, 80);
  EXPECT_EQ(b->windowZoom, 10.0f);
  // Back in at 1/80 a frame in bytes: all but the last few steps' worth.
  EXPECT_GE(static_cast<std::uint32_t>(b->definition->colour) >> 24, 0xF0u);
}

// With form 1 and two companions the list is full, so the change to form 2 has to make room for
// itself.
TEST_F(SixthBossTest, FormTwoCanComeWhileTwoCompanionsFillTheList) {
  SixthBoss* second = Make(1);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(Make(10, 100.0f, 100.0f), nullptr);
  ASSERT_NE(Make(10, 200.0f, 100.0f), nullptr);
  ASSERT_EQ(g_SixthBossList->FreeCount(), 0);
  // No durability left marks form 1 as beaten, which lets BossFormStage6 bring in the next form.
  second->definition->durability = 0.0f;
  BossFormStage6();
  ASSERT_EQ(g_SixthBossList->Count(), 2);
  // The node before the sentinel is the last active one. Form 2 must stand there, with a companion
  // left at the front.
  const auto* last = static_cast<SixthBoss*>(g_SixthBossList->ActiveSentinel()->previous);
  EXPECT_EQ(last->form, 2);
  EXPECT_EQ(static_cast<SixthBoss*>(g_SixthBossList->First())->form, 10);
}

TEST_F(SixthBossTest, ClassBBulletsBurstIntoFeathersInFormThreeAttacks) {
  g_Difficulty = 2;
  SixthBoss* b = Make(3);
  ASSERT_NE(b, nullptr);
  BulletSpec cells[2];
  cells[0].size = 1.0f;
  // Both bullets take their second step at frame 5, but only the first is put on that frame, so
  // the other must survive the burst.
  cells[1].changeFrame = 5;
  MakeEmitterBullet(1, 200.0f, 100.0f, cells, 0.0f, 0);
  MakeEmitterBullet(1, 250.0f, 100.0f, cells, 0.0f, 0);
  auto* due = static_cast<EBulletTypeB*>(g_EBulletTypeBList->First());
  due->frame = 5;
  // In action 0 (waiting for the change) nothing bursts.
  b->Move();
  EXPECT_EQ(g_EBulletTypeBList->Count(), 2);
  Enter(*b, 4);
  b->frame = 2;
  b->Move();
  EXPECT_EQ(g_EBulletTypeBList->Count(), 1);
  // Difficulty 2 gives 5 feathers for the one bullet due, and the 5 photon particles do not depend
  // on difficulty.
  EXPECT_EQ(g_FeatherList->Count(), 5);
  EXPECT_EQ(g_PhotonParticleList->Count(), 5);
  const auto* f = static_cast<Feather*>(g_FeatherList->First());
  // The feathers start where the removed bullet was, not at the boss or the remaining bullet.
  EXPECT_EQ(f->arcStartX, 200.0f);
  EXPECT_EQ(f->arcStartY, 100.0f);
}

}  // namespace
