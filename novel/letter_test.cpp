/*
 * Tests the page task's timing and page turning without drawing anything. Each case describes its
 * pages as PageSpec values, which Script turns into script text and Load parses and starts as a
 * scene. Frame then plays one frame at a time, with update, draw, clearing of the directions and
 * StepLook in that order, and the frame numbers expected below depend on it. Action flags stay set
 * until a Letter consumes them, whereas directions last a single Frame.
 */
#include "novel/letter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/command_input.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "novel/novel_page.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

namespace {

// One page of a test script.
struct PageSpec {
  std::vector<std::string> text;
  int effect = 0;
  int music = 0;
  std::vector<std::vector<int>> stands;  // rows 1.., eight fields each
};

PageSpec P(std::vector<std::string> text, int effect = 0, int music = 0,
           std::vector<std::vector<int>> stands = {}) {
  PageSpec p;
  p.text = std::move(text);
  p.effect = effect;
  p.music = music;
  p.stands = std::move(stands);
  return p;
}

// Writes six parameter rows per page: five for the stands, filled with zeros where none are given,
// and a sixth for the page itself. The ruby section stays empty.
std::string Script(const std::vector<PageSpec>& pages) {
  std::string s;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    s += "#PageNumber" + std::to_string(p + 1) + "\r\n#Parameta\r\n";
    for (std::size_t r = 0; r < 6; ++r) {
      std::vector<int> f(8, 0);
      // The copied row replaces all eight zeros, so a stand row in a test must have eight values,
      // as f[7] is read below.
      if (r < pages[p].stands.size()) f = pages[p].stands[r];
      // The page row carries the effect in its first field and the music in its seventh; it
      // replaces any sixth stand row.
      if (r == 5) f = {pages[p].effect, 1, 0, 0, 0, 0, pages[p].music, 0};
      // Eight two-digit fields, seven commas, the line end and the terminator take 26 characters,
      // so values up to 99 fit.
      char row[32];
      std::snprintf(row, sizeof row, "%02d,%02d,%02d,%02d,%02d,%02d,%02d,%02d\r\n", f[0], f[1], f[2], f[3], f[4],
                    f[5], f[6], f[7]);
      s += row;
    }
    s += "#Text\r\n";
    for (const std::string& line : pages[p].text) s += line + "\r\n";
    s += "#Ruby\r\n";
  }
  return s + "#End\r\n";
}

class LetterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalsToInitialValues();
    CreateGamePools();
    ClearCommandRecords();
    g_BgmOff = 1;
    g_GameState = GameState::PreStageNovel;
  }
  void TearDown() override {
    // The Letters point into pages_, so the pools go first and the pages after them.
    DestroyAllPools();
    DeleteNovelPages(pages_, count_);
    ResetGlobalsToInitialValues();
  }

  void Load(const std::vector<PageSpec>& pages) {
    const std::string s = Script(pages);
    pages_ = ParseNovelScript(&count_, s.data(), s.size());
    ASSERT_TRUE(StartScene(pages_, count_));
  }

  // The page task shown (call only while there is one).
  Letter& Shown() { return *static_cast<Letter*>(g_LetterList->First()); }
  // Gives -1 once the scene has ended, so tests can ask for the page without touching an empty
  // list.
  int Index() { return g_LetterList->Empty() ? -1 : Shown().pageIndex; }

  // One frame as the novel states run it: the page tasks' update, the draw
  // (without a device nothing is drawn), the frame's end, which clears the
  // directions, and the step of what the frame showed, which the next
  // frame's update begins with.
  void Frame() {
    g_LetterList->UpdateAll();
    DeviceContext context;
    RenderResources resources;
    g_LetterList->DrawAll(context, resources);
    ClearDirectionFlags();
    g_LetterList->CallAll(&Letter::StepLook);
  }

  NovelPage* pages_ = nullptr;
  int32_t count_ = 0;
};

TEST_F(LetterTest, TextTypesOneGlyphEveryFiveFramesFromTheFifth) {
  Load({P({"あいう", "えお"})});
  ASSERT_EQ(Shown().total, 5);
  std::vector<int> shown;
  for (int f = 1; f <= 26; ++f) {
    Frame();
    shown.push_back(Shown().shown);
  }
  // The countdown starts at 4 and is found at 0 in frame 5; each glyph reloads it, so the count
  // rises in frames 5, 10, 15, 20 and 25.
  const std::vector<int> expected = {0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3,
                                     3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5};
  EXPECT_EQ(shown, expected);
}

