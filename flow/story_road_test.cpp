// A story game from its difficulty choice through stage 1's scenes to the
// stage, through the boss's scenes to the result and on to the next
// stage's interlude, and the last stage on to the ending: every frame updated and drawn as the frame tick does,
// with the generated pack's scripts and pictures and the loader threads
// running beside it, Z held all the way.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "core/asset_loader.h"
#include "core/command_input.h"
#include "flow/draw_dispatch.h"
#include "flow/game_state_machine.h"
#include "flow/transition.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/input_devices.h"
#include "enemy/enemy_task.h"
#include "records/save_data.h"
#include "frontend/ending.h"
#include "frontend/screen_test_fixture.h"
#include "novel/story_scenes.h"
#include "platform/clock.h"
#include "platform/key_codes.h"
#include "world/enemy_table_file.h"
#include "stage/game_setup.h"
#include "stage/stage_start.h"
#include "world/stage_state.h"
#include "stage/stage_textures.h"
#include "world/task_pools.h"
#include "tools/story_texts.h"
#include "flow/story_pages_test_support.h"

namespace {

using story_pages::AddScene;
using story_pages::PageWatcher;
using story_pages::ScriptLines;
using story_pages::SeenPage;

class StoryRoad : public frontend_test::ScreenTest {
 protected:
  void SetUp() override {
    frontend_test::ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    HandOverTransitionResources(context_, resources_);
    CreateGamePools();
    g_ChildEnemyRecords.assign(kChildEnemyRecordCount, Enemy{});
    for (auto* layout : {&g_NearLayout, &g_MiddleLayout, &g_FarLayout}) layout->fill(1);
    g_SaveData.ApplyDefaultHeroineParams();
    std::memset(g_KeyState, 0, sizeof g_KeyState);
    std::memset(&g_JoyState, 0, sizeof g_JoyState);
    ClearCommandRecords();
    g_VoiceOff = g_SoundEffectsOff = g_BgmOff = 1;
    SelectedHeroine() = 1;
    SelectedArsMagnaVariant() = 1;
    g_Difficulty = 1;
    g_Stage = 1;
    g_NoNovelMode = 0;
    g_PracticeMode = 0;
    g_RunContinues = 0;
  }

  void TearDown() override {
    g_EndingSeen = 0;  // a player who has not seen it, for the tests after
    CancelLoaderThreads();
    WaitForLoaderThreads();
    std::memset(g_KeyState, 0, sizeof g_KeyState);
    ClearLetters();
    DeleteAllNovelPages();
    ReleaseAdvTextures();
    ResetStageTasks();
    ReleaseStageTextures();
    DestroyAllPools();
    g_ChildEnemyRecords.clear();
    g_StageEnemyTable.clear();
    g_StageEnemyCount = 0;
    SetTransitionResources(TransitionResources{});
    g_Transition = Transition{};
    frontend_test::ScreenTest::TearDown();
  }

