// The looks the game reads move on with the frame's update, drawn or not:
// the first boss's swing (its sword action waits for the stop pose), the
// second boss's fist pose (it leans the body's hit centre), the third
// boss's summoning pose (its form start reads the pose), the last
// boss's charge-start pose and form 2's window (the cross-range attack
// reads it), the lance's emergence (the heroine is hurt by the part
// out), a point item's growth at a new Beat level (she picks it up by
// its box, at every quality level) and the anchors' and centipedes'
// turned quads (the power-up's sweep reads them while the field stands).
// A pause holds them.
#include <gtest/gtest.h>

#include <vector>

#include "boss/boss.h"
#include "boss/second_boss.h"
#include "boss/sixth_boss.h"
#include "boss/third_boss.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/renderer.h"
#include "core/task_list.h"
#include "core/trig_table.h"
#include "enemy/anchor.h"
#include "enemy/centipede.h"
#include "enemy/lance.h"
#include "stage/play_step.h"
#include "world/items.h"
#include "world/player_date.h"
#include "world/record_stores.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

namespace {

// A record in use that flies at 30 degrees, 3 pixels a frame, from
// (200, 150).
void LooksMovingRecord(Enemy& e) {
  e.Reset();
  e.size = 1.0f;
  e.startX = 200.0f;
  e.startY = 150.0f;
  e.durability = 100.0f;
  e.moveShape[0] = {static_cast<std::int8_t>(MoveShape::Meander), static_cast<std::int8_t>(MoveShape::None)};
  e.moveTarget[0] = static_cast<std::int8_t>(MoveTarget::Angle);
  e.targetX[0] = 30.0f;
  e.speed[0] = 3.0f;
  e.inUse = 1;
}

class PlayStepLooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalsToInitialValues();
    BuildTrigTables();
    CreateGamePools();
    // The heroine in play, where a stage starts her: a downed one would
    // sink out of the field and the world would stand.
    g_PlayerDate.SetHeroine(1);
    g_PlayerDate.Start();
    g_PlayerAlive = 1;
    g_GameState = GameState::BossBattle;
    g_TimeStep = 1;
    // A heroine whose special does not slow the time.
    SelectedHeroine() = 1;
    SelectedArsMagnaVariant() = 0;
  }
  void TearDown() override {
    DestroyAllPools();
    FreeTrigTables();
    SelectedHeroine() = 1;
    SelectedArsMagnaVariant() = 0;
    ResetGlobalsToInitialValues();
  }
  // A boss of `stage` made by `make` on the fixture's record.
  template <class T>
  T* Put(int stage, T* (*make)(Enemy&, int)) {
    g_Stage = stage;
    record_.durability = 1000.0f;
    return make(record_, 0);
  }
  Enemy record_{};
  // A play frame's update: the play step, then the field's looks.
  static void PlayFrame() {
    RunPlayStep();
    StepFieldLooks();
  }
  // Steps while paused (time held, as the pause holds it), then goes on:
  // nothing may have moved.
  template <class Read>
  static void PauseHolds(Read read) {
    const auto before = read();
    g_Paused = 1;
    g_TimeStep = 0;
    for (int f = 0; f < 5; ++f) PlayFrame();
    EXPECT_EQ(read(), before);
    g_Paused = 0;
    g_TimeStep = 1;
  }
};

TEST_F(PlayStepLooksTest, TheFirstBossesSwingTurnsIntoTheStopPoseWithThePlayStepAlone) {
  Boss* b = Put(1, &NewBoss);
  ASSERT_NE(b, nullptr);
  b->action = 3;
  b->drawnAction = 3;
  b->pose = Boss::kSword;
  b->animCounter = 0;
  // The boss's own step does not touch a swing in action 3 before its
  // fire time; only the pose's step moves it.
  b->definition->fireTime[3][8] = -1;
  for (int f = 0; f < 30; ++f) StepBossPoses();
  EXPECT_EQ(b->animCounter, 30);
  PauseHolds([b] { return b->animCounter; });
  for (int f = 30; f < 49; ++f) StepBossPoses();
  EXPECT_EQ(b->pose, Boss::kSword);
  PlayFrame();
  EXPECT_EQ(b->pose, Boss::kStop);
}

