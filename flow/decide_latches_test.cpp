// The screens that play, or a choice made on the field with the shot, leads
// to while the shot may still be held decide only on a press made once they
// take keys: the after-game menu, the ranking's name entry, the title menu
// and the replay list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/command_input.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/input_devices.h"
#include "flow/flow_test_fixture.h"
#include "flow/game_state_machine.h"
#include "flow/transition.h"
#include "flow/whole_run_test_fixture.h"
#include "frontend/ending.h"
#include "platform/key_codes.h"
#include "records/ranking.h"
#include "records/replay.h"
#include "world/player_date.h"
#include "world/stage_state.h"

namespace {

using flow_test::FlowTest;
using flow_test::State;

// The keys and the pad held for a frame: Z the shot key, S type C's other
// shot key, B both, J the pad's first button (the shot), K Z and that
// button, '.' nothing.
void Hold(char c) {
  std::memset(g_KeyState, 0, sizeof g_KeyState);
  std::memset(&g_JoyState, 0, sizeof g_JoyState);
  if (c == 'Z' || c == 'B' || c == 'K') g_KeyState[plat::key::Z] = 0x80;
  if (c == 'S' || c == 'B') g_KeyState[plat::key::S] = 0x80;
  if (c == 'J' || c == 'K') g_JoyState.rgbButtons[0] = 0x80;
}

// Each run starts as a program does, but for the pools, which a program
// makes once (and making them is most of a run's time under the
// sanitizers); no voice or music file is read.
void FreshProgram() {
  ResetGlobalsToInitialValues();
  g_VoiceOff = 1;
  g_BgmOff = 1;
}

// A screen and the choice made with the shot that leads to it.
struct Screen {
  const char* name;
  // The game on the frame before that choice; `n` numbers the run.
  void (*lead)(int n);
  // Whether the coming frame is the screen's first that takes keys.
  bool (*takesNext)();
  // Whether the screen has decided.
  bool (*decided)();
  // Its frames drawn, as the ending needs (it steps in its draw).
  bool drawn = false;
};

// The last stage's result closing: the after-game menu comes, its cursor
// on `row`.
void ResultClosing(int row) {
  g_NoNovelMode = 1;
  g_RunContinues = 0;
  ChangeState(GameState::StageResult, 0, 1);
  g_StateCounter = 10000;
  g_BgmCaptionTimer = 1;  // the closing fade's last step
  g_MenuCursor = row;
}

// Paused in play, the cursor on QUIT, the heroine out of the field so that
// the world stands.
void PausedOnQuit() {
  g_GameState = GameState::StagePlay;
  g_NoNovelMode = 1;
  g_PlayerAlive = 1;
  g_PlayerDate.position[1] = 600.0f;
  g_ContinuesLeft = 2;
  g_Paused = 1;
  g_MenuCursor = 2;
}

// The staff roll on its last frame of a first ending: the after-game menu
// comes over the closing picture.
void RollEnding(int) {
  g_NoNovelMode = 0;
  ChangeState(GameState::Ending, 0, 1);
  ZeroEndingCounters();
  g_EndingPhase = 3;
  g_StaffRollFrame = kRollLength - 1;
}

const Screen kScreens[] = {
    {"after-game menu, RETRY", [](int) { ResultClosing(0); },
     [] { return State() == 28 && g_FadeInStep >= 99.0f; }, [] { return State() != 28; }},
    {"after-game menu, QUIT", [](int) { ResultClosing(1); },
     [] { return State() == 28 && g_FadeInStep >= 99.0f; }, [] { return State() != 28; }},
    {"after-game menu after the ending", RollEnding, [] { return State() == 28 && g_FadeInStep >= 99.0f; },
     [] { return State() != 28; }, true},
    // The game-over menu's QUIT with a score that ranks: the name entry.
    {"ranking entry",
     [](int n) {
       SelectedHeroine() = 1;
       SelectedArsMagnaVariant() = 1;
       g_Difficulty = 2;
       g_PlayerDate.scoreBillions = n + 1;  // above every earlier run's
       g_GameState = GameState::StagePlay;
       g_PlayerAlive = 0;
       g_PlayerDate.position[1] = 500.0f;
       g_ContinuesLeft = 0;
       g_GameOverCounter = 1;  // faded in
       g_MenuCursor = 1;
     },
     [] { return State() == 22 && g_StateCounter >= 60; },
     [] { return State() == 29 && g_Transition.fromState == 22; }},
    // The pause menu's QUIT: the title menu.
    {"title menu", [](int) { PausedOnQuit(); }, [] { return State() == 13 && g_StateCounter >= 45; },
     [] { return State() == 13 && g_StateCounter >= 100; }},
    // The pause menu's QUIT while a replay plays: the replay list it was
    // chosen from.
    {"replay list",
     [](int) {
       if (AnyReplayExists() == 0) {
         RestartReplayRecorder(42);
         RecordReplayFrame(g_Replay);
         std::memcpy(g_Replay.header.name, "RPL", 4);
         ASSERT_TRUE(SaveReplay(g_Replay));
       }
       ListReplays(g_Replay);
       ASSERT_EQ(g_Replay.headerCount, 1);
       PausedOnQuit();
       g_ReplayPlaying = 1;
     },
     [] { return State() == 25; }, [] { return State() == 20; }},
};

// Each case makes the choice on its first frame with `lead` pressed, holds
// `fill` while the screen comes and waits, then `before` on the wait's last
// frames, then `menu` from the screen's first frame that takes keys. In
// these screens a held key or button is read once, then every 8 frames.
struct Case {
  const char* name;
  char lead;
  char fill;
  std::string before;
  std::string menu;
  int decidesAt;  // the menu's frame, or -1: no decision
};

TEST_F(FlowTest, TheScreensAfterAChoiceWithTheShotDecideOnlyOnAFreshPress) {
  const Case cases[] = {
      {"held through", 'Z', 'Z', "", std::string(60, 'Z'), -1},
      {"pad held through", 'J', 'J', "", std::string(60, 'J'), -1},
      {"type C's left shot held through", 'B', 'S', "", std::string(60, 'S'), -1},
      {"let go in the wait, pressed in it, held", 'Z', '.', std::string(10, 'Z'), std::string(60, 'Z'), -1},
      {"let go, pressed on the wait's last frame, held", 'Z', '.', "Z", std::string(60, 'Z'), -1},
      {"let go in the wait, pressed as it takes keys", 'Z', '.', "", "Z", 0},
      {"held through, let go, pressed", 'Z', 'Z', "", std::string(4, 'Z').append(10, '.').append("Z"), 14},
      {"pad held through, let go, pressed", 'J', 'J', "", std::string(4, 'J').append(10, '.').append("J"), 14},
      // Pressed in the wait's last ten frames: read on the first of them,
      // the eighth, then the menu's frame 6; a let-go and a press between
      // two reads count on the next.
      {"held from the wait, let go and pressed unread", 'Z', '.', std::string(10, 'Z'),
       std::string("ZZ.").append(10, 'Z'), 6},
      {"pad held from the wait, let go and pressed unread", 'Z', '.', std::string(10, 'J'),
       std::string("JJ.").append(10, 'J'), 6},
      {"both shots held, the right one let go and pressed", 'B', '.', std::string(10, 'B'),
       std::string("BBS").append(10, 'B'), 6},
      // A key and a pad button that send the same command have a latch
      // each: the one held from before eats no fresh press of the other.
      {"pad held from the wait, Z pressed", 'Z', '.', std::string(10, 'J'), std::string("JJJJ").append(10, 'K'), 6},
      {"Z held from the wait, the pad pressed", 'Z', '.', std::string(10, 'Z'), std::string("ZZZZ").append(10, 'K'),
       6},
      {"pad and Z held from the wait", 'Z', '.', std::string(10, 'K'), std::string(40, 'K'), -1},
      {"pad held from the wait, Z pressed in it", 'Z', '.', std::string(5, 'J').append(5, 'K'),
       std::string(40, 'K'), -1},
  };
  for (const Screen& screen : kScreens) {
    // The frames from the choice to the screen's first frame that takes keys.
    FreshProgram();
    screen.lead(0);
    auto frame = [&screen] {
      UpdateFrame();
      if (screen.drawn) whole_run::DrawScreensWithoutDevice();
    };
    Hold('Z');
    int wait = 1;
    frame();
    Hold('.');
    for (; wait < 1000 && !screen.takesNext(); ++wait) frame();
    ASSERT_TRUE(screen.takesNext()) << screen.name;
    int n = 0;
    for (const Case& c : cases) {
      const std::string name = std::string(screen.name) + ", " + c.name;
      ASSERT_GT(wait, static_cast<int>(c.before.size()) + 1) << name;
      const std::string keys = std::string(1, c.lead)
                                   .append(static_cast<std::size_t>(wait) - 1 - c.before.size(), c.fill)
                                   .append(c.before)
                                   .append(c.menu);
      FreshProgram();
      screen.lead(++n);
      int decided = -1;
      for (int f = 0; f < static_cast<int>(keys.size()); ++f) {
        if (f == wait) {
          ASSERT_TRUE(screen.takesNext()) << name;
        }
        Hold(keys[static_cast<std::size_t>(f)]);
        frame();
        if (screen.decided()) {
          // A decision in the wait shows as a frame before -1.
          decided = f < wait ? f - wait - 1 : f - wait;
          break;
        }
      }
      EXPECT_EQ(decided, c.decidesAt) << name;
    }
  }
  Hold('.');
}

// The road: one stage from the stage select, from its boss, the
// shot held through the boss's defeat, the result and the after-game menu.
// Held for 600 frames the menu picks nothing; let go and pressed, it takes
// its first row.
using HeldShotTest = whole_run::ProgramTest;
TEST_F(HeldShotTest, TheShotHeldThroughABossDefeatChoosesNothingAfterIt) {
  const whole_run::RunTrace run = whole_run::RecordRun(whole_run::BossClearedFromTheStageSelect(1, 1));
  ASSERT_EQ(run.endState, static_cast<int>(GameState::StageResult));
  int inMenu = 0;
  for (int f = 0; f < 2000 && inMenu < 600; ++f) {
    Hold('Z');
    whole_run::GameFrame();
    if (g_GameState == GameState::AfterGameMenu) {
      ++inMenu;
    } else {
      ASSERT_EQ(inMenu, 0) << "the after-game menu was left with the shot still held";
    }
  }
  EXPECT_EQ(inMenu, 600);
  EXPECT_EQ(g_MenuCursor, 0);
  // Let go long enough for the held key's repeat to end.
  Hold('.');
  for (int f = 0; f < 10; ++f) whole_run::GameFrame();
  Hold('Z');
  whole_run::GameFrame();
  Hold('.');
  EXPECT_EQ(g_GameState, GameState::Transition);
  EXPECT_TRUE(g_Transition.targetState == 3 || g_Transition.targetState == 22) << g_Transition.targetState;
}

}  // namespace
