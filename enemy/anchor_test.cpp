// The stage-3 boss's anchors: the edge a warping anchor comes back in by,
// the points it leaves for the chain links, the release by a summoned
// anchor, the end of the attack once enough anchors are done, and the
// stage-3 boss missing from the field.
#include "enemy/anchor.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "boss/third_boss.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "core/trig_table.h"
#include "enemy/enemy_bullet_classes.h"
#include "enemy/enemy_test_support.h"
#include "world/enemy_table_file.h"
#include "world/task_pools.h"

namespace {

class AnchorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateGamePools();
    BuildTrigTables();
    g_Stage = 3;
    g_Difficulty = 1;
    g_TimeStep = 1;
    g_Paused = 0;
    PlaceHeroine(100.0f, 240.0f);
    records_.reserve(64);
  }
  void TearDown() override {
    DestroyAllPools();
    FreeTrigTables();
    g_Difficulty = 1;
  }
  Anchor* Make(int mode, float x, float y, int fan = 0) {
    Enemy& e = records_.emplace_back(StillRecord(x, y));
    e.inUse = 1;
    EXPECT_TRUE(MakeAnchor(e, mode, 0.0f, fan));
    auto* a = static_cast<Anchor*>(g_AnchorList->ActiveSentinel()->previous);
    a->UpdatePlacement();
    return a;
  }
  // A chain link in stage 3, at frame `frame` of its path.
  EBulletTypeE* Link(int frame) {
    const BulletSpec cells[2] = {};
    auto* b = ::new (g_EBulletTypeEList->Take()) EBulletTypeE(300.0f, 200.0f, cells, 0.0f, 0);
    b->frame = frame;
    return b;
  }
  // A stage-3 boss of form 1, attacking with the first emitter of action 2.
  ThirdBoss* Boss() {
    Enemy& e = records_.emplace_back(StillRecord(400.0f, 240.0f));
    ThirdBoss* b = NewThirdBoss(e, 1);
    b->action = 2;
    b->pose = ThirdBoss::kAttack;
    b->animCounter = 14;
    e.bulletCount[2][0] = 12;
    return b;
  }
  std::vector<Enemy> records_;
};

TEST_F(AnchorTest, AWarpingAnchorComesBackByTheEdgeNearestTheHeroine) {
  struct Case {
    float hx, hy;
    float x, y;
  };
  // Half sizes 32: the anchor comes in 32 beyond the edge. The field's
  // middle counts as the lower right quarter; a tie goes to the top or
  // bottom edge.
  const Case cases[] = {
      {600.0f, 300.0f, 671.0f, 300.0f},  // right 40 < bottom 180
      {560.0f, 240.0f, 671.0f, 240.0f},  // right 80 < bottom 240
      {400.0f, 460.0f, 400.0f, 511.0f},  // bottom 20 < right 240
      {320.0f, 240.0f, 320.0f, 511.0f},  // the middle: bottom 240 < right 320
      {600.0f, 40.0f, 600.0f, -32.0f},   // right 40 = top 40: top
      {30.0f, 100.0f, -32.0f, 100.0f},   // left 30 < top 100
      {200.0f, 100.0f, 200.0f, -32.0f},  // top 100 < left 200
      {200.0f, 300.0f, 200.0f, 511.0f},  // bottom 180 < left 200
      {100.0f, 380.0f, 100.0f, 511.0f},  // left 100 = bottom 100: bottom
      {10.0f, 250.0f, -32.0f, 250.0f},   // left 10 < bottom 230
  };
  for (const Case& c : cases) {
    const Point2f p = AnchorReentryPoint(c.hx, c.hy, 32.0f, 32.0f);
    EXPECT_EQ(p.x, c.x) << c.hx << "," << c.hy;
    EXPECT_EQ(p.y, c.y) << c.hx << "," << c.hy;
  }
}

