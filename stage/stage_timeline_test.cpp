#include "stage/stage_timeline.h"
#include "world/effects.h"  // BurstAngle

#include <gtest/gtest.h>

#include <vector>

#include <climits>
#include <new>
#include <string>

#include "boss/fifth_boss.h"
#include "boss/sixth_boss.h"
#include "core/command_input.h"
#include "core/draw_primitives.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/random.h"
#include "core/task_list.h"
#include "core/trig_table.h"
#include "novel/novel_scripts.h"
#include "stage/play_step.h"
#include "world/player_date.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

namespace {

struct StillMover : Move {
  StillMover(TaskList* list, float px, float py) : Move(list, px, py) {}
};

class TimelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalsToInitialValues();
    BuildTrigTables();  // the particles of the bursts fly by the tables
    CreateGamePools();
    // The heroine where a stage starts her (the record lives for the run, so
    // a test before this one left her wherever it ended).
    g_PlayerDate.Start();
    g_GameState = GameState::StagePlay;
    g_StageClock = g_StageFrame = 0;
    g_BeatHold = g_MidBossKills = g_MidBossWindow1 = g_MidBossWindow2 = 0;
    g_StageExitPhase = g_ScenerySubState = g_SceneryCounter = g_SceneryFlash = g_SceneryFlashCounter = 0;
    g_ArsMagnaRequest = g_BossTitleCardState = g_ArsMagnaTimer = 0;
    g_TimeStopTick = 0;
    g_ShakeFrames = 0;
    g_NoNovelMode = 0;
  }
  void TearDown() override {
    DestroyAllPools();
    FreeTrigTables();
    SelectedHeroine() = 1;
    SelectedArsMagnaVariant() = 0;
  }

  // Runs the timeline at stage frame f, as the play step does.
  void At(int f) {
    g_StageFrame = f;
    g_StageClock = f;
    RunStageTimeline();
  }
  // Gives a list slots of a plain object, so tests can put things in it.
  static TaskList* Pool(TaskList*& list) {
    delete list;
    list = new TaskList(static_cast<int>(sizeof(StillMover)), 8);
    return list;
  }
};

TEST_F(TimelineTest, TheBeatIsHeldForTheFirst200Frames) {
  g_Stage = 4;
  At(1);
  EXPECT_EQ(g_BeatHold, 1);
  At(199);
  EXPECT_EQ(g_BeatHold, 1);
  At(200);
  EXPECT_EQ(g_BeatHold, 0);
}

// Stage 1's first mid-boss fight: two parts to destroy before frame 3800.
TEST_F(TimelineTest, AnEarlyKillSkipsTheRestOfTheFight) {
  g_Stage = 1;
  At(2600);
  EXPECT_EQ(g_ScrollActive, 0);
  EXPECT_EQ(g_MidBossWindow1, 1);
  EXPECT_EQ(g_BeatHold, 1);
  g_MidBossKills = 1;
  At(3000);
  EXPECT_EQ(g_MidBossWindow1, 1);  // one part is not enough
  g_MidBossKills = 2;
  At(3001);
  EXPECT_EQ(g_MidBossWindow1, 0);
  EXPECT_EQ(g_StageFrame, 3800);
  EXPECT_EQ(g_StageClock, 3801);
  EXPECT_EQ(g_ScrollActive, 1);
  EXPECT_EQ(g_BeatHold, 0);
  EXPECT_EQ(g_MidBossKills, 0);
}

TEST_F(TimelineTest, MoreKillsThanNeededLetTheFightRunToItsEnd) {
  g_Stage = 1;
  At(2600);
  g_MidBossKills = 3;
  At(3000);
  EXPECT_EQ(g_MidBossWindow1, 1);
  EXPECT_EQ(g_StageClock, 3000);
  At(3800);
  EXPECT_EQ(g_MidBossWindow1, 0);
  EXPECT_EQ(g_StageClock, 3801);
}

