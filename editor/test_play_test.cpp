// Test play from the registration page: the stage runs on a table built
// from the live enemies and the page's special records, and the pause
// menu's QUIT brings the editor back with its live enemies.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/asset_loader.h"
#include "core/command_input.h"
#include "flow/play_menus.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/trig_table.h"
#include "editor/editor_commands.h"
#include "editor/editor_state.h"
#include "editor/page_operations.h"
#include "frontend/screen_test_fixture.h"
#include "platform/test_files.h"
#include "world/player_date.h"
#include "world/enemy_table_file.h"
#include "stage/game_setup.h"
#include "stage/live_enemies.h"
#include "stage/stage_textures.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

namespace {

class TestPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Entered());
    ResetGlobalsToInitialValues();
    ResetEditorValues();
    g_EditorMode = 1;
    g_BgmOff = g_VoiceOff = g_SoundEffectsOff = 1;  // no sound device here
    BuildTrigTables();
    CreateGamePools();
    g_ChildEnemyRecords.assign(kChildEnemyRecordCount, Enemy{});
    Enemy blank;
    blank.Reset();
    g_EditPage.assign(kEditPageSize, blank);
    g_RegisteredEnemies.assign(520, blank);
    g_StageEnemyTable.assign(520, blank);
    g_StageEnemyCount = 520;
    SelectedHeroine() = 1;
    SelectedArsMagnaVariant() = 1;
    g_GameState = GameState::EditorRegister;
  }
  void TearDown() override {
    DestroyAllPools();
    FreeTrigTables();
    g_ChildEnemyRecords.clear();
    g_EditPage.clear();
    g_RegisteredEnemies.clear();
    g_StageEnemyTable.clear();
    g_StageEnemyCount = 0;
    ResetEditorValues();
    SelectedHeroine() = 1;
    SelectedArsMagnaVariant() = 0;
    ResetGlobalsToInitialValues();
  }
  static Enemy& Page(int r) { return g_EditPage[static_cast<std::size_t>(r)]; }
  // The registration page's 開始.
  static void Start() {
    g_GameState = GameState::EditorRegister;
    g_MenuColumn = 2;
    g_MenuCursor = 1;
    EditorMenuCommand();
  }
  // The pause menu's QUIT.
  static void Quit() {
    g_Paused = 1;
    g_PlayerAlive = 1;
    g_MenuCursor = 2;
    ActionFlags decide{};
    decide.flags[0] = 1;
    ActionFlags* old = g_ActionFlags;
    g_ActionFlags = &decide;
    UpdatePauseMenu();
    g_ActionFlags = old;
  }
  plat::test::ScratchFolder scratch_;
};

TEST_F(TestPlayTest, StartsOnTheLiveEnemiesInPlayUnitsAndQuitReturnsToTheEditor) {
  const int kinds[3] = {2, 0, 0};
  const int times[3] = {300, 100, 200};
  for (int r = 0; r < 3; ++r) {
    Page(r).kind = static_cast<std::int8_t>(kinds[r]);
    Page(r).spawnTime = times[r];
    Page(r).size = 50.0f;
    Page(r).bulletColour[1][2] = 3;
    Page(r).startX = 700.0f;  // off the field: the stage's first frames leave them be
  }
  for (int r = 200; r < 210; ++r) Page(r).size = 20.0f;
  Page(210).size = 70.0f;  // stage 1 keeps ten special records
  g_EditorSpawnFirst = 1;
  g_EditorSpawnCount = 3;
  EditorSpawnRegistered();
  ASSERT_EQ(LiveEnemyCount(), 3);
  g_EditorStartFrame = 90;

  Start();
  EXPECT_EQ(g_GameState, GameState::StagePlay);
  EXPECT_EQ(g_NoNovelMode, 1);
  EXPECT_EQ(g_StageFrame, 90);
  std::vector<int> order;
  for (int i = 0; i < 4; ++i) order.push_back(g_StageEnemyTable[static_cast<std::size_t>(i)].spawnTime);
  EXPECT_EQ(order, (std::vector<int>{100, 200, 300, 1}));
  // One conversion for the table: sizes and the emitters' colours alike.
  EXPECT_EQ(g_StageEnemyTable[2].kind, 2);
  EXPECT_EQ(g_StageEnemyTable[2].size, 5.0f);
  EXPECT_EQ(static_cast<std::uint32_t>(g_StageEnemyTable[0].bulletColour[1][2]), 0xFF0000FFu);
  EXPECT_EQ(g_StageEnemyTable[500].size, 2.0f);
  EXPECT_EQ(g_StageEnemyTable[509].size, 2.0f);
  EXPECT_EQ(g_StageEnemyTable[510].size, 10.0f);  // not copied at stage 1
  // The page keeps its editing units.
  EXPECT_EQ(Page(200).size, 20.0f);

  Quit();
  EXPECT_EQ(g_GameState, GameState::EditorEdit);
  EXPECT_EQ(LiveEnemyCount(), 3);
  std::vector<int> live;
  for (Task* t : LiveEnemiesBySpawnTime()) live.push_back(RecordOfEnemy(t)->spawnTime);
  EXPECT_EQ(live, (std::vector<int>{100, 200, 300}));
  // The table's enemy records are back to blank for the next start.
  EXPECT_EQ(g_StageEnemyTable[0].spawnTime, 1);
}

