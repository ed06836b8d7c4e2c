// Key taps in the menus over the field, as long as a player's: 60, 110 and
// 140 ms at 60 frames a second (4, 7 and 8 frames). A held direction acts
// once and then every 8 frames, so each of these taps is one step; the
// continue menu takes no step before it shows.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "flow/score_fold.h"
#include "flow/whole_run_test_fixture.h"
#include "frontend/field_menus.h"
#include "platform/key_codes.h"
#include "stage/stg_scene_draw.h"

namespace {

constexpr std::array<int, 3> kTapFrames = {4, 7, 8};

class MenuTapsTest : public whole_run::ProgramTest {
 protected:

  // One frame with `key` held (or none), then the replay prompt drawn as
  // in a drawn frame (its draw moves nothing).
  static void TapFrame(int key) {
    std::memset(g_KeyState, 0, sizeof g_KeyState);
    if (key >= 0) g_KeyState[key] = 0x80;
    whole_run::GameFrame();
    static DeviceContext context;
    static RenderResources resources;
    if (whole_run::InPlay()) DrawReplaySavePrompt(context, resources);
    std::memset(g_KeyState, 0, sizeof g_KeyState);
  }
  // `key` held for `frames` frames, then let go for a while.
  static void Tap(int key, int frames) {
    for (int f = 0; f < frames; ++f) TapFrame(key);
    for (int f = 0; f < 12; ++f) TapFrame(-1);
  }
};

// The pause menu right after it opens: each tap moves the cursor one row,
// and two quick taps two rows.
TEST_F(MenuTapsTest, ThePauseMenuJustOpenedTakesEachTapOnce) {
  whole_run::RunSpec spec;
  spec.scriptSeed = 3;
  whole_run::PlayScripted(spec, 200, false);
  ASSERT_NE(g_PlayerAlive, 0);
  for (int frames : kTapFrames) {
    SCOPED_TRACE(frames);
    for (int f = 0; f < 4; ++f) TapFrame(plat::key::F);
    ASSERT_NE(g_Paused, 0);
    ASSERT_EQ(g_MenuCursor, 0);
    Tap(plat::key::Down, frames);
    EXPECT_EQ(g_MenuCursor, 1);
    Tap(plat::key::Down, frames);
    EXPECT_EQ(g_MenuCursor, 2);
    Tap(plat::key::Up, frames);
    EXPECT_EQ(g_MenuCursor, 1);
    Tap(plat::key::Up, frames);
    EXPECT_EQ(g_MenuCursor, 0);
    // Back to the game once the pause's fade is over.
    for (int f = 0; f < 30; ++f) TapFrame(-1);
    Tap(plat::key::F, 4);
    ASSERT_EQ(g_Paused, 0);
    for (int f = 0; f < 40; ++f) TapFrame(-1);
  }
}

// The continue menu: a tap while the heroine falls (before the menu shows)
// moves nothing; in the menu each tap moves one row.
TEST_F(MenuTapsTest, TheContinueMenuTakesTapsOnlyOnceItShows) {
  for (int frames : kTapFrames) {
    SCOPED_TRACE(frames);
    whole_run::PlayScripted(whole_run::DownedSoon(), 8000, true);
    ASSERT_EQ(g_PlayerAlive, 0);
    ASSERT_GT(g_ContinuesLeft, 0);
    const int before = g_MenuCursor;
    ASSERT_EQ(before, 0);
    ASSERT_LT(g_PlayerDate.position[1], 800.0f);
    Tap(plat::key::Down, frames);
    ASSERT_LT(g_PlayerDate.position[1], 800.0f) << "the fall took less than the tap";
    EXPECT_EQ(g_MenuCursor, before) << "a tap during the fall moved the cursor";
    for (int f = 0; f < 600 && g_PlayerDate.position[1] < 800.0f; ++f) TapFrame(-1);
    ASSERT_GE(g_PlayerDate.position[1], 800.0f);
    Tap(plat::key::Down, frames);
    EXPECT_EQ(g_MenuCursor, 1);
    Tap(plat::key::Down, frames);
    EXPECT_EQ(g_MenuCursor, 3);  // the replay row is not offered
    Tap(plat::key::Up, frames);
    EXPECT_EQ(g_MenuCursor, 1);
    ASSERT_TRUE(whole_run::InPlay()) << "a tap decided the menu";
    whole_run::LeaveGame();
  }
}

// The game-over menu after her last fall fades in by the update alone:
// undrawn, and with the field's menus drawn twice a frame, it takes its
// first tap on the same frame; drawing moves nothing.
TEST_F(MenuTapsTest, TheGameOverMenuFadesInDrawnOrNot) {
  static DeviceContext context;
  static RenderResources resources;
  int shownAt[2] = {0, 0};
  for (int draws : {0, 2}) {
    SCOPED_TRACE(draws);
    whole_run::PlayScripted(whole_run::DownedSoon(), 8000, true);
    ASSERT_EQ(g_PlayerAlive, 0);
    g_ContinuesLeft = 0;  // her last life
    int& shown = shownAt[draws == 0 ? 0 : 1];
    for (int f = 1; f <= 800 && shown == 0; ++f) {
      whole_run::GameFrame();
      ASSERT_TRUE(whole_run::InPlay());
      const int fade = g_GameOverFade;
      for (int d = 0; d < draws && g_PlayerDate.position[1] >= 500.0f; ++d) {
        DrawGameOverMenu(context, resources);
        DrawReplaySavePrompt(context, resources);
      }
      EXPECT_EQ(g_GameOverFade, fade) << "frame " << f;
      if (g_GameOverFade == 1) shown = f;
    }
    ASSERT_NE(shown, 0) << "the game-over menu never faded in";
    Tap(plat::key::Down, 4);
    EXPECT_EQ(g_MenuCursor, 1);
    ASSERT_TRUE(whole_run::InPlay()) << "a tap decided the menu";
    whole_run::LeaveGame();
  }
  EXPECT_EQ(shownAt[1], shownAt[0]);
}

// The name of a replay saved from the continue menu: each tap steps the
// letter once, or the column once.
TEST_F(MenuTapsTest, TheReplayNameTakesEachTapOnce) {
  g_PlaySeconds = kReplaySaveSeconds;  // the replay-saving card comes with the first frame
  for (int frames : kTapFrames) {
    SCOPED_TRACE(frames);
    whole_run::PlayScripted(whole_run::DownedSoon(), 8000, true);
    ASSERT_EQ(g_PlayerAlive, 0);
    ASSERT_NE(g_ArcanaCards[kCardReplaySave].complete, 0);
    for (int f = 0; f < 600 && g_PlayerDate.position[1] < 800.0f; ++f) TapFrame(-1);
    ASSERT_EQ(g_MenuCursor, 0);
    Tap(plat::key::Down, 4);
    Tap(plat::key::Down, 4);
    ASSERT_EQ(g_MenuCursor, 2) << "the replay row is offered";
    Tap(plat::key::Z, 2);
    for (int f = 0; f < 200 && g_Replay.promptMode != 2; ++f) TapFrame(-1);
    ASSERT_EQ(g_Replay.promptMode, 2);
    const int letter = g_Replay.letter;
    const int column = g_MenuColumn;
    Tap(plat::key::Down, frames);
    EXPECT_EQ(g_Replay.letter, (letter + 1) % 26);
    Tap(plat::key::Up, frames);
    EXPECT_EQ(g_Replay.letter, letter);
    Tap(plat::key::Right, frames);
    EXPECT_EQ(g_MenuColumn, column + 1);
    Tap(plat::key::Left, frames);
    EXPECT_EQ(g_MenuColumn, column);
    whole_run::LeaveGame();
  }
}

}  // namespace
