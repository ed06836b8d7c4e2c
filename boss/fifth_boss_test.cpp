#include "boss/fifth_boss.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "boss/boss_test_support.h"
#include "boss/fifth_boss_bit.h"
#include "boss/fifth_boss_missile.h"
#include "core/renderer.h"
#include "enemy/laser_type_a.h"
#include "world/stage_calls.h"
#include "world/record_stores.h"

namespace {

using namespace boss_test;

// A second generator seeded as g_EnemyRandom is: the draws the boss must
// have taken, in order.
class Mirror {
 public:
  explicit Mirror(std::uint32_t seed) { r_.Seed(seed); }
  std::uint32_t Next() { return r_.Next(); }

 private:
  Random r_;
};

class FifthBossTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    g_Stage = 5;
    g_ChildEnemyRecords.assign(kChildEnemyRecordCount, Enemy{});
    g_EnemyRandom.Seed(7);
    for (int k = 12; k <= 15; ++k) Tail(k).nearDefence = 10;
  }
  void TearDown() override {
    g_ChildEnemyRecords.clear();
    BossTest::TearDown();
  }
  FifthBoss* Make(int form, float x = 320.0f, float y = 240.0f) {
    Enemy& record = Tail(15 - form);
    record.startX = x;
    record.startY = y;
    return NewFifthBoss(record, form);
  }
  // The boss in action a on frame f of it, as the engine leaves it.
  static void At(FifthBoss& b, int a, int f) {
    b.action = a;
    b.frame = f;
  }
  static std::vector<LaserTypeA*> Lasers() {
    std::vector<LaserTypeA*> out;
    for (Task* t = g_LaserTypeAList->First(); t != g_LaserTypeAList->ActiveSentinel(); t = t->next) {
      out.push_back(static_cast<LaserTypeA*>(t));
    }
    return out;
  }
  static Point2f Origin(const LaserTypeA& l) { return {l.ownAnchorX + l.beamOffsetX, l.ownAnchorY + l.beamOffsetY}; }
  DeviceContext context_;  // no device: the draw steps only its counters
  RenderResources resources_;
};

TEST_F(FifthBossTest, EachFormComesFromItsOwnTailRecordAtTheEndedFormsCentre) {
  g_BossServices.makeBoss = MakeStageBoss;
  FifthBoss* b = Make(0, 500.0f, 200.0f);
  ASSERT_NE(b, nullptr);
  for (int form = 0; form < 3; ++form) {
    SCOPED_TRACE(form);
    EXPECT_EQ(b->definition, &Tail(15 - form));
    b->hitCentre = {250.0f + 10.0f * static_cast<float>(form), 150.0f};
    b->definition->durability = 0.0f;
    BossFormStage5();
    ASSERT_EQ(g_FifthBossList->Count(), 1);
    b = static_cast<FifthBoss*>(g_FifthBossList->First());
    EXPECT_EQ(b->form, form + 1);
    EXPECT_EQ(b->definition, &Tail(14 - form));
    EXPECT_EQ(b->x, 250.0f + 10.0f * static_cast<float>(form));
    EXPECT_EQ(b->y, 150.0f);
  }
  b->timedOut = 1;
  BossFormStage5();
  EXPECT_EQ(b->defeated, 1);
  EXPECT_EQ(b->defeatCountdown, 300);
  EXPECT_EQ(g_BossDefeated, 1);
}