// The same with the headless device and the build's pack, so that the
// pictures are made.
class TestPlayPicturesTest : public TestPlayTest {
 protected:
  void SetUp() override {
    TestPlayTest::SetUp();
    if (HasFatalFailure()) return;
    const std::filesystem::path pak = frontend_test::GeneratedPack();
    ASSERT_TRUE(std::filesystem::exists(pak)) << "build the data_pak target first: " << pak;
    oldRoot_ = PackRootName();
    ASSERT_TRUE(screen_.Open(pak.parent_path() / "data")) << "no headless device, or no UI font";
    opened_ = true;
  }
  void TearDown() override {
    if (opened_) {
      ReleaseStageTextures();
      FreeSoundBlobs();
      screen_.Close();
      SetPackRootName(oldRoot_);
    }
    TestPlayTest::TearDown();
  }
  HeadlessScreen screen_;
  std::string oldRoot_;
  bool opened_ = false;
};

// A test play after choosing another heroine or special swaps the
// heroine's set alone: hers is there, the one before is gone.
TEST_F(TestPlayPicturesTest, AnotherHeroineOrSpecialPlaysWithHerPictures) {
  g_Stage = 3;
  SelectedHeroine() = 1;
  SelectedArsMagnaVariant() = 1;
  Start();
  ASSERT_EQ(g_GameState, GameState::StagePlay);
  EXPECT_NE(g_HeroineNormalTextures[8], nullptr);
  EXPECT_NE(g_ArsMagnaBigCircleTextures[0], nullptr);
  Quit();
  ASSERT_EQ(g_GameState, GameState::EditorEdit);

  SelectedHeroine() = 2;
  Start();
  ASSERT_EQ(g_GameState, GameState::StagePlay);
  for (int i = 0; i < 8; ++i) EXPECT_NE(g_HeroineNormalTextures[i], nullptr) << i;
  EXPECT_NE(g_TargetLockTexture, nullptr);
  EXPECT_NE(g_ArsMagnaMeteorTextures[2], nullptr);
  // The first heroine's own pictures went with her set.
  EXPECT_EQ(g_HeroineNormalTextures[8], nullptr);
  EXPECT_EQ(g_ArsMagnaBigCircleTextures[0], nullptr);
  Quit();
  ASSERT_EQ(g_GameState, GameState::EditorEdit);

  SelectedArsMagnaVariant() = 0;
  Start();
  ASSERT_EQ(g_GameState, GameState::StagePlay);
  EXPECT_NE(g_HeroineNormalTextures[0], nullptr);
  EXPECT_NE(g_HeroineCutInTextures[3], nullptr);
  EXPECT_EQ(g_ArsMagnaMeteorTextures[0], nullptr);
}

}  // namespace