TEST_F(TimelineTest, StageTwosSecondFightKeepsTheBeatQuietUntil8800) {
  g_Stage = 2;
  At(5750);
  EXPECT_EQ(g_MidBossKills, 0);
  g_MidBossKills = 1;
  At(6000);
  EXPECT_EQ(g_MidBossWindow2, 0);
  EXPECT_EQ(g_StageFrame, 8700);
  EXPECT_EQ(g_BeatHold, 1);
  At(8799);
  EXPECT_EQ(g_BeatHold, 1);
  At(8800);
  EXPECT_EQ(g_BeatHold, 0);
}

TEST_F(TimelineTest, StageEventsAtTheirFrames) {
  g_Stage = 1;
  At(10400);
  EXPECT_EQ(g_ScrollActive, 0);
  EXPECT_EQ(g_BeatHold, 1);

  g_Stage = 4;
  At(6600);
  EXPECT_EQ(g_StageFrame, 6900);
  EXPECT_EQ(g_StageClock, 6901);

  g_Stage = 5;
  At(3250);
  EXPECT_EQ(g_BeatHold, 1);
  At(7700);
  EXPECT_EQ(g_BeatHold, 0);
  g_ScrollActive = 1;
  At(13300);
  EXPECT_EQ(g_ScrollActive, 0);

  g_Stage = 6;
  g_ScrollActive = 1;
  At(5545);  // no mid-boss on the field: on to 7899
  EXPECT_EQ(g_ScrollActive, 0);
  EXPECT_EQ(g_StageFrame, 7899);
  EXPECT_EQ(g_StageClock, 7899);
  At(7900);
  EXPECT_EQ(g_ScrollActive, 1);
}

TEST_F(TimelineTest, StageSixNovelsStopThePlayUnlessNovelsAreOff) {
  g_Stage = 6;
  // The mid-boss scene's page, as the stage loading reads it.
  const std::string script = "#PageNumber1\r\n#Parameta\r\n#Text\r\nあ\r\n#Ruby\r\n#End\r\n";
  g_BeforeMidBossPages = ParseNovelScript(&g_BeforeMidBossPageCount, script.data(), script.size());
  g_NovelActive = 0;
  At(4400);
  EXPECT_EQ(g_NovelActive, 1);
  EXPECT_EQ(g_GameState, GameState::StageNovel);
  EXPECT_EQ(g_LetterList->Count(), 1);

  g_GameState = GameState::StagePlay;
  g_NoNovelMode = 1;
  g_NovelActive = 0;
  At(4400);
  EXPECT_EQ(g_NovelActive, 1);
  EXPECT_EQ(g_GameState, GameState::StagePlay);

  // The mid-boss beaten after the scenery stopped: on to 7779.
  StillMover* boss = new (Pool(g_BossList)->Take()) StillMover(g_BossList, 0, 0);
  (void)boss;
  g_MidBossKills = 1;
  At(6000);
  EXPECT_EQ(g_MidBossKills, 0);
  EXPECT_EQ(g_StageFrame, 7779);
  EXPECT_EQ(g_StageClock, 7779);
  g_BossList->Clear();
  g_LetterList->Clear();
  DeleteAllNovelPages();
}

// A scene whose script is missing has no page: it is over at once, and the
// novel state that follows goes on with the stage.
TEST_F(TimelineTest, StageSixNovelWithoutAPageIsOverAtOnce) {
  g_Stage = 6;
  g_NovelActive = 0;
  At(4400);
  EXPECT_EQ(g_GameState, GameState::StageNovel);
  EXPECT_EQ(g_NovelActive, 0);
  EXPECT_TRUE(g_LetterList->Empty());
}

TEST_F(TimelineTest, StageSixEndsItsScenicStretchWhenNoEnemyIsLeft) {
  g_Stage = 6;
  Pool(g_EnemyTypeAList);
  new (g_EnemyTypeAList->Take()) StillMover(g_EnemyTypeAList, 0, 0);
  At(13500);
  EXPECT_EQ(g_StageExitPhase, 0);
  g_EnemyTypeAList->Clear();
  At(13500);
  EXPECT_EQ(g_StageExitPhase, 1);
}

