#include "boss/boss.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "boss/boss_test_support.h"
#include "core/renderer.h"
#include "enemy/lmd.h"
#include "stage/stg_hud.h"

namespace {

using namespace boss_test;

class BossCycleTest : public BossTest {
 protected:
  Boss* Make(int form, float x = 700.0f, float y = 240.0f) {
    Enemy& record = Tail(5 - form);
    record.startX = x;
    record.startY = y;
    return NewBoss(record, form);
  }
  // Runs the boss frame by frame and notes every change of action or pose
  // as "frame:action/pose".
  std::vector<std::string> Run(Boss& b, int frames) {
    std::vector<std::string> changes;
    int action = b.action;
    int pose = b.pose;
    for (int f = 1; f <= frames; ++f) {
      b.Move();
      // The play step turns the finished swing into the stop pose; the
      // draw only shows it.
      StepBossPoses();
      b.Draw(context_, resources_);
      if (b.action != action || b.pose != pose) {
        action = b.action;
        pose = b.pose;
        changes.push_back(std::to_string(f) + ":" + std::to_string(action) + "/" + std::to_string(pose));
      }
    }
    return changes;
  }
  DeviceContext context_;  // no device: the draw only steps its looks
  RenderResources resources_;
};

TEST_F(BossCycleTest, ConstructionSetsSizesFormAndStartLife) {
  Tail(5).size = 1.5f;
  Tail(5).durability = 1234.9f;
  Boss* b = Make(0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->halfWidth, 96.0f);
  EXPECT_EQ(b->hitHalfHeight, 37.5f);
  EXPECT_EQ(b->boxHitTest, 1);
  EXPECT_EQ(b->action, 5);
  EXPECT_EQ(b->drawnAction, 0);
  EXPECT_EQ(b->definition->kind, 6);
  EXPECT_EQ(b->definition->nextAction[5], 0);
  EXPECT_EQ(b->startLife, 1234);
  EXPECT_EQ(b->chargeAnimFrame, 64);
  EXPECT_EQ(b->counterAnimFrame, 64);
  EXPECT_EQ(b->difficultyValue, 250);
  // Form 0 keeps action 0's cells; a later form those of its entrance.
  EXPECT_EQ(b->savedBulletCount[0], 3);
  Tail(4).bulletCount[5][0] = 7;
  Boss* second = Make(1, 300.0f, 200.0f);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->savedBulletCount[0], 7);
  EXPECT_EQ(second->definition->nextAction[5], 1);
  // The HUD's gauge: the life left out of the life the form began with.
  second->definition->durability = 250.5f;
  BossLife life;
  ASSERT_TRUE(BossLifeOf(second, life));
  EXPECT_EQ(life.durability, 250.5f);
  EXPECT_EQ(life.maxDurability, 1000.0f);
  EXPECT_EQ(life.form, 1);
  // A third boss finds the pool of two full.
  EXPECT_EQ(Make(2), nullptr);
}

TEST_F(BossCycleTest, StrikeIntervalsAndSpacing) {
  const int intervals[6] = {0, 250, 220, 200, 180, 0};
  for (int d = 0; d <= 5; ++d) EXPECT_EQ(BossStrikeInterval(d), intervals[d]) << d;
  EXPECT_FLOAT_EQ(BossStrikeSpacing(3000.0f, 3000), 200.0f);
  EXPECT_FLOAT_EQ(BossStrikeSpacing(0.0f, 3000), 50.0f);
  // A life below 150 still spaces the strikes (no division by nothing).
  EXPECT_FLOAT_EQ(BossStrikeSpacing(100.0f, 100), 200.0f);
  EXPECT_FLOAT_EQ(BossStrikeSpacing(40.0f, 0), 50.0f);
  EXPECT_FLOAT_EQ(BossStrikeSpacing(40.0f, -5), 50.0f);
}

