// Test support for the game flow: the globals, pools and input records as
// a fresh game has them, in a scratch folder (quitting and the stage result
// write ./system), with the update lock held as in the frame tick.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "core/asset_loader.h"
#include "core/command_input.h"
#include "core/globals.h"
#include "core/input_devices.h"
#include "core/trig_table.h"
#include "flow/transition.h"
#include "platform/test_files.h"
#include "records/replay.h"
#include "sound/sound_manager.h"
#include "world/enemy_table_file.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

namespace flow_test {

inline void ResetFlow() {
  ResetGlobalsToInitialValues();
  // What game set-up gives every stage: the angle tables and the pools.
  BuildTrigTables();
  CreateGamePools();
  g_Paused = 0;
  g_PauseFade = 0;
  g_StageFrame = 0;
  g_ReplayPlaying = 0;
  RestartReplayRecorder(0);
  g_NoNovelMode = 0;
  g_PracticeMode = 0;
  g_RunContinues = 0;
  g_SelectPhase = 1;
  g_BgmCaptionTimer = 0;
  g_FadeInStep = 0;
  g_StartAtBoss = 0;
  g_StgLoaded = g_AdvLoaded = g_ArcanaCardsLoaded = g_EnemyTableLoaded = 0;
  g_Transition = Transition{};
  g_QuitRequested = 0;
  g_VoiceOff = 1;  // no voice files are read in these tests
  g_BgmOff = 1;
}

// The flow's state as a number.
inline int State() { return static_cast<int>(g_GameState); }

// Runs the flow in a scratch folder: quitting writes ./system/system.bin.
class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Entered());
    ResetFlow();
    // As in the frame tick: the loader threads the flow starts set their
    // flags under this lock, so they cannot move the flags under a test.
    g_UpdateLock.lock();
  }
  void TearDown() override {
    CancelLoaderThreads();
    g_UpdateLock.unlock();
    WaitForLoaderThreads();
    DestroyAllPools();
    FreeTrigTables();
  }
  plat::test::ScratchFolder scratch_;
};

}  // namespace flow_test
