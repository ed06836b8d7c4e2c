// The end of a screen wipe, frame by frame as the game runs it (update,
// then render): the frame on which the target is entered, what its first
// update reads, when it first takes input, and what the wipe's last frames
// show. Drawn or not, the game is the same.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <mutex>

#include "core/asset_loader.h"
#include "core/input_devices.h"
#include "core/state_commands.h"
#include "flow/draw_dispatch.h"
#include "flow/game_state_machine.h"
#include "flow/transition.h"
#include "flow/whole_run_test_fixture.h"
#include "frontend/character_select.h"
#include "platform/image.h"
#include "platform/key_codes.h"
#include "records/arcana_collection.h"

namespace {

// How a wipe begins, in the update of frame 0.
struct WipeStart {
  const char* name;
  int quality;
  std::function<void()> enter;  // the screen that will leave on frame 0
  GameState target;
};

// Frames are counted from the one whose update begins the wipe.
class WipeEndTest : public whole_run::WipedProgramTest {
 protected:
  void Begin(const WipeStart& w) {
    g_QualityLevel = w.quality;
    WaitForLoaderThreads();  // a case before may have started one
    g_Transition = Transition{};
    w.enter();
    frame_ = 0;
  }
  // One frame; `key` is held through it alone.
  void Frame(bool drawn, int key = -1) {
    if (key >= 0) g_KeyState[key] = 0x80;
    UpdateFrame();
    if (key >= 0) g_KeyState[key] = 0;
    if (drawn) Render();
    ++frame_;
  }
  // Frames until the one whose update enters `target` (its number), or -1.
  int RunToTarget(GameState target, bool drawn, int limit = 400) {
    while (frame_ < limit) {
      const int f = frame_;
      Frame(drawn);
      if (g_GameState == target) return f;
    }
    return -1;
  }
  int Dark(int x0, int x1, int y0, int y1) {
    plat::Image image;
    EXPECT_TRUE(context_.Get()->ReadBackBuffer(image));
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += (image.ArgbAt(x, y) & 0x808080u) == 0;
    }
    return n;
  }
  int frame_ = 0;
};

void EnterTitleMenuDeciding(int cursor) {
  ChangeState(GameState::TitleMenu, cursor, 1);
  g_StateCounter = 119;  // the update of frame 0 acts on the item
}

void EnterDifficultyClosed() {
  ChangeState(GameState::DifficultySelect, 1, 1);
  g_NoNovelMode = 1;
  g_SelectPhase = 7;  // the overlay has closed; no sound plays
}

void EnterInterStageNovelEnded() {
  g_NoNovelMode = 0;
  g_Stage = 2;
  g_RunContinues = 1;
  ChangeState(GameState::InterStageNovel, 0, 1);
  g_NovelActive = 0;  // its last page has gone
}

// The update that ends a wipe enters the target; below quality 3 that
// frame shows the target twice (into the fade and over it), so its first
// update reads counter 2; at quality 3 the frame shows the end of the fade
// alone and the first update reads 0. A wipe without loading turns its
// page 81 frames and fades 50; at quality 3 it holds one frame and fades 50.
TEST_F(WipeEndTest, TheTargetIsEnteredAndFirstUpdatedOnTheFramesOfTheWipe) {
  struct Case {
    WipeStart wipe;
    int entered;
    int counterSeen;
  };
  const Case cases[] = {
      {{"title menu to the heroine select", 0, [] { EnterTitleMenuDeciding(0); }, GameState::CharacterSelect},
       130, 2},
      {{"difficulty select to the stage title", 1, &EnterDifficultyClosed, GameState::StageTitle}, 130, 2},
      {{"inter-stage scene to the stage title", 2, &EnterInterStageNovelEnded, GameState::StageTitle}, 130, 2},
      {{"inter-stage scene to the stage title at quality 3", 3, &EnterInterStageNovelEnded,
        GameState::StageTitle},
       50, 0},
  };
  for (const Case& c : cases) {
    for (bool drawn : {true, false}) {
      Begin(c.wipe);
      const int entered = RunToTarget(c.wipe.target, drawn);
      EXPECT_EQ(entered, c.entered) << c.wipe.name << (drawn ? "" : ", undrawn");
      Frame(drawn);
      EXPECT_EQ(g_GameState, c.wipe.target) << c.wipe.name;
      EXPECT_EQ(g_StateCounter, c.counterSeen) << c.wipe.name << (drawn ? "" : ", undrawn");
    }
  }
}