TEST_F(TimelineTest, TheMirrorsBreakAtFrame8900) {
  g_Stage = 4;
  Pool(g_MirrorThorezList);
  for (int quality : {0, 2}) {
    g_QualityLevel = quality;
    new (g_MirrorThorezList->Take()) StillMover(g_MirrorThorezList, 100, 100);
    g_Random.Seed(7);
    At(8900);
    EXPECT_TRUE(g_MirrorThorezList->Empty());
    Random same;
    same.Seed(7);
    // Five draws a particle at quality 0 (two offsets, their signs, the
    // angle), none at quality 2.
    for (int i = 0; i < (quality == 0 ? 5 * 50 : 0); ++i) same.Next();
    EXPECT_EQ(g_Random.Next(), same.Next()) << quality;
  }
}

// |n mod 360| for a draw read as signed: the most negative draw gives 128.
TEST(BurstAngle, IsNeverNegative) {
  EXPECT_EQ(BurstAngle(0x80000000u), 128);
  EXPECT_EQ(BurstAngle(0xFFFFFFFFu), 1);
  EXPECT_EQ(BurstAngle(725u), 5);
  EXPECT_EQ(BurstAngle(static_cast<std::uint32_t>(INT_MAX)), INT_MAX % 360);
}

TEST_F(TimelineTest, TheScrollScheduleOfStageSix) {
  EXPECT_EQ(NextStage6ScrollChange(0), 2025);
  EXPECT_EQ(NextStage6ScrollChange(2025), 2025);
  EXPECT_EQ(NextStage6ScrollChange(2026), 3529);
  EXPECT_EQ(NextStage6ScrollChange(13435), -1);
  g_ScrollActive = 1;
  ApplyStage6Scroll(5545);
  EXPECT_EQ(g_ScrollActive, 0);
  ApplyStage6Scroll(7900);
  EXPECT_EQ(g_ScrollActive, 1);
}

// --- The play step.

TEST_F(TimelineTest, ShakeUsesItsModulusByState) {
  // Stage play: r = min(frames, 15) before the count goes down.
  g_ShakeFrames = 40;
  g_Random.Seed(3);
  StepScreenShake(false);
  Random same;
  same.Seed(3);
  int x = static_cast<int>(same.Next() % 15u);
  if (same.Next() & 1u) x = -x;
  int y = static_cast<int>(same.Next() % 15u);
  if (same.Next() & 1u) y = -y;
  EXPECT_EQ(g_ShakeOffsetX, x);
  EXPECT_EQ(g_ShakeOffsetY, y);
  EXPECT_EQ(g_ShakeFrames, 39);

  // Boss battle with 2 frames left: the count goes down first, modulus 1.
  g_ShakeFrames = 2;
  StepScreenShake(true);
  EXPECT_EQ(g_ShakeOffsetX, 0);
  EXPECT_EQ(g_ShakeOffsetY, 0);
  EXPECT_EQ(g_ShakeFrames, 1);
  g_ShakeOffsetX = 5;
  StepScreenShake(true);
  EXPECT_EQ(g_ShakeOffsetX, 0);
  EXPECT_EQ(g_ShakeFrames, 0);
}

TEST_F(TimelineTest, TheClockStandsForTheCutInAndRunsAtHalfSpeedUnderTheSlowSpecial) {
  g_StageClock = 100;
  AdvanceStageClock();
  EXPECT_EQ(g_StageClock, 101);
  g_ArsMagnaRequest = 1;
  AdvanceStageClock();
  EXPECT_EQ(g_StageClock, 101);
  g_ArsMagnaRequest = 0;
  g_BossTitleCardState = 10;
  AdvanceStageClock();
  EXPECT_EQ(g_StageClock, 101);
  g_BossTitleCardState = 0;

  SelectedHeroine() = 3;
  SelectedArsMagnaVariant() = 1;
  g_ArsMagnaTimer = 500;
  int steps[4];
  int clocks[4];
  for (int i = 0; i < 4; ++i) {
    AdvanceStageClock();
    steps[i] = g_TimeStep;
    clocks[i] = g_StageClock;
  }
  EXPECT_EQ(steps[0], 0);
  EXPECT_EQ(steps[1], 1);
  EXPECT_EQ(steps[2], 0);
  EXPECT_EQ(clocks[0], 101);
  EXPECT_EQ(clocks[1], 102);
  EXPECT_EQ(clocks[3], 103);
}

