#include "flow/game_state_machine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "boss/boss_title_card.h"
#include "core/asset_loader.h"
#include "core/command_input.h"
#include "core/draw_primitives.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/input_devices.h"
#include "core/renderer.h"
#include "core/trig_table.h"
#include "flow/flow_test_fixture.h"
#include "flow/transition.h"
#include "frontend/ending.h"
#include "frontend/field_menus.h"
#include "platform/cp932.h"
#include "platform/key_codes.h"
#include "platform/message_box.h"
#include "platform/test_files.h"
#include "records/arcana_collection.h"
#include "records/replay.h"
#include "records/save_data.h"
#include "sound/sound_manager.h"
#include "world/enemy_record_io.h"
#include "world/enemy_table_file.h"
#include "world/task_pools.h"

namespace {

using flow_test::FlowTest;
using flow_test::ResetFlow;
using flow_test::State;

// At quality 3 a stage reads its loose enemy table itself: a table of ten
// tail records for stage 1 on "page".
void WriteLooseStageTable() {
  ASSERT_EQ(std::system("mkdir -p data/enemydata"), 0);
  std::FILE* f = std::fopen(("data/enemydata/" + EnemyTableFileName(1, 1)).c_str(), "wb");
  ASSERT_NE(f, nullptr);
  const std::int32_t count = 10;
  std::fwrite(&count, 1, sizeof count, f);
  long offset = EnemyRecordOffset(0);
  for (int i = 0; i < count; ++i) {
    Enemy e;
    e.Reset();
    offset = WriteEnemyRecord(offset, f, e);
  }
  std::fclose(f);
}

// The result's tally at its end and its closing fade on its last frame: the
// frame's update takes the fade's last step, then leaves.
void ResultClosed() {
  g_StateCounter = 10000;
  g_BgmCaptionTimer = 1;
}

// A case's counters are as the last frame showed them: the frame's update
// steps the screen's timers once before it reads them.
struct FlowCase {
  const char* name;
  int state;
  std::function<void()> setup;
  int expectState;
  // Expected transition record when expectState is 29.
  int from = -1;
  int target = -1;
  int loading = -1;
};

void RunFlowCases(const FlowCase* cases, int count) {
  for (int i = 0; i < count; ++i) {
    const FlowCase& c = cases[i];
    ResetFlow();
    g_GameState = static_cast<GameState>(c.state);
    if (c.setup) c.setup();
    UpdateFrame();
    EXPECT_EQ(State(), c.expectState) << c.name;
    if (c.expectState == 29 && c.from >= 0) {
      EXPECT_EQ(g_Transition.fromState, c.from) << c.name;
      EXPECT_EQ(g_Transition.targetState, c.target) << c.name;
      EXPECT_EQ(g_Transition.loading, c.loading) << c.name;
    }
  }
}

TEST_F(FlowTest, StoryFlow) {
  const FlowCase cases[] = {
      {"title menu: story", 13, [] { g_MenuCursor = 0; g_StateCounter = 119; }, 29, 13, 17, 0},
      {"title menu before 120", 13, [] { g_MenuCursor = 0; g_StateCounter = 118; }, 13},
      {"difficulty chosen", 19, [] { g_SelectPhase = 7; }, 29, 19, 7, 1},
      {"difficulty not yet", 19, [] { g_SelectPhase = 5; }, 19},
      {"novel loaded behind the wipe", 29,
       [] { SetTransition(g_Transition, 19, 7, 0, 1, 1); g_AdvLoaded = 1; }, 29, 19, 7, 0},
      {"novel still loading", 29,
       [] { SetTransition(g_Transition, 19, 7, 0, 1, 1); g_AdvLoaded = 0; }, 29, 19, 7, 1},
      {"interlude read", 7, [] { g_NovelActive = 0; g_RunContinues = 1; g_Stage = 2; }, 29, 7, 20, 0},
      {"stage title", 20, [] { g_StateCounter = 200; }, 29, 20, 9, 1},
      {"stage title early", 20, [] { g_StateCounter = 198; }, 20},
      {"pre-stage novel read", 9, [] { g_NovelActive = 0; }, 29, 10, 3, 1},
      {"pre-stage novel, quality 3", 9, [] { g_NovelActive = 0; g_QualityLevel = 3; }, 10},
      {"stage loading: assets in", 10, [] { g_AdvLoaded = 1; }, 3},
      {"stage novel read, stage 2", 4, [] { g_NovelActive = 0; g_Stage = 2; }, 6},
      {"stage 6 mid-stage novel read", 4,
       [] { g_NovelActive = 0; g_Stage = 6; g_StageFrame = 500; }, 3},
      {"stage 6 boss novel read", 4,
       [] { g_NovelActive = 0; g_Stage = 6; g_StageFrame = 10001; }, 6},
      {"boss warning, frame 60", 6, [] { g_StateCounter = 60; }, 6},
      {"boss warning over", 6, [] { g_StateCounter = 61; }, 5},
      {"boss novel read", 30, [] { g_NovelActive = 0; }, 21},
      {"result leaves", 21,
       [] { ResultClosed(); g_RunContinues = 1; g_Stage = 2; }, 29,
       21, 7, 1},
      {"result fading", 21, [] { ResultClosed(); g_BgmCaptionTimer = 3; }, 21},
      {"last interlude: ending", 7, [] { g_NovelActive = 0; g_RunContinues = 0; g_Stage = 7; }, 26},
  };
  RunFlowCases(cases, static_cast<int>(std::size(cases)));
}

TEST_F(FlowTest, NoNovelFlow) {
  const FlowCase cases[] = {
      {"title menu: no novels", 13, [] { g_MenuCursor = 1; g_StateCounter = 119; }, 29, 13, 17, 0},
      {"difficulty chosen", 19, [] { g_NoNovelMode = 1; g_SelectPhase = 7; }, 29, 19, 20, 0},
      {"difficulty chosen, quality 3", 19,
       [] { g_NoNovelMode = 1; g_SelectPhase = 7; g_QualityLevel = 3; }, 20},
      {"stage title", 20, [] { g_NoNovelMode = 1; g_StateCounter = 200; }, 29, 20, 3, 1},
      {"stage title, quality 3, loaded", 20,
       [] {
         WriteLooseStageTable();
         g_NoNovelMode = 1;
         g_QualityLevel = 3;
         g_StateCounter = 351;
         g_StgLoaded = 1;
       },
       3},
      {"stage title, quality 3, at 350", 20,
       [] { g_NoNovelMode = 1; g_QualityLevel = 3; g_StateCounter = 349; g_StgLoaded = 1; }, 20},
      {"stage loaded behind the wipe", 29,
       [] { g_NoNovelMode = 1; SetTransition(g_Transition, 20, 3, 0, 1, 1); g_StgLoaded = 1; }, 29,
       20, 3, 0},
      {"result: next stage", 21,
       [] { g_NoNovelMode = 1; g_RunContinues = 1; ResultClosed(); }, 29, 21, 20, 0},
      {"result: run over", 21, [] { g_NoNovelMode = 1; ResultClosed(); }, 28},
      {"result: run over, quality 3", 21,
       [] { g_NoNovelMode = 1; g_QualityLevel = 3; ResultClosed(); g_AdvLoaded = 1; }, 26},
  };
  RunFlowCases(cases, static_cast<int>(std::size(cases)));
}

// At quality 3 the stage starts before its state does, as behind a wipe:
// a stage after the first starts its music though the last stage's clock
// stood far from 0.
TEST_F(FlowTest, AQualityThreeStageStartsItsMusic) {
  WriteLooseStageTable();
  g_NoNovelMode = 1;
  g_QualityLevel = 3;
  g_StageFrame = 12345;
  g_GameState = GameState::StageTitle;
  g_StateCounter = 351;
  g_StgLoaded = 1;
  UpdateFrame();
  EXPECT_EQ(State(), 3);
  EXPECT_EQ(g_BgmCaptionTimer, 480);  // set when the stage music starts
}

TEST_F(FlowTest, PracticeFlow) {
  const FlowCase cases[] = {
      {"stage select", 14, [] { g_StateCounter = 119; }, 29, 14, 17, 0},
      {"difficulty chosen", 19,
       [] { g_NoNovelMode = 1; g_PracticeMode = 1; g_SelectPhase = 7; }, 29, 19, 20, 0},
      {"stage title", 20,
       [] { g_NoNovelMode = 1; g_PracticeMode = 1; g_StateCounter = 200; }, 29, 20, 3, 1},
      {"result", 21,
       [] { g_NoNovelMode = 1; g_PracticeMode = 1; g_RunContinues = 1; ResultClosed(); },
       28},
      {"result, quality 3", 21,
       [] {
         g_NoNovelMode = 1;
         g_PracticeMode = 1;
         g_QualityLevel = 3;
         ResultClosed();
         g_AdvLoaded = 1;
       },
       28},
  };
  RunFlowCases(cases, static_cast<int>(std::size(cases)));
  ResetFlow();
  g_GameState = GameState::StageSelect;
  g_StateCounter = 119;
  UpdateFrame();
  EXPECT_EQ(g_NoNovelMode, 1);
  EXPECT_EQ(g_PracticeMode, 1);
}

TEST_F(FlowTest, StageResultRaisesTheStageAndAQualityThreeStoryReachesTheEnding) {
  g_NoNovelMode = 1;
  g_RunContinues = 1;
  g_Stage = 3;
  ResultClosed();
  g_GameState = GameState::StageResult;
  UpdateFrame();
  EXPECT_EQ(g_Stage, 4);
  // At quality 3 the sixth stage's result counts on to 7, so the story's
  // interlude leads to the ending instead of the sixth stage again.
  ResetFlow();
  g_QualityLevel = 3;
  g_Stage = 6;
  ResultClosed();
  g_AdvLoaded = 1;
  g_GameState = GameState::StageResult;
  UpdateFrame();
  EXPECT_EQ(g_Stage, 7);
  EXPECT_EQ(State(), 7);
  g_NovelActive = 0;
  UpdateFrame();
  EXPECT_EQ(State(), 26);
}

// A run without novels at quality 3 ends in the ending straight from the
// result; one that came before in the session (left in its last phase)
// must not leave the new one stuck there.
TEST_F(FlowTest, AQualityThreeEndingWithoutNovelsStartsFromItsBeginning) {
  g_EndingPhase = 4;  // as the ending before left it
  g_EndingPhaseFrame = 37;
  g_ClosingPictureFade = 1;
  g_NoNovelMode = 1;
  g_QualityLevel = 3;
  g_Stage = 6;
  ResultClosed();
  g_AdvLoaded = 1;
  g_GameState = GameState::StageResult;
  UpdateFrame();
  EXPECT_EQ(State(), 26);
  EXPECT_EQ(g_EndingPhase, 0);
  EXPECT_EQ(g_EndingPhaseFrame, 0);
  EXPECT_EQ(g_StaffRollFrame, 0);
  EXPECT_EQ(g_ClosingPictureFade, 0);
}

// Voice files the sound manager was asked to read while a test ran.
std::vector<std::string> g_VoiceReads;
bool RecordVoiceRead(const char*, const char* name, std::vector<std::uint8_t>*) {
  g_VoiceReads.emplace_back(name);
  return false;
}

// At quality 3 the result plays the heroine's entry voice for the new
// stage, except when that is the last one; with or without novels.
TEST_F(FlowTest, AQualityThreeResultPlaysNoEntryVoiceIntoTheLastStage) {
  g_SoundManager.SetFileReader(RecordVoiceRead);
  for (int novels : {0, 1}) {
    for (int stage = 1; stage <= 6; ++stage) {
      ResetFlow();
      g_VoiceOff = 0;
      g_QualityLevel = 3;
      g_NoNovelMode = novels == 0 ? 1 : 0;
      g_RunContinues = 1;
      g_Stage = stage;
      SelectedHeroine() = 1;  // the voices named below are the first heroine's
      ResultClosed();
      g_AdvLoaded = 1;
      g_GameState = GameState::StageResult;
      g_VoiceReads.clear();
      UpdateFrame();
      g_SoundManager.Channel(1).Stop();
      std::vector<std::string> expected;
      if (stage < 5) expected.push_back("siora_" + std::to_string(stage + 45) + ".ogg");
      EXPECT_EQ(g_VoiceReads, expected) << "stage " << stage << " novels " << novels;
    }
  }
  g_SoundManager.SetFileReader(nullptr);
  g_VoiceOff = 1;
}

TEST_F(FlowTest, NovelWithoutPageTaskEndsInsteadOfHanging) {
  // No page task can be made: the novel counts as read.
  SetTransition(g_Transition, 19, 7, 0, 1, 1);
  g_GameState = GameState::Transition;
  g_AdvLoaded = 1;
  UpdateFrame();
  EXPECT_EQ(g_Transition.loading, 0);
  EXPECT_EQ(g_NovelActive, 0);
  // A novel state whose page task is gone while the flag stays up moves on.
  ResetFlow();
  g_GameState = GameState::BossNovel;
  g_NovelActive = 1;
  UpdateFrame();
  UpdateFrame();
  EXPECT_EQ(State(), 21);
}

struct MusicCase {
  int state;
  int current;
  int from;
  int stageFrame;
  int stage;
  const char* name;  // nullptr: the music playing is kept
  bool loop;
  double loopStart;
};

TEST(ChangeStateMusic, MusicNameAndLoopStartPerState) {
  const MusicCase cases[] = {
      {3, 20, 0, 0, 1, "STAGE1_BGM.ogg", true, 14.029},
      {3, 20, 0, 0, 2, "STAGE2_BGM.ogg", true, 12.95},
      {3, 20, 0, 0, 3, "STAGE3_BGM.ogg", true, 12.786},
      {3, 20, 0, 0, 4, "STAGE4_BGM.ogg", true, 16.278},
      {3, 20, 0, 0, 5, "STAGE5_BGM.ogg", true, 34.036},
      {3, 20, 0, 0, 6, "STAGE6_BGM.ogg", true, 39.054},
      {3, 20, 0, 0, 7, "STAGE7_BGM.ogg", true, 0.0},
      {3, 4, 0, 812, 6, nullptr, false, 0.0},  // the stage goes on after a novel
      {5, 6, 0, 9000, 1, "STAGE1_BOSS.ogg", true, 8.88},
      {5, 6, 0, 9000, 2, "STAGE2_BOSS.ogg", true, 5.57},
      {5, 6, 0, 9000, 3, "STAGE3_BOSS.ogg", true, 4.517},
      {5, 6, 0, 9000, 4, "STAGE4_BOSS.ogg", true, 21.258},
      {5, 6, 0, 9000, 5, "STAGE5_BOSS.ogg", true, 22.771},
      {5, 6, 0, 9000, 6, "STAGE6_BOSS.ogg", true, 23.725},
      {12, 11, 0, 0, 1, "TITLE.ogg", true, 9.26},
      {13, 12, 0, 0, 1, nullptr, false, 0.0},  // from the title: keeps playing
      {13, 29, 23, 0, 1, nullptr, false, 0.0},  // back from the ranking view
      {13, 29, 24, 0, 1, nullptr, false, 0.0},  // back from the gallery
      {13, 29, 25, 0, 1, nullptr, false, 0.0},  // back from the replay select
      {13, 29, 17, 0, 1, "TITLE.ogg", true, 9.26},
      {16, 29, 13, 0, 1, "MENU.ogg", true, 8.93},
      {17, 29, 13, 0, 1, "MENU.ogg", true, 8.93},
      {20, 29, 19, 0, 1, "JINGLE.ogg", false, 0.0},
      {25, 29, 15, 0, 1, "TITLE.ogg", true, 9.26},
      {4, 3, 0, 0, 1, nullptr, false, 0.0},
      {21, 30, 0, 0, 1, nullptr, false, 0.0},
      {29, 13, 0, 0, 1, nullptr, false, 0.0},
  };
  for (const MusicCase& c : cases) {
    const StateMusic m = MusicForState(c.state, c.current, c.from, c.stageFrame, c.stage);
    if (c.name == nullptr) {
      EXPECT_EQ(m.name, nullptr) << c.state << " from " << c.current;
      continue;
    }
    ASSERT_NE(m.name, nullptr) << c.state;
    EXPECT_STREQ(m.name, c.name);
    EXPECT_EQ(m.loop, c.loop) << c.name;
    EXPECT_DOUBLE_EQ(m.loopStart, c.loopStart) << c.name;
  }
}

TEST_F(FlowTest, ChangeStateResetsTheScreen) {
  g_StateCounter = 77;
  g_SelectPhase = 5;
  g_ScreenPhase = 4;
  g_ShakeFrames = 9;
  g_ShakeOffsetX = 3;
  g_ShakeOffsetY = -2;
  g_MenuFade = 30.0f;
  g_ResetRenderStates = 0;
  g_BgmCaptionTimer = 100;
  g_GameState = GameState::BossWarning;
  g_Stage = 2;
  ChangeState(GameState::BossBattle, 4, 2);
  EXPECT_EQ(State(), 5);
  EXPECT_EQ(g_MenuCursor, 4);
  EXPECT_EQ(g_MenuColumn, 2);
  EXPECT_EQ(g_StateCounter, 0);
  EXPECT_EQ(g_SelectPhase, 1);
  EXPECT_EQ(g_ScreenPhase, 1);
  EXPECT_EQ(g_ShakeFrames, 0);
  EXPECT_EQ(g_ShakeOffsetX, 0);
  EXPECT_EQ(g_ShakeOffsetY, 0);
  EXPECT_EQ(g_MenuFade, 0.0f);
  EXPECT_EQ(g_ResetRenderStates, 1);
  EXPECT_EQ(g_BgmCaptionTimer, 480);
  // Stage play entered in the middle of a stage keeps its music and caption.
  g_StageFrame = 812;
  ChangeState(GameState::StagePlay, 0, 1);
  EXPECT_EQ(g_BgmCaptionTimer, 0);
  ChangeState(GameState::TitleMenu, 0, 1);
  EXPECT_EQ(g_Stage, 1);
}

TEST_F(FlowTest, BossWarningWithVoicesOffStillStartsTheBattle) {
  g_VoiceOff = 1;
  g_GameState = GameState::BossWarning;
  g_StateCounter = 0;
  g_SoundRequest[kBossVoiceChannel] = 0;
  int frames = 0;
  while (State() == 6 && frames < 100) {
    UpdateFrame();
    ++frames;
  }
  EXPECT_EQ(State(), 5);
  EXPECT_EQ(frames, 62);
  EXPECT_EQ(g_SoundRequest[kBossVoiceChannel], 0);
}

TEST_F(FlowTest, QuitRequestOutsideATransitionFinishesAtOnce) {
  g_GameState = GameState::TitleMenu;
  g_QuitRequested = 1;
  UpdateFrame();
  EXPECT_EQ(State(), 32);
  UpdateFrame();  // the finished state does nothing
  EXPECT_EQ(State(), 32);
}

// A quit is taken at once even while a transition waits for loading work
// that may never come (here a loader held up behind the frame's lock): the
// loaders are cancelled instead of waited for, and the quit saves as every
// quit does.
TEST_F(FlowTest, QuitDuringATransitionCancelsItsLoadingWorkAndQuits) {
  for (const int from : {10, 15, 20}) {
    SCOPED_TRACE(from);
    ResetFlow();
    std::filesystem::remove_all("system");
    SetTransition(g_Transition, from, from == 15 ? 24 : 3, 0, 1, 1);
    g_Transition.phase = kPhaseLoadingHold;
    g_GameState = GameState::Transition;
    StartStgLoad();
    g_QuitRequested = 1;
    UpdateFrame();  // as outside a transition: finished within the frame
    EXPECT_EQ(State(), 32);
    EXPECT_TRUE(std::filesystem::is_regular_file(kSystemFilePath));
    // The loader gets the lock only now, finds itself cancelled and ends
    // without reporting its work.
    g_UpdateLock.unlock();
    WaitForLoaderThreads();
    g_UpdateLock.lock();
    EXPECT_EQ(g_StgLoaded, 0);
  }
}

// With no page to show, the pre-stage novel ends before its first frame;
// the stage's pictures must still be loaded, or the loading behind the wipe
// (or the quality-3 loading state) waits for them for ever.
TEST_F(FlowTest, PreStageNovelWithoutAPageStillStartsTheStageLoad) {
  for (const int quality : {0, 3}) {
    SCOPED_TRACE(quality);
    ResetFlow();
    g_QualityLevel = quality;
    g_GameState = GameState::PreStageNovel;
    g_NovelActive = 0;
    UpdateFrame();
    EXPECT_EQ(State(), quality == 3 ? 10 : 29);
    g_UpdateLock.unlock();
    WaitForLoaderThreads();
    g_UpdateLock.lock();
    EXPECT_EQ(g_StgLoaded, 1);
  }
}

TEST_F(FlowTest, QuitDuringATransitionWithoutLoadingIsTakenAtOnce) {
  SetTransition(g_Transition, 13, 17, 0, 1, 0);
  g_GameState = GameState::Transition;
  g_QuitRequested = 1;
  UpdateFrame();
  EXPECT_EQ(State(), 32);
}

// The end-of-game menu fades in and its replay prompt fades in by the
// update alone: undrawn, and with every frame drawn twice, the menu takes
// the replay choice on the same frame and the prompt takes a name on the
// same frame; drawing moves none of it.
TEST_F(FlowTest, EndOfGameMenuAndPromptStepTheSameDrawnOrNot) {
  struct Run {
    int chosen = 0;
    int named = 0;
  };
  const auto play = [](int draws) {
    static DeviceContext context;
    static RenderResources resources;
    ChangeState(GameState::AfterGameMenu, 2, 1);
    Run run;
    for (int f = 1; f <= 400 && run.named == 0; ++f) {
      if (run.chosen == 0) g_ActionFlags->flags[0] = 1;
      UpdateFrame();
      if (run.chosen == 0 && g_Replay.promptMode == 1) run.chosen = f;
      if (run.named == 0 && g_Replay.promptMode == 2) run.named = f;
      const float fade = g_FadeInStep;
      const int mode = g_Replay.promptMode;
      const float alpha = g_Replay.promptColour[3];
      for (int d = 0; d < draws; ++d) {
        DrawGameOverMenu(context, resources);
        DrawReplaySavePrompt(context, resources);
      }
      EXPECT_EQ(g_FadeInStep, fade) << "frame " << f;
      EXPECT_EQ(g_Replay.promptMode, mode) << "frame " << f;
      EXPECT_EQ(g_Replay.promptColour[3], alpha) << "frame " << f;
    }
    g_Replay.promptMode = 0;
    return run;
  };
  g_NoNovelMode = 1;
  const Run undrawn = play(0);
  const Run drawn = play(2);
  EXPECT_EQ(undrawn.chosen, 100);
  EXPECT_EQ(drawn.chosen, undrawn.chosen);
  EXPECT_GT(undrawn.named, undrawn.chosen + 90);
  EXPECT_EQ(drawn.named, undrawn.named);
}

TEST_F(FlowTest, AfterGameDecisionBeforeItsDelayIsDropped) {
  g_GameState = GameState::AfterGameMenu;
  g_MenuCursor = 2;
  g_FadeInStep = 98;  // the frame steps it to 99
  g_ActionFlags->flags[0] = 1;
  UpdateFrame();
  EXPECT_EQ(g_FadeInStep, 99.0f);
  EXPECT_EQ(g_ActionFlags->flags[0], 0);
  EXPECT_EQ(g_Replay.promptMode, 0);
  UpdateFrame();  // faded in now; nothing was kept for later
  EXPECT_EQ(g_FadeInStep, 100.0f);
  EXPECT_EQ(g_Replay.promptMode, 0);
  // The replay choice opens the prompt first; once confirmed it saves.
  g_ActionFlags->flags[0] = 1;
  UpdateFrame();
  EXPECT_EQ(g_Replay.promptMode, 1);
  ReplayPromptSetMode(2, g_Replay);
  g_ActionFlags->flags[0] = 1;
  UpdateFrame();
  EXPECT_EQ(g_Replay.promptMode, 3);
  EXPECT_EQ(State(), 28);
  g_Replay.promptMode = 0;
}

// Runs a wipe (the update steps it, no device) until it hands over; a
// stage loader the wipe waits for is taken as done.
void FinishWipe() {
  for (int f = 0; f < 1000 && State() == 29; ++f) {
    UpdateFrame();
    if (g_Transition.loading && g_Transition.fromState == 20) g_StgLoaded = 1;
  }
}

// A run without novels goes from a stage's result through the next stage's
// title into that stage; with novels the result opens the interlude first.
TEST_F(FlowTest, AResultLeadsThroughTheNextStagesTitleIntoIt) {
  g_NoNovelMode = 1;
  g_RunContinues = 1;
  g_Stage = 2;
  g_HighestStage = 1;
  g_GameState = GameState::StageResult;
  ResultClosed();
  UpdateFrame();
  EXPECT_EQ(g_Transition.targetState, 20);
  EXPECT_EQ(g_Stage, 3);
  EXPECT_EQ(g_HighestStage, 2);
  FinishWipe();
  ASSERT_EQ(State(), 20);
  g_StateCounter = 200;  // the title has been shown
  UpdateFrame();
  EXPECT_EQ(g_Transition.targetState, 3);
  FinishWipe();
  EXPECT_EQ(State(), 3);
  EXPECT_EQ(g_Stage, 3);
  EXPECT_EQ(g_StageFrame, 0);
  EXPECT_EQ(g_PlayerAlive, 1);

  ResetFlow();
  g_RunContinues = 1;
  g_Stage = 2;
  g_GameState = GameState::StageResult;
  ResultClosed();
  UpdateFrame();
  EXPECT_EQ(g_Transition.targetState, 7);
  EXPECT_EQ(g_AdvLoadKind, 21);
  g_AdvLoaded = 1;  // the interlude's pages are in
  FinishWipe();
  ASSERT_EQ(State(), 7);
  EXPECT_EQ(g_Stage, 3);
  g_NovelActive = 0;  // read
  UpdateFrame();
  EXPECT_EQ(g_Transition.targetState, 20);
  FinishWipe();
  EXPECT_EQ(State(), 20);
}

bool SystemFileWritten() { return access("./system/system.bin", F_OK) == 0; }

// The result of a stage of a no-novel game closes: on to the next stage.
// Closes a no-novel stage's result in the program as it stands.
void CloseTheStageResult(bool replay) {
  g_NoNovelMode = 1;
  g_RunContinues = 1;
  g_ReplayPlaying = replay ? 1 : 0;
  ResultClosed();
  g_GameState = GameState::StageResult;
  UpdateFrame();
}

void CloseANoNovelStageResult(bool replay) {
  ResetFlow();
  CloseTheStageResult(replay);
}

TEST_F(FlowTest, StageResultDuringReplayWritesNoSaveBelowQualityThree) {
  CloseANoNovelStageResult(true);
  EXPECT_EQ(State(), 29);
  EXPECT_FALSE(SystemFileWritten());
  CloseANoNovelStageResult(false);
  EXPECT_TRUE(SystemFileWritten());
}

// A stage clear saves the progress and the cards. One that cannot write
// them keeps the old files whole and tells the player once per file, not at
// every clear; one that can says nothing.
TEST_F(FlowTest, AStageClearThatCannotSaveTellsThePlayerOncePerFile) {
  // As a fresh program starts: nothing found unreadable or told yet.
  ResetSaveRecordToInitialValues();
  std::vector<plat::MessageBoxRecord> boxes;
  plat::SetMessageBoxHandler([&boxes](const plat::MessageBoxRecord& box) { boxes.push_back(box); });
  CloseANoNovelStageResult(false);
  EXPECT_TRUE(boxes.empty());
  const std::vector<std::string> files = {kSystemFilePath, kArcanaFilePath};
  std::vector<plat::test::Bytes> before;
  for (const std::string& file : files) {
    before.push_back(plat::test::ReadFileBytes(file));
    ASSERT_FALSE(before.back().empty()) << file;
    std::filesystem::create_directory(file + ".tmp");
  }
  const std::int32_t continues = g_ContinueCount;
  const ArcanaCard card = g_ArcanaCards[2];
  for (int clear = 0; clear < 3; ++clear) {
    // Progress that changes both files.
    g_ContinueCount = continues + 10 + clear;
    g_ArcanaCards[2].pieces = 10 + clear;
    CloseTheStageResult(false);
    EXPECT_EQ(State(), 29);
  }
  plat::SetMessageBoxHandler({});
  ResetSaveRecordToInitialValues();
  g_ContinueCount = continues;
  g_ArcanaCards[2] = card;
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(plat::test::ReadFileBytes(files[i]), before[i]) << files[i];
  }
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, plat::Cp932ToUtf8("セーブデータ(system/system.bin)の書き込みに失敗しました"));
  EXPECT_EQ(boxes[1].text, plat::Cp932ToUtf8("アルカナデータ(system/MinorArcanaData.bin)の書き込みに失敗しました"));
  for (const plat::MessageBoxRecord& box : boxes) EXPECT_EQ(box.caption, "error");
}

