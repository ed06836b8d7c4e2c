#include "frontend/arcana_gallery.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/asset_loader.h"
#include "flow/game_state_machine.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/state_commands.h"
#include "frontend/arcana_card_loader.h"
#include "records/arcana_collection.h"
#include "frontend/screen_style.h"
#include "frontend/screen_test_fixture.h"
#include "platform/test_files.h"
#include "sound/sound_manager.h"

namespace {

void Complete(int card, int seen) {
  g_ArcanaCards[static_cast<std::size_t>(card)] = ArcanaCard{card, kArcanaFullPieces, 1, seen};
}

class GalleryTest : public frontend_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    ParseArcanaPageText();
    ChangeState(GameState::ArcanaGallery, 0, 0);
    UpdateArcanaCompletion();
  }
  void TearDown() override {
    ReleaseArcanaCardTextures();
    DestroyArcanaCollection();
    for (int c = 0; c < kSoundChannelCount; ++c) g_SoundRequest[c] = 0;
    ScreenTest::TearDown();
  }
};

// The selection and the list window, move by move from the opening: the
// window follows the selection and stays six rows, the ranks wrap, the
// suits wrap and each suit change restarts the tab's pulse.
TEST_F(GalleryTest, CursorAndPaging) {
  enum Move { Up, Down, Left, Right };
  const struct {
    Move move;
    int times;
    int rank, suit, first, last;
  } steps[] = {
      {Down, 5, 5, 0, 1, 6},    // the sixth row: no scrolling yet
      {Down, 1, 6, 0, 2, 7},    // ranks 1..6
      {Down, 7, 13, 0, 9, 14},  // King at the bottom: ranks 8..13
      {Down, 1, 0, 0, 1, 7},    // round to the first rank
      {Up, 1, 13, 0, 9, 14},    // and back
      {Up, 5, 8, 0, 9, 14},     // inside the window: it stays
      {Up, 1, 7, 0, 8, 14},     // above it: it starts at the selection
      {Up, 2, 5, 0, 6, 12},
      {Left, 1, 5, 3, 6, 12},   // suits wrap; the rank is kept
      {Right, 2, 5, 1, 6, 12},
  };
  Render();
  EXPECT_EQ(g_GalleryListFirst, 1);
  EXPECT_EQ(g_GalleryListLast, 6);
  int line = 0;
  for (const auto& s : steps) {
    ++line;
    for (int i = 0; i < s.times; ++i) {
      switch (s.move) {
        case Up: OnCommandUp(); break;
        case Down: OnCommandDown(); break;
        case Left: OnCommandLeft(); break;
        case Right: OnCommandRight(); break;
      }
      if (s.move == Left || s.move == Right) {
        EXPECT_EQ(g_GalleryTabPulse, 5) << "step " << line;
      }
      Render();
    }
    EXPECT_EQ(g_MenuCursor, s.rank) << "step " << line;
    EXPECT_EQ(g_MenuColumn, s.suit) << "step " << line;
    EXPECT_EQ(g_GalleryListFirst, s.first) << "step " << line;
    EXPECT_EQ(g_GalleryListLast, s.last) << "step " << line;
  }
}

TEST_F(GalleryTest, TheTabPulseRunsFromFiveToTwentyAndOnlyInTheGallery) {
  for (int frame = 0; frame < 15; ++frame) Render();
  EXPECT_EQ(g_GalleryTabPulse, 20);
  Render();
  EXPECT_EQ(g_GalleryTabPulse, 5);
  SetStateDirect(GameState::Transition);
  DrawArcanaGallery(context_, resources_);
  EXPECT_EQ(g_GalleryTabPulse, 5);
}

TEST_F(GalleryTest, OpeningResetsTheDisplay) {
  g_GalleryListFirst = 9;
  g_GalleryListLast = 14;
  g_GalleryTabPulse = 17;
  g_GalleryNewPulse = 40;
  g_GalleryNewStep = -1;
  g_GalleryColour[3] = 0.6f;
  g_GalleryColourStep = -1.0f;
  UpdateArcanaCompletion();
  EXPECT_EQ(g_GalleryListFirst, 1);
  EXPECT_EQ(g_GalleryListLast, 6);
  EXPECT_EQ(g_GalleryTabPulse, 5);
  EXPECT_EQ(g_GalleryNewPulse, 0);
  EXPECT_EQ(g_GalleryNewStep, 1);
  EXPECT_EQ(g_GalleryColour[3], 1.0f);
  EXPECT_EQ(g_GalleryColourStep, 1.0f);
}

