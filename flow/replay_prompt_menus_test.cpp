// The continue menu and the after-game menu share the replay-save prompt.
// While it fades in or out they take no key: a row chosen there would not
// be the one the player sees once it has gone (the prompt's end puts the
// cursor back on the first row), and a decide key pressed then counts as
// held from before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/command_input.h"
#include "core/globals.h"
#include "core/input_devices.h"
#include "flow/flow_test_fixture.h"
#include "flow/game_state_machine.h"
#include "flow/transition.h"
#include "platform/key_codes.h"
#include "records/arcana_collection.h"
#include "records/replay.h"
#include "world/player_date.h"
#include "world/stage_state.h"

namespace {

using flow_test::FlowTest;
using flow_test::State;

class ReplayPromptMenusTest : public FlowTest {
 protected:
  // Each case is a game of its own, as a fresh program plays it: stage 3
  // without story scenes, with the card that allows saving replays.
  static void NewGame() {
    flow_test::ResetFlow();
    g_NoNovelMode = 1;
    g_Stage = 3;
    for (ArcanaCard& card : g_ArcanaCards) card = ArcanaCard{card.index, 0, 0, 0};
    g_ArcanaCards[kCardReplaySave].complete = 1;
  }

  // The keys held for a frame: Z, v down, ^ up, J the pad's first button
  // (decide), '.' nothing.
  static void HoldKeys(char c) {
    std::memset(g_KeyState, 0, sizeof g_KeyState);
    std::memset(&g_JoyState, 0, sizeof g_JoyState);
    if (c == 'Z') g_KeyState[plat::key::Z] = 0x80;
    if (c == 'v') g_KeyState[plat::key::Down] = 0x80;
    if (c == '^') g_KeyState[plat::key::Up] = 0x80;
    if (c == 'J') g_JoyState.rgbButtons[0] = 0x80;
  }
  static void KeyFrame(char c) {
    HoldKeys(c);
    UpdateFrame();
  }
  // A key held for a frame, then let go long enough for its repeat to end.
  static void Tap(char c) {
    KeyFrame(c);
    for (int f = 0; f < 10; ++f) KeyFrame('.');
  }

  // The menu shown: the continue menu once the downed heroine has fallen out
  // of the field with every continue left, or the after-game menu once it
  // has faded in. The cursor on its first row.
  static void ShowMenu(bool afterGame) {
    if (afterGame) {
      ChangeState(GameState::AfterGameMenu, 0, 1);
      for (int f = 0; f < 200 && g_FadeInStep < 100.0f; ++f) KeyFrame('.');
    } else {
      g_GameState = GameState::StagePlay;
      g_PlayerAlive = 0;
      g_PlayerDate.position[1] = 800.0f;
      g_ContinuesLeft = g_ContinueAllowance;
      g_MenuCursor = 0;
      KeyFrame('.');
    }
  }

  // The row the menu decided, or -1 while it still shows: continue menu
  // CONTINUE, RETRY, REPLAY, QUIT; after-game menu RETRY, QUIT, REPLAY.
  static int DecidedRow(bool afterGame) {
    const bool left = State() == 29 || State() == 22;
    const int target = State() == 29 ? g_Transition.targetState : g_RankingNextState;
    if (afterGame) {
      if (left) return target == 13 ? 1 : 0;
      return g_Replay.promptMode == 1 ? 2 : -1;
    }
    if (g_PlayerAlive != 0) return 0;
    if (left) return target == 13 ? 3 : 1;
    return g_Replay.promptMode == 1 ? 2 : -1;
  }
};

// The player's road on both menus: REPLAY chosen, the name taken with Z,
// then keys while the prompt folds, unfolds and fades out, and after it.
// `fade` holds the keys from the save's press on (its last key held until
// the prompt has closed), `after` those from the first frame after it. The
// menu decides nothing and its cursor stays on REPLAY while the prompt
// fades; the prompt's end puts it on the first row; and a decision after it
// takes the row the frame before the press showed.
TEST_F(ReplayPromptMenusTest, TheMenusTakeNoKeyWhileTheSavePromptFades) {
  const struct {
    const char* name;
    std::string fade;
    std::string after;
    int decidesAt;  // the frame of `after`, or -1: no decision
    int row;
  } cases[] = {
      {"untouched", "Z.", std::string(20, '.'), -1, 0},
      {"down in the fade, Z after it", std::string("Z").append(30, '.').append("v").append(20, '.'),
       std::string(10, '.').append("Z"), 10, 0},
      {"down and Z in the fade", std::string("Z").append(30, '.').append("v").append(20, '.').append("Z."),
       std::string(20, '.'), -1, 0},
      {"down pressed as the prompt ends, Z after it", "Z.", std::string("v").append(10, '.').append("Z"), 11, 1},
      {"Z held from the save", "Z", std::string(20, 'Z').append(10, '.').append("Z"), 30, 0},
      {"Z pressed in the fade, held after it", std::string("Z").append(150, '.').append("Z"), std::string(20, 'Z'),
       -1, 0},
      {"the pad pressed in the fade, held after it", std::string("Z").append(150, '.').append("J"),
       std::string(20, 'J'), -1, 0},
  };
  for (const bool afterGame : {false, true}) {
    for (const auto& c : cases) {
      const std::string name = std::string(afterGame ? "after-game menu, " : "continue menu, ") + c.name;
      NewGame();
      ShowMenu(afterGame);
      ASSERT_EQ(DecidedRow(afterGame), -1) << name;
      Tap('v');
      Tap('v');
      ASSERT_EQ(g_MenuCursor, 2) << name;
      Tap('Z');
      for (int f = 0; f < 200 && g_Replay.promptMode != 2; ++f) KeyFrame('.');
      ASSERT_EQ(g_Replay.promptMode, 2) << name;
      ASSERT_EQ(g_MenuCursor, 2) << name;

      // The save and the fade.
      int frame = 0;
      for (; frame < 1000 && (frame == 0 || g_Replay.promptMode != 0); ++frame) {
        KeyFrame(c.fade[std::min<std::size_t>(static_cast<std::size_t>(frame), c.fade.size() - 1)]);
        ASSERT_EQ(DecidedRow(afterGame), -1) << name << ": decided in the fade, frame " << frame;
        if (g_Replay.promptMode != 0) {
          ASSERT_EQ(g_MenuCursor, 2) << name << ": the cursor moved in the fade, frame " << frame;
        }
      }
      ASSERT_EQ(g_Replay.savable, 0) << name;
      ASSERT_GE(frame, static_cast<int>(c.fade.size())) << name << ": the prompt closed before the keys ran out";
      EXPECT_EQ(g_MenuCursor, 0) << name;

      int decided = -1;
      int shown = g_MenuCursor;
      for (std::size_t f = 0; f < c.after.size() && decided < 0; ++f) {
        KeyFrame(c.after[f]);
        const int row = DecidedRow(afterGame);
        if (row >= 0) {
          decided = static_cast<int>(f);
          EXPECT_EQ(row, shown) << name << ": the row decided is not the one shown";
          EXPECT_EQ(row, c.row) << name;
        }
        shown = g_MenuCursor;
      }
      EXPECT_EQ(decided, c.decidesAt) << name;
      if (decided < 0) {
        EXPECT_EQ(g_MenuCursor, c.row) << name;
      }
    }
  }
  HoldKeys('.');
}

}  // namespace
