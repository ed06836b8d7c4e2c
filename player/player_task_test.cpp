/*
 * Drives PlayerTask through its globals: a test places a heroine, sets command flags, runs frames
 * and checks g_PlayerDate, the request arrays and the shot list. Since Frame clears the flags
 * after the update, a press lasts one frame and a hold is a press repeated in a loop. The frames
 * run Update without PostUpdate, so the collision pass plays no part. Expected numbers rest on the
 * heroines' own values, such as speed 7 and a fire interval of 3 for the first.
 */
#include "player/player_task.h"

#include <gtest/gtest.h>

#include "player/player_shot.h"
#include "player/player_sub_shot.h"
#include "player/player_test_fixture.h"
#include "world/items.h"

namespace {

class PlayerTaskTest : public PlayerFixture {
 protected:
  void Frame() {
    task_->Update();
    ClearCommandRecords();
  }
  PlayerTask* task_ = nullptr;
};

struct MoveCase {
  const char* name;
  int up, down, right, left;
  int speedAction;  // -1 none, else the action that sets the speed mode
  float x, y;       // start
  // Only 1, 0 or -1; y grows downwards, so up is -1.
  float dx, dy;     // expected step, in units of the mode's speeds
  int mode;
  bool diagonal;
};

TEST_F(PlayerTaskTest, MovesEightWaysAtTheSpeedOfItsMode) {
  const MoveCase cases[] = {
      {"right", 0, 0, 1, 0, -1, 300, 240, 1, 0, 0, false},
      {"left", 0, 0, 0, 1, -1, 300, 240, -1, 0, 0, false},
      {"up", 1, 0, 0, 0, -1, 300, 240, 0, -1, 0, false},
      {"down", 0, 1, 0, 0, -1, 300, 240, 0, 1, 0, false},
      {"up and down count as down", 1, 1, 0, 0, -1, 300, 240, 0, 1, 0, false},
      {"right wins over left", 0, 0, 1, 1, -1, 300, 240, 1, 0, 0, false},
      {"up right", 1, 0, 1, 0, -1, 300, 240, 1, -1, 0, true},
      {"up left", 1, 0, 0, 1, -1, 300, 240, -1, -1, 0, true},
      {"down right", 0, 1, 1, 0, -1, 300, 240, 1, 1, 0, true},
      {"down left", 0, 1, 0, 1, -1, 300, 240, -1, 1, 0, true},
      {"slow key", 0, 0, 1, 0, 7, 300, 240, 1, 0, 2, false},
      {"slow while the cross-range button is held", 1, 0, 1, 0, 2, 300, 240, 1, -1, 2, true},
  };
  for (int heroine = 1; heroine <= 3; ++heroine) {
    for (const MoveCase& c : cases) {
      g_PlayerDate = PlayerDate();
      task_ = PlaceHeroine(heroine, c.x, c.y);
      g_PlayerDate.meleeGauge = 50.0f;  // no swing from action 2
      g_DirectionFlags->up = c.up;
      g_DirectionFlags->down = c.down;
      g_DirectionFlags->right = c.right;
      g_DirectionFlags->left = c.left;
      if (c.speedAction >= 0) Press(c.speedAction);
      Frame();
      const PlayerDate& p = g_PlayerDate;
      // The factors are 1, 0 or -1, so the expected sum is the same float operation as in Control
      // and can be compared exactly.
      const float step = c.diagonal ? p.speedDiagonal[c.mode] : p.speeds[c.mode];
      EXPECT_EQ(p.speedMode, c.mode) << c.name;
      EXPECT_EQ(p.position[0], c.x + c.dx * step) << c.name << " heroine " << heroine;
      EXPECT_EQ(p.position[1], c.y + c.dy * step) << c.name << " heroine " << heroine;
      // The task pool has one slot, which must be free before the next case places a heroine.
      DeleteTask(task_);
    }
  }
}

TEST_F(PlayerTaskTest, StaysInsideTheField) {
  struct Edge {
    float x, y;
    int up, down, right, left;
    float ex, ey;
  };
  // Speed 7 (first heroine, normal mode); the diagonal step is 7 cos 45.
  const Edge edges[] = {
      {636.0f, 240.0f, 0, 0, 1, 0, 638.0f, 240.0f},  // past 639: back to 638
      {632.0f, 240.0f, 0, 0, 1, 0, 639.0f, 240.0f},  // 639 itself is allowed
      {3.0f, 240.0f, 0, 0, 0, 1, 1.0f, 240.0f},      // below 0: to 1
      {7.0f, 240.0f, 0, 0, 0, 1, 0.0f, 240.0f},      // 0 itself is allowed
      {320.0f, 475.0f, 0, 1, 0, 0, 320.0f, 479.0f},  // past 479: 479
      {320.0f, 4.0f, 1, 0, 0, 0, 320.0f, 0.0f},      // above 0: 0
      {637.0f, 2.0f, 1, 0, 1, 0, 638.0f, 0.0f},      // a corner clamps both
  };
  // The corner case moves diagonally: 637 + 4.95 is past 639 and gives 638, while 2 - 4.95 is
  // below 0 and gives 0.
  for (const Edge& e : edges) {
    g_PlayerDate = PlayerDate();
    task_ = PlaceHeroine(1, e.x, e.y);
    g_DirectionFlags->up = e.up;
    g_DirectionFlags->down = e.down;
    g_DirectionFlags->right = e.right;
    g_DirectionFlags->left = e.left;
    Frame();
    EXPECT_EQ(g_PlayerDate.position[0], e.ex) << e.x << "," << e.y;
    EXPECT_EQ(g_PlayerDate.position[1], e.ey) << e.x << "," << e.y;
    EXPECT_EQ(g_PlayerDate.hitCentre[0], e.ex);
    EXPECT_EQ(g_PlayerDate.hitBox[0], e.ex - 0.5f);
    EXPECT_EQ(g_PlayerDate.hitBox[3], e.ey + 0.5f);
    EXPECT_EQ(g_PlayerDate.spriteQuad.corner[1].x, e.ex + 64.0f);
    DeleteTask(task_);
  }
  // Leaving the stage, the field does not hold her.
  g_PlayerDate = PlayerDate();
  task_ = PlaceHeroine(1, 636.0f, 240.0f);
  g_StageExitPhase = 1;
  g_DirectionFlags->right = 1;
  Frame();
  EXPECT_EQ(g_PlayerDate.position[0], 643.0f);
}

TEST_F(PlayerTaskTest, FliesInForSixtyFramesFromTheFieldsEdge) {
  g_PlayerDate.SetHeroine(1);
  g_PlayerDate.Start();
  task_ = ::new (PlayerTask::PoolTake()) PlayerTask(-60.0f, 240.0f);
  // Update is called directly, not through Frame, so up stays pressed through the whole entry and
  // would show if Control ran early.
  g_DirectionFlags->up = 1;
  task_->Update();
  EXPECT_EQ(g_PlayerDate.position[0], 1.0f);  // -58, clamped
  EXPECT_EQ(g_PlayerDate.position[1], 240.0f);  // no control
  // The first step ended at 1, and 59 more of 2 px give 119; without the clamp, 60 steps from -60
  // would have ended at 60.
  for (int i = 1; i < 60; ++i) task_->Update();
  EXPECT_EQ(g_PlayerDate.entryTimer, 0);
  EXPECT_EQ(g_PlayerDate.position[0], 119.0f);
  task_->Update();  // control from the next frame
  EXPECT_EQ(g_PlayerDate.position[1], 233.0f);

  g_Stage = 5;
  // Start sets the timer back to 60 and the record carries the whole entry, so the same task can
  // fly in again. The first step, 499 - 1.5 = 497.5, is then clamped to 479.
  g_PlayerDate.Start();
  task_->Update();
  EXPECT_EQ(g_PlayerDate.position[0], 340.0f);
  EXPECT_EQ(g_PlayerDate.position[1], 479.0f);
}

TEST_F(PlayerTaskTest, TheFlyInClearsTheFieldTenFramesBeforeControl) {
  MakeRoom<EnemyTypeA>(&g_EnemyTypeAList, 4);
  MakeRoom<EnemyTypeD>(&g_EnemyTypeDList, 4);
  // These are the definitions the placed enemies refer to. The fly-in zeroes durability through
  // that link, so the checks can read the locals.
  Enemy a, small, large, ghost;
  a.durability = small.durability = large.durability = ghost.durability = 100.0f;
  // Size 1 is the largest that is still destroyed. The translucent one is small enough to go, so
  // only its flag can save it.
  small.size = 1.0f;
  large.size = 1.5f;
  ghost.size = 0.5f;
  PlaceEnemy<EnemyTypeA>(g_EnemyTypeAList, a, 500, 100, 10, 10);
  PlaceEnemy<EnemyTypeD>(g_EnemyTypeDList, small, 500, 200, 10, 10);
  PlaceEnemy<EnemyTypeD>(g_EnemyTypeDList, large, 500, 300, 10, 10);
  PlaceEnemy<EnemyTypeD>(g_EnemyTypeDList, ghost, 500, 400, 10, 10)->intangible = 1;
  g_PlayerDate.SetHeroine(2);
  g_PlayerDate.Start();
  task_ = ::new (PlayerTask::PoolTake()) PlayerTask(-60.0f, 240.0f);
  // The last stage frame at which the voice is still requested.
  g_StageFrame = 100;
  // 49 updates take the timer from 60 to 11, one short of clearing the field.
  for (int i = 0; i < 49; ++i) task_->Update();
  EXPECT_EQ(a.durability, 100.0f);
  task_->Update();  // the timer becomes 10
  EXPECT_EQ(a.durability, 0.0f);
  EXPECT_EQ(small.durability, 0.0f);
  EXPECT_EQ(large.durability, 100.0f);
  EXPECT_EQ(ghost.durability, 100.0f);
  EXPECT_EQ(g_SoundRequest[kHeroineVoiceChannel], 3);
  EXPECT_EQ(g_VoiceRequestClip[0], 0);
}

TEST_F(PlayerTaskTest, HoldingTheShotRisesToSixtyThenSwingsBetweenTenAndSixty) {
  task_ = PlaceHeroine(1, 300, 240);
  int held[130];
  int modes[130];
  // 130 frames cover the rise to 60, the 50 frames down to 10 and the start of the next rise.
  for (int i = 0; i < 130; ++i) {
    Press(0);
    Frame();
    held[i] = g_PlayerDate.shotHold;
    modes[i] = g_PlayerDate.speedMode;
  }
  EXPECT_EQ(held[0], 1);
  EXPECT_EQ(modes[8], 0);
  EXPECT_EQ(held[9], 10);
  EXPECT_EQ(modes[9], 1);
  EXPECT_EQ(held[59], 60);
  EXPECT_EQ(held[60], 59);
  EXPECT_EQ(held[109], 10);
  EXPECT_EQ(held[110], 11);
  // Released: cut to 10, then down by one a frame.
  Frame();
  EXPECT_EQ(g_PlayerDate.shotHold, 9);
  EXPECT_EQ(g_PlayerDate.speedMode, 0);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(g_PlayerDate.shotHold, 0);
}

TEST_F(PlayerTaskTest, TurnsByControlType) {
  task_ = PlaceHeroine(1, 300, 240);
  // Type 0: action 4 toggles, then the lock holds for 15 frames.
  Press(4);
  Frame();
  EXPECT_EQ(g_PlayerDate.facing, 0);
  EXPECT_EQ(g_PlayerDate.turned, 1);
  // Turn sets 15 and the same frame's countdown takes one off.
  EXPECT_EQ(task_->turnLock, 14);
  // The lock falls from 14 to 0 over these presses; on the last it is still 1 when tested, so only
  // the press after them turns her.
  for (int i = 0; i < 14; ++i) {
    Press(4);
    Frame();
  }
  EXPECT_EQ(g_PlayerDate.facing, 0);
  Press(4);
  Frame();
  EXPECT_EQ(g_PlayerDate.facing, 1);

  // Type 1: face right while facing right does nothing, not even the lock.
  g_ControlType = 1;
  // The turn above left a lock of 14, which would hide what type 1 does.
  task_->turnLock = 0;
  Press(4);
  Frame();
  EXPECT_EQ(g_PlayerDate.facing, 1);
  EXPECT_EQ(task_->turnLock, 0);
  Press(5);
  Frame();
  EXPECT_EQ(g_PlayerDate.facing, 0);
  g_ControlType = 0;
}

TEST_F(PlayerTaskTest, TypeTwoTurnsToTheShotsSideAndFiresInTheSameFrame) {
  g_ControlType = 2;
  task_ = PlaceHeroine(1, 300, 240);
  g_PlayerDate.facing = 0;
  Press(0);  // shot to the right
  Frame();
  EXPECT_EQ(g_PlayerDate.facing, 1);
  EXPECT_EQ(g_PlayerShotList->Count(), 2);
  // While the lock runs she fires the way she faces.
  task_->shotCooldown = 0;
  // Asks for the left side, but the earlier turn came after that frame's countdown, so the lock is
  // still 15 and she keeps facing right. The volley leaves all the same.
  Press(1);
  Frame();
  EXPECT_EQ(g_PlayerDate.facing, 1);
  EXPECT_EQ(g_PlayerShotList->Count(), 4);
  g_ControlType = 0;
}

TEST_F(PlayerTaskTest, FiresAVolleyEveryIntervalButNotRightAfterASwing) {
  task_ = PlaceHeroine(1, 300, 240);
  for (int i = 0; i < 7; ++i) {
    Press(0);
    Frame();
  }
  // Frames 0, 3 and 6 fire (interval 3), two shots a volley.
  EXPECT_EQ(g_PlayerShotList->Count(), 6);
  EXPECT_EQ(g_SoundRequest[3], 1);

  g_PlayerShotList->Clear();
  g_PlayerDate.meleeGauge = 100.0f;
  // With the shot cooldown at 0, only the swing's own countdown can keep the shots back.
  task_->shotCooldown = 0;
  Press(2);
  Frame();
  EXPECT_EQ(g_PlayerDate.meleeTimer, 4);
  EXPECT_EQ(g_PlayerDate.meleeStarted, 1);
  EXPECT_EQ(g_PlayerDate.meleeGauge, 0.0f);
  EXPECT_EQ(g_SoundRequest[8], 1);
  EXPECT_EQ(g_VoiceRequestClip[0], 1);
  // The swing's 30 is 29 by the end of its own frame, and these 29 presses each find it above 0;
  // the one after them finds 0 and fires.
  for (int i = 0; i < 29; ++i) {
    Press(0);
    Frame();
  }
  EXPECT_EQ(g_PlayerShotList->Count(), 0);
  Press(0);
  Frame();
  EXPECT_EQ(g_PlayerShotList->Count(), 2);
}

TEST_F(PlayerTaskTest, HoldingTheSwingButtonStopsItsGauge) {
  task_ = PlaceHeroine(1, 300, 240);
  g_PlayerDate.meleeGauge = 50.0f;
  Press(2);
  Frame();
  EXPECT_EQ(g_PlayerDate.meleeGauge, 50.0f);
  EXPECT_EQ(g_PlayerDate.meleeTimer, 0);
  Frame();
  // With the button up the gauge gains 3 a frame; further down, 99 + 3 is cut to 100.
  EXPECT_EQ(g_PlayerDate.meleeGauge, 53.0f);
  g_PlayerDate.meleeGauge = 99.0f;
  Frame();
  EXPECT_EQ(g_PlayerDate.meleeGauge, 100.0f);
}

TEST_F(PlayerTaskTest, ReleasesTheSpecialOnlyWhenNothingElseRuns) {
  task_ = PlaceHeroine(1, 300, 240);
  g_PlayerDate.arsMagnaGauge = 100.0f;
  g_BossDefeated = 1;
  Press(3);
  Frame();
  EXPECT_EQ(g_ArsMagnaRequest, 0);
  EXPECT_EQ(g_PlayerDate.arsMagnaGauge, 100.0f);
  g_BossDefeated = 0;
  g_ArsMagnaTimer = 5;
  Press(3);
  Frame();
  EXPECT_EQ(g_ArsMagnaRequest, 0);
  g_ArsMagnaTimer = 0;
  g_GameState = GameState::BossBattle;
  g_NoBossArsMagna = 1;
  Press(3);
  Frame();
  EXPECT_EQ(g_ArsMagnaRequest, 1);
  EXPECT_EQ(g_PlayerDate.arsMagnaGauge, 0.015f);  // emptied, then one frame's refill
  EXPECT_EQ(g_NoBossArsMagna, 0);
  EXPECT_EQ(g_SpecialInBoss, 1);
}

TEST_F(PlayerTaskTest, AFullSpecialGaugeCallsOut) {
  task_ = PlaceHeroine(2, 300, 240);
  g_PlayerDate.arsMagnaGauge = 99.99f;
  Frame();
  EXPECT_EQ(g_PlayerDate.arsMagnaGauge, 100.0f);
  EXPECT_EQ(g_SoundRequest[kHeroineVoiceChannel], 3);
  // The clip is picked at random from three, so only its range can be checked.
  EXPECT_GE(g_VoiceRequestClip[0], 9);
  EXPECT_LE(g_VoiceRequestClip[0], 11);
}

TEST_F(PlayerTaskTest, BuildsTheCrossRangeAreaInFrontOfHer) {
  task_ = PlaceHeroine(1, 300, 240);
  // Set by hand: a timer other than 0 is all Update needs to build the area, with no swing
  // started.
  g_PlayerDate.meleeTimer = 3;
  Frame();
  const float r = 130.0f;
  // The table index is in tenths of a degree, so 600 is 60 degrees; the far edge then spans about
  // 127.4 to 352.6 and the near one 202.5 to 277.5.
  const float a = g_SinTable[600];
  const QuadCorners& q = g_PlayerDate.meleeQuad;
  EXPECT_EQ(q.corner[0].x, 300.0f);
  EXPECT_FLOAT_EQ(q.corner[0].y, 240.0f - a * r / 3.0f);
  EXPECT_EQ(q.corner[1].x, 300.0f + r);
  EXPECT_FLOAT_EQ(q.corner[1].y, 240.0f - a * r);
  EXPECT_FLOAT_EQ(q.corner[2].y, 240.0f + a * r);
  EXPECT_FLOAT_EQ(q.corner[3].y, 240.0f + a * r / 3.0f);

  // The second heroine's area is the square of her reach.
  DeleteTask(task_);
  task_ = PlaceHeroine(2, 300, 240);
  g_PlayerDate.meleeTimer = 3;
  Frame();
  EXPECT_EQ(g_PlayerDate.meleeQuad.corner[0].x, 210.0f);
  EXPECT_EQ(g_PlayerDate.meleeQuad.corner[2].y, 330.0f);

  // An opening from the table beyond a turn still reads the sine table.
  DeleteTask(task_);
  task_ = PlaceHeroine(3, 300, 240);
  g_PlayerDate.meleeAngle = 400.0f;
  g_PlayerDate.meleeTimer = 3;
  Frame();
  // 400 degrees is index 4000, which wraps by 3600 to 400, the sine of 40 degrees: about 70.7 px
  // above 240.
  EXPECT_FLOAT_EQ(g_PlayerDate.meleeQuad.corner[1].y, 240.0f - g_SinTable[400] * 110.0f);
}

TEST_F(PlayerTaskTest, AHitFreezesHerForTheFrame) {
  task_ = PlaceHeroine(1, 300, 240);
  g_PlayerDate.wasHit = 1;
  g_DirectionFlags->right = 1;
  Press(0);
  Frame();
  EXPECT_EQ(g_PlayerDate.position[0], 300.0f);
  EXPECT_EQ(g_PlayerShotList->Count(), 0);
}

TEST_F(PlayerTaskTest, WithoutInputTheItemsFlyToHer) {
  MakeRoom<Item>(&g_ItemPointList, 2);
  MakeRoom<Item>(&g_ItemArcanaList, 2);
  Item* point = ::new (g_ItemPointList->Take()) Item(0, 0, g_ItemPointList, 10, 10, 10, 0, 0);
  Item* card = ::new (g_ItemArcanaList->Take()) Item(0, 0, g_ItemArcanaList, 1, 16, 16, 0, 0);
  task_ = PlaceHeroine(1, 300, 240);
  // The slow key alone counts as input. Frame then clears it, so the second frame has none.
  Press(7);
  Frame();
  EXPECT_EQ(point->homing, 0);
  Frame();
  EXPECT_EQ(point->homing, 1);
  EXPECT_EQ(card->homing, 0);
}

TEST(SubShotStateTest, TakesANewStateOnlyFromTheFirstThree) {
  TaskList list(sizeof(PlayerSubShot), 1);
  // Must outlive the sub-shot, which keeps pointers to it.
  const float anchor[2] = {0.0f, 0.0f};
  PlayerSubShot* s = ::new (list.Take()) PlayerSubShot(&list, &anchor[0], &anchor[1], 0.0f, 0.0f, 0.0f);
  for (int state = 0; state <= 7; ++state) {
    s->state = static_cast<std::int8_t>(state);
    const int expected = state <= 2 ? 1 : (state <= 5 ? 0 : state);
    // 9 lies outside the states tried, so a stored value cannot be mistaken for a kept one.
    EXPECT_EQ(SetSubShotState(s, 9), expected) << state;
    EXPECT_EQ(s->state, state <= 2 ? 9 : state);
  }
  list.Clear();
}

}  // namespace