// Form 0 of stage 1 with a fixed seed: the engine's entrance, the main
// pattern until its shots are spent, a 180-frame rest, a dash (chosen at
// random) that charges, hits the field's edge and runs back to the post,
// then the pattern, the rest and the sword, in turn.
TEST_F(BossCycleTest, TheStageOneCycleByFrame) {
  PlaceHeroineAt(200.0f, 420.0f);
  Boss* b = Make(0);
  ASSERT_NE(b, nullptr);
  const std::vector<std::string> changes = Run(*b, 900);
  const std::vector<std::string> expected = {
      "55:0/0",   // the entrance has reached its post
      "86:4/1",   // three shots fired: rest, in the stop pose
      "265:2/2",  // 180 frames later: a charge dash (the seed picks the weaving one)
      "338:2/0",  // the bottom edge: the run back towards the left post
      "361:0/0",  // there: the main pattern again
      "393:4/1",  // rest
      "572:3/1",  // after a dash comes the sword
      "593:3/3",  // cell 8's fire time: the swing
      "652:3/1",  // drawn out 50 frames after its last shot: the stop pose
      "653:0/0",  // and the swing's shots spent: back to the pattern
      "685:4/1",  // rest
      "864:2/2",  // a dash again
  };
  EXPECT_EQ(changes, expected);
}

TEST_F(BossCycleTest, FormZeroCountsItsTimerOnlyAfterItsEntrance) {
  Boss* b = Make(0);
  for (int f = 0; f < 54; ++f) b->Move();
  EXPECT_EQ(b->action, 5);
  EXPECT_EQ(g_BossFormTime[0], 3600);
  // The engine ends the entrance; the timer counts from that frame and the
  // boss tells the stage it is ready on the next.
  b->Move();
  EXPECT_EQ(b->action, 0);
  EXPECT_EQ(b->battleReady, 0);
  EXPECT_EQ(g_BossFormTime[0], 3599);
  b->Move();
  EXPECT_EQ(b->battleReady, 1);
  EXPECT_EQ(g_BossFormTime[0], 3598);
}

TEST_F(BossCycleTest, LaterFormsSlideToTheNearerPostWithDefencesHeldThenRequestTheCard) {
  Boss* b = Make(1, 200.0f, 300.0f);
  b->Move();
  EXPECT_EQ(b->definition->targetX[5], 50.0f);
  EXPECT_EQ(b->definition->nearDefence, 9999);
  EXPECT_EQ(b->savedDefence, (SavedDefences{10, 20, 30}));
  EXPECT_EQ(g_BossFormTime[1], 3599);  // counted from the first frame
  // At 4 a frame it comes within 5 of the post on its 38th frame (x 52),
  // but not while a special is about to start; on the next (x 48) it may.
  for (int f = 1; f < 37; ++f) b->Move();
  g_ArsMagnaRequest = 1;
  b->Move();
  EXPECT_EQ(b->x, 52.0f);
  EXPECT_EQ(b->action, 5);
  EXPECT_EQ(g_BossTitleCardState, 0);
  g_ArsMagnaRequest = 0;
  b->Move();
  EXPECT_EQ(b->x, 48.0f);
  EXPECT_EQ(b->action, 0);
  EXPECT_EQ(g_BossTitleCardState, 128);
  EXPECT_EQ(b->definition->nearDefence, 10);
  EXPECT_EQ(b->definition->arsMagnaDefence, 30);
  EXPECT_EQ(g_SoundRequest[kBossFormStartChannel], 1);
  EXPECT_EQ(g_SoundRequest[kBossVoiceChannel], 3);
  EXPECT_EQ(g_VoiceRequestClip[1], 1);
  // While the card runs the boss does nothing.
  const float x = b->x;
  const int left = g_BossFormTime[1];
  b->Move();
  EXPECT_EQ(b->x, x);
  EXPECT_EQ(g_BossFormTime[1], left);
}