// A complete card looked at is marked seen only when the gallery is left;
// its picture is given back then. Going straight to the title menu saves
// the cards with the mark.
TEST_F(GalleryTest, LeavingMarksTheCardsLookedAt) {
  plat::test::ScratchFolder scratch;
  ASSERT_TRUE(scratch.Entered());
  g_QualityLevel = 3;
  Complete(3, 0);
  Complete(4, 0);
  ArcanaCardLoadThread();
  ASSERT_NE(g_ArcanaCardTextures[3], nullptr);
  EXPECT_EQ(g_ArcanaCardTextures[0], nullptr);  // not complete: no picture
  g_MenuCursor = 3;
  Render();
  UpdateFrame();  // the next frame notes the card shown
  EXPECT_EQ(g_ArcanaViewed[3], 1);
  EXPECT_EQ(g_ArcanaCards[3].seen, 0);
  std::uint8_t cancel = 2;
  OnCommandButton(&cancel);
  EXPECT_EQ(g_GameState, GameState::TitleMenu);
  EXPECT_EQ(g_ArcanaCards[3].seen, 1);
  EXPECT_EQ(g_ArcanaCards[4].seen, 0);  // complete, never selected
  EXPECT_EQ(g_ArcanaCardTextures[3], nullptr);
  const plat::test::Bytes file = plat::test::ReadFileBytes(kArcanaFilePath);
  ASSERT_EQ(file.size(), static_cast<std::size_t>(kArcanaFileSize));
  EXPECT_EQ(file[16 * 3 + 12], 1);  // card 3's seen field
  EXPECT_EQ(file[16 * 4 + 12], 0);
}

// Every complete card the gallery showed is marked seen when it is left,
// whether its frames were drawn or not (a hidden window draws none), and
// a card only passed over in one frame's commands is not; drawing a frame
// marks nothing.
TEST_F(GalleryTest, TheCardsShownAreMarkedSeenDrawnOrNot) {
  plat::test::ScratchFolder scratch;
  ASSERT_TRUE(scratch.Entered());
  g_QualityLevel = 3;
  for (bool drawn : {true, false}) {
    SCOPED_TRACE(drawn ? "drawn" : "not drawn");
    for (int card : {0, 1, 2, 3, 4}) Complete(card, 0);
    // The extra menu opens the gallery on the first card of the first suit.
    SetStateDirect(GameState::ExtraMenu);
    g_MenuCursor = 0;
    g_StateCounter = 119;
    UpdateFrame();
    ASSERT_EQ(g_GameState, GameState::ArcanaGallery);
    if (drawn) Render();
    // Down a frame, down again, then down and back up in one frame, then out.
    const std::vector<std::vector<void (*)()>> frames = {
        {&OnCommandDown}, {&OnCommandDown}, {&OnCommandDown, &OnCommandUp}, {}};
    for (const auto& commands : frames) {
      UpdateFrame();
      for (void (*command)() : commands) command();
      if (drawn) Render();
    }
    UpdateFrame();
    std::uint8_t cancel = 2;
    OnCommandButton(&cancel);
    ASSERT_EQ(g_GameState, GameState::TitleMenu);
    for (int card : {0, 1, 2}) EXPECT_EQ(g_ArcanaCards[static_cast<std::size_t>(card)].seen, 1) << card;
    EXPECT_EQ(g_ArcanaCards[3].seen, 0);  // passed over within a frame
    EXPECT_EQ(g_ArcanaCards[4].seen, 0);  // never reached
  }
  // A frame drawn in the gallery leaves the marks as they were.
  ChangeState(GameState::ArcanaGallery, 0, 0);
  UpdateArcanaCompletion();
  Complete(0, 0);
  Render();
  EXPECT_EQ(g_ArcanaViewed[0], 0);
}