TEST_F(FifthBossTest, ConstructionByForm) {
  Enemy& r0 = Tail(15);
  const float authored[4] = {200.0f, 30.0f, 160.0f, 10.0f};  // cells 0, 1, 2, 3 of action 3
  for (int c = 0; c < 4; ++c) r0.bulletTargetX[3][static_cast<std::size_t>(c)] = authored[c];
  r0.durability = 1234.7f;
  g_NextSpawnIndex = 40;
  FifthBoss* b = Make(0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(g_NextSpawnIndex, 0);
  EXPECT_EQ(r0.kind, 8);
  EXPECT_EQ(b->halfWidth, 64.0f);
  EXPECT_EQ(b->hitHalfWidth, 20.0f);
  EXPECT_EQ(b->hitHalfHeight, 45.0f);
  EXPECT_EQ(b->boxHitTest, 0);
  EXPECT_EQ(b->startLife, 1234);
  EXPECT_EQ(b->battleReady, 1);
  EXPECT_EQ(b->timerRunning, 0);
  EXPECT_EQ(b->bitSide, 1);
  EXPECT_EQ(b->savedAngles, (std::array<float, 4>{200.0f, 160.0f, 30.0f, 10.0f}));
  EXPECT_EQ(b->mirroredAngles, (std::array<float, 4>{20.0f, -20.0f, -150.0f, -170.0f}));
  EXPECT_EQ(r0.nearDefence, 10);

  // Form 2 draws its first post and its first attack.
  Mirror m(7);
  const bool left = (m.Next() & 1u) == 0;
  const int next = (m.Next() & 1u) == 0 ? 3 : 1;
  FifthBoss* f2 = Make(2);
  ASSERT_NE(f2, nullptr);
  EXPECT_EQ(Tail(13).targetX[0], left ? 60.0f : 580.0f);
  EXPECT_EQ(f2->sideToggle, left ? 0 : 1);
  EXPECT_EQ(Tail(13).targetY[0], 240.0f);
  EXPECT_EQ(Tail(13).nextAction[0], next);
  EXPECT_EQ(f2->dirX, left ? -1.0f : 1.0f);
  EXPECT_EQ(g_EnemyRandom.Next(), m.Next());
  // Held until its battle begins; then the card, the sound and its voice.
  EXPECT_EQ(Tail(13).nearDefence, 9999);
  EXPECT_EQ(f2->battleReady, 0);
  f2->BeginBattle();
  EXPECT_EQ(Tail(13).nearDefence, 10);
  EXPECT_EQ(g_BossTitleCardState, 128);
  EXPECT_EQ(g_SoundRequest[kBossFormStartChannel], 1);
  EXPECT_EQ(g_SoundRequest[kBossVoiceChannel], 3);
  EXPECT_EQ(g_VoiceRequestClip[1], 2);
  EXPECT_EQ(f2->battleReady, 1);
  // A third boss finds the pool of two full.
  EXPECT_EQ(Make(1), nullptr);
}

TEST_F(FifthBossTest, TheFormClockWaitsForTheBattleAndTimesOut) {
  FifthBoss* b = Make(0);
  const int start = g_BossFormTime[0];
  At(*b, 1, 5);
  b->Move();
  EXPECT_EQ(g_BossFormTime[0], start);
  At(*b, 3, 1);  // the first frame of action 3 starts the clock
  b->Move();
  EXPECT_EQ(g_BossFormTime[0], start - 1);
  g_TimeStep = 0;
  b->Move();
  EXPECT_EQ(g_BossFormTime[0], start - 1);
  g_TimeStep = 1;
  g_BossFormTime[0] = 1;
  b->Move();
  EXPECT_EQ(b->timedOut, 0);
  b->Move();
  EXPECT_EQ(b->timedOut, 1);
  EXPECT_EQ(g_BossFormTime[0], 0);

  // The last form: only from the end of its first action.
  g_FifthBossList->Clear();
  FifthBoss* f3 = Make(3);
  Tail(12).changeValue[0] = 150.0f;
  Tail(12).changeValue[1] = Tail(12).changeValue[2] = Tail(12).changeValue[3] = Tail(12).changeValue[4] = 330.0f;
  At(*f3, 0, 149);
  f3->Move();
  EXPECT_EQ(g_BossFormTime[3], 10800);
  At(*f3, 0, 150);
  f3->Move();
  EXPECT_EQ(f3->battleReady, 1);
  EXPECT_EQ(g_BossFormTime[3], 10799);
}

TEST_F(FifthBossTest, ChooseNextActionDrawsActionEdgeSidePatternAndPoint) {
  FifthBoss* b = Make(3, 100.0f, 100.0f);
  Enemy& e = Tail(12);
  for (int a = 1; a <= 4; ++a) e.changeValue[static_cast<std::size_t>(a)] = 310.0f;
  for (int round = 0; round < 40; ++round) {
    Mirror m(static_cast<std::uint32_t>(100 + round));
    g_EnemyRandom.Seed(static_cast<std::uint32_t>(100 + round));
    const int next = static_cast<int>(m.Next() & 3u) + 1;
    const int edge = static_cast<int>(m.Next() & 3u);
    const int rev = static_cast<int>(m.Next() & 1u);
    const int all = static_cast<int>(m.Next() & 1u);
    const Point2f p = FifthBossGridPoint(static_cast<int>(m.Next() % 9u));
    b->ChooseNextAction();
    ASSERT_GE(e.nextAction[0], 1);
    ASSERT_LE(e.nextAction[0], 4);
    EXPECT_EQ(e.nextAction[0], next);
    EXPECT_EQ(b->laserEdge, edge);
    EXPECT_EQ(b->laserReverse, rev);
    EXPECT_EQ(b->laserAllAtOnce, all);
    EXPECT_EQ(e.targetX[static_cast<std::size_t>(next)], p.x);
    EXPECT_EQ(e.targetY[static_cast<std::size_t>(next)], p.y);
    // It arrives 110 frames before the action ends.
    EXPECT_FLOAT_EQ(e.speed[static_cast<std::size_t>(next)] * 200.0f,
                    std::sqrt((p.x - 100.0f) * (p.x - 100.0f) + (p.y - 100.0f) * (p.y - 100.0f)));
  }
  EXPECT_EQ(FifthBossGridPoint(0).x, 580.0f);
  EXPECT_EQ(FifthBossGridPoint(5).x, 60.0f);
  EXPECT_EQ(FifthBossGridPoint(5).y, 240.0f);
  EXPECT_EQ(FifthBossGridPoint(7).y, 420.0f);
}

// Cross lasers from the top and the left edge, one pair a fire time.
TEST_F(FifthBossTest, CrossLasersStepAlongTheEdgesShotByShot) {
  FifthBoss* b = Make(3);
  Enemy& e = Tail(12);
  e.warpCount[1][8] = 3;  // 639 / 3 = 213 apart
  e.warpCount[1][9] = 3;  // 479 / 3 = 159
  e.fireTime[1][8] = e.fireTime[1][9] = 30;
  e.splitTime[1][8] = e.splitTime[1][9] = 18;
  e.bulletRoam[1][8] = 40;
  e.bulletSpeed[1][8] = 0.6f;
  At(*b, 1, 1);
  b->laserEdge = 0;
  b->laserReverse = 0;
  b->laserAllAtOnce = 0;
  Mirror m(7);
  const auto j8 = static_cast<float>(m.Next() % 213u);
  const auto j9 = static_cast<float>(m.Next() % 159u);
  b->SetupCrossLasers();
  EXPECT_EQ(e.fireX[1][8], j8 - 213.0f);
  EXPECT_EQ(e.fireY[1][8], -30.0f);
  EXPECT_EQ(e.bulletTargetX[1][8], 90.0f);
  EXPECT_EQ(e.fireX[1][9], -30.0f);
  EXPECT_EQ(e.fireY[1][9], j9 - 213.0f);
  EXPECT_EQ(e.bulletTargetX[1][9], 0.0f);
  EXPECT_EQ(e.bulletMoveTarget[1][8], 1);
  EXPECT_EQ(b->laserShotsLeft, 3);

  std::vector<std::string> shots;
  for (int f = 1; f <= 120; ++f) {
    At(*b, 1, f);
    const std::size_t before = Lasers().size();
    b->FireLaserPair();
    const auto now = Lasers();
    for (std::size_t i = before; i < now.size(); ++i) {
      const Point2f o = Origin(*now[i]);
      shots.push_back(std::to_string(f) + ":" + N(o.x) + "," + N(o.y) + " look " + N(now[i]->look) + " aim " +
                      N(now[i]->beamAngle));
    }
  }
  const std::vector<std::string> expected = {
      "30:" + N(j8) + ",-30 look 2 aim 900",           "30:-30," + N(j9) + " look 3 aim 0",
      "48:" + N(j8 + 213) + ",-30 look 2 aim 900",     "48:-30," + N(j9 + 213) + " look 3 aim 0",
      "66:" + N(j8 + 426) + ",-30 look 2 aim 900",     "66:-30," + N(j9 + 426) + " look 3 aim 0"};
  EXPECT_EQ(shots, expected);
  EXPECT_EQ(b->laserShotsLeft, 0);
  EXPECT_EQ(Lasers()[0]->beamAttack, static_cast<float>(e.bulletAttack[1][8]));
  EXPECT_EQ(Lasers()[0]->fireFrames, 40);
  EXPECT_EQ(Lasers()[0]->chargeFrames, 60);
  g_LaserTypeAList->Clear();
}

// Every pair of the pattern at the first fire time, and nothing after.
TEST_F(FifthBossTest, AllAtOnceFiresThePatternOnce) {
  FifthBoss* b = Make(3);
  Enemy& e = Tail(12);
  e.warpCount[2][8] = 2;  // 1118 / 2 = 559
  e.warpCount[2][9] = 4;
  e.fireTime[2][8] = 30;
  At(*b, 2, 1);
  b->laserEdge = 2;  // cell 8 on the bottom edge, cell 9 on the top
  b->laserReverse = 1;
  b->laserAllAtOnce = 1;
  Mirror m(7);
  const auto j8 = static_cast<float>(m.Next() % 559u);
  const auto j9 = static_cast<float>(m.Next() % 279u);
  b->SetupDiagonalLasers();
  EXPECT_EQ(e.fireX[2][8], 1118.0f - j8);
  EXPECT_EQ(e.fireY[2][8], 509.0f);
  EXPECT_EQ(e.bulletTargetX[2][8], 225.0f);
  EXPECT_EQ(e.fireX[2][9], 1118.0f - j9);
  EXPECT_EQ(e.fireY[2][9], -30.0f);
  EXPECT_EQ(e.bulletTargetX[2][9], 135.0f);
  for (int f = 1; f <= 200; ++f) {
    At(*b, 2, f);
    b->FireLaserPair();
  }
  const auto lasers = Lasers();
  ASSERT_EQ(lasers.size(), 8u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Origin(*lasers[2 * i]).x, 1118.0f - j8 - 559.0f * static_cast<float>(i));
    EXPECT_EQ(Origin(*lasers[2 * i + 1]).x, 1118.0f - j9 - 279.0f * static_cast<float>(i));
  }
  EXPECT_EQ(b->laserShotsLeft, 4);
  g_LaserTypeAList->Clear();
}