TEST_F(BossCycleTest, TheEntranceVoiceOfEachForm) {
  struct Case {
    int stage, form, clip;
  } cases[] = {{1, 1, 1}, {1, 2, 2}, {6, 2, 9}};
  for (const Case& c : cases) {
    ClearSoundRequests();
    g_BossTitleCardState = 0;
    g_Stage = c.stage;
    g_BossList->Clear();
    Boss* b = Make(c.form, 600.0f, 240.0f);
    for (int f = 0; f < 10 && b->action == 5; ++f) b->Move();
    EXPECT_EQ(b->action, 0);
    EXPECT_EQ(g_VoiceRequestClip[1], c.clip) << c.stage << " " << c.form;
  }
}

// Ends a rest the way the rest does, into a dash aimed at the heroine
// (which of the two the seed decides).
void StartDash(Boss& b) {
  b.action = 4;
  b.actionTimer = 179;
  b.swordNext = 0;
  b.RestAction();
}

TEST_F(BossCycleTest, ADashThatReachesTheEdgeEarlyGoesOnUntilThirtyFrames) {
  Boss* b = Make(1, 70.0f, 240.0f);
  b->form = 0;
  PlaceHeroineAt(0.0f, 240.0f);
  StartDash(*b);
  ASSERT_TRUE(b->action == 1 || b->action == 2);
  const int a = b->action;
  EXPECT_EQ(b->pose, Boss::kCharge);
  EXPECT_EQ(b->definition->moveTarget[a], static_cast<std::int8_t>(MoveTarget::Player));
  int frames = 0;
  while (b->pose == Boss::kCharge && frames < 200) {
    b->Move();
    ++frames;
    if (b->pose == Boss::kCharge) {
      EXPECT_TRUE(b->frame < 30 || b->x > 50.0f) << frames;
    }
  }
  EXPECT_EQ(b->frame, 0);
  EXPECT_EQ(b->definition->targetX[a], 50.0f);
  EXPECT_EQ(b->definition->speed[a], 1.0f);
  EXPECT_EQ(b->savedStartSpeed, -1.0f);
  EXPECT_EQ(b->definition->moveTarget[a], static_cast<std::int8_t>(MoveTarget::Point));
  EXPECT_EQ(b->definition->charge[a], 0);
  EXPECT_LE(b->x, 50.0f);
  // Back at the post: the authored speed returns and the pattern resumes.
  for (int f = 0; f < 100 && b->action == a; ++f) b->Move();
  EXPECT_EQ(b->action, 0);
  EXPECT_NEAR(b->x, 50.0f, 10.0f);
  EXPECT_EQ(b->definition->speed[a], -1.0f);
  EXPECT_EQ(b->dashCharged, 0);
}

TEST_F(BossCycleTest, TheDashChargesOnceItMovesForwards) {
  Boss* b = Make(1, 400.0f, 240.0f);
  b->form = 0;
  PlaceHeroineAt(100.0f, 240.0f);
  StartDash(*b);
  const int a = b->action;
  // The step back first (speed -1): no charge while it lasts.
  int frames = 0;
  while (b->definition->charge[a] == 0 && frames < 50) {
    b->Move();
    ++frames;
  }
  EXPECT_EQ(frames, 12);  // d = -t + 0.1 t^2 is forwards from t = 11 on
  EXPECT_EQ(b->chargePending, 1);
  EXPECT_EQ(b->dashCharged, 1);
}

TEST_F(BossCycleTest, AnAuthoredStartSpeedOfOneSurvivesTheReturn) {
  Boss* b = Make(1, 400.0f, 240.0f);
  b->form = 0;
  Enemy& e = *b->definition;
  e.speed[1] = e.speed[2] = 1.0f;
  PlaceHeroineAt(0.0f, 240.0f);
  StartDash(*b);
  const int a = b->action;
  for (int f = 0; f < 400 && b->action == a; ++f) b->Move();
  EXPECT_EQ(b->action, 0);
  EXPECT_EQ(e.speed[a], 1.0f);
}

