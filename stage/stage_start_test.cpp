#include "stage/stage_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/random.h"
#include "core/task_list.h"
#include "core/trig_table.h"
#include "records/replay.h"
#include "platform/test_files.h"
#include "player/ars_magna_control.h"
#include "world/player_date.h"
#include "player/player_task.h"
#include "world/beat.h"
#include "world/enemy_table_file.h"
#include "stage/game_setup.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

namespace {

using plat::test::ScratchFolder;

struct Dummy : Move {
  explicit Dummy(TaskList* list) : Move(list, 0, 0) {}
};

std::vector<std::string> g_Tiles;

void RecordFar(float x, float y, float sx, float sy, int index, int piece) {
  g_Tiles.push_back("far " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)) + " " +
                    std::to_string(sx).substr(0, 5) + "," + std::to_string(sy).substr(0, 5) + " " +
                    std::to_string(index) + "/" + std::to_string(piece));
}
void RecordMiddle(float x, float y, float sx, float sy, int index, int piece, float, float) {
  RecordFar(x, y, sx, sy, index, piece);
  g_Tiles.back().replace(0, 3, "mid");
}
void RecordNear(float x, float y, float sx, float sy, int index, int piece, float, float) {
  RecordFar(x, y, sx, sy, index, piece);
  g_Tiles.back().replace(0, 3, "near");
}

class StageStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Entered());
    ResetGlobalsToInitialValues();
    CreateGamePools();
    g_ChildEnemyRecords.assign(kChildEnemyRecordCount, Enemy{});
    g_RunContinues = g_PracticeMode = g_StartAtBoss = 0;
    g_ReplayPlaying = 0;
    g_EditorStartFrame = 0;
    g_Stage = 1;
    SelectedHeroine() = 1;
    SelectedArsMagnaVariant() = 1;
    BuildTrigTables();
    // Lists with slots, so the test can see what is kept and what goes (the
    // heroine's and the Beat's lists have room for theirs).
    for (TaskList** list : {&g_PlayerTaskList, &g_BeatList, &g_EnemyTypeAList, &g_ItemArcanaList, &g_BossList}) {
      delete *list;
      *list = new TaskList(static_cast<int>(std::max({sizeof(PlayerTask), sizeof(Beat), sizeof(Dummy)})), 4);
    }
    g_BackgroundMakers = {RecordFar, RecordMiddle, RecordNear};
    g_Tiles.clear();
  }
  void TearDown() override {
    g_BackgroundMakers = BackgroundMakers{};
    DestroyAllPools();
    FreeTrigTables();
    g_ChildEnemyRecords.clear();
    g_RunContinues = g_PracticeMode = 0;
    SelectedHeroine() = 1;
    SelectedArsMagnaVariant() = 0;
  }
  static void Put(TaskList* list) { new (list->Take()) Dummy(list); }
  ScratchFolder scratch_;
};