TEST_F(LetterTest, NextCompletesTheTextAndTurnsOnlyTenFramesLater) {
  Load({P({"あいう"}), P({"え"})});
  Frame();
  g_ActionFlags->flags[0] = 1;
  Frame();  // frame 2: the text is all there
  EXPECT_EQ(Shown().shown, 3);
  EXPECT_EQ(g_ActionFlags->flags[0], 0);
  g_ActionFlags->flags[0] = 1;  // pressed again at once: held until the guard is out
  // Frame 2 sets the guard to 10 and already lowers it to 9, so it reaches 0 at the end of frame
  // 11.
  for (int f = 3; f <= 11; ++f) {
    Frame();
    EXPECT_EQ(Index(), 0) << "frame " << f;
    EXPECT_EQ(g_ActionFlags->flags[0], 1);
  }
  Frame();  // frame 12, ten frames after the first press
  EXPECT_EQ(Index(), 1);
  EXPECT_EQ(Shown().backCount, -1);
  // The new Letter is made while the old one is still updating; the old one must be gone by the
  // end of the frame.
  EXPECT_EQ(g_LetterList->Count(), 1);
}

TEST_F(LetterTest, BackOnTheFirstPageOnlyCompletesTheText) {
  Load({P({"あいう"}), P({"え"})});
  // The guard lets the held direction through in frames 1, 11 and 21. The first completes the
  // text, and the others find page index 0 and do not turn.
  for (int i = 0; i < 30; ++i) {
    g_DirectionFlags->up = 1;
    Frame();
  }
  EXPECT_EQ(Index(), 0);
  EXPECT_TRUE(Shown().TextComplete());
}

TEST_F(LetterTest, BrowsingBackAndReturningToTheNewestPage) {
  // One-glyph pages: each is typed out within the twelve frames of a press.
  Load({P({"あ"}), P({"い"}), P({"う"}), P({"え"})});
  auto press = [&](int slot) {
    g_ActionFlags->flags[slot] = 1;
    // Twelve frames outlast the guard of 10, so the next press is not held back.
    for (int i = 0; i < 12; ++i) Frame();
  };
  auto down = [&] {
    // Frame clears the directions at its end, so this is down for one frame only.
    g_DirectionFlags->down = 1;
    Frame();
    for (int i = 0; i < 11; ++i) Frame();
  };
  press(0);  // completes page 0
  press(0);
  press(0);
  ASSERT_EQ(Index(), 2);
  press(1);
  EXPECT_EQ(Index(), 1);
  EXPECT_EQ(Shown().backCount, 0);
  press(1);
  EXPECT_EQ(Index(), 0);
  EXPECT_EQ(Shown().backCount, 1);
  press(1);  // nothing before the first page
  EXPECT_EQ(Index(), 0);
  // Z goes back to where the player had been, with the page new again.
  press(0);
  // From page 0 with backCount 1, next turns by backCount + 1 = 2 pages and resets backCount to
  // -1.
  EXPECT_EQ(Index(), 2);
  EXPECT_EQ(Shown().backCount, -1);
  // Down walks forward one page at a time.
  press(1);
  press(1);
  ASSERT_EQ(Index(), 0);
  down();
  EXPECT_EQ(Index(), 1);
  EXPECT_EQ(Shown().backCount, 0);
  down();
  EXPECT_EQ(Index(), 2);
  EXPECT_EQ(Shown().backCount, -1);
}

TEST_F(LetterTest, PageSkipAndSceneSkipEndTheScene) {
  Load({P({"あ"}), P({"い"})});
  g_ActionFlags->flags[3] = 1;
  Frame();
  EXPECT_EQ(Index(), 1);
  EXPECT_EQ(g_ActionFlags->flags[3], 0);
  g_ActionFlags->flags[3] = 1;
  Frame();
  EXPECT_TRUE(g_LetterList->Empty());
  EXPECT_EQ(g_NovelActive, 0);

  // A Letter only reads its pages, so the same parsed script can be started again.
  ASSERT_TRUE(StartScene(pages_, count_));
  EXPECT_EQ(g_NovelActive, 1);
  Frame();
  g_ActionFlags->flags[4] = 1;
  Frame();
  EXPECT_TRUE(g_LetterList->Empty());
  EXPECT_EQ(g_NovelActive, 0);
  EXPECT_EQ(g_ActionFlags->flags[4], 0);
}

