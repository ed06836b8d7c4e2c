// Tests of whole games: the program starts once per test in a scratch
// folder of its own and ends with it, as whole_run's games need.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "core/asset_loader.h"
#include "flow/transition.h"
#include "flow/whole_run_test_support.h"
#include "frontend/screen_test_fixture.h"
#include "platform/test_files.h"
#include "records/replay.h"

namespace whole_run {

// The program over `Base`'s set-up, ended before `Base` is taken down; the
// stage's pictures and the screen change's resources a drawn game made are
// let go with it.
template <class Base>
class ProgramOver : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    if (this->HasFatalFailure()) return;
    ASSERT_TRUE(scratch_.Entered());
    StartProgram();
  }
  void TearDown() override {
    EndProgram();
    ReleaseStgTextureSets();
    RestartReplayRecorder(0);
    SetTransitionResources(TransitionResources{});
    g_Transition = Transition{};
    Base::TearDown();
  }
  plat::test::ScratchFolder scratch_;
};

// No screen: the globals have their first values before the program, as a
// program starting has them whatever the test before left (a quit requested,
// a finished state), and go back to them after it.
class NoScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGlobalsToInitialValues(); }
  void TearDown() override { ResetGlobalsToInitialValues(); }
};

// Whole games played without a device.
using ProgramTest = ProgramOver<NoScreenTest>;
// Whole games drawn on the headless screen.
using DrawnProgramTest = ProgramOver<frontend_test::ScreenTest>;

// The same with the screen changes drawn as start-up readies them: the
// wipes draw with the device and the loading screen is ready. The program
// ends from the title menu, where no game goes on.
class WipedProgramTest : public DrawnProgramTest {
 protected:
  void SetUp() override {
    DrawnProgramTest::SetUp();
    if (HasFatalFailure()) return;
    HandOverTransitionResources(context_, resources_);
    InitLoadingScreen();
    std::memset(g_KeyState, 0, sizeof g_KeyState);
  }
  void TearDown() override {
    CancelLoaderThreads();
    WaitForLoaderThreads();
    ReleaseLoadingCaptionTextures();
    std::memset(g_KeyState, 0, sizeof g_KeyState);
    g_QualityLevel = 0;
    ChangeState(GameState::TitleMenu, 0, 1);
    DrawnProgramTest::TearDown();
  }
};

// A game at its result, or after it, left as the player leaves it: the
// end-of-game menu, once it has faded in, down to its title row and decided;
// the title menu comes.
inline void LeaveByTheEndOfGameMenusTitleRow() {
  for (int f = 0; f < 4000 && g_GameState != GameState::AfterGameMenu; ++f) GameFrame();
  ASSERT_EQ(g_GameState, GameState::AfterGameMenu);
  for (int f = 0; f < 200 && g_FadeInStep < 100; ++f) GameFrame();
  HoldThenLetGo(plat::key::Down, 4);
  ASSERT_EQ(g_MenuCursor, 1);
  HoldThenLetGo(plat::key::Z, 2);
  for (int f = 0; f < 400 && g_GameState != GameState::TitleMenu; ++f) GameFrame();
  ASSERT_EQ(g_GameState, GameState::TitleMenu);
}

// Saves the recording as at the end of a game, under `name`.
inline void SaveAs(const char* name) {
  std::memcpy(g_Replay.header.name, name, 4);
  ASSERT_TRUE(SaveReplay(g_Replay));
}

}  // namespace whole_run