TEST_F(StageStartTest, AFreshStartMakesTheHeroinesPoolsAndResetsTheRun) {
  Put(g_PlayerTaskList);
  Put(g_BeatList);
  Put(g_EnemyTypeAList);
  Put(g_BossList);
  g_ChildEnemyRecords[5].inUse = 1;
  g_ContinuesLeft = 1;
  g_ContinueAllowance = 7;
  g_HitThisRun = g_HitThisStage = 1;
  g_ScoreMilestone = 9;
  g_BeatLevel = 3;
  g_ArsMagnaTimer = 30;
  g_StageExitPhase = 2;
  g_BossFormTime = {1, 2, 3, 4};
  g_PowerUpBonusGiven = 1;  // left by a power-up the last run ended in
  StartStage();
  for (TaskList* list : {g_EnemyTypeAList, g_BossList}) EXPECT_TRUE(list->Empty());
  EXPECT_EQ(g_PowerUpBonusGiven, 0);
  // A new run gets a new Beat meter.
  ASSERT_EQ(g_BeatList->Count(), 1);
  ASSERT_NE(TheBeat(), nullptr);
  EXPECT_EQ(TheBeat()->count, 0);
  // The old heroine task went; a new one stands where the heroine starts.
  ASSERT_EQ(g_PlayerTaskList->Count(), 1);
  EXPECT_NE(dynamic_cast<PlayerTask*>(g_PlayerTaskList->First()), nullptr);
  EXPECT_EQ(g_PlayerDate.position[0], -60.0f);
  EXPECT_EQ(g_PlayerDate.life, 100.0f);
  EXPECT_EQ(g_ChildEnemyRecords[5].inUse, 0);
  EXPECT_NE(g_ArsMagnaBlackList, nullptr);
  EXPECT_NE(g_ArsMagnaMiniBlackList, nullptr);
  EXPECT_NE(g_PSSCircleSioraList, nullptr);
  EXPECT_NE(g_PSSSioraList, nullptr);
  EXPECT_EQ(g_PSSCircleLapisList, nullptr);
  EXPECT_EQ(g_ContinuesLeft, 7);
  EXPECT_EQ(g_HitThisRun, 0);
  EXPECT_EQ(g_HitThisStage, 0);
  EXPECT_EQ(g_ScoreMilestone, 1);
  EXPECT_EQ(g_BeatLevel, 0);
  EXPECT_EQ(g_ArsMagnaTimer, 0);
  EXPECT_EQ(g_StageExitPhase, 0);
  EXPECT_EQ(g_BossFormTime, kBossFormTimeStart);
  EXPECT_EQ(g_StageClock, 0);
  EXPECT_EQ(g_RunContinues, 1);

  ResetStageTasks();
  EXPECT_EQ(g_ArsMagnaBlackList, nullptr);
  EXPECT_EQ(g_PSSCircleSioraList, nullptr);
  EXPECT_EQ(g_PSSSioraList, nullptr);
}

TEST_F(StageStartTest, AContinuingRunKeepsTheHeroinesTaskTheBeatAndTheRunsValues) {
  g_RunContinues = 1;
  g_Stage = 2;
  Put(g_PlayerTaskList);
  Put(g_BeatList);
  Put(g_EnemyTypeAList);
  Put(g_ItemArcanaList);
  g_ContinuesLeft = 1;
  g_HitThisRun = 1;
  g_HitThisStage = 1;
  g_ScoreMilestone = 9;
  StartStage();
  EXPECT_EQ(g_PlayerTaskList->Count(), 1);
  EXPECT_EQ(g_BeatList->Count(), 1);
  EXPECT_TRUE(g_EnemyTypeAList->Empty());
  EXPECT_TRUE(g_ItemArcanaList->Empty());
  EXPECT_EQ(g_ContinuesLeft, 1);
  EXPECT_EQ(g_HitThisRun, 1);
  EXPECT_EQ(g_ScoreMilestone, 9);
  EXPECT_EQ(g_HitThisStage, 0);  // the stage's own values start again
  EXPECT_EQ(g_RunContinues, 1);

  // The end of a stage of a going run keeps the cards in flight and the Beat.
  Put(g_ItemArcanaList);
  Put(g_EnemyTypeAList);
  ResetStageTasks();
  EXPECT_EQ(g_ItemArcanaList->Count(), 1);
  EXPECT_EQ(g_BeatList->Count(), 1);
  EXPECT_EQ(g_PlayerTaskList->Count(), 1);
  EXPECT_TRUE(g_EnemyTypeAList->Empty());

  // The end of the run takes everything.
  g_RunContinues = 0;
  ResetStageTasks();
  EXPECT_TRUE(g_ItemArcanaList->Empty());
  EXPECT_TRUE(g_BeatList->Empty());
  EXPECT_TRUE(g_PlayerTaskList->Empty());
}

// A game that ended inside stage 6's change of scenery (its boss ends the
// stage during it) or inside the spirits' hit reaction: whichever way the
// next stage starts, neither is left running.
TEST_F(StageStartTest, NoSceneryChangeNorHitReactionOutlivesItsStage) {
  for (int continues : {0, 1}) {
    g_Stage = 6;
    g_StageExitPhase = 1;
    g_ScenerySubState = 1;
    g_SceneryCounter = 105;
    g_SceneryFlash = 1;
    g_SceneryFlashCounter = 40;
    g_PlayerDate.hitShake = 55;
    g_RunContinues = continues;
    StartStage();
    EXPECT_EQ(g_StageExitPhase, 0) << continues;
    EXPECT_EQ(g_ScenerySubState, 0);
    EXPECT_EQ(g_SceneryCounter, 0);
    EXPECT_EQ(g_SceneryFlash, 0);
    EXPECT_EQ(g_SceneryFlashCounter, 0);
    EXPECT_EQ(g_PlayerDate.hitShake, 0);
  }
}

