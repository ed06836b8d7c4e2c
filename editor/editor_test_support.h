// Test support for the editor: the stage enemy pools, an edit page and the
// registered slots as editor mode makes them, and the editor's values at
// their start-up settings.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/globals.h"
#include "editor/editor_state.h"
#include "enemy/stage_enemy_test_support.h"
#include "platform/message_box.h"
#include "platform/test_files.h"
#include "stage/game_setup.h"
#include "stage/live_enemies.h"

class EditorTest : public StageEnemyTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Entered());
    StageEnemyTest::SetUp();
    g_BgmOff = 1;  // no sound device in these tests
    ResetEditorValues();
    g_EditorMode = 1;
    g_Stage = 1;
    Enemy blank;
    blank.Reset();
    g_EditPage.assign(kEditPageSize, blank);
    g_RegisteredEnemies.assign(520, blank);
    g_GameState = GameState::EditorEdit;
    g_MenuColumn = 1;
    g_MenuCursor = 0;
    plat::SetMessageBoxHandler([this](const plat::MessageBoxRecord& r) { messages_.push_back(r.text); });
  }
  void TearDown() override {
    plat::SetMessageBoxHandler({});
    for (TaskList* list : EnemyKindLists()) {
      if (list != nullptr) list->Clear();
    }
    g_EditPage.clear();
    g_RegisteredEnemies.clear();
    ResetEditorValues();
    StageEnemyTest::TearDown();
  }

  static Enemy& Page(int r) { return g_EditPage[static_cast<std::size_t>(r)]; }
  static Enemy& Slot(int r) { return g_RegisteredEnemies[static_cast<std::size_t>(r)]; }

  // Spawn times of the live enemies in spawn-time order.
  static std::vector<int> LiveTimes() {
    std::vector<int> times;
    for (Task* t : LiveEnemiesBySpawnTime()) times.push_back(RecordOfEnemy(t)->spawnTime);
    return times;
  }

  plat::test::ScratchFolder scratch_;  // the editor's files and the saves land here
  std::vector<std::string> messages_;
};
