#include "frontend/difficulty_select.h"

#include <gtest/gtest.h>

#include "flow/game_state_machine.h"
#include "core/globals.h"
#include "core/state_commands.h"
#include "frontend/screen_test_fixture.h"
#include "sound/sound_manager.h"

namespace {

// Runs the overlay from the given step until it reaches `until`; returns
// the frames taken and the (step, f) of the last drawn frame.
struct OverlayRun {
  int frames = 0;
  std::vector<OverlayDraw> last;
};
OverlayRun RunUntil(int& step, int& f, int until, bool q3) {
  OverlayRun run;
  while (step != until && run.frames < 1000) {
    run.last = AdvanceOverlay(step, f, q3);
    ++run.frames;
  }
  return run;
}

TEST(DifficultySelect, OverlayTimeline) {
  int step = kOverlaySlideIn, f = 0;
  OverlayRun r = RunUntil(step, f, kOverlayRest, false);
  EXPECT_EQ(r.frames, 21);
  // The frame that ends the slide-in draws the rest step as well.
  ASSERT_EQ(r.last.size(), 2u);
  EXPECT_EQ(r.last[0].step, kOverlaySlideIn);
  EXPECT_EQ(r.last[0].frame, 20);
  EXPECT_EQ(r.last[1].step, kOverlayRest);
  EXPECT_EQ(r.last[1].frame, 21);
  r = RunUntil(step, f, kOverlayChoose, false);
  EXPECT_EQ(f, 80);
  EXPECT_EQ(r.last.back().step, kOverlayChoose);
  // Choosing holds f at 80.
  for (int i = 0; i < 30; ++i) AdvanceOverlay(step, f, false);
  EXPECT_EQ(step, kOverlayChoose);
  EXPECT_EQ(f, 80);
  step = kOverlayChosen;
  r = RunUntil(step, f, kOverlaySlideOut, false);
  EXPECT_EQ(r.frames, 40);
  r = RunUntil(step, f, kOverlayDone, false);
  // The frame that ended the blink drew the first slide-out frame too;
  // below quality 3 the closing step passes at once.
  EXPECT_EQ(r.frames, 79);
  EXPECT_EQ(f, 200);

  step = kOverlayClosing;
  f = 200;
  r = RunUntil(step, f, kOverlayDone, true);
  EXPECT_EQ(r.frames, 50);
  EXPECT_EQ(f, 250);
  const std::vector<OverlayDraw> done = AdvanceOverlay(step, f, true);
  ASSERT_EQ(done.size(), 1u);  // the white stays at quality 3
  EXPECT_EQ(done[0].step, kOverlayDone);
  EXPECT_TRUE(AdvanceOverlay(step, f, false).empty());
}

TEST(DifficultySelect, ChosenRowBlinks) {
  const struct {
    int f, alpha;
  } cases[] = {{80, 0}, {84, 0}, {85, 255}, {89, 255}, {90, 0}, {104, 0}, {105, 255},
               {110, 0}, {114, 0}, {115, 255}, {119, 255}, {120, 255}};
  for (const auto& c : cases) EXPECT_EQ(ChosenRowAlpha(c.f), c.alpha) << c.f;
}

class DifficultyRules : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalsToInitialValues();
    frontend_test::ClearCards();
    g_BgmOff = 1;
    g_VoiceOff = 1;
  }
  void TearDown() override {
    for (int c = 0; c < kSoundChannelCount; ++c) g_SoundRequest[c] = 0;
    frontend_test::ClearCards();
    ResetGlobalsToInitialValues();
  }
};