TEST_F(PlayStepLooksTest, TheSecondBossesFistPoseEndsWithThePlayStepAlone) {
  SecondBoss* b = Put(2, &NewSecondBoss);
  ASSERT_NE(b, nullptr);
  b->rocketMode = 1;
  b->animCounter = 0;
  // 200 frames of pictures, the last still the fist set.
  for (int f = 0; f < 200; ++f) StepSecondBossPoses();
  EXPECT_EQ(b->rocketMode, 1);
  EXPECT_EQ(b->animCounter, 200);
  EXPECT_EQ(b->shownCounter, 199);
  PauseHolds([b] { return b->animCounter; });
  PlayFrame();
  EXPECT_EQ(b->rocketMode, 0);
  EXPECT_EQ(b->shownCounter, 0);
  EXPECT_EQ(b->animCounter, 1);
  // The frame it ends still shows the fist set; the next the normal one.
  EXPECT_EQ(b->shownRocket, 1);
  PlayFrame();
  EXPECT_EQ(b->shownRocket, 0);
}

TEST_F(PlayStepLooksTest, TheThirdBossesSummoningTurnsIntoTheWaitWithThePlayStepAlone) {
  ThirdBoss* b = Put(3, &NewThirdBoss);
  ASSERT_NE(b, nullptr);
  b->pose = ThirdBoss::kSummon;
  b->animCounter = 0;
  for (int f = 0; f < 140; ++f) StepThirdBossPoses();
  EXPECT_EQ(b->pose, ThirdBoss::kSummon);
  PauseHolds([b] { return b->animCounter; });
  PlayFrame();
  EXPECT_EQ(b->pose, ThirdBoss::kWait);
  // Warped out, it stands.
  b->warping = 1;
  const int counter = b->animCounter;
  StepThirdBossPoses();
  EXPECT_EQ(b->animCounter, counter);
}

TEST_F(PlayStepLooksTest, TheLastBossesChargeStartAndWindowMoveOnWithThePlayStepAlone) {
  g_Stage = 6;
  Enemy record{};
  SixthBoss* b = NewSixthBoss(record, 10);
  ASSERT_NE(b, nullptr);
  b->pose = SixthBoss::kIdle;
  b->chargePending = 1;
  PlayFrame();
  EXPECT_EQ(b->pose, SixthBoss::kCharge);
  EXPECT_EQ(b->animCounter, 0);
  EXPECT_EQ(b->chargePending, 0);
  // The window opens to 2 in 80 steps while the boss fades out, and shuts.
  record.colour = static_cast<std::int32_t>(0xFFFFFFFFu);
  b->windowDraw = 1;
  b->windowZoomIn = 1;
  b->windowZoom = 10.0f;
  for (int f = 0; f < 40; ++f) PlayFrame();
  EXPECT_NEAR(b->windowZoom, 6.0f, 1e-3f);
  PauseHolds([b] { return b->windowZoom; });
  for (int f = 40; f < 80; ++f) PlayFrame();
  EXPECT_NEAR(b->windowZoom, 2.0f, 1e-3f);
  EXPECT_EQ(static_cast<std::uint32_t>(record.colour) >> 24, 0u);
  b->windowZoomIn = 0;
  int frames = 0;
  for (; frames < 200 && b->windowDraw == 1; ++frames) PlayFrame();
  EXPECT_EQ(frames, 80);
}

TEST_F(PlayStepLooksTest, ALanceComesOutOfItsCircleWithThePlayStepAlone) {
  g_Stage = 6;
  BulletSpec cells[2];
  cells[0].size = 1.0f;
  cells[0].speed = 4.0f;
  cells[0].moveShape = {kShapeMeander, 2};  // straight on
  cells[0].moveTarget = kTargetAngle;
  cells[0].originX = 320.0f;
  cells[0].originY = 240.0f;
  Lance* l = MakeLance(320.0f, 240.0f, cells, 0.0f);
  ASSERT_NE(l, nullptr);
  // 96 frames of the opening circle, then 256 pixels at 4 a frame.
  int out = -1;
  bool grown = false;
  for (int f = 1; f <= 200 && out < 0; ++f) {
    PlayFrame();
    if (l->lanceState == Lance::kEmerging && l->outlinePoints.corner[1].x != l->outlinePoints.corner[0].x) {
      grown = true;
    }
    if (l->lanceState != Lance::kEmerging) out = f;
  }
  EXPECT_TRUE(grown) << "the outline never grew";
  EXPECT_GE(out, 96 + 60);
  EXPECT_LE(out, 96 + 66);
  EXPECT_EQ(l->portalState, Lance::kClosing);
}