TEST_F(FifthBossTest, RotatingLasersTurnFromTheEdgeMiddles) {
  FifthBoss* b = Make(3);
  Enemy& e = Tail(12);
  e.warpCount[3][8] = 4;
  e.warpCount[3][9] = 3;
  e.fireTime[3][8] = e.fireTime[3][9] = 20;
  e.splitTime[3][8] = e.splitTime[3][9] = 10;
  At(*b, 3, 1);
  b->laserEdge = 3;
  b->laserReverse = 1;
  b->laserAllAtOnce = 0;
  const std::uint32_t drawsBefore = [] {
    Mirror m(7);
    return m.Next();
  }();
  b->SetupRotatingLasers();
  EXPECT_EQ(g_EnemyRandom.Next(), drawsBefore);  // no jitter here
  EXPECT_EQ(e.fireX[3][8], 669.0f);
  EXPECT_EQ(e.fireY[3][8], 239.5f);
  EXPECT_EQ(e.fireX[3][9], -30.0f);
  EXPECT_EQ(b->laserStep8[0], 60.0f);   // 180 / N9
  EXPECT_EQ(b->laserStep9[0], -45.0f);  // -180 / N8
  EXPECT_EQ(e.bulletTargetX[3][8], 270.0f);
  std::vector<float> angles8;
  for (int f = 1; f <= 100; ++f) {
    At(*b, 3, f);
    const std::size_t before = Lasers().size();
    b->FireRotatingLasers();
    const auto now = Lasers();
    if (now.size() > before) {
      angles8.push_back(now[before]->beamAngle);
      EXPECT_EQ(Origin(*now[before]).x, 669.0f);
    }
  }
  EXPECT_EQ(angles8, (std::vector<float>{2700.0f, 3300.0f, 300.0f}));
  g_LaserTypeAList->Clear();
}

