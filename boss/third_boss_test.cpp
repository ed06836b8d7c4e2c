// The stage-3 boss: warps keyed to the frames left in its warp action, the
// points it draws by difficulty, the decoys and called enemies at the other
// points, the aiming of the anchors and the shot after them, the form start
// and the form timer that never runs out inside a warp.
#include "boss/third_boss.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "boss/boss_test_support.h"
#include "world/record_stores.h"

namespace {

using namespace boss_test;

// Runs the boss without the enemy engine: the tests set action, time, frame and childTimer by hand
// and call Move themselves, so each checks exactly the frame it has set up.
class ThirdBossTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    g_Stage = 3;
    // The recorders write each warp call into g_Log as a line of text, which the tests compare or
    // search.
    g_BossServices = Recorders();
    g_ChildEnemyRecords.assign(kChildEnemyRecordCount, Enemy{});
  }
  void TearDown() override {
    g_ChildEnemyRecords.clear();
    BossTest::TearDown();
  }
  // A boss of `form` at (x, y) in `action`, `framesLeft` frames before the
  // action's 600-frame change.
  ThirdBoss* PutIn(int form, int action, int framesLeft, float x = 400.0f, float y = 200.0f) {
    Enemy& record = Tail(5 - form);
    record.startX = x;
    record.startY = y;
    ThirdBoss* b = NewThirdBoss(record, form);
    b->UpdatePlacement();
    // Set after the construction, because the constructor puts forms 1 and 2 into action 0.
    b->action = action;
    record.changeValue[action] = 600.0f;
    // Move works out the frames left as changeValue minus time: for 241 left the time is 359, and
    // 600 - 359 gives 241 again. The frame counter is kept in step because the delayed shot is
    // timed from it.
    b->time = 600.0f - static_cast<float>(framesLeft);
    b->frame = 600 - framesLeft;
    return b;
  }
  // Seeds `generator` afresh and returns the first numbers it will give.
  static std::vector<std::uint32_t> Reseed(Random& generator, std::uint32_t seed, int n) {
    generator.Seed(seed);
    // A second generator with the same seed runs ahead, so the numbers can be read without using
    // up any of the real generator's.
    Random twin;
    twin.Seed(seed);
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(twin.Next());
    return out;
  }
};

TEST_F(ThirdBossTest, AWarpGoesOutAt241ShowsItsMarkersAt121AndComesBackAt1) {
  ThirdBoss* b = PutIn(1, 1, 241);
  // Seeded after PutIn and right before Move, so the warp's choice of point is the first number
  // drawn. Five points are in use here, hence the remainder by 5.
  const std::uint32_t draw = Reseed(g_EnemyRandom, 77, 1)[0];
  b->Move();
  const Point2f target = ThirdBossWarpPoint(static_cast<int>(draw % 5u));
  EXPECT_EQ(b->warping, 1);
  EXPECT_EQ(b->warpPoint, static_cast<int>(draw % 5u));
  EXPECT_EQ(b->hitHalfWidth, 0.0f);
  EXPECT_EQ(b->hitHalfHeight, 0.0f);
  EXPECT_EQ(b->definition->startX, -60.0f);
  EXPECT_EQ(b->definition->startY, -60.0f);
  EXPECT_EQ(g_SoundRequest[25], 1);
  EXPECT_EQ(g_Log, (std::vector<std::string>{"warp 400,200 look 5 to " + N(target.x) + "," + N(target.y) +
                                             " mode 0"}));
  // Nothing between the marks.
  g_Log.clear();
  // Covers 240 down to 122, the whole stretch between the two marks.
  for (int left = 240; left > 121; --left) {
    b->time = 600.0f - static_cast<float>(left);
    b->Move();
  }
  EXPECT_TRUE(g_Log.empty());
  // The markers: one decoy at difficulty 1, at another point.
  b->time = 600.0f - 121.0f;
  b->Move();
  ASSERT_EQ(g_Log.size(), 1u);
  EXPECT_NE(g_Log[0].find("look 6 to 0,0 mode 2"), std::string::npos) << g_Log[0];
  // The 121 mark has two meanings: a boss already out stays out and shows the markers, while one
  // still in the field would warp out now.
  EXPECT_EQ(b->warping, 1);
  // Back in at the drawn point, with its hit box.
  b->time = 599.0f;
  b->Move();
  EXPECT_EQ(b->warping, 0);
  EXPECT_EQ(b->x, target.x);
  EXPECT_EQ(b->y, target.y);
  EXPECT_EQ(b->definition->startX, target.x);
  EXPECT_EQ(b->hitHalfWidth, 37.0f);
  EXPECT_EQ(b->hitCentre[0], target.x);
  // The picture reaches 64 from the centre and the hit box 37. Checking a corner of each shows
  // that both were placed again at the new point in this same frame, not just the position.
  EXPECT_EQ(b->spriteCorners.corner[0].x, target.x - 64.0f);
  EXPECT_EQ(b->hitCorners.corner[2].y, target.y + 37.0f);
}