// The first frame on which a screen after a wipe takes a key: a press one
// frame earlier is not taken, a press on that frame is. The heroine select
// offers its heroines once its intro's 21 steps have run, the title menu
// takes a decision from counter 46; the stage title leaves at counter 200.
TEST_F(WipeEndTest, EachScreenAfterAWipeTakesInputOnItsFrame) {
  struct Case {
    WipeStart wipe;
    int key;
    int firstFrame;
    std::function<bool()> taken;
  };
  const auto chooseToCancel = [] {
    ChangeState(GameState::CharacterSelect, 0, 1);
    g_ScreenPhase = kSelectChoose;
  };
  const Case cases[] = {
      {{"heroine select", 0, [] { EnterTitleMenuDeciding(0); }, GameState::CharacterSelect}, plat::key::Z, 150,
       [] { return g_ScreenPhase == kSelectChosen; }},
      {{"title menu", 1, chooseToCancel, GameState::TitleMenu}, plat::key::Z, 175,
       [] { return g_StateCounter >= 100; }},
      {{"stage title", 2, &EnterDifficultyClosed, GameState::StageTitle}, -1, 329,
       [] { return g_GameState == GameState::Transition; }},
  };
  for (const Case& c : cases) {
    for (int press : {c.firstFrame - 1, c.firstFrame}) {
      Begin(c.wipe);
      // The title menu is reached by cancelling the heroine select on frame 0.
      Frame(false, c.wipe.target == GameState::TitleMenu ? plat::key::X : -1);
      while (frame_ < press) Frame(false);
      ASSERT_EQ(g_GameState, c.wipe.target) << c.wipe.name;
      ASSERT_FALSE(c.taken()) << c.wipe.name << ", before frame " << press;
      Frame(false, c.key);
      EXPECT_EQ(c.taken(), press == c.firstFrame) << c.wipe.name << ", frame " << press;
      for (int f = 0; f < 10; ++f) Frame(false);  // the key's repeat delay passes
    }
  }
}

// A loading wipe: the page's last frame is drawn on frame 80, the loading
// caption first on frame 81 (black, at full strength); the hold's last
// frame, the one whose update finds the loading done, still shows it, and
// the fade begins on the next.
TEST_F(WipeEndTest, TheLoadingCaptionShowsFromTheHoldsFirstFrameToItsLast) {
  g_QualityLevel = 0;
  g_Transition = Transition{};
  ChangeState(GameState::ExtraMenu, 0, 1);
  g_StateCounter = 119;
  g_MenuFade = 51.0f;
  // The card loader is held at its first step until the hold should end.
  std::unique_lock<decltype(g_UpdateLock)> hold(g_UpdateLock);
  frame_ = 0;
  constexpr int kHoldEnds = 182;  // the caption's blink back near full strength
  int dark[kHoldEnds + 2] = {};
  while (frame_ <= kHoldEnds + 1) {
    if (frame_ == kHoldEnds) {
      hold.unlock();
      WaitForLoaderThreads();
      hold.lock();
    }
    const int f = frame_;
    Frame(true);
    ASSERT_EQ(g_GameState, GameState::Transition) << f;
    dark[f] = Dark(100, 276, 420, 444);  // the caption's box
    // The hold's last frame draws the target into the fade too, unseen.
    EXPECT_EQ(FadingTargetShown(), f >= kHoldEnds) << f;
  }
  EXPECT_EQ(g_Transition.loading, 0);
  EXPECT_GT(dark[81], dark[80] + 100);
  EXPECT_GT(dark[kHoldEnds], dark[kHoldEnds + 1] + 100);
  EXPECT_GT(dark[kHoldEnds], dark[81] - 30);
  // The fade then ends 50 frames later.
  EXPECT_EQ(RunToTarget(GameState::ArcanaGallery, true), kHoldEnds + 50);
}