// The counter action's sweeps go round the screen: top left to right,
// right top to bottom, bottom right to left, left bottom to top.
TEST_F(FifthBossTest, EdgeSweepsGoRoundTheScreen) {
  FifthBoss* b = Make(3);
  Enemy& e = Tail(12);
  e.warpCount[6][8] = 1;
  e.warpCount[6][9] = 1;  // two beams an edge
  e.fireTime[6][8] = 10;
  e.splitTime[6][8] = 5;
  e.changeValue[6] = 400.0f;
  for (int a = 1; a <= 4; ++a) e.changeValue[static_cast<std::size_t>(a)] = 330.0f;
  g_EnemyRandom.Seed(3);
  b->laserEdge = 0;
  b->laserReverse = 0;
  std::vector<std::string> sides;
  for (int f = 1; f <= 80; ++f) {
    At(*b, 6, f);
    const std::size_t before = Lasers().size();
    b->Move();
    const auto now = Lasers();
    for (std::size_t i = before; i < now.size(); ++i) {
      const Point2f o = Origin(*now[i]);
      const char* side = o.y == -30.0f ? "top" : o.x == 669.0f ? "right" : o.y == 509.0f ? "bottom" : o.x == -30.0f ? "left" : "?";
      sides.push_back(side);
    }
  }
  EXPECT_EQ(e.bulletCount[6][8], 0);
  EXPECT_EQ(sides, (std::vector<std::string>{"top", "top", "right", "right", "bottom", "bottom", "left", "left"}));
  // Along each edge the beams follow the circuit.
  const auto l = Lasers();
  ASSERT_EQ(l.size(), 8u);
  EXPECT_LT(Origin(*l[0]).x, Origin(*l[1]).x);
  EXPECT_LT(Origin(*l[2]).y, Origin(*l[3]).y);
  EXPECT_GT(Origin(*l[4]).x, Origin(*l[5]).x);
  EXPECT_GT(Origin(*l[6]).y, Origin(*l[7]).y);
  g_LaserTypeAList->Clear();
}

// A warp count of 0 or less is taken as 1: one beam an edge, spaced by the
// whole edge.
TEST_F(FifthBossTest, ALaserCellWithoutACountActsAsOne) {
  EXPECT_EQ(LaserCellCount(0), 1);
  EXPECT_EQ(LaserCellCount(-5), 1);
  EXPECT_EQ(LaserCellCount(4), 4);
  FifthBoss* b = Make(3);
  Enemy& e = Tail(12);
  e.warpCount[4][8] = 0;
  e.warpCount[4][9] = -1;
  At(*b, 4, 1);
  b->laserEdge = 0;
  b->laserReverse = 0;
  b->SetupAimedLasers();
  EXPECT_EQ(b->laserStep8[0], 639.0f);
  EXPECT_EQ(b->laserStep9[0], 639.0f);
  EXPECT_EQ(b->laserShotsLeft, 2);
  EXPECT_EQ(e.bulletMoveTarget[4][8], 2);
}

// Marks spread outward from the heroine, the farthest first; the last one
// of a volley sits on her.
TEST_F(FifthBossTest, MarksSpreadOutFromTheHeroineAndTheLastSitsOnHer) {
  PlaceHeroineAt(320.0f, 240.0f);
  FifthBoss* b = Make(2);
  Enemy& e = Tail(13);
  e.fireTime[1][8] = 90;
  e.bulletCount[1][8] = 3;
  e.fanCount[1][8] = 2;
  e.burstInterval[1][8] = 40;
  g_EnemyRandom.Seed(11);
  At(*b, 1, 1);
  b->Move();
  EXPECT_EQ(b->nextTargetTime, 60);
  EXPECT_EQ(b->targetTotal, 3);
  // The voice's clip came from g_Random: the marks take the first draws.
  Mirror m(11);
  g_EnemyRandom.Seed(11);
  std::vector<Point2f> expected;
  for (int c : {3, 2}) {
    float dx = static_cast<float>(m.Next() % 100u) + 100.0f * static_cast<float>(c - 1);
    if ((m.Next() & 1u) != 0) dx = -dx;
    if (320.0f + dx < 0.0f || 320.0f + dx > 639.0f) dx = -dx;
    float dy = static_cast<float>(m.Next() % static_cast<std::uint32_t>(100 * c));
    if ((m.Next() & 1u) != 0) dy = -dy;
    if (240.0f + dy < 0.0f || 240.0f + dy > 479.0f) dy = -dy;
    expected.push_back({320.0f + dx, 240.0f + dy});
  }
  expected.push_back({320.0f, 240.0f});
  At(*b, 1, 60);
  b->PlaceMissileTargets();
  EXPECT_EQ(b->nextTargetTime, 100);
  EXPECT_EQ(e.bulletCount[1][8], 1);
  At(*b, 1, 100);
  b->PlaceMissileTargets();
  EXPECT_EQ(e.bulletCount[1][8], 0);
  At(*b, 1, 140);
  b->PlaceMissileTargets();  // none left
  ASSERT_EQ(g_MissileTargetList->Count(), 3);
  int i = 0;
  for (Task* t = g_MissileTargetList->First(); t != g_MissileTargetList->ActiveSentinel(); t = t->next, ++i) {
    EXPECT_EQ(static_cast<MissileTarget*>(t)->x, expected[static_cast<std::size_t>(i)].x) << i;
    EXPECT_EQ(static_cast<MissileTarget*>(t)->y, expected[static_cast<std::size_t>(i)].y) << i;
  }
  EXPECT_EQ(g_EnemyRandom.Next(), m.Next());
}