TEST_F(ThirdBossTest, AWorldStandingStillMatchesNoWarpFrame) {
  ThirdBoss* b = PutIn(1, 1, 241);
  g_TimeStep = 0;
  // The time becomes 359.5, which leaves 240.5 frames. The marks are compared for equality, so a
  // standing world cannot set off the same warp again and again.
  b->time += 0.5f;  // the engine's half frame while nothing moves
  b->Move();
  EXPECT_EQ(b->warping, 0);
  EXPECT_TRUE(g_Log.empty());
}

TEST_F(ThirdBossTest, AShortActionWarpsOutAt121AndBackAt1) {
  // Action 0 is a warp action for form 0 alone; the later forms warp in action 1 only.
  ThirdBoss* b = PutIn(0, 0, 121);
  b->Move();
  EXPECT_EQ(b->warping, 1);
  b->time = 599.0f;
  b->Move();
  EXPECT_EQ(b->warping, 0);
}

TEST_F(ThirdBossTest, TheWarpPointsInUseGrowWithTheDifficulty) {
  struct Case {
    int difficulty;
    int points;
  };
  // The last two cases lie outside 1 to 4: 0 counts as 1 and gives 5 points, 9 counts as 4 and
  // gives 9.
  for (const Case c : {Case{1, 5}, Case{2, 7}, Case{3, 9}, Case{4, 9}, Case{0, 5}, Case{9, 9}}) {
    EXPECT_EQ(ThirdBossWarpPointCount(c.difficulty), c.points) << c.difficulty;
  }
  EXPECT_EQ(ThirdBossWarpPoint(0).x, 550.0f);
  EXPECT_EQ(ThirdBossWarpPoint(4).y, 240.0f);
  EXPECT_EQ(ThirdBossWarpPoint(7).x, 90.0f);
  EXPECT_EQ(ThirdBossWarpPoint(8).x, 550.0f);
  // Every point drawn over many warps lies among the difficulty's.
  for (int difficulty = 1; difficulty <= 4; ++difficulty) {
    g_Difficulty = difficulty;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
      ThirdBoss* b = PutIn(0, 1, 241);
      b->Move();
      seen.insert(b->warpPoint);
      // Frees the slot for the next round. NewThirdBoss returns null on a full pool, and PutIn
      // uses its result without a check.
      DeleteTask(b);
    }
    // The count and the highest index together show that no point in use was left out and none
    // beyond them was drawn. If the draws are even, 200 of them miss a given one of nine points
    // with a chance of (8/9)^200, far below one in a million.
    EXPECT_EQ(static_cast<int>(seen.size()), ThirdBossWarpPointCount(difficulty));
    EXPECT_EQ(*seen.rbegin(), ThirdBossWarpPointCount(difficulty) - 1);
  }
}

TEST_F(ThirdBossTest, FormOneShowsDecoysAtDistinctOtherPoints) {
  for (int difficulty = 1; difficulty <= 4; ++difficulty) {
    g_Difficulty = difficulty;
    ThirdBoss* b = PutIn(1, 1, 241);
    b->Move();
    // Drops the line of the warp out itself, so that what follows counts decoys only.
    g_Log.clear();
    b->time = 600.0f - 121.0f;
    b->Move();
    std::set<std::string> places;
    for (const std::string& line : g_Log) {
      // Keeps the part before " look", which is the place. The set merges equal places, so its
      // size matches the number of lines only if no two decoys share a point.
      places.insert(line.substr(0, line.find(" look")));
      EXPECT_NE(line.find("look 6 to 0,0 mode 2"), std::string::npos) << line;
    }
    const Point2f own = ThirdBossWarpPoint(b->warpPoint);
    EXPECT_EQ(places.count("warp " + N(own.x) + "," + N(own.y)), 0u);
    EXPECT_EQ(static_cast<int>(places.size()), ThirdBossDecoys(difficulty));
    EXPECT_EQ(static_cast<int>(g_Log.size()), (std::vector<int>{1, 3, 4, 5})[difficulty - 1]);
    DeleteTask(b);
  }
}