TEST_F(LetterTest, NextAfterTheLastPageEndsTheScene) {
  Load({P({""})});
  Frame();
  EXPECT_TRUE(Shown().TextComplete());  // an empty page is complete at once
  g_ActionFlags->flags[0] = 1;
  Frame();
  EXPECT_TRUE(g_LetterList->Empty());
  EXPECT_EQ(g_NovelActive, 0);
}

TEST_F(LetterTest, MusicChangesOnlyWithANewNumberAndNeverOnRevisitedPages) {
  Load({P({"あ"}, 0, 2), P({"い"}, 0, 2), P({"う"}, 0, 0), P({"え"}, 0, 99)});
  std::vector<int> music;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) g_ActionFlags->flags[3] = 1;  // page skip
    Frame();
    music.push_back(g_PageMusic);
  }
  // The second page repeats number 2 and the third has 0, so the track stays. The 99 after a
  // single Frame also shows that a new page gets its first update in the frame that turned to it.
  EXPECT_EQ(music, (std::vector<int>{2, 2, 2, 99}));
  // Back to page 2 (the first back completes the text): a revisited page
  // keeps the music.
  g_ActionFlags->flags[1] = 1;
  for (int i = 0; i < 12; ++i) Frame();
  g_ActionFlags->flags[1] = 1;
  for (int i = 0; i < 12; ++i) Frame();
  ASSERT_EQ(Index(), 2);
  g_PageMusic = 5;
  Frame();
  EXPECT_EQ(g_PageMusic, 5);
}

TEST_F(LetterTest, FadeOutPageTurnsByItselfOnceItsFadeCounted) {
  Load({P({""}, 2), P({"あ"})});
  int turned = 0;
  // The empty text is complete from the start, so the counter equals the frame number after each
  // frame. The limit of 70 only stops the loop should the page fail to turn.
  for (int f = 1; f <= 70 && turned == 0; ++f) {
    Frame();
    if (Index() == 1) turned = f;
  }
  // 63 drawn frames count the fade; the next update turns.
  EXPECT_EQ(turned, 64);
}

TEST_F(LetterTest, FadeInHoldsInputUntilItEnds) {
  Load({P({"あいう"}, 4), P({"え"})});
  EXPECT_EQ(Shown().typing, 0);
  g_ActionFlags->flags[0] = 1;
  // While typing is 0 the update does not look at the next flag, so the press waits. StepLook sets
  // typing at the end of frame 63, and frame 64 is the first to take the press.
  for (int f = 1; f <= 63; ++f) Frame();
  EXPECT_EQ(Shown().typing, 1);
  EXPECT_EQ(Shown().shown, 0);
  EXPECT_EQ(g_ActionFlags->flags[0], 1);  // still waiting
  Frame();
  EXPECT_TRUE(Shown().TextComplete());
  EXPECT_EQ(g_ActionFlags->flags[0], 0);
}

TEST_F(LetterTest, FlashPageWaitsForItsFlash) {
  Load({P({"あ"}, 1)});
  int typing = 0;
  for (int f = 1; f <= 80 && typing == 0; ++f) {
    Frame();
    if (Shown().typing == 1) typing = f;
  }
  // The counter passes 70 in the 71st step, which starts the typing and sets it back to 61.
  EXPECT_EQ(typing, 71);
  EXPECT_EQ(Shown().effectCounter, 61);
}