// More than 300 marks: the rings' spacing is one pixel, never a division
// by nothing.
TEST_F(FifthBossTest, AMarkTotalAboveThreeHundredSpacesThemAPixelApart) {
  PlaceHeroineAt(320.0f, 240.0f);
  FifthBoss* b = Make(2);
  Enemy& e = Tail(13);
  e.bulletCount[1][8] = 400;
  e.fanCount[1][8] = 1;
  b->targetTotal = 400;
  b->nextTargetTime = 10;
  At(*b, 1, 10);
  b->PlaceMissileTargets();
  ASSERT_EQ(g_MissileTargetList->Count(), 1);
  const auto* mark = static_cast<MissileTarget*>(g_MissileTargetList->First());
  EXPECT_EQ(mark->x, 320.0f - 399.0f);  // 399 to the right is off the field
}

TEST_F(FifthBossTest, EachMarkDrawsOneArmedMissileAndTwoFollowersADifficultyLevel) {
  for (int difficulty : {1, 4}) {
    SCOPED_TRACE(difficulty);
    g_Difficulty = difficulty;
    g_FifthBossList->Clear();
    g_MissileList->Clear();
    g_MissileTargetList->Clear();
    FifthBoss* b = Make(2, 100.0f, 100.0f);
    Enemy& e = Tail(13);
    e.fireTime[3][8] = 50;
    e.fanCount[3][8] = 2;
    e.burstInterval[3][8] = 40;
    e.bulletAttack[3][8] = 90;
    NewMissileTarget(400.0f, 300.0f);
    NewMissileTarget(200.0f, 300.0f)->targetState = kMarkHolding;  // only appearing marks
    NewMissileTarget(500.0f, 100.0f);
    g_EnemyRandom.Seed(5);
    Mirror m(5);
    At(*b, 3, 50);
    ClearSoundRequests();
    b->LaunchMissiles();
    EXPECT_EQ(g_SoundRequest[27], 1);
    EXPECT_EQ(e.fireTime[3][8], 90);
    EXPECT_EQ(g_MissileList->Count(), 2 * (1 + 2 * difficulty));
    int armed = 0;
    for (Task* t = g_MissileList->First(); t != g_MissileList->ActiveSentinel(); t = t->next) {
      const auto* missile = static_cast<Missile*>(t);
      armed += missile->armed;
      EXPECT_EQ(missile->steps[0].attack, 90);
      EXPECT_EQ(missile->steps[0].colour, missile->armed != 0 ? 0xFFFFFFFFu : 0xAAFFFFFFu);
    }
    EXPECT_EQ(armed, 2);
    int states[3] = {};
    int k = 0;
    for (Task* t = g_MissileTargetList->First(); t != g_MissileTargetList->ActiveSentinel(); t = t->next) {
      states[k++] = static_cast<MissileTarget*>(t)->targetState;
    }
    EXPECT_EQ(states[0], kMarkFading);
    EXPECT_EQ(states[1], kMarkHolding);
    EXPECT_EQ(states[2], kMarkFading);
    // Per missile a side and the curve's eight; per follower four for its
    // aim first.
    for (int i = 0; i < 2 * (1 + 8) + 2 * 2 * difficulty * (4 + 1 + 8); ++i) m.Next();
    EXPECT_EQ(g_EnemyRandom.Next(), m.Next());
  }
}

