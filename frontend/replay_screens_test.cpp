#include "frontend/replay_screens.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/game_state.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "records/replay.h"
#include "frontend/field_menus.h"
#include "frontend/screen_test_fixture.h"

namespace {

class ReplayScreensTest : public frontend_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    g_QualityLevel = 3;
    RestartReplayRecorder(0);
    ResetReplaySelectDisplay(g_Replay);
  }
  void TearDown() override {
    g_Replay.entries.clear();
    g_Replay.files.clear();
    g_Replay.headerCount = 0;
    RestartReplayRecorder(0);
    g_ReplayPlaying = 0;
    ScreenTest::TearDown();
  }
  // n entries saved 2009-07-06 at 13:4x, each heroine, special and
  // difficulty in turn.
  static void List(int n) {
    g_Replay.entries.clear();
    g_Replay.files.clear();
    for (int i = 0; i < n; ++i) {
      ReplayHeader h;
      h.difficulty = i % 4 + 1;
      h.heroine = i % 3 + 1;
      h.arsMagnaVariant = i % 2;
      h.stage = i % 7 + 1;
      h.savedAt = 1246888000 + 60 * i;
      const char name[4] = {static_cast<char>('A' + i % 26), static_cast<char>('Z' - i % 26), 'M', 0};
      std::memcpy(h.name, name, 4);
      g_Replay.entries.push_back({h, true});
      g_Replay.files.push_back("x.rpy");
    }
    g_Replay.headerCount = n;
    ResetReplaySelectDisplay(g_Replay);
    g_ReplayPlaying = 1;
  }
  frontend_test::UtcClock utc_;  // dates are drawn in local time
};

// Thirty replays with the cursor on the thirteenth: the window shows
// entries 3..13, the chosen one in red.
TEST_F(ReplayScreensTest, ListScrolledToTheCursor) {
  List(30);
  ChangeState(GameState::ReplaySelect, 0, 1);
  for (int c = 0; c <= 12; ++c) {
    g_MenuCursor = c;
    Render();
  }
  EXPECT_EQ(g_Replay.listFirst, 3);
  EXPECT_EQ(g_Replay.listLast, 13);
  ExpectGolden("replay_select");
}

// An entry whose file could not be read shows its number, the name and
// the time its file name holds, and nothing of the game it did not read.
TEST_F(ReplayScreensTest, AnUnreadEntryShowsOnlyItsNameAndTime) {
  List(3);
  ReplayHeader unread;
  std::memcpy(unread.name, "EIO", 4);
  unread.savedAt = 1246888000 + 3600;
  g_Replay.entries[1] = {unread, false};
  ChangeState(GameState::ReplaySelect, 0, 1);
  g_MenuCursor = 1;
  Render();
  ExpectGolden("replay_select_unread");
}

// The save prompt over the after-game menu: the name being entered with
// its letter under the cursor in yellow, then the title folding away.
TEST_F(ReplayScreensTest, SavePrompt) {
  g_NoNovelMode = 0;
  ChangeState(GameState::AfterGameMenu, 0, 1);
  std::memcpy(g_Replay.header.name, "KEY", 4);
  ReplayPromptSetMode(1, g_Replay);
  g_MenuColumn = 1;
  // Each frame the update steps the prompt, then the frame is drawn.
  for (int f = 0; f < 101; ++f) {
    StepShownReplayPrompt();
    Render();
  }
  ASSERT_EQ(g_Replay.promptMode, 2);
  ExpectGolden("replay_prompt_name");
  g_Replay.promptMode = 4;  // the confirmation half unfolded
  g_Replay.promptGlyphHeight = 8.0f;
  g_Replay.promptTitleY = 254.75f;
  StepShownReplayPrompt();
  Render();
  ExpectGolden("replay_prompt_complete");
}

// The caption during a playback, pulsing at the foot of the field.
TEST_F(ReplayScreensTest, PlaybackCaption) {
  plat::GraphicsDevice* d = context_.Get();
  for (int f = 0; f < 20; ++f) {
    ASSERT_EQ(d->BeginScene(), plat::Result::Ok);
    d->Clear(0xFF203040u);
    DrawReplayOverlay(context_, resources_);
    d->EndScene();
  }
  EXPECT_NEAR(g_Replay.pulseColour[3], 0.8f, 1e-4f);
  ExpectGolden("replay_caption");
}

}  // namespace