TEST_F(ThirdBossTest, FormTwoCallsStageEnemiesToTheOtherPoints240FramesAhead) {
  for (int difficulty = 1; difficulty <= 4; ++difficulty) {
    g_Difficulty = difficulty;
    // The call comes with 241 frames left and sets the spawn 240 frames ahead, at 12240. If both
    // clocks advance together, that is when 1 frame is left and the boss itself comes back in.
    g_StageFrame = 12000;
    for (int r = 2; r <= 4; ++r) {
      // Gives records 2, 3 and 4 the kinds 0, 1 and 2, so a called enemy's kind tells which record
      // it was made from. The spawn time of 1 must not survive the call.
      RegisteredRecord(r)->kind = static_cast<std::int8_t>(r - 2);
      RegisteredRecord(r)->spawnTime = 1;
    }
    ThirdBoss* b = PutIn(2, 1, 241);
    b->Move();
    std::set<int> points;
    int called = 0;
    for (Enemy& child : g_ChildEnemyRecords) {
      if (child.inUse == 0) continue;
      ++called;
      EXPECT_EQ(child.spawnTime, 12240);
      int p = 0;
      while (ThirdBossWarpPoint(p).x != child.startX || ThirdBossWarpPoint(p).y != child.startY) ++p;
      ASSERT_LT(p, 9);
      EXPECT_NE(p, b->warpPoint);
      EXPECT_LT(p, ThirdBossWarpPointCount(difficulty));
      // The enemy by the point: points 0, 2, 5 record 2; 1, 3, 6 record 4;
      // 4, 7, 8 record 3.
      EXPECT_EQ(child.kind, ThirdBossCalledRecord(p) - 2) << p;
      points.insert(p);
      // Gives the child record back, so the next difficulty counts only its own enemies.
      child.inUse = 0;
    }
    EXPECT_EQ(called, (std::vector<int>{0, 2, 4, 5})[difficulty - 1]);
    EXPECT_EQ(static_cast<int>(points.size()), called);
    DeleteTask(b);
  }
  EXPECT_EQ(ThirdBossCalledRecord(0), 2);
  EXPECT_EQ(ThirdBossCalledRecord(6), 4);
  EXPECT_EQ(ThirdBossCalledRecord(7), 3);
}

TEST_F(ThirdBossTest, ADifficultyFromOutsideCountsAsTheNearestAndTheDrawsEnd) {
  // A difficulty out of range (a damaged replay) neither reads past the
  // tables nor asks for more distinct points than there are.
  for (int difficulty : {0, -3, 5, 100}) {
    g_Difficulty = difficulty;
    ThirdBoss* b = PutIn(2, 1, 241);
    b->Move();
    b->time = 600.0f - 121.0f;
    b->Move();
    int called = 0;
    for (Enemy& child : g_ChildEnemyRecords) {
      called += child.inUse;
      child.inUse = 0;
    }
    // 0 and -3 count as difficulty 1, which calls nobody; 5 and 100 count as 4, which calls five.
    // Nine points less the boss's own leave eight, enough for five different ones.
    EXPECT_EQ(called, difficulty <= 0 ? 0 : 5);
    DeleteTask(b);
  }
  EXPECT_EQ(ThirdBossCalledEnemies(7), 5);
  EXPECT_EQ(ThirdBossDecoys(-1), 1);
}