TEST_F(FifthBossTest, AnArmedMissileFliesItsCurveAndExplodes) {
  g_EnemyRandom.Seed(21);
  Mirror m(21);
  const int side = 1;
  Missile* missile = NewMissile(100.0f, 100.0f, 80, 3.0f, 0.1f, 400.0f, 500.0f, side, 1);
  ASSERT_NE(missile, nullptr);
  // The control points from the draws b, d, m, o with their signs.
  float v[4];
  for (float& x : v) {
    x = static_cast<float>(m.Next() % 100u);
    if ((m.Next() & 1u) != 0) x = -x;
  }
  const float ux = 0.6f;
  const float uy = 0.8f;
  const float B = v[0] - 50.0f;
  const float D = v[1] + 150.0f;
  const float M = v[2] + 100.0f;
  const float O = v[3] + 100.0f;
  EXPECT_FLOAT_EQ(missile->controlPoints[1].x, 100.0f + B * ux + D * -uy);
  EXPECT_FLOAT_EQ(missile->controlPoints[1].y, 100.0f + B * uy + D * ux);
  EXPECT_FLOAT_EQ(missile->controlPoints[2].x, 100.0f + M * ux + O * -uy);
  EXPECT_FLOAT_EQ(missile->controlPoints[2].y, 100.0f + M * uy + O * ux);
  EXPECT_EQ(missile->controlPoints[3].x, 400.0f);
  EXPECT_EQ(missile->controlPoints[3].y, 500.0f);

  int updates = 0;
  Point2f before{};
  while (missile->missileState == kMissileOnCurve && updates < 200) {
    before = {missile->x, missile->y};
    ASSERT_EQ(missile->Update(), 1);
    ++updates;
  }
  EXPECT_EQ(updates, 85);
  EXPECT_NEAR(missile->curveT, 1.005f, 0.001f);
  EXPECT_EQ(missile->missileState, kMissileExploding);
  EXPECT_EQ(missile->halfWidth, 32.0f);
  EXPECT_EQ(missile->corners.corner[0].x, before.x - 32.0f);
  EXPECT_EQ(missile->corners.corner[2].y, before.y + 32.0f);
  std::vector<float> sizes;
  int frames = 0;
  while (missile->Update() == 1 && frames < 200) {
    ++frames;
    if (frames % 5 == 1) sizes.push_back(missile->hitHalfWidth);
  }
  EXPECT_EQ(frames, 89);  // deleted on the 90th
  EXPECT_EQ(sizes, (std::vector<float>{4, 8, 15, 28, 25, 28, 25, 28, 25, 28, 25, 28, 25, 28, 25, 28, 28, 28}));
  EXPECT_EQ(MissileExplosionPicture(0), 0);
  EXPECT_EQ(MissileExplosionPicture(24), 4);
  EXPECT_EQ(MissileExplosionPicture(89), 7);
  DeleteTask(missile);
}

TEST_F(FifthBossTest, AFollowerFliesOnStraightWithItsLastCurveStep) {
  g_EnemyRandom.Seed(4);
  Missile* missile = NewMissile(100.0f, 240.0f, 80, 3.0f, 0.1f, 400.0f, 240.0f, 0, 0);
  ASSERT_NE(missile, nullptr);
  while (missile->missileState == kMissileOnCurve) missile->Update();
  const float sx = missile->stepX;
  const float sy = missile->stepY;
  EXPECT_EQ(missile->missileState, kMissileStraight);
  EXPECT_GT(sx, 0.0f);
  const float x0 = missile->x;
  const float y0 = missile->y;
  missile->Update();
  EXPECT_EQ(missile->x, x0 + sx);
  EXPECT_EQ(missile->y, y0 + sy);
  int n = 0;
  while (missile->Update() == 1 && n < 2000) ++n;
  EXPECT_LT(n, 2000);  // it left the field
  DeleteTask(missile);

  // A target on the start point still gives a curve of finite points.
  Missile* still = NewMissile(300.0f, 300.0f, 80, 3.0f, 0.1f, 300.0f, 300.0f, 1, 1);
  for (int i = 0; i < 10; ++i) still->Update();
  EXPECT_TRUE(std::isfinite(still->x));
  EXPECT_TRUE(std::isfinite(still->heading));
  DeleteTask(still);
}

TEST_F(FifthBossTest, AMarkShrinksOntoItsPointThenFadesOut) {
  MissileTarget* mark = NewMissileTarget(200.0f, 200.0f);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->corners.corner[0].x, 40.0f);
  int updates = 0;
  while (mark->targetState == kMarkAppearing) {
    mark->Update();
    ++updates;
  }
  EXPECT_EQ(updates, 31);
  EXPECT_NEAR(mark->markRadius, 27.73f, 0.01f);
  EXPECT_NEAR(mark->markAlpha, 1.0333f, 0.001f);
  mark->Update();  // holding
  mark->targetState = kMarkFading;
  int fading = 1;
  while (mark->Update() == 1) ++fading;
  EXPECT_EQ(fading, 158);
  DeleteTask(mark);
}

class BitTest : public FifthBossTest {
 protected:
  Enemy BitRecord() {
    Enemy r = BossRecord(10.0f);
    r.size = 0.5f;
    r.acceleration[0] = 0.1f;  // t steps 0.01
    r.speed[0] = 2.0f;         // then 0.02
    r.fireTime[0][0] = 40;
    r.bulletCount[0][0] = 2;
    r.fanCount[0][0] = 0;
    return r;
  }
};