TEST_F(BossCycleTest, ABrokenChargeTurnsToTheCounterStanceAndBack) {
  Boss* b = Make(1, 400.0f, 240.0f);
  b->form = 0;
  PlaceHeroineAt(100.0f, 240.0f);
  StartDash(*b);
  for (int f = 0; f < 15; ++f) b->Move();
  const int a = b->action;
  ASSERT_EQ(b->definition->charge[a], 1);
  b->definition->charge[a] = 0;  // as the heroine's cross-range attack does
  b->counterRequest = 1;
  const int swordNext = b->swordNext;
  b->Move();
  EXPECT_EQ(b->action, 6);
  EXPECT_EQ(b->counterRequest, 0);
  EXPECT_EQ(b->dashCharged, 0);
  EXPECT_EQ(b->pose, Boss::kCharge);
  EXPECT_EQ(g_VoiceRequestClip[1] >= 10 && g_VoiceRequestClip[1] <= 12, true);
  const float x = b->x;
  for (int f = 0; f < 119; ++f) b->Move();
  EXPECT_EQ(b->x, x);  // stands for 120 frames
  EXPECT_EQ(b->pose, Boss::kCharge);
  b->Move();
  EXPECT_EQ(b->pose, Boss::kNormal);
  // Facing left (towards the heroine): back to the right post.
  EXPECT_EQ(b->definition->targetX[6], 590.0f);
  for (int f = 0; f < 200 && b->action == 6; ++f) b->Move();
  EXPECT_EQ(b->action, 0);
  EXPECT_NEAR(b->x, 590.0f, 10.0f);
  EXPECT_EQ(b->swordNext, swordNext);
}

TEST_F(BossCycleTest, TheMidBossRestsNoFrameAndDropsTheStageSixPattern) {
  g_Stage = 6;
  g_Difficulty = 4;
  g_BossFormTime[2] = 3600;
  Boss* b = Make(2, 500.0f, 240.0f);
  b->action = 0;
  for (int c : {0, 2, 4, 6, 8}) b->definition->bulletCount[0][c] = 0;
  b->Move();
  // Action 0 spent: the rest, which at stage 6 ends in the same frame.
  EXPECT_TRUE(b->action == 1 || b->action == 2) << b->action;
  EXPECT_EQ(b->pose, Boss::kCharge);
}

struct PatternCase {
  int stage;
  int difficulty;
  std::vector<std::pair<float, float>> strikes;  // offsets from the heroine
};

TEST_F(BossCycleTest, TheStrikePatternsByStageAndDifficulty) {
  // Life 1500 of 3000: s = 1500 / 20 + 50 = 125.
  const float s = 125.0f;
  const std::vector<PatternCase> cases = {
      {1, 1, {{0, 0}}},
      {1, 2, {{0, 0}, {-s, -s}, {s, s}}},
      {1, 3, {{0, 0}, {-s, -s}, {s, -s}, {s, s}, {-s, s}}},
      {1, 4, {{0, 0}, {-s, -s}, {s, -s}, {s, s}, {-s, s}}},
      {6, 1, {{0, 0}}},
      {6, 2, {{0, 0}}},
      {6, 4, {{0, 0}, {-s, -s}, {s, -s}, {s, s}, {-s, s}}},
  };
  PlaceHeroineAt(300.0f, 250.0f);
  for (const PatternCase& c : cases) {
    g_Stage = c.stage;
    g_Difficulty = c.difficulty;
    g_LMDList->Clear();
    g_BossList->Clear();
    Tail(3).durability = 3000.0f;
    Boss* b = Make(2, 500.0f, 240.0f);
    b->definition->durability = 1500.0f;
    b->lmdTimer = b->difficultyValue - 1;
    b->LmdPattern();
    std::vector<std::pair<float, float>> got;
    for (Task* t = g_LMDList->First(); t != g_LMDList->ActiveSentinel(); t = t->next) {
      const auto* strike = static_cast<LMD*>(t);
      got.emplace_back(strike->strikePoint[0] - 300.0f, strike->strikePoint[1] - 250.0f);
    }
    EXPECT_EQ(got, c.strikes) << c.stage << "/" << c.difficulty;
    EXPECT_EQ(b->lmdTimer, 0);
  }
}

