#include "frontend/arcana_popups.h"

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "core/globals.h"
#include "records/arcana_collection.h"
#include "frontend/screen_test_fixture.h"
#include "frontend/title_screen.h"

namespace {

TEST(ArcanaPopupFlash, FullThenFadingOverThirtyFramesThenFullAgain) {
  float alpha = 0.0f;
  float step = 1.0f;
  StepPopupFlash(alpha, step);
  EXPECT_FLOAT_EQ(alpha, 1.0f - 1.0f / 30.0f);
  EXPECT_EQ(step, -1.0f);
  int frames = 1;
  while (step < 0.0f) {
    StepPopupFlash(alpha, step);
    ++frames;
  }
  // 30 frames down, then back to full.
  EXPECT_GE(frames, 31);
  EXPECT_LE(frames, 32);
  StepPopupFlash(alpha, step);
  EXPECT_FLOAT_EQ(alpha, 1.0f - 1.0f / 30.0f);  // full again at once
}

class ArcanaPopupFrame : public frontend_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    InitArcanaCollection();
    g_BgmOff = 1;
    // The title waiting with its prompt.
    ChangeState(GameState::Title, 0, 1);
    g_StateCounter = 300;
  }
  void TearDown() override {
    InitArcanaCollection();
    ScreenTest::TearDown();
  }
};

// Three grants made at once are shown one after another, 360 frames each,
// in the order they were made.
TEST(ArcanaPopupQueue, GrantsAreShownInTurn) {
  frontend_test::ClearCards();
  InitArcanaCollection();
  AddArcanaProgress(64, 3, g_ArcanaCards.data());
  AddArcanaProgress(512, 17, g_ArcanaCards.data());
  AddArcanaProgress(8, 40, g_ArcanaCards.data());
  ASSERT_EQ(g_ArcanaPopups.size(), 3u);
  for (int card : {3, 17, 40}) {
    for (int frame = 0; frame < kArcanaPopupFrames; ++frame) {
      ASSERT_EQ(g_ArcanaPopups.front().card, card) << "frame " << frame;
      AdvanceArcanaPopups();
    }
  }
  EXPECT_TRUE(g_ArcanaPopups.empty());
  EXPECT_EQ(g_ArcanaPopupTimer, 0);
  frontend_test::ClearCards();
}

// A grant of pieces and a completed card, over the title screen, each on
// its second frame (the first is the flash's dark one).
TEST_F(ArcanaPopupFrame, GoldenPiecesAndComplete) {
  // The title's prompt pulses on under the popup, frame by frame.
  AddArcanaProgress(64, 3, g_ArcanaCards.data());
  Render();
  StepTitleScreenTimers();
  Render();
  StepTitleScreenTimers();
  ExpectGolden("arcana_popup_pieces");
  g_ArcanaPopups.clear();
  AddArcanaProgress(512, 40, g_ArcanaCards.data());
  ResetArcanaPopupDisplay();
  Render();
  StepTitleScreenTimers();
  Render();
  ExpectGolden("arcana_popup_complete");
}

}  // namespace