TEST_F(AnchorTest, EachReturnIsKeptForTheChainLinksOfItsLane) {
  g_Difficulty = 4;
  Anchor* a = Make(Anchor::kWarping, 300.0f, 200.0f, -2);
  EXPECT_EQ(a->warpsLeft, 3);
  EXPECT_EQ(a->definition->kind, 7);
  EXPECT_EQ(a->definition->moveTarget[0], static_cast<std::int8_t>(MoveTarget::Player));
  Point2f p;
  EXPECT_FALSE(AnchorWarpPoint(-2, 3, &p));  // not come back yet
  EXPECT_EQ(a->Move(), 1);                   // inside the field
  const float heroine[3][2] = {{600.0f, 300.0f}, {30.0f, 100.0f}, {200.0f, 460.0f}};
  const Point2f expected[3] = {{671.0f, 300.0f}, {-32.0f, 100.0f}, {200.0f, 511.0f}};
  for (int i = 0; i < 3; ++i) {
    PlaceHeroine(heroine[i][0], heroine[i][1]);
    a->x = 700.0f;
    EXPECT_EQ(a->Move(), 1);
    EXPECT_EQ(a->x, expected[i].x);
    EXPECT_EQ(a->y, expected[i].y);
    EXPECT_EQ(a->definition->startX, expected[i].x);
    EXPECT_EQ(a->frame, 1);
    EXPECT_EQ(a->time, 1.0f);
    EXPECT_EQ(a->angleOffset, -40.0f);
    EXPECT_EQ(a->warpsLeft, 2 - i);
  }
  // A link with w warps left comes back where the anchor did with w left.
  for (int w = 1; w <= 3; ++w) {
    ASSERT_TRUE(AnchorWarpPoint(-2, w, &p)) << w;
    EXPECT_EQ(p.x, expected[3 - w].x);
    EXPECT_EQ(p.y, expected[3 - w].y);
  }
  EXPECT_FALSE(AnchorWarpPoint(0, 3, &p));  // no anchor in that lane
}

TEST_F(AnchorTest, OnlyTheFirstAnchorOfALaneAnswersAndOnlyForWhatItHasDone) {
  g_Difficulty = 2;
  Anchor* first = Make(Anchor::kWarping, 300.0f, 200.0f, 1);
  Anchor* second = Make(Anchor::kWarping, 300.0f, 200.0f, 1);
  second->x = 700.0f;
  second->Move();
  second->x = 700.0f;
  second->Move();
  Point2f p{-1.0f, -1.0f};
  // The second has come back twice, the first never: no point.
  EXPECT_FALSE(AnchorWarpPoint(1, 2, &p));
  EXPECT_FALSE(AnchorWarpPoint(1, 1, &p));
  EXPECT_EQ(p.x, -1.0f);
  first->x = 700.0f;
  first->Move();
  EXPECT_TRUE(AnchorWarpPoint(1, 2, &p));
  EXPECT_FALSE(AnchorWarpPoint(1, 1, &p));
}

TEST_F(AnchorTest, EnoughFinishedAnchorsEndTheAttack) {
  struct Case {
    int difficulty;
    int threshold;
  };
  for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 3}, Case{4, 5}}) {
    SCOPED_TRACE(c.difficulty);
    g_Difficulty = c.difficulty;
    EXPECT_EQ(AnchorDoneThreshold(c.difficulty), c.threshold);
    ThirdBoss* boss = Boss();
    EBulletTypeE* link = Link(37);
    std::vector<Anchor*> anchors;
    for (int i = 0; i < c.threshold + 1; ++i) {
      Anchor* a = Make(Anchor::kWarping, 300.0f, 200.0f, i);
      a->warpsLeft = 0;
      anchors.push_back(a);
    }
    // All but the last of the threshold finish: they wait beyond the field.
    for (int i = 0; i + 1 < c.threshold; ++i) {
      anchors[static_cast<std::size_t>(i)]->x = -100.0f;
      EXPECT_EQ(anchors[static_cast<std::size_t>(i)]->Move(), 1);
      EXPECT_EQ(anchors[static_cast<std::size_t>(i)]->done, 1);
    }
    EXPECT_EQ(boss->pose, ThirdBoss::kAttack);
    EXPECT_EQ(link->steps[1].changeFrame, 0);
    // The one that reaches the count ends it and goes.
    Anchor* last = anchors[static_cast<std::size_t>(c.threshold - 1)];
    last->x = -100.0f;
    EXPECT_EQ(last->Move(), 0);
    EXPECT_EQ(last->definition->inUse, 0);
    EXPECT_EQ(boss->pose, ThirdBoss::kNormal);
    EXPECT_EQ(boss->animCounter, 0);
    EXPECT_EQ(boss->definition->bulletCount[2][0], 0);
    EXPECT_EQ(link->steps[1].changeFrame, 37);
    for (Anchor* a : anchors) EXPECT_EQ(a->removeRequest, 1);
    // The rest leave as soon as they are done too.
    Anchor* spare = anchors.back();
    spare->x = 800.0f;
    EXPECT_EQ(spare->Move(), 0);
    g_AnchorList->Clear();
    g_ThirdBossList->Clear();
    g_EBulletTypeEList->Clear();
  }
}