TEST_F(BitTest, ABitCurvesSpeedsUpHalfwayAndFliesOnStraight) {
  PlaceHeroineAt(400.0f, 240.0f);
  Enemy r = BitRecord();
  r.startX = 100.0f;
  r.startY = 240.0f;
  Bit* bit = NewBit(r, 1, 0.0f, kBitAtHeroine);
  ASSERT_NE(bit, nullptr);
  EXPECT_EQ(r.kind, 2);
  EXPECT_EQ(bit->halfWidth, 32.0f);
  EXPECT_EQ(bit->hitHalfWidth, 28.0f);
  EXPECT_EQ(bit->hitHalfHeight, 16.0f);
  // Toward +x: side 1 bulges to +y.
  EXPECT_EQ(bit->controlPoints[1].x, 50.0f);
  EXPECT_EQ(bit->controlPoints[1].y, 390.0f);
  EXPECT_EQ(bit->controlPoints[2].x, 200.0f);
  EXPECT_EQ(bit->controlPoints[2].y, 340.0f);
  EXPECT_EQ(bit->controlPoints[3].x, 400.0f);
  EXPECT_FLOAT_EQ(bit->stepX, 0.01f);
  EXPECT_FLOAT_EQ(bit->maxStep, 0.02f);
  int updates = 0;
  while (bit->curveT < 0.5f) {
    ASSERT_EQ(bit->Move(), 1);
    ++updates;
  }
  EXPECT_EQ(bit->definition->charge[0], 0);
  bit->Move();
  EXPECT_FLOAT_EQ(bit->stepX, 0.02f);
  EXPECT_EQ(bit->definition->charge[0], 1);
  EXPECT_EQ(bit->chargePending, 1);
  while (bit->pathPhase == 1) bit->Move();
  const float sx = bit->stepX;
  const float sy = bit->stepY;
  const Point2f at{bit->x, bit->y};
  bit->Move();
  EXPECT_EQ(bit->x, at.x + sx);
  EXPECT_EQ(bit->y, at.y + sy);
  EXPECT_EQ(bit->hitCentre[0], bit->x);
  int n = 0;
  while (bit->Move() == 1 && n < 3000) ++n;
  EXPECT_EQ(r.inUse, 0);
  DeleteTask(bit);

  // Side 0 bulges the other way.
  Enemy r0 = BitRecord();
  r0.startX = 100.0f;
  r0.startY = 240.0f;
  Bit* other = NewBit(r0, 0, 0.0f, kBitToTop);
  EXPECT_EQ(other->controlPoints[3].x, 320.0f);
  EXPECT_EQ(other->controlPoints[3].y, 50.0f);
  DeleteTask(other);
}

TEST_F(BitTest, ABitHoldsItsFireWithinAHundredPixels) {
  for (float distance : {100.0f, 101.0f}) {
    SCOPED_TRACE(distance);
    g_EBulletTypeAList->Clear();
    Enemy r = BitRecord();
    r.startX = 300.0f;
    r.startY = 240.0f;
    r.acceleration[0] = 0.0f;  // it stays where it is
    Bit* bit = NewBit(r, 1, 0.0f, kBitToTop);
    PlaceHeroineAt(300.0f + distance, 240.0f);
    for (int i = 0; i < 45; ++i) bit->Move();
    EXPECT_EQ(g_EBulletTypeAList->Count(), distance > 100.0f ? 1 : 0);
    EXPECT_EQ(r.fireTime[0][0], distance > 100.0f ? 50 : 40);  // nearer, no fire time moves
    DeleteTask(bit);
  }
}

TEST_F(BitTest, AVolleyTakesFreeChildRecordsAndHandsBackWhatGetsNoBit) {
  g_Difficulty = 3;
  Enemy& templ = Tail(20 - 3);
  templ = BitRecord();
  FifthBoss* b = Make(0, 500.0f, 200.0f);
  Tail(15).childRecord[3] = 3;
  Tail(15).childDelay[3] = 50;
  Tail(15).childFanMode[3] = 0;
  g_ChildEnemyRecords[0].inUse = 1;
  g_ChildEnemyRecords[2].inUse = 1;
  At(*b, 3, 2);
  b->childTimer = 0;
  b->childPending = 0;
  b->BitVolley();
  EXPECT_EQ(b->childTimer, 50);
  ASSERT_EQ(g_BitList->Count(), 4);
  std::vector<std::string> bits;
  for (Task* t = g_BitList->First(); t != g_BitList->ActiveSentinel(); t = t->next) {
    const auto* bit = static_cast<Bit*>(t);
    const int record = static_cast<int>(bit->definition - g_ChildEnemyRecords.data());
    bits.push_back(std::to_string(record) + " side " + std::to_string(bit->side) + " to " +
                   N(bit->controlPoints[3].x) + "," + N(bit->controlPoints[3].y));
  }
  EXPECT_EQ(bits, (std::vector<std::string>{"1 side 1 to 100,240", "3 side 0 to 100,240", "4 side 0 to 320,50",
                                            "4 side 0 to 320,430"}));
  EXPECT_EQ(b->bitSide, 0);
  EXPECT_EQ(g_ChildEnemyRecords[1].startX, 500.0f);

  // With the pool full, the records of the next volley are filled and
  // handed back.
  GiveSlots<Bit>(g_BitList, 0);
  b->x = 450.0f;
  b->childTimer = 0;
  b->BitVolley();
  for (int i : {5, 6, 7}) {
    EXPECT_EQ(g_ChildEnemyRecords[static_cast<std::size_t>(i)].startX, 450.0f) << i;
    EXPECT_EQ(g_ChildEnemyRecords[static_cast<std::size_t>(i)].inUse, 0) << i;
  }
  // On the action's entry the delay is reloaded.
  b->childTimer = 7;
  b->childPending = 1;
  b->BitVolley();
  EXPECT_EQ(b->childTimer, 50);
  EXPECT_EQ(b->childPending, 0);
}

