// The editor's three pages drawn through the state draw dispatch, compared
// with their golden pictures.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/heroine_choice.h"
#include "core/state_commands.h"
#include "core/input_devices.h"
#include "editor/edit_page.h"
#include "editor/editor_state.h"
#include "enemy/stage_enemies.h"
#include "records/save_data.h"
#include "frontend/screen_test_fixture.h"
#include "platform/test_files.h"
#include "stage/game_setup.h"
#include "stage/live_enemies.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

namespace {

class EditorPagesTest : public frontend_test::ScreenTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Entered());
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    // The editor's labels are made only in editor mode.
    ReleaseUiTextTextures();
    g_EditorMode = 1;
    BuildUiTextTextures(context_.Get());
    ResetEditorValues();
    Enemy blank;
    blank.Reset();
    g_EditPage.assign(kEditPageSize, blank);
    g_RegisteredEnemies.assign(520, blank);
    TaskList** lists[6] = {&g_EnemyTypeAList, &g_EnemyTypeBList, &g_EnemyTypeCList,
                           &g_EnemyTypeDList, &g_EnemyTypeEList, &g_EnemyTypeFList};
    const int sizes[6] = {sizeof(EnemyTypeA), sizeof(EnemyTypeB), sizeof(EnemyTypeC),
                          sizeof(EnemyTypeD), sizeof(EnemyTypeE), sizeof(EnemyTypeF)};
    for (int k = 0; k < 6; ++k) {
      pools_.push_back(std::make_unique<TaskList>(sizes[k], 30));
      *lists[k] = pools_.back().get();
    }
    g_ChildEnemyRecords.assign(kChildEnemyRecordCount, Enemy{});
    for (int i = 0; i < 16; ++i) g_EditorButtonMap[i] = static_cast<std::uint8_t>(i + 1);
  }
  void TearDown() override {
    for (auto& pool : pools_) pool->Clear();
    for (TaskList** list : {&g_EnemyTypeAList, &g_EnemyTypeBList, &g_EnemyTypeCList, &g_EnemyTypeDList,
                            &g_EnemyTypeEList, &g_EnemyTypeFList}) {
      *list = nullptr;
    }
    pools_.clear();
    g_ChildEnemyRecords.clear();
    g_EditPage.clear();
    g_RegisteredEnemies.clear();
    for (int i = 0; i < 16; ++i) g_EditorButtonMap[i] = static_cast<std::uint8_t>(i);
    ResetEditorValues();
    g_EditorMode = 0;
    ScreenTest::TearDown();
  }
  void RenderPage() {
    plat::GraphicsDevice* d = context_.Get();
    ASSERT_EQ(d->BeginScene(), plat::Result::Ok);
    d->Clear(0xFF000000u);
    DrawGameState(context_, resources_);
    d->EndScene();
  }
  // Full size: the editor's 20-pixel glyphs do not survive halving.
  void ExpectPage(const std::string& name) {
    plat::Image frame;
    ASSERT_TRUE(context_.Get()->ReadBackBuffer(frame));
    const plat::GoldenResult r = plat::CompareWithGolden(frame, plat::SourcePath("editor/testdata/" + name + ".png"), 4);
    EXPECT_TRUE(r.ok) << r.message;
  }
  static Enemy& Page(int r) { return g_EditPage[static_cast<std::size_t>(r)]; }
  plat::test::ScratchFolder scratch_;  // a state change saves the card file here
  std::vector<std::unique_ptr<TaskList>> pools_;
};

// View 0 of record 12: the record column with a blue colour letter and a
// return fire, action ③ with its curve, and the command column; the link
// is on (pale text) and the cursor on the durability row.
TEST_F(EditorPagesTest, EditPageRecordView) {
  g_Stage = 3;
  g_Difficulty = 2;
  g_EditorRecord = 11;
  g_EditorAction = 2;
  g_EditorLink = -3;
  Enemy& e = Page(11);
  e.kind = 2;
  e.spawnTime = 123456;
  e.size = 10.0f;
  e.startX = 700.0f;
  e.startY = -40.0f;
  e.durability = 300.0f;
  e.attack = 12;
  e.arsMagnaDefence = 40;
  e.score = 1500;
  e.gaugeGain = 1.5f;
  e.colour = 3;
  e.eraseBullets = 2;
  e.returnFire = 1;
  e.returnFireKind = 3;
  e.actionEnabled[2] = 1;
  e.changeCondition[2] = 1;
  e.changeValue[2] = 120.0f;
  e.nextAction[2] = 6;
  e.stopDistance[2] = 30.0f;
  e.speed[2] = 250.0f;
  e.acceleration[2] = 25.0f;
  e.speedLimit[2] = 800.0f;
  e.moveShape[2][0] = 0;
  e.longRadius[2][0] = 12.5f;
  e.phaseAngle[2][0] = -4500.0f;
  e.moveTarget[2] = 0;
  e.targetX[2] = 320.0f;
  e.targetY[2] = 240.0f;
  g_EditorClearCount = 100;
  g_EditorTimeShift = -60;
  g_EditorStartFrame = 4368;
  g_EditorFarIndex = 3;
  g_FarLayout[2] = 7;
  g_MenuColumn = 1;
  g_MenuCursor = 5;
  ChangeState(GameState::EditorEdit, 5, 1);
  RenderPage();
  ExpectPage("edit_page_record");
}