TEST_F(BossCycleTest, TheClampedSpacingAndTheStageSixDifficultyThreeDraw) {
  PlaceHeroineAt(300.0f, 250.0f);
  g_Difficulty = 2;
  Tail(3).durability = 3000.0f;
  Boss* b = Make(2, 500.0f, 240.0f);
  b->definition->durability = 300.0f;  // s = 65: held at 100
  b->lmdTimer = b->difficultyValue - 1;
  b->LmdPattern();
  ASSERT_EQ(g_LMDList->Count(), 3);
  EXPECT_EQ(static_cast<LMD*>(g_LMDList->First()->next)->strikePoint[0], 200.0f);

  // Stage 6, difficulty 3: an odd draw gives three strikes, an even two;
  // with no strike slot left the draw is still taken.
  g_Stage = 6;
  g_Difficulty = 3;
  int odd = 0;
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    g_LMDList->Clear();
    g_EnemyRandom.Seed(seed);
    Random same;
    same.Seed(seed);
    const bool three = (same.Next() & 1u) != 0;
    odd += three ? 1 : 0;
    b->lmdTimer = b->difficultyValue - 1;
    b->LmdPattern();
    EXPECT_EQ(g_LMDList->Count(), three ? 3 : 2) << seed;
  }
  EXPECT_GT(odd, 0);
  EXPECT_LT(odd, 6);
  g_LMDList->Clear();
  TaskList* full = g_LMDList;
  g_LMDList = new TaskList(static_cast<int>(sizeof(LMD)), 0);
  g_EnemyRandom.Seed(7);
  b->lmdTimer = b->difficultyValue - 1;
  b->LmdPattern();
  Random expected;
  expected.Seed(7);
  expected.Next();
  EXPECT_EQ(g_EnemyRandom.Next(), expected.Next());
  delete g_LMDList;
  g_LMDList = full;
}

TEST_F(BossCycleTest, TheSecondFormDropsOneStrikeOnTheHeroineEveryInterval) {
  g_Difficulty = 3;
  PlaceHeroineAt(222.0f, 333.0f);
  Boss* b = Make(1, 500.0f, 240.0f);
  b->action = 4;
  b->actionTimer = -100000;  // a long rest
  for (int f = 1; f < 200; ++f) b->Move();
  EXPECT_EQ(g_LMDList->Count(), 0);
  b->Move();
  ASSERT_EQ(g_LMDList->Count(), 1);
  const auto* strike = static_cast<LMD*>(g_LMDList->First());
  EXPECT_EQ(strike->strikePoint[0], 222.0f);
  EXPECT_EQ(strike->strikePoint[1], 333.0f);
  EXPECT_EQ(b->lmdTimer, 0);
}

TEST_F(BossCycleTest, NoStrikesOnAnUnknownDifficulty) {
  g_Difficulty = 9;
  Boss* b = Make(2, 500.0f, 240.0f);
  b->action = 4;
  b->actionTimer = -100000;
  for (int f = 0; f < 1000; ++f) b->Move();
  EXPECT_EQ(g_LMDList->Count(), 0);
}

TEST_F(BossCycleTest, TheTrailKeepsTheLastTwentyPositions) {
  Boss* b = Make(0);
  for (int f = 0; f < 25; ++f) b->Move();
  // Cell k holds the position k + 1 frames back (moving 4 a frame).
  EXPECT_EQ(b->trail[0][0], b->x + 4.0f);
  EXPECT_EQ(b->trail[5][0], b->x + 24.0f);
  EXPECT_EQ(b->trail[19][0], b->x + 80.0f);
}

}  // namespace