// Downed, she sinks in the play step, drawn or not: fallFrame / 20 px a
// frame, faster each frame. Out of the field (y 500) the step stands and
// the game-over menu takes over; with continues left she sinks on to the
// continue menu.
TEST_F(TimelineTest, ADownedHeroineSinksOutOfTheFieldWithoutBeingDrawn) {
  g_Stage = 1;
  g_PlayerAlive = 0;
  g_PlayerDate.position[1] = 240.0f;
  g_PlayerDate.fallFrame = 0;
  std::vector<float> ys;
  for (int f = 0; f < 200 && g_PlayerDate.position[1] < 500.0f; ++f) {
    RunPlayStep();
    ys.push_back(g_PlayerDate.position[1]);
  }
  ASSERT_GE(ys.size(), 4u);
  EXPECT_EQ(ys[0], 240.0f);
  EXPECT_EQ(ys[1], 240.05f);
  EXPECT_EQ(ys[2], 240.05f + 0.1f);
  EXPECT_EQ(ys.size(), 103u);
  EXPECT_GE(ys.back(), 500.0f);
  const int clock = g_StageClock;
  RunPlayStep();
  EXPECT_EQ(g_StageClock, clock);
  // Below the field the stage stands but she goes on falling, faster each
  // frame, to y 800, where the continue menu opens.
  const float below = g_PlayerDate.position[1];
  const int fall = g_PlayerDate.fallFrame;
  int frames = 0;
  while (frames < 300 && g_PlayerDate.position[1] < 800.0f) {
    RunPlayStep();
    ++frames;
  }
  EXPECT_GE(g_PlayerDate.position[1], 800.0f);
  EXPECT_EQ(g_StageClock, clock);
  EXPECT_EQ(g_PlayerDate.fallFrame, fall + frames);
  EXPECT_GT(g_PlayerDate.position[1], below);
  g_PlayerAlive = 1;
  g_PlayerDate.position[1] = 240.0f;
}

TEST_F(TimelineTest, ThePlayStepCopiesTheClockAndStandsWhilePaused) {
  g_Stage = 1;
  g_StageClock = 41;
  RunPlayStep();
  EXPECT_EQ(g_StageFrame, 41);
  EXPECT_EQ(g_StageClock, 42);
  g_Paused = 1;
  RunPlayStep();
  EXPECT_EQ(g_StageClock, 42);
  g_Paused = 0;
  g_PlayerDate.position[1] = 500.0f;  // fallen out of the field
  RunPlayStep();
  EXPECT_EQ(g_StageClock, 42);
  g_PlayerDate.position[1] = 240.0f;
}

// A play frame's update: the play step, then what the field shows.
void PlayFrameWithLooks() {
  RunPlayStep();
  StepFieldLooks();
}

// The last boss's poses are part of the game (its final form waits for
// them): they move on with the frame's update, drawn or not, and stand while the
// play is paused.
TEST_F(TimelineTest, TheLastBossesPosesMoveOnWithThePlayStepAlone) {
  g_Stage = 6;
  g_GameState = GameState::BossBattle;
  Enemy record{};
  SixthBoss* b = NewSixthBoss(record, 10);
  ASSERT_NE(b, nullptr);
  b->pose = 6;  // 32 frames, then pose 7
  b->animCounter = 0;
  for (int f = 1; f < 32; ++f) PlayFrameWithLooks();
  EXPECT_EQ(b->pose, 6);
  EXPECT_EQ(b->animCounter, 31);
  g_Paused = 1;
  PlayFrameWithLooks();
  EXPECT_EQ(b->animCounter, 31);
  g_Paused = 0;
  PlayFrameWithLooks();
  EXPECT_EQ(b->pose, 7);
  EXPECT_EQ(b->animCounter, 0);
}