// View 1, slot 2 of action ①: an even slot shows its fan, line and burst
// rows; the cursor on the split count.
TEST_F(EditorPagesTest, EditPageSlotView) {
  g_EditorRecord = 0;
  g_EditorFieldPage = 1;
  g_EditorSlot = 2;
  Enemy& e = Page(0);
  e.fireTime[0][2] = 60;
  e.bulletKind[0][2] = 4;
  e.bulletAttack[0][2] = 5;
  e.bulletCount[0][2] = 12;
  e.bulletSpeed[0][2] = 350.0f;
  e.bulletMoveShape[0][2][0] = 1;
  e.bulletMoveTarget[0][2] = 1;
  e.bulletTargetX[0][2] = 180.0f;
  e.bulletColour[0][2] = 5;
  e.warpCount[0][2] = 3;
  e.fanMode[0][2] = 1;
  e.fanAngle[0][2] = 450.0f;
  e.fanCount[0][2] = 8;
  e.lineMode[0][2] = 1;
  e.lineCount[0][2] = 3;
  e.burstInterval[0][2] = 4;
  e.splitMode[0][2] = 2;
  e.splitCount[0][2] = 6;
  ChangeState(GameState::EditorEdit, 14, 2);
  RenderPage();
  ExpectPage("edit_page_slot");
}

// The live enemies in spawn-time order (pool A first on a tie), the menu
// with its values, the cursor on the second list row.
TEST_F(EditorPagesTest, RegistrationPageList) {
  const int kinds[4] = {2, 0, 5, 1};
  const int times[4] = {300, 120, 120, 45};
  for (int i = 0; i < 4; ++i) {
    Enemy& e = g_RegisteredEnemies[static_cast<std::size_t>(i)];
    e.kind = static_cast<std::int8_t>(kinds[i]);
    e.spawnTime = times[i];
    e.startX = 640.0f + 10.0f * static_cast<float>(i);
    e.startY = -100.0f + 90.0f * static_cast<float>(i);
    MakeLiveEnemy(e);
  }
  g_Stage = 5;
  g_EditorDeleteIndex = 3;
  ChangeState(GameState::EditorRegister, 2, 1);
  g_ScreenPhase = 4;
  RenderPage();
  ExpectPage("register_page_list");
}

// 25 live enemies scrolled by ten with the right key: rows 011 to 025,
// the cursor on the menu's delete row.
TEST_F(EditorPagesTest, RegistrationPageListScrolled) {
  for (int i = 0; i < 25; ++i) {
    Enemy& e = g_RegisteredEnemies[static_cast<std::size_t>(i)];
    e.kind = static_cast<std::int8_t>(i % 6);
    e.spawnTime = 100 + 10 * i;
    e.startX = 640.0f;
    e.startY = static_cast<float>(8 * i);
    MakeLiveEnemy(e);
  }
  g_Stage = 2;
  g_EditorDeleteIndex = 12;
  ChangeState(GameState::EditorRegister, 2, 2);
  for (int i = 0; i < 10; ++i) OnCommandRight();
  ASSERT_EQ(g_MenuColumn, 2);
  RenderPage();
  ExpectPage("register_page_list_scrolled");
}

// The second heroine's parameters with her second special; the cursor on
// the menu's save row.
TEST_F(EditorPagesTest, RegistrationPageHeroine) {
  g_SaveData.ApplyDefaultHeroineParams();
  ParamsToEditUnits(g_SaveData.heroineParams);
  SelectedHeroine() = 2;
  SelectedArsMagnaVariant() = 0;
  g_EditorRegisterView = 1;
  ChangeState(GameState::EditorRegister, 5, 2);
  RenderPage();
  ExpectPage("register_page_heroine");
  SelectedHeroine() = 1;
}

// Button 5 carries the +100 command and button 3 the one it had; the
// cursor on the exit.
TEST_F(EditorPagesTest, ButtonPage) {
  g_EditorButtonMap[2] = 5;
  g_EditorButtonMap[4] = 3;
  ChangeState(GameState::EditorButtonPage, 11, 0);
  RenderPage();
  ExpectPage("button_page");
}

}  // namespace