// A point item at Beat level 2 grows from 10 to 20 a side by the play step
// alone, its box with it; drawing it moves nothing.
TEST_F(PlayStepLooksTest, APointItemGrowsAtANewBeatLevelWithThePlayStepAlone) {
  g_BeatLevel = 0;
  ASSERT_TRUE(MakeItemPoint(600.0f, 30.0f, 100, 0));
  auto* item = static_cast<ItemPoint*>(g_ItemPointList->First());
  item->settled = 1;
  g_BeatLevel = 2;
  DeviceContext context;
  RenderResources resources;
  for (int f = 0; f < 5; ++f) item->Draw(context, resources);
  EXPECT_EQ(item->halfWidth, 10.0f);
  EXPECT_EQ(item->crossFade, 0);
  PlayFrame();
  EXPECT_EQ(item->crossFade, 1);
  EXPECT_FLOAT_EQ(item->halfWidth, 10.1f);
  EXPECT_NEAR(item->quad.corner[1].x - item->quad.corner[0].x, 20.2f, 1e-3f);
  PauseHolds([item] { return item->halfWidth; });
  for (int f = 0; f < 150; ++f) PlayFrame();
  EXPECT_EQ(item->halfWidth, 20.0f);
}

// The box a point item is picked up by grows alike at every quality level;
// quality 2 only shows it in one picture.
TEST_F(PlayStepLooksTest, APointItemsBoxGrowsAlikeAtEveryQualityLevel) {
  for (int quality : {0, 1, 2, 3}) {
    g_QualityLevel = quality;
    g_ItemPointList->Clear();
    g_BeatLevel = 0;
    ASSERT_TRUE(MakeItemPoint(600.0f, 30.0f, 100, 0));
    auto* item = static_cast<ItemPoint*>(g_ItemPointList->First());
    item->settled = 1;
    g_BeatLevel = 2;
    std::vector<float> sizes;
    for (int f = 0; f < 3; ++f) {
      PlayFrame();
      sizes.push_back(item->halfWidth);
    }
    EXPECT_FLOAT_EQ(sizes[0], 10.1f) << quality;
    EXPECT_FLOAT_EQ(sizes[2], 10.3f) << quality;
    EXPECT_NEAR(item->quad.corner[1].x - item->quad.corner[0].x, 20.6f, 1e-3f) << quality;
  }
  g_QualityLevel = 0;
}

// The anchors' and the centipedes' turned quads, which the first heroine's
// power-up sweeps while its cut-in holds the field, are the frame's, drawn
// or not: turned along the last move as the field shows them.
TEST_F(PlayStepLooksTest, TheQuadsThePowerUpSweepsAreAlikeDrawnOrNot) {
  struct Case {
    const char* name;
    int stage;
    TaskList** list;
    void (*make)();
  };
  static Enemy anchorRecord;
  const Case cases[] = {
      {"anchor", 3, &g_AnchorList,
       [] {
         LooksMovingRecord(anchorRecord);
         ASSERT_TRUE(MakeAnchor(anchorRecord, Anchor::kSummoned, 0.0f, 0));
       }},
      {"centipede", 5, &g_CentipedeList,
       [] {
         Enemy& head = g_ChildEnemyRecords[static_cast<std::size_t>(FindFreeChildRecord())];
         LooksMovingRecord(head);
         head.kind = 4;
         head.changeCondition[0] = static_cast<std::int8_t>(ActionChange::Elapsed);
         head.changeValue[0] = 100000.0f;
         ASSERT_TRUE(MakeCentipedeChain(head));
       }},
  };
  const std::vector<Enemy> keptRecords = g_ChildEnemyRecords;
  g_ChildEnemyRecords.assign(kChildEnemyRecordCount, Enemy{});
  DeviceContext context;
  RenderResources resources;
  for (const Case& c : cases) {
    // What the sweep reads in the first frame of the power-up's cut-in,
    // after frames of play drawn or not.
    auto swept = [&](bool drawn) {
      (*c.list)->Clear();
      c.make();
      g_ArsMagnaRequest = 0;
      for (int f = 0; f < 6; ++f) {
        PlayFrame();
        if (drawn) (*c.list)->DrawAll(context, resources);
      }
      g_ArsMagnaRequest = 1;
      RunPlayStep();
      const auto& e = *static_cast<EnemyTask*>((*c.list)->First());
      std::vector<float> corners;
      for (const Point2f& p : e.spriteCorners.corner) {
        corners.push_back(p.x);
        corners.push_back(p.y);
      }
      // Turned, not the upright box the update places.
      EXPECT_NE(e.spriteCorners.corner[0].y, e.spriteCorners.corner[1].y) << c.name;
      StepFieldLooks();
      return corners;
    };
    g_Stage = c.stage;
    const std::vector<float> undrawn = swept(false);
    const std::vector<float> drawn = swept(true);
    EXPECT_EQ(undrawn, drawn) << c.name;
    (*c.list)->Clear();
  }
  g_ArsMagnaRequest = 0;
  g_ChildEnemyRecords = keptRecords;
}

}  // namespace