// Queen and King come with their cards; the cursor wraps over what is
// offered.
TEST_F(DifficultyRules, RowsAndCursorByCards) {
  const struct {
    int card;  // -1: none
    bool queen, king;
    int upFromZero;
  } cases[] = {{-1, false, false, 1}, {2, true, false, 2}, {17, true, false, 2}, {32, true, false, 2},
               {9, false, true, 3},   {19, false, true, 3}, {35, false, true, 3}, {52, false, false, 1}};
  for (const auto& c : cases) {
    frontend_test::ClearCards();
    if (c.card >= 0) g_ArcanaCards[static_cast<size_t>(c.card)].complete = 1;
    EXPECT_EQ(QueenOffered(), c.queen) << c.card;
    EXPECT_EQ(KingOffered(), c.king) << c.card;
    EXPECT_TRUE(DifficultyRowOffered(0));
    EXPECT_TRUE(DifficultyRowOffered(1));
    ChangeState(GameState::ArsMagnaSelect, 0, 1);
    SetStateDirect(GameState::DifficultySelect);
    g_MenuCursor = 0;
    OnCommandUp();
    EXPECT_EQ(g_MenuCursor, c.upFromZero) << c.card;
  }
}

// Decide takes code 0 only, in step 3; cancel goes back to the special.
TEST_F(DifficultyRules, DecideAndCancel) {
  const struct {
    int step;
    std::uint8_t code;
    int stepAfter;
    GameState stateAfter;
    int difficulty;
  } cases[] = {
      {kOverlayRest, 0, kOverlayRest, GameState::DifficultySelect, 1},
      {kOverlayChoose, 1, kOverlayChoose, GameState::DifficultySelect, 1},
      {kOverlayChoose, 0, kOverlayChosen, GameState::DifficultySelect, 3},
      {kOverlayChoose, 2, kOverlaySlideIn, GameState::ArsMagnaSelect, 1},
      {kOverlayChosen, 2, kOverlayChosen, GameState::DifficultySelect, 1},
  };
  for (const auto& c : cases) {
    ChangeState(GameState::ArsMagnaSelect, 0, 1);
    SetStateDirect(GameState::DifficultySelect);
    g_Difficulty = 1;
    g_MenuCursor = 2;
    g_SelectPhase = c.step;
    g_ScreenStepFrame = 80;
    std::uint8_t code = c.code;
    OnCommandButton(&code);
    EXPECT_EQ(g_SelectPhase, c.stepAfter) << c.step << " code " << int{c.code};
    EXPECT_EQ(g_GameState, c.stateAfter) << c.step << " code " << int{c.code};
    EXPECT_EQ(g_Difficulty, c.difficulty) << c.step << " code " << int{c.code};
  }
}

TEST(DifficultySelect, CommentLinesPerHeroineAndRow) {
  const struct {
    int heroine;
    int counts[4];
  } cases[] = {{1, {2, 3, 2, 3}}, {2, {2, 2, 2, 2}}, {3, {2, 2, 2, 3}}};
  for (const auto& c : cases) {
    for (int row = 0; row < 4; ++row) {
      EXPECT_EQ(DifficultyComment(c.heroine, row).size(), static_cast<size_t>(c.counts[row]))
          << c.heroine << " " << row;
    }
  }
  EXPECT_STREQ(DifficultyComment(3, 3).back()->text, "改めて知らしめる必要がありそうね");
  EXPECT_STREQ(DifficultyHeader(2)->text, "難易度設定");
}

}  // namespace

namespace {

// The overlay's frame counter is the step frame that every state change
// and the end of the overlay zero, so the next game's overlay starts from
// its first frame again.
TEST_F(DifficultyRules, StepFrameStartsAgainInTheNextGame) {
  g_QualityLevel = 3;
  g_NoNovelMode = 1;
  ChangeState(GameState::ArsMagnaSelect, 0, 1);
  SetStateDirect(GameState::DifficultySelect);
  g_SelectPhase = kOverlayDone;
  g_ScreenStepFrame = 250;
  UpdateFrame();
  EXPECT_EQ(g_GameState, GameState::StageTitle);
  EXPECT_EQ(g_ScreenStepFrame, 0);
  EXPECT_EQ(g_SelectPhase, kOverlaySlideIn);
  g_ScreenStepFrame = 120;
  ChangeState(GameState::CharacterSelect, 0, 1);
  EXPECT_EQ(g_ScreenStepFrame, 0);
}

}  // namespace