// A game left for the title at quality level 3 is reset with its stage
// already set back to 1: its own stage's objects (the stage-4 boss's two
// bodies, the stage-6 knights) are gone when the next game starts fresh.
TEST_F(StageStartTest, NoStagesObjectsOutliveTheGameTheyWereIn) {
  for (TaskList** list : {&g_FourthBossList, &g_KnightList}) {
    delete *list;
    *list = new TaskList(static_cast<int>(sizeof(Dummy)), 4);
  }
  g_Stage = 4;
  Put(g_FourthBossList);
  Put(g_FourthBossList);
  g_Stage = 6;
  Put(g_KnightList);
  g_Stage = 1;
  g_RunContinues = 0;
  ResetStageTasks();
  StartStage();
  EXPECT_EQ(g_FourthBossList->Count(), 0);
  EXPECT_EQ(g_KnightList->Count(), 0);
}

// A game that ended inside the third heroine's slowing special left its
// half step behind: the next stage (of this game or the next) starts whole.
TEST_F(StageStartTest, NoHalfStepOfASlowedClockOutlivesItsStage) {
  for (int continues : {0, 1}) {
    g_TimeStopTick = 1;
    g_TimeStep = 0;
    g_RunContinues = continues;
    StartStage();
    EXPECT_EQ(g_TimeStopTick, 0) << continues;
    EXPECT_EQ(g_TimeStep, 1) << continues;
  }
}

TEST_F(StageStartTest, PracticeNeverContinuesAndTheLastStageEndsTheRun) {
  g_PracticeMode = 1;
  StartStage();
  EXPECT_EQ(g_RunContinues, 0);
  g_PracticeMode = 0;
  g_Stage = 6;
  g_RunContinues = 1;
  StartStage();
  EXPECT_EQ(g_RunContinues, 0);
}

TEST_F(StageStartTest, AReplayStartsFromItsStoredSeed) {
  g_ReplayPlaying = 1;
  StartStage();
  Random stored;
  stored.Seed(ReplayStoredSeed());
  EXPECT_EQ(g_EnemyRandom.Next(), stored.Next());
  g_ReplayPlaying = 0;
}

// A fresh game starts a new recording with a new seed; the end of the game
// leaves the recording for the end-of-game menu to save (the last stage's
// result resets the stage's tasks before that menu opens).
TEST_F(StageStartTest, AFreshStartRecordsAnewAndTheRunsEndKeepsTheRecording) {
  RecordReplayFrame(g_Replay);
  g_Replay.savable = 0;
  StartStage();
  EXPECT_TRUE(g_Replay.frames.empty());
  EXPECT_EQ(g_Replay.savable, 1);
  EXPECT_LT(ReplayStoredSeed(), 10000u);
  Random seeded;
  seeded.Seed(ReplayStoredSeed());
  EXPECT_EQ(g_EnemyRandom.Next(), seeded.Next());
  for (int f = 0; f < 3; ++f) RecordReplayFrame(g_Replay);
  g_RunContinues = 0;
  ResetStageTasks();
  EXPECT_EQ(g_Replay.frames.size(), 3u);
  EXPECT_EQ(g_Replay.savable, 1);
}

TEST_F(StageStartTest, TheSecondHeroinesSpiritShotsKeepOnePoolForTheWholeRun) {
  SelectedHeroine() = 2;
  SelectedArsMagnaVariant() = 0;
  StartStage();
  TaskList* pool = g_SpilitBulletList;
  ASSERT_NE(pool, nullptr);
  ASSERT_NE(g_PSSCircleLapisList, nullptr);
  ResetStageTasks();
  EXPECT_EQ(g_SpilitBulletList, pool);
  EXPECT_EQ(g_PSSCircleLapisList, nullptr);
  StartStage();  // the run goes on
  EXPECT_EQ(g_SpilitBulletList, pool);
  EXPECT_NE(g_PSSCircleLapisList, nullptr);
}