  // One tick: the update and the frame's drawing under the lock; then, as
  // the frame tick waits for the next frame to be due, the loader threads
  // have the lock for a while. The field in play is only updated, as in the
  // whole-run tests (its drawing is theirs and the field tests').
  void Tick() {
    {
      std::lock_guard<decltype(g_UpdateLock)> hold(g_UpdateLock);
      UpdateFrame();
      const GameState s = g_GameState;
      if (s != GameState::StagePlay && s != GameState::BossBattle && s != GameState::BossWarning) Render();
    }
    plat::SleepMs(1);
  }
};

TEST_F(StoryRoad, StageOneScenesTheStageTheBossScenesAndTheResult) {
  ChangeState(GameState::DifficultySelect, 0, 1);
  g_SelectPhase = 7;  // the difficulty is chosen
  // The stage's waves are the whole-run tests' business: this road starts
  // the stage at its boss, as the stage select's option does.
  g_StartAtBoss = 1;
  g_KeyState[plat::key::Z] = 0x80;

  std::vector<int> states = {CurrentState()};
  PageWatcher watcher;
  for (int frame = 0; frame < 20000; ++frame) {
    Tick();
    const int s = CurrentState();
    if (states.back() != s) states.push_back(s);
    watcher.Look();
    // The heroine's hits, each form's life at once.
    if (s == static_cast<int>(GameState::BossBattle) && !g_BossList->Empty()) {
      auto* boss = static_cast<EnemyTask*>(g_BossList->First());
      if (boss->definition != nullptr) boss->definition->durability = 0.0f;
    }
    // On to the second stage's interlude, and its first page shown.
    if (g_Stage == 2 && s == 7 && LetterRunning()) break;
  }

  const std::vector<int> road = {19, 29, 7, 29, 20, 29, 9, 29, 3, 4, 6, 5, 30, 21, 29, 7};
  EXPECT_EQ(states, road);

  // Every page of every scene, in order, in the state that shows it.
  std::vector<SeenPage> expected;
  AddScene(expected, 7, packtool::SceneKind::Interlude, 1, 1);
  AddScene(expected, 9, packtool::SceneKind::Stage, 1, 1);
  AddScene(expected, 4, packtool::SceneKind::BeforeBoss, 1, 1);
  AddScene(expected, 30, packtool::SceneKind::AfterBoss, 1, 1);
  AddScene(expected, 7, packtool::SceneKind::Interlude, 1, 2, 1);
  const std::vector<SeenPage>& pages = watcher.pages;
  ASSERT_EQ(pages.size(), expected.size());
  for (std::size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pages[i].state, expected[i].state);
    EXPECT_EQ(pages[i].stage, expected[i].stage);
    EXPECT_EQ(pages[i].index, expected[i].index);
    EXPECT_EQ(pages[i].line, expected[i].line);
  }
  EXPECT_EQ(g_Stage, 2);
  // The front end kept only the heroine select's stands: every stand a
  // scene draws is one its own loader brought in.
  EXPECT_EQ(watcher.unloadedStands, std::vector<std::string>{});
}

// The last stage of a story game: its scenes, its boss beaten, the result,
// then the ending's scene and the ending itself, and the end-of-game menu.
// This player has seen the ending before, so Z held skips the roll.
TEST_F(StoryRoad, LastStageBossBeatenLeadsThroughTheEndingSceneToTheEnding) {
  g_Stage = 6;
  g_EndingSeen = 1;
  ChangeState(GameState::DifficultySelect, 0, 1);
  g_SelectPhase = 7;
  g_StartAtBoss = 1;
  g_KeyState[plat::key::Z] = 0x80;

  std::vector<int> states = {CurrentState()};
  PageWatcher watcher;
  bool rollStarted = false;
  for (int frame = 0; frame < 30000; ++frame) {
    Tick();
    const int s = CurrentState();
    if (states.back() != s) states.push_back(s);
    watcher.Look();
    if (s == static_cast<int>(GameState::Ending) && g_EndingPhase == 3 && g_StaffRollFrame == 1) {
      rollStarted = true;
    }
    // The last boss lives in a list of its own.
    if (s == static_cast<int>(GameState::BossBattle) && !g_SixthBossList->Empty()) {
      auto* boss = static_cast<EnemyTask*>(g_SixthBossList->First());
      if (boss->definition != nullptr) boss->definition->durability = 0.0f;
    }
    if (s == static_cast<int>(GameState::AfterGameMenu)) break;
  }

  ASSERT_GE(states.size(), 4u);
  // From the boss's scene on: the result, the wipe into the ending's
  // scene, the ending and the menu over its last picture.
  const std::vector<int> tail(states.end() - 6, states.end());
  EXPECT_EQ(tail, (std::vector<int>{30, 21, 29, 7, 26, 28}));
  EXPECT_EQ(g_Stage, 7);
  EXPECT_TRUE(rollStarted);
  std::vector<SeenPage> endingPages;
  for (const SeenPage& page : watcher.pages) {
    if (page.state == 7 && page.stage == 7) endingPages.push_back(page);
  }
  const std::vector<std::string> lines = ScriptLines(packtool::SceneKind::Ending, 1, 7);
  ASSERT_EQ(endingPages.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(endingPages[i].line, lines[i]) << i;
  EXPECT_EQ(g_EndingPhase, 4);
  EXPECT_EQ(watcher.unloadedStands, std::vector<std::string>{});
}

}  // namespace