TEST_F(LetterTest, HopMovesTheStandUpAndDownTwice) {
  // The fourth field is the motion, here 2.
  Load({P({"あ"}, 0, 0, {{1, 0, 1, 2, 0, 0, 0, 0}})});
  std::vector<float> y;
  for (int f = 0; f < 42; ++f) {
    Frame();
    y.push_back(Shown().standBase[0].y);
  }
  // y[f] is the offset after the update that saw timer f. Ten steps of -2 give -20 at f = 9, and
  // timers 20 and 30 move nothing, which is why neighbouring values repeat.
  EXPECT_EQ(y[9], -20.0f);
  EXPECT_EQ(y[19], 0.0f);
  EXPECT_EQ(y[20], 0.0f);
  EXPECT_EQ(y[29], -18.0f);
  EXPECT_EQ(y[30], -18.0f);
  EXPECT_EQ(y[39], 0.0f);
  EXPECT_EQ(y[41], 0.0f);
  // At the end of the hop the timer is set to 40 and then counted up once more in the same update.
  EXPECT_EQ(Shown().standTimer[0], 41);
}

TEST_F(LetterTest, EntranceFromTheLeftHoldsTheTextUntilTheStandArrives) {
  // D = 264 + 280 x (1 - 0.1 x 5) - 10 x 2 = 384: 39 steps of 10 from -384.
  Load({P({"あ"}, 0, 0, {{5, 0, 1, 5, 0, 5, 2, 0}})});
  Letter& l = Shown();
  EXPECT_EQ(l.typing, 0);
  std::vector<float> x;
  for (int f = 0; f < 40; ++f) {
    Frame();
    x.push_back(l.standBase[0].x);
  }
  EXPECT_EQ(x[0], -374.0f);
  EXPECT_EQ(l.standTimer[0], 40);
  // 39 steps of 10 make 390, six more than the distance of 384, and the stand stays there.
  EXPECT_EQ(x[38], 6.0f);
  EXPECT_EQ(x[39], 6.0f);
  EXPECT_EQ(l.typing, 1);
}

TEST_F(LetterTest, StandsAndIconStandStillWhileTheScreenIsCaptured) {
  Load({P({""}, 0, 0, {{1, 0, 1, 2, 0, 0, 0, 0}})});
  // One normal frame first, so that both counters have left 0 before the transition holds them.
  Frame();
  g_GameState = GameState::Transition;
  const int timer = Shown().standTimer[0];
  const int icon = Shown().iconCounter;
  for (int f = 0; f < 5; ++f) Frame();
  EXPECT_EQ(Shown().standTimer[0], timer);
  EXPECT_EQ(Shown().iconCounter, icon);
}

TEST_F(LetterTest, ShakePageShakesFortyFramesThenStops) {
  Load({P({"あ"}, 3)});
  int last = 0;
  for (int f = 1; f <= 45; ++f) {
    Frame();
    if (g_ShakeFrames != 0) last = f;
    // The first step draws from 39 values, 0 to 38, and halves them, so 19 is the largest offset.
    EXPECT_LE(std::abs(g_ShakeOffsetY), 19);
  }
  // Frame 1 sets 40 and lowers it to 39 in the same step, frame 39 leaves 1, and frame 40 clears
  // it.
  EXPECT_EQ(last, 39);
  EXPECT_EQ(g_ShakeFrames, 0);
  EXPECT_EQ(g_ShakeOffsetY, 0);
}

TEST_F(LetterTest, MissingOrEmptyScriptEndsTheSceneAtOnce) {
  // Set beforehand, so that the check below sees StartScene clear it.
  g_NovelActive = 1;
  EXPECT_FALSE(StartScene(nullptr, 0));
  EXPECT_EQ(g_NovelActive, 0);
  EXPECT_TRUE(g_LetterList->Empty());
}

TEST(SpeakerNames, GuestsByStageAndNoNameWhereTheStageHasNone) {
  EXPECT_EQ(SpeakerNameIndex(1, 1), 0);
  EXPECT_EQ(SpeakerNameIndex(5, 1), 4);
  EXPECT_EQ(SpeakerNameIndex(5, 5), 9);
  EXPECT_EQ(SpeakerNameIndex(6, 4), 8);
  // This -1 and the next stand in the table itself, while those for characters 8 and 0 come from
  // the range check.
  EXPECT_EQ(SpeakerNameIndex(7, 2), -1);
  EXPECT_EQ(SpeakerNameIndex(7, 4), -1);
  EXPECT_EQ(SpeakerNameIndex(7, 7), 5);
  EXPECT_EQ(SpeakerNameIndex(8, 1), -1);
  EXPECT_EQ(SpeakerNameIndex(0, 1), -1);
}

}  // namespace