// The quit saves the progress; one that cannot tells the player as the game
// ends, whether or not an earlier failed save of the run was told.
TEST_F(FlowTest, AQuitThatCannotSaveTheProgressTellsThePlayerAsTheGameEnds) {
  const std::string written = plat::Cp932ToUtf8("セーブデータ(system/system.bin)の書き込みに失敗しました");
  for (const bool toldBefore : {false, true}) {
    SCOPED_TRACE(toldBefore ? "a failed save told earlier in the run" : "the first failed save of the run");
    ResetSaveRecordToInitialValues();
    std::filesystem::remove(kSystemFilePath);
    std::filesystem::create_directories(std::string(kSystemFilePath) + ".tmp");
    std::vector<plat::MessageBoxRecord> boxes;
    plat::SetMessageBoxHandler([&boxes](const plat::MessageBoxRecord& box) { boxes.push_back(box); });
    if (toldBefore) {
      ASSERT_FALSE(g_SaveData.WriteSystemFile());
      TellSaveFailed(SaveFile::System);
      ASSERT_EQ(boxes.size(), 1u);
    }
    g_GameState = GameState::Quitting;
    UpdateFrame();
    plat::SetMessageBoxHandler({});
    std::filesystem::remove(std::string(kSystemFilePath) + ".tmp");
    EXPECT_EQ(g_GameState, GameState::Finished);
    EXPECT_FALSE(std::filesystem::exists(kSystemFilePath));
    ASSERT_EQ(boxes.size(), toldBefore ? 2u : 1u);
    EXPECT_EQ(boxes.back().text, written);
    EXPECT_EQ(boxes.back().caption, "error");
  }
  ResetSaveRecordToInitialValues();
}