TEST_F(ThirdBossTest, AShortTableCallsNoEnemies) {
  g_Difficulty = 4;
  ThirdBoss* b = PutIn(2, 1, 241);
  // Only five records: the called enemies' records are not there.
  g_StageEnemyCount = 5;
  b->Move();
  for (const Enemy& child : g_ChildEnemyRecords) EXPECT_EQ(child.inUse, 0);
  // The warp does not depend on the enemies: the boss goes out even when none can be called.
  EXPECT_EQ(b->warping, 1);
}

TEST_F(ThirdBossTest, TheAnchorsAreAimedAtTheHeroineOnTheSideTheBossFaces) {
  PlaceHeroineAt(150.0f, 320.0f);
  ThirdBoss* b = PutIn(1, 2, 500);
  Enemy& anchor = *RegisteredRecord(8);
  EXPECT_EQ(anchor.kind, 7);
  EXPECT_EQ(b->definition->childRecord[2], 8);
  // Only the size of this offset matters, as Move sets the sign from the facing: 40 becomes -40
  // facing left and 40 again facing right. Repeated calls therefore do not flip it back and forth.
  anchor.startX = 40.0f;
  b->definition->fireX[2][0] = 30.0f;
  b->facingLeft = 1;
  b->childTimer = 1;
  b->Move();
  EXPECT_EQ(anchor.moveTarget[0], static_cast<std::int8_t>(MoveTarget::Point));
  EXPECT_EQ(anchor.targetX[0], 150.0f);
  EXPECT_EQ(anchor.targetY[0], 320.0f);
  EXPECT_EQ(anchor.startX, -40.0f);
  EXPECT_EQ(b->definition->bulletMoveTarget[2][0], static_cast<std::int8_t>(MoveTarget::Point));
  EXPECT_EQ(b->definition->bulletTargetX[2][0], 150.0f);
  EXPECT_EQ(b->definition->bulletTargetY[2][0], 320.0f);
  EXPECT_EQ(b->definition->fireX[2][0], -30.0f);
  EXPECT_EQ(b->pose, ThirdBoss::kNormal);
  // Facing right the other way round.
  b->facingLeft = 0;
  b->Move();
  EXPECT_EQ(anchor.startX, 40.0f);
  EXPECT_EQ(b->definition->fireX[2][0], 30.0f);

  // The spawn frame: the attack pose, the shot four frames on, a voice.
  const std::uint32_t r = Reseed(g_Random, 5, 1)[0];
  // The two branches hang on the spawn counter: at 1 the aim is taken, at 0 the anchors come out.
  // The shot is timed from the boss's frame, 37 + 4 = 41.
  b->childTimer = 0;
  b->frame = 37;
  b->Move();
  EXPECT_EQ(b->pose, ThirdBoss::kAttack);
  EXPECT_EQ(b->spawnDone, 1);
  EXPECT_EQ(b->definition->fireTime[2][0], 41);
  EXPECT_EQ(g_SoundRequest[kBossVoiceChannel], 2);
  EXPECT_EQ(g_VoiceRequestClip[1], 19 + static_cast<int>(r % 3u));
  // No second spawn in this action.
  b->childTimer = 5;
  b->Move();
  EXPECT_EQ(b->childTimer, 10000);
  EXPECT_EQ(b->spawnDone, 0);
}

TEST_F(ThirdBossTest, FormTwoSendsWarpingAnchorsWithItsOwnVoices) {
  ThirdBoss* b = PutIn(2, 2, 500);
  EXPECT_EQ(RegisteredRecord(9)->kind, 8);
  EXPECT_EQ(b->definition->childRecord[2], 9);
  const std::uint32_t r = Reseed(g_Random, 6, 1)[0];
  b->childTimer = 0;
  b->Move();
  EXPECT_EQ(g_VoiceRequestClip[1], 23 + static_cast<int>(r % 3u));
  // While the shot's fire time is 0 the chain rattles.
  ClearSoundRequests();
  // The spawn frame has just set the fire time to 100 + 4 = 104, so it is put to 0 by hand. The
  // sounds were cleared first, which means request 26 can only come from this Move.
  b->definition->fireTime[2][0] = 0;
  b->childTimer = 7;
  b->Move();
  EXPECT_EQ(g_SoundRequest[26], 1);
}