// Below quality 3 the target is drawn into the fade from the frame whose
// draw ends the page's turn (80) or the loading hold (its last) to the
// frame that enters it, drawn or not.
TEST_F(WipeEndTest, TheTargetIsDrawnIntoTheFadeFromTheFrameTheFadeBegins) {
  struct Case {
    WipeStart wipe;
    int first;
    int last;
  };
  const Case cases[] = {
      {{"title menu to the heroine select", 0, [] { EnterTitleMenuDeciding(0); }, GameState::CharacterSelect},
       80, 130},
      {{"inter-stage scene to the stage title", 2, &EnterInterStageNovelEnded, GameState::StageTitle}, 80,
       130},
  };
  for (const Case& c : cases) {
    for (bool drawn : {true, false}) {
      Begin(c.wipe);
      int first = -1;
      int last = -1;
      while (frame_ < 200) {
        const int f = frame_;
        Frame(drawn);
        if (FadingTargetShown()) {
          if (first < 0) first = f;
          EXPECT_EQ(last, first < f ? f - 1 : -1) << c.wipe.name << ", a gap before frame " << f;
          last = f;
        }
      }
      EXPECT_EQ(first, c.first) << c.wipe.name << (drawn ? "" : ", undrawn");
      EXPECT_EQ(last, c.last) << c.wipe.name << (drawn ? "" : ", undrawn");
    }
  }
}

// The gallery drawn into the fade shows a card before it opens: the wipe's
// cursor and column (0 and 1) pick the first card of the second suit. That
// card is looked at as the one the gallery opens on is, from the update for
// the first frame that shows it, drawn or not; leaving marks both seen.
TEST_F(WipeEndTest, TheCardTheFadeIntoTheGalleryShowsIsLookedAt) {
  constexpr int kOpensOn = 0;
  constexpr int kFadeShows = 14;
  const WipeStart wipe{"extra menu to the gallery", 0,
                       [] {
                         ChangeState(GameState::ExtraMenu, 0, 1);
                         g_StateCounter = 119;
                         g_MenuFade = 51.0f;
                       },
                       GameState::ArcanaGallery};
  for (bool drawn : {true, false}) {
    SCOPED_TRACE(drawn ? "drawn" : "undrawn");
    for (int card : {kOpensOn, kFadeShows}) {
      g_ArcanaCards[static_cast<std::size_t>(card)] = ArcanaCard{card, kArcanaFullPieces, 1, 0};
    }
    Begin(wipe);
    bool fadeShown = false;  // by the frames before
    while (frame_ < 400 && g_GameState != GameState::ArcanaGallery) {
      Frame(drawn);
      if (frame_ == 1) WaitForLoaderThreads();  // the cards' pictures, loaded in the page's turn
      EXPECT_EQ(g_ArcanaViewed[kFadeShows], fadeShown ? 1 : 0) << "frame " << frame_ - 1;
      fadeShown = fadeShown || FadingTargetShown();
    }
    ASSERT_EQ(g_GameState, GameState::ArcanaGallery);
    Frame(drawn);
    std::uint8_t cancel = 2;
    OnCommandButton(&cancel);
    EXPECT_EQ(g_ArcanaCards[kOpensOn].seen, 1);
    EXPECT_EQ(g_ArcanaCards[kFadeShows].seen, 1);
  }
}

// At quality 3 the frame whose update enters the target shows the fade's
// end: a black screen, not yet the target.
TEST_F(WipeEndTest, AtQualityThreeTheWipesLastFrameIsBlack) {
  Begin({"", 3, &EnterInterStageNovelEnded, GameState::StageTitle});
  ASSERT_EQ(RunToTarget(GameState::StageTitle, true), 50);
  EXPECT_EQ(Dark(0, 640, 0, 480), 640 * 480);
  Frame(true);
  EXPECT_EQ(Dark(0, 640, 0, 480), 0);  // the stage title's white veil
}

}  // namespace
