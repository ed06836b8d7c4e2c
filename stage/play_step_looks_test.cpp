// The looks the game reads move on with the play step, drawn or not: the
// first boss's swing (its sword action waits for the stop pose), the
// second boss's fist pose (it leans the body's hit centre), the third
// boss's summoning pose (its form start reads the pose), the last
// boss's charge-start pose and form 2's window (the cross-range attack
// reads it), the lance's emergence (the heroine is hurt by the part
// out) and a point item's growth at a new Beat level (she picks it up by
// its box). A pause holds them.
#include <gtest/gtest.h>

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
#include "enemy/lance.h"
#include "stage/play_step.h"
#include "world/items.h"
#include "world/player_date.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

namespace {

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
  // Steps while paused, then goes on: nothing may have moved.
  template <class Read>
  static void PauseHolds(Read read) {
    const auto before = read();
    g_Paused = 1;
    for (int f = 0; f < 5; ++f) RunPlayStep();
    EXPECT_EQ(read(), before);
    g_Paused = 0;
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
  RunPlayStep();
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
  RunPlayStep();
  EXPECT_EQ(b->rocketMode, 0);
  EXPECT_EQ(b->shownCounter, 0);
  EXPECT_EQ(b->animCounter, 1);
}

TEST_F(PlayStepLooksTest, TheThirdBossesSummoningTurnsIntoTheWaitWithThePlayStepAlone) {
  ThirdBoss* b = Put(3, &NewThirdBoss);
  ASSERT_NE(b, nullptr);
  b->pose = ThirdBoss::kSummon;
  b->animCounter = 0;
  for (int f = 0; f < 140; ++f) StepThirdBossPoses();
  EXPECT_EQ(b->pose, ThirdBoss::kSummon);
  PauseHolds([b] { return b->animCounter; });
  RunPlayStep();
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
  RunPlayStep();
  EXPECT_EQ(b->pose, SixthBoss::kCharge);
  EXPECT_EQ(b->animCounter, 0);
  EXPECT_EQ(b->chargePending, 0);
  // The window opens to 2 in 80 steps while the boss fades out, and shuts.
  record.colour = static_cast<std::int32_t>(0xFFFFFFFFu);
  b->windowDraw = 1;
  b->windowZoomIn = 1;
  b->windowZoom = 10.0f;
  for (int f = 0; f < 40; ++f) RunPlayStep();
  EXPECT_NEAR(b->windowZoom, 6.0f, 1e-3f);
  PauseHolds([b] { return b->windowZoom; });
  for (int f = 40; f < 80; ++f) RunPlayStep();
  EXPECT_NEAR(b->windowZoom, 2.0f, 1e-3f);
  EXPECT_EQ(static_cast<std::uint32_t>(record.colour) >> 24, 0u);
  b->windowZoomIn = 0;
  int frames = 0;
  for (; frames < 200 && b->windowDraw == 1; ++frames) RunPlayStep();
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
    RunPlayStep();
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
  RunPlayStep();
  EXPECT_EQ(item->crossFade, 1);
  EXPECT_FLOAT_EQ(item->halfWidth, 10.1f);
  EXPECT_NEAR(item->quad.corner[1].x - item->quad.corner[0].x, 20.2f, 1e-3f);
  PauseHolds([item] { return item->halfWidth; });
  for (int f = 0; f < 150; ++f) RunPlayStep();
  EXPECT_EQ(item->halfWidth, 20.0f);
}

}  // namespace