TEST_F(ThirdBossTest, TheLaterFormsStartInActionThreeAndShowTheSummoning) {
  ThirdBoss* b = PutIn(1, 0, 500);
  EXPECT_EQ(b->battleReady, 1);
  EXPECT_EQ(b->timerRunning, 0);
  // The constructor holds the defences at 9999 until the form starts; the 10, 20 and 30 checked
  // further down are the record's own values put back.
  EXPECT_EQ(b->definition->nearDefence, 9999);
  EXPECT_EQ(b->definition->arsMagnaDefence, 9999);
  const int before = g_BossFormTime[1];
  b->Move();
  EXPECT_EQ(g_BossFormTime[1], before);  // the timer waits for the form start
  b->action = 3;
  b->Move();
  EXPECT_EQ(g_BossTitleCardState, 128);
  EXPECT_EQ(g_SoundRequest[kBossFormStartChannel], 1);
  EXPECT_EQ(g_SoundRequest[kBossVoiceChannel], 3);
  EXPECT_EQ(g_VoiceRequestClip[1], 1);
  EXPECT_EQ(b->definition->nearDefence, 10);
  EXPECT_EQ(b->definition->farDefence, 20);
  EXPECT_EQ(b->definition->arsMagnaDefence, 30);
  EXPECT_EQ(b->timerRunning, 1);
  EXPECT_EQ(b->active, 1);
  EXPECT_EQ(b->pose, ThirdBoss::kSummon);
  // One frame is gone already, because Move starts the form before it counts the timer.
  EXPECT_EQ(g_BossFormTime[1], before - 1);
  // Once only.
  g_BossTitleCardState = 0;
  // Stands for StepPose having ended the summoning. Action 3 sets the summon pose only over the
  // normal one; otherwise the pictures would start again on each frame of the action.
  b->pose = ThirdBoss::kWait;
  b->Move();
  EXPECT_EQ(g_BossTitleCardState, 0);
  EXPECT_EQ(b->pose, ThirdBoss::kWait);
}

TEST_F(ThirdBossTest, FormZeroIsReadyOnReachingItsAttackAction) {
  ThirdBoss* b = PutIn(0, 1, 500);
  EXPECT_EQ(b->battleReady, 0);
  EXPECT_EQ(b->timerRunning, 1);
  const int before = g_BossFormTime[0];
  b->Move();
  // The timer needs both flags. Form 0 has timerRunning from the constructor but no battleReady,
  // so nothing is counted before the attack action.
  EXPECT_EQ(g_BossFormTime[0], before);
  b->action = 2;
  b->Move();
  EXPECT_EQ(b->battleReady, 1);
  EXPECT_EQ(g_BossFormTime[0], before - 1);
}

TEST_F(ThirdBossTest, TheFormTimerRunsOutOnlyOutsideTheWarpAction) {
  ThirdBoss* b = PutIn(1, 3, 500);
  b->Move();  // form start
  g_BossFormTime[1] = 1;
  b->action = 1;
  b->Move();
  EXPECT_EQ(g_BossFormTime[1], 0);
  EXPECT_EQ(b->timedOut, 0);
  // A second Move is needed: the one that counts 1 down to 0 does not look at the action. Only a
  // frame that begins with 0 left decides on timedOut, and inside the warp action it leaves the
  // flag alone.
  b->Move();
  EXPECT_EQ(b->timedOut, 0);
  b->action = 2;
  b->Move();
  EXPECT_EQ(b->timedOut, 1);
  EXPECT_EQ(g_BossFormTime[1], 0);
}

TEST_F(ThirdBossTest, ThePosesRunTheirPictureCycles) {
  struct Case {
    int pose;
    int counter;
    int frame;
  };
  // The cases sit at the edges of the tables: summon counter 129 gives entry 12, and 130 gives
  // entry 13, which goes back to picture 9. Normal counter 39 gives entry 3, picture 1 on the way
  // back.
  for (const Case c : {Case{0, 0, 0}, Case{0, 15, 1}, Case{0, 25, 2}, Case{0, 39, 1}, Case{1, 0, 0},
                       Case{1, 129, 12}, Case{1, 130, 9}, Case{2, 17, 2}, Case{3, 9, 0}, Case{3, 19, 1}}) {
    EXPECT_EQ(ThirdBossPoseFrame(c.pose, c.counter), c.frame) << c.pose << " " << c.counter;
  }
}

}  // namespace