// The boss title card holds the field while it runs: it steps with the
// frame's update, drawn or not, where the field is shown, and not elsewhere.
TEST_F(FlowTest, TheBossTitleCardStepsWithTheUpdateWithoutADraw) {
  g_Stage = 1;
  g_GameState = GameState::BossWarning;
  g_StateCounter = 0;
  ResetBossTitleCard();
  g_BossTitleCardState = 128;
  for (int f = 0; f < 40; ++f) UpdateFrame();
  EXPECT_EQ(State(), 6);
  EXPECT_EQ(g_BossTitleCardState, 10);
  EXPECT_EQ(g_BossTitleCardInCount, 24);
  EXPECT_EQ(g_BossTitleCardOutCount, 64);
  // Off the field (the title screen) it waits.
  ResetBossTitleCard();
  g_GameState = GameState::Title;
  g_BossTitleCardState = 128;
  UpdateFrame();
  EXPECT_EQ(g_BossTitleCardState, 128);
  ResetBossTitleCard();
}

TEST_F(FlowTest, PlayFramesKeepTheLastActionsAndLatchDecideWhilePaused) {
  g_GameState = GameState::BossWarning;
  g_StateCounter = 0;
  g_ActionFlags->flags[2] = 1;
  g_ActionFlags->flags[7] = 1;
  UpdateFrame();
  EXPECT_EQ(g_PrevActionFlags[2], 1);
  EXPECT_EQ(g_PrevActionFlags[7], 0);  // only entries 0..6 are kept
  for (int k = 0; k < kActionCount; ++k) EXPECT_EQ(g_ActionFlags->flags[k], 0) << k;
  // Paused with the fade over: decide is latched.
  g_Paused = 1;
  g_PauseFade = 0;
  g_ActionFlags->flags[0] = 1;
  UpdateFrame();
  EXPECT_EQ(g_PauseDecideLatch, 1u);
  // While the pause fades the fade steps toward 0, and the latch follows
  // the button: a frame without it opens the latch, one with it closes it.
  g_PauseFade = 5;
  g_ActionFlags->flags[0] = 0;
  UpdateFrame();
  EXPECT_EQ(g_PauseFade, 4);
  EXPECT_EQ(g_PauseDecideLatch, 0u);
  g_KeyState[plat::key::Z] = 0x80;
  UpdateFrame();
  EXPECT_EQ(g_PauseFade, 3);
  EXPECT_EQ(g_PauseDecideLatch, 1u);
  g_KeyState[plat::key::Z] = 0;
  g_Paused = 0;
}

TEST_F(FlowTest, NoNovelStageWaitsForItsTexturesBeforeReadingTheTable) {
  g_NoNovelMode = 1;
  g_GameState = GameState::StageTitle;
  g_StateCounter = 200;
  UpdateFrame();  // the loader is started and the wipe begins
  ASSERT_EQ(State(), 29);
  ASSERT_EQ(g_ArcanaCardsLoaded, 1);
  for (int f = 0; f < 20; ++f) {
    UpdateFrame();
    ASSERT_EQ(g_Transition.loading, 1) << f;
  }
  g_StgLoaded = 1;  // the loader thread is done
  for (int f = 0; f < 10 && g_Transition.loading; ++f) UpdateFrame();
  EXPECT_EQ(g_Transition.loading, 0);
  EXPECT_EQ(g_ArcanaCardsLoaded, 0);
}

}  // namespace