// The cloak: the boss fades out in 51 frames (its colour is kept as bytes)
// and the lens closes from 15 to 4; back in, the lens opens and at 15 (where
// its steps land exactly) the normal draw returns. A still frame changes
// nothing.
TEST_F(FifthBossTest, TheCloakFadesTheBossAndZoomsTheLens) {
  FifthBoss* b = Make(1);
  Tail(14).colour = static_cast<std::int32_t>(0xFFFFFFFFu);
  b->warpZoom = 15.0f;
  b->cloaked = 1;
  b->drawMode = 1;
  // Drawing moves nothing of it: a frame not drawn is the same game.
  for (int i = 0; i < 5; ++i) b->DrawBoss(context_, resources_);
  EXPECT_EQ(static_cast<std::uint32_t>(Tail(14).colour), 0xFFFFFFFFu);
  EXPECT_EQ(b->warpZoom, 15.0f);
  // A frame as the game steps it: the cloak, then the draw.
  auto frame = [this, b] {
    StepFifthBossCloaks();
    b->DrawBoss(context_, resources_);
  };
  int frames = 0;
  while ((static_cast<std::uint32_t>(Tail(14).colour) >> 24) != 0 && frames < 200) {
    frame();
    ++frames;
  }
  EXPECT_EQ(frames, 51);
  for (int i = frames; i < 110; ++i) frame();
  EXPECT_NEAR(b->warpZoom, 4.0f, 0.05f);
  g_TimeStep = 0;
  const float zoom = b->warpZoom;
  frame();
  EXPECT_EQ(b->warpZoom, zoom);
  g_TimeStep = 1;
  b->cloaked = 0;
  int back = 0;
  while (b->drawMode == 1 && back < 300) {
    frame();
    ++back;
  }
  EXPECT_EQ(back, 110);
  EXPECT_GE(b->warpZoom, 15.0f);
  // Back in over the 110 frames, whole: the specials strike it again.
  EXPECT_EQ(static_cast<std::uint32_t>(Tail(14).colour), 0xFFFFFFFFu);
  EXPECT_TRUE(OpaqueBoss(*b));
  // While the lens is on, the pose stands still; the frame whose step ended
  // it already draws the normal pose.
  EXPECT_EQ(b->animCounter, 1);
  frame();
  EXPECT_EQ(b->animCounter, 2);
  // Uncloaked before the lens has closed at all: the normal draw is back at
  // the next frame, not never.
  b->drawMode = 1;
  b->cloaked = 0;
  b->warpZoom = 15.0f;
  frame();
  EXPECT_EQ(b->drawMode, 0);
  // A short cloak (form 1's dash uncloaks it far from its corner): the lens
  // is back before the fade, and the boss is whole with it.
  Tail(14).colour = static_cast<std::int32_t>(0xFFFFFFFFu);
  b->drawMode = 1;
  b->cloaked = 1;
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_LT(static_cast<std::uint32_t>(Tail(14).colour) >> 24, 0x80u);
  b->cloaked = 0;
  back = 0;
  while (b->drawMode == 1 && back < 300) {
    frame();
    ++back;
  }
  EXPECT_EQ(back, 30);
  EXPECT_EQ(static_cast<std::uint32_t>(Tail(14).colour), 0xFFFFFFFFu);
}

// Form 1's dash to a corner turns the next streams away from it.
TEST_F(FifthBossTest, ACornerDashTurnsTheNextStreams) {
  FifthBoss* b = Make(1);
  Enemy& e = Tail(14);
  e.targetX[4] = 600.0f;
  e.targetY[4] = 60.0f;
  At(*b, 4, 1);
  b->Move();
  for (std::size_t c : {1u, 3u, 4u, 6u}) EXPECT_EQ(e.bulletTargetX[1][c], 180.0f) << c;
  for (std::size_t c : {0u, 2u, 5u, 7u}) EXPECT_EQ(e.bulletTargetX[1][c], 90.0f) << c;
  EXPECT_EQ(e.fireY[1][4], -40.0f);
  EXPECT_EQ(e.fireY[1][6], -40.0f);
  // Cloaked and still far from the corner: it shows again.
  b->cloaked = 1;
  At(*b, 4, 2);
  b->Move();
  EXPECT_EQ(b->cloaked, 0);
}

// Form 0 turns its slanted streams round on the left post, and its fire
// alternates between two kinds of bullet.
TEST_F(FifthBossTest, FormZeroMirrorsItsStreamsOnTheLeftAndAlternatesKinds) {
  Enemy& e = Tail(15);
  e.bulletTargetX[3][0] = 165.0f;
  e.bulletTargetX[3][2] = 195.0f;
  e.bulletTargetX[3][1] = 150.0f;
  e.bulletTargetX[3][3] = 210.0f;
  e.changeValue[1] = 150.0f;
  e.changeValue[3] = 420.0f;
  FifthBoss* b = Make(0, 40.0f, 200.0f);
  At(*b, 1, 150);
  b->Move();
  const float left[8] = {-15.0f, -30.0f, 15.0f, 30.0f, -15.0f, -30.0f, 15.0f, 30.0f};
  for (std::size_t c = 0; c < 8; ++c) EXPECT_EQ(e.bulletTargetX[3][c], left[c]) << c;
  At(*b, 3, 420);
  b->Move();
  EXPECT_EQ(e.targetX[2], 600.0f);

  e.fireTime[3][0] = 50;
  e.bulletKind[3][0] = 0;
  e.bulletKind[3][2] = 1;
  e.fireTime[3][2] = 50;
  At(*b, 3, 50);
  b->Move();
  EXPECT_EQ(e.bulletKind[3][0], 4);
  EXPECT_EQ(e.bulletKind[3][1], 4);
  EXPECT_EQ(e.bulletKind[3][2], 1);
  At(*b, 3, 50);
  b->Move();
  EXPECT_EQ(e.bulletKind[3][0], 0);
  EXPECT_EQ(e.bulletKind[3][1], 0);
  g_EBulletTypeAList->Clear();
  g_EBulletTypeEList->Clear();
}

}  // namespace