// Without transitions the gallery opens at once and its pictures are
// loaded as it opens, after the collection was counted: the 56th card,
// completed by the opening, comes with its picture. The loaders' flag,
// which the stage title uses as its own mark, stays clear.
TEST_F(GalleryTest, WithoutTransitionsThePicturesLoadAsItOpens) {
  g_QualityLevel = 3;
  for (int card = 0; card < kArcanaCardCount; ++card) {
    if (card != kCardLast) Complete(card, 1);
  }
  SetStateDirect(GameState::ExtraMenu);
  g_MenuCursor = 0;
  g_StateCounter = 119;  // the frame's step takes it to 120
  UpdateFrame();
  ASSERT_EQ(g_GameState, GameState::ArcanaGallery);
  EXPECT_EQ(g_ArcanaCards[kCardLast].complete, 1);
  EXPECT_EQ(g_ArcanaPercent, 100);
  EXPECT_NE(g_ArcanaCardTextures[0], nullptr);
  EXPECT_NE(g_ArcanaCardTextures[kCardLast], nullptr);
  EXPECT_EQ(g_ArcanaCardsLoaded, 0);
}

TEST(GalleryRules, PiecesAndGauge) {
  EXPECT_EQ(PiecePercent(0), 0);
  EXPECT_EQ(PiecePercent(256), 50);
  EXPECT_EQ(PiecePercent(511), 99);
  EXPECT_EQ(PiecePercent(512), 100);
  // Half the pieces: a strip of 49 steps, 106.33 px; the later columns
  // stay on the last one.
  EXPECT_FLOAT_EQ(GaugeColumnX(0, 50), 50.0f);
  EXPECT_FLOAT_EQ(GaugeColumnX(49, 50), 156.33f);
  EXPECT_FLOAT_EQ(GaugeColumnX(100, 50), 156.33f);
  // No pieces: every column at the start, nothing shows.
  EXPECT_FLOAT_EQ(GaugeColumnX(100, 0), 50.0f);
  EXPECT_FLOAT_EQ(GaugeColumnX(100, 100), 50.0f + 2.17f * 99.0f);
  EXPECT_FLOAT_EQ(GaugeColumnX(100, 140), 50.0f + 2.17f * 100.0f);
}

TEST(GalleryRules, ThePulseTurnsAtFullAndHalf) {
  float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float step = 1.0f;
  StepPulseColour(colour, step);
  EXPECT_EQ(step, -1.0f);
  EXPECT_FLOAT_EQ(colour[3], 0.99f);
  // Down to half in 50 frames (a frame more where the sums round above it).
  int frames = 1;
  while (step < 0.0f && frames < 60) {
    StepPulseColour(colour, step);
    ++frames;
  }
  EXPECT_GE(frames, 51);
  EXPECT_LE(frames, 52);
  EXPECT_NEAR(colour[0], 0.5f, 0.011f);
  EXPECT_EQ(colour[0], colour[3]);  // grey: every channel alike
}

TEST(GalleryRules, CourtCardsAreCredited) {
  int credited = 0;
  for (int card = 0; card < kArcanaCardCount; ++card) {
    const CardCredit c = CourtCardCredit(card);
    const int rank = card % kGalleryRanks;
    EXPECT_EQ(c.first >= 0, rank >= 11) << card;
    if (c.first >= 0) ++credited;
    EXPECT_EQ(c.second >= 0, card == 40) << card;
  }
  EXPECT_EQ(credited, 12);
}

// The selected complete card with its picture, the illustrator credit of a
// court card, NEW on the cards not yet seen, a half-full gauge in the list
// of another suit.
TEST_F(GalleryTest, GoldenKnightOfWands) {
  for (int card : {0, 1, 2, 6, 15, 20, 30, 44, 50}) Complete(card, 1);
  Complete(9, 0);
  Complete(11, 0);
  g_ArcanaCards[12].pieces = 256;
  UpdateArcanaCompletion();
  ArcanaCardLoadThread();
  for (int i = 0; i < 11; ++i) {
    OnCommandDown();
    Render();
  }
  ExpectGolden("arcana_gallery_knight");
}

}  // namespace