TEST_F(AnchorTest, ASummonedAnchorInItsActionTwoReleasesEverything) {
  ThirdBoss* boss = Boss();
  Anchor* a = Make(Anchor::kSummoned, 200.0f, 100.0f);
  Anchor* b = Make(Anchor::kWarping, 250.0f, 300.0f, 1);
  EBulletTypeE* moving = Link(12);
  EBulletTypeE* fresh = Link(0);
  EXPECT_EQ(a->Move(), 1);  // in action 0, inside the margin
  a->action = 2;
  a->x = 210.0f;
  EXPECT_EQ(a->Move(), 1);
  EXPECT_EQ(a->released, 1);
  for (Anchor* each : {a, b}) {
    EXPECT_EQ(each->action, 2);
    EXPECT_EQ(each->definition->startX, each->x);
    EXPECT_EQ(each->definition->startY, each->y);
    EXPECT_EQ(each->frame, 1);
    EXPECT_EQ(each->time, 1.0f);
  }
  EXPECT_EQ(moving->steps[1].changeFrame, 12);
  EXPECT_EQ(fresh->steps[1].changeFrame, 1);
  EXPECT_EQ(boss->pose, ThirdBoss::kNormal);
  EXPECT_EQ(boss->definition->bulletCount[2][0], 0);
  EXPECT_EQ(a->definition->nearDefence, 50);
  EXPECT_EQ(a->definition->farDefence, 95);
  EXPECT_EQ(a->definition->arsMagnaDefence, 100);
  // Once only.
  boss->pose = ThirdBoss::kAttack;
  EXPECT_EQ(a->Move(), 1);
  EXPECT_EQ(boss->pose, ThirdBoss::kAttack);
}

TEST_F(AnchorTest, ASummonedAnchorFlyingOffTheFieldGoesAndHandsBackItsRecord) {
  Anchor* a = Make(Anchor::kSummoned, 200.0f, 100.0f);
  a->x = 670.0f;
  EXPECT_EQ(a->Move(), 1);
  a->x = 671.0f;
  EXPECT_EQ(a->Move(), 0);
  EXPECT_EQ(a->definition->inUse, 0);
}

TEST_F(AnchorTest, WithNoStageThreeBossTheReleaseAndTheEndLeaveTheBossOut) {
  Anchor* a = Make(Anchor::kSummoned, 200.0f, 100.0f);
  EBulletTypeE* link = Link(5);
  a->action = 2;
  EXPECT_EQ(a->Move(), 1);
  EXPECT_EQ(link->steps[1].changeFrame, 5);
  Anchor* w = Make(Anchor::kWarping, 200.0f, 100.0f);
  w->warpsLeft = 0;
  w->x = -60.0f;
  EXPECT_EQ(w->Move(), 0);
}

TEST_F(AnchorTest, AnAnchorTurnsAlongItsMoveAndStopsTurningWhenReleased) {
  Anchor* a = Make(Anchor::kSummoned, 200.0f, 100.0f);
  DeviceContext device;
  RenderResources resources;
  // Straight to the right: 3600; to the left: 1800; down: 900. The frame's
  // step turns it; the draw only shows it.
  a->trail[0][0] = 190.0f;
  a->trail[0][1] = 100.0f;
  a->StepLook();
  EXPECT_EQ(a->heading, 3600.0f);
  a->trail[0][0] = 210.0f;
  a->StepLook();
  EXPECT_EQ(a->heading, 1800.0f);
  a->trail[0][0] = 200.0f;
  a->trail[0][1] = 90.0f;
  a->Draw(device, resources);
  EXPECT_EQ(a->heading, 1800.0f);
  a->StepLook();
  EXPECT_EQ(a->heading, 900.0f);
  EXPECT_EQ(a->shown, 1);
  // Standing still: not drawn, the heading kept.
  a->trail[0][1] = 100.0f;
  a->StepLook();
  EXPECT_EQ(a->heading, 900.0f);
  EXPECT_EQ(a->shown, 0);
  // Released: the glow runs a 51-frame cycle at the low quality levels.
  a->action = 2;
  a->StepLook();
  EXPECT_EQ(a->shown, 1);
  g_QualityLevel = 0;
  for (int i = 0; i < 50; ++i) a->Draw(device, resources);
  EXPECT_NEAR(a->glowAlpha, 1.0f, 0.02f);
  a->Draw(device, resources);
  EXPECT_EQ(a->glowAlpha, 0.5f);
  EXPECT_EQ(a->heading, 900.0f);
}

}  // namespace