TEST_F(StageStartTest, StartAtBossPositionsTheClockAndRollsTheScenery) {
  g_StartAtBoss = 1;
  g_Stage = 2;
  StartStage();
  EXPECT_EQ(g_StageClock, 10400);
  EXPECT_EQ(g_StageFrame, 10400);
  EXPECT_EQ(g_BeatHold, 1);
  g_Stage = 6;
  g_RunContinues = 0;
  StartStage();
  EXPECT_EQ(g_StageClock, 14300);
  EXPECT_EQ(g_ScrollActive, 1);  // stopped at 5545, going again from 7900
}

TEST_F(StageStartTest, EachStageLaysOutItsBackgroundTiles) {
  LayOutBackgrounds(1);
  EXPECT_EQ(g_Tiles, (std::vector<std::string>{
                         "far 256,240 1.000,0.000 0/0", "mid 256,240 2.000,0.000 0/0", "near 256,240 3.000,0.000 0/0",
                         "far 768,240 1.000,0.000 0/1", "mid 768,240 2.000,0.000 0/1", "near 768,240 3.000,0.000 0/1",
                         "far 1152,240 1.000,0.000 0/2", "mid 1152,240 2.000,0.000 0/2",
                         "near 1152,240 3.000,0.000 0/2"}));
  g_Tiles.clear();
  g_QualityLevel = 2;
  LayOutBackgrounds(3);
  EXPECT_EQ(g_Tiles, (std::vector<std::string>{
                         "far 256,240 1.000,0.000 0/0", "near 256,240 2.000,0.000 0/0", "far 768,240 1.000,0.000 0/1",
                         "near 768,240 2.000,0.000 0/1", "far 1152,240 1.000,0.000 0/2",
                         "near 1152,240 2.000,0.000 0/2", "mid 1280,240 0.500,0.000 0/0"}));
  g_Tiles.clear();
  LayOutBackgrounds(5);
  EXPECT_EQ(g_Tiles, (std::vector<std::string>{
                         "far 240,336 0.000,-0.03 0/0", "mid 240,240 0.000,-0.50 0/0", "near 240,240 0.000,-1.00 0/0",
                         "far 624,336 0.000,-0.03 0/1", "mid 624,240 0.000,-0.50 0/1", "near 624,240 0.000,-1.00 0/1",
                         "far 240,-176 0.000,-0.03 1/0", "mid 240,-272 0.000,-0.50 1/0",
                         "near 240,-272 0.000,-1.00 1/0", "far 624,-176 0.000,-0.03 1/1",
                         "mid 624,-272 0.000,-0.50 1/1", "near 624,-272 0.000,-1.00 1/1"}));
  g_Tiles.clear();
  LayOutBackgrounds(6);  // quality 2: no near layer
  EXPECT_EQ(g_Tiles, (std::vector<std::string>{"far 256,240 0.012,0.000 0/0", "mid 336,316 1.000,0.000 0/0",
                                               "far 768,240 0.012,0.000 1/0", "mid 1008,316 1.000,0.000 1/0",
                                               "mid 1680,316 1.000,0.000 2/0"}));
}

TEST_F(StageStartTest, ThePowerUpsBonusGoesBackOnlyWhenItWasGiven) {
  g_PowerUpBonusGiven = 0;
  EXPECT_FALSE(EndRunningSpecial(1, 0));
  g_PowerUpBonusGiven = 1;
  EXPECT_FALSE(EndRunningSpecial(1, 1));  // the other special gave none
  EXPECT_TRUE(EndRunningSpecial(1, 0));
  EXPECT_EQ(g_PowerUpBonusGiven, 0);
  EXPECT_FALSE(EndRunningSpecial(1, 0));  // and only once
}

TEST_F(StageStartTest, TheEndOfAStageFreesItsTable) {
  g_StageEnemyTable.assign(12, Enemy{});
  g_StageEnemyCount = 12;
  ResetStageTasks();
  EXPECT_TRUE(g_StageEnemyTable.empty());
  EXPECT_EQ(g_StageEnemyCount, 0);
}

}  // namespace