// The stage-5 boss's cloak decides whether shots can hit it, so its lens
// and fade move on with the frame's update, drawn or not, and stand in a pause.
TEST_F(TimelineTest, TheFifthBossesCloakMovesOnWithThePlayStepAlone) {
  g_Stage = 5;
  g_GameState = GameState::BossBattle;
  Enemy record{};
  record.colour = static_cast<std::int32_t>(0xFFFFFFFFu);
  record.durability = 1000.0f;  // not downed by the world's update
  FifthBoss* b = NewFifthBoss(record, 0);
  ASSERT_NE(b, nullptr);
  // Cloaked, as its moves cloak it.
  b->warpZoom = 15.0f;
  b->cloaked = 1;
  b->drawMode = 1;
  const auto alpha = [&record] { return static_cast<std::uint32_t>(record.colour) >> 24; };
  // Each step draws the lens in and fades the boss.
  for (int f = 0; f < 10; ++f) {
    const std::uint32_t before = alpha();
    PlayFrameWithLooks();
    EXPECT_LT(alpha(), before) << "step " << f;
  }
  EXPECT_EQ(b->drawMode, 1);
  EXPECT_NEAR(b->warpZoom, 14.0f, 1e-4f);
  const std::uint32_t faded = alpha();
  g_Paused = 1;
  PlayFrameWithLooks();
  EXPECT_NEAR(b->warpZoom, 14.0f, 1e-4f);
  EXPECT_EQ(alpha(), faded);
  g_Paused = 0;
  // Uncloaked, the lens opens back to its full size and ends.
  b->cloaked = 0;
  for (int f = 0; f < 12 && b->drawMode == 1; ++f) PlayFrameWithLooks();
  EXPECT_EQ(b->drawMode, 0);
  EXPECT_GT(alpha(), faded);
}

// The scenery change before the stage-6 boss: the heroine flies off, the
// flash hides the new scenery, she flies back in and the clock jumps.
TEST_F(TimelineTest, TheSceneryChangeBeforeTheLastBoss) {
  // An update of an unpaused frame: the flash steps for the frame shown
  // before it, then the change runs.
  const auto update = [] {
    StepShownSceneryFlash();
    UpdateSceneryChange();
  };
  g_Stage = 6;
  g_StageExitPhase = 1;
  g_PlayerDate.position[0] = 846.0f;
  g_PlayerDate.facing = 1;
  update();
  EXPECT_EQ(g_ScenerySubState, 0);
  EXPECT_EQ(g_ActionFlags->flags[4], 0);  // already facing right
  update();
  update();
  EXPECT_EQ(g_ScenerySubState, 1);
  EXPECT_EQ(g_SceneryFlash, 1);
  g_BossFormTime = {1, 1, 1, 1};
  for (int i = 0; i < 105; ++i) update();
  EXPECT_EQ(g_SceneryCounter, 105);
  EXPECT_EQ(g_BossFormTime, kBossFormTimeStart);
  // The flash set in update N shows count k on frame N + k, drawn or not:
  // 210 on frame N + 210, none on N + 211 (count 211), and it ends in
  // update N + 212, which brings her back.
  EXPECT_EQ(g_SceneryFlashCounter, 105);
  for (int i = 0; i < 105; ++i) update();
  EXPECT_EQ(g_SceneryFlashCounter, 210);
  EXPECT_EQ(g_SceneryFlash, 1);
  EXPECT_EQ(g_ScenerySubState, 1);
  update();  // N + 211
  EXPECT_EQ(g_SceneryFlashCounter, 211);
  EXPECT_EQ(g_SceneryFlash, 1);
  EXPECT_EQ(g_ScenerySubState, 1);
  EXPECT_FLOAT_EQ(g_PlayerDate.position[0], 852.0f);
  update();  // N + 212
  EXPECT_EQ(g_SceneryFlash, 0);
  EXPECT_EQ(g_SceneryFlashCounter, 0);
  EXPECT_EQ(g_ScenerySubState, 2);
  EXPECT_FLOAT_EQ(g_PlayerDate.position[0], -50.0f);
  for (int i = 0; i < 100; ++i) update();
  EXPECT_EQ(g_StageExitPhase, 1);
  update();
  EXPECT_EQ(g_StageExitPhase, 0);
  EXPECT_EQ(g_StageFrame, 19999);
  EXPECT_EQ(g_StageClock, 19999);
  g_PlayerDate.position[0] = -60.0f;
}

}  // namespace
