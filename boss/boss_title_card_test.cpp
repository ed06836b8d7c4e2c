/*
 * Steps the title card without a device and checks the list of draw operations it returns, frame
 * by frame. A test sets up the stage, the boss and g_BossTitleCardState = 128, then calls Step,
 * which moves the shared counts on by one, so the number and order of Step calls decide which
 * frame is under test. Most checks index into the quads or glyphs by position and so fix the draw
 * order as well as the values. The golden tests at the end advance the card through
 * UpdateBossTitleCard and compare one drawn frame with a stored picture.
 */
#include "boss/boss_title_card.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "boss/boss_test_support.h"
#include "boss/fourth_boss.h"
#include "boss/sixth_boss.h"
#include "boss/third_boss.h"
#include "core/ui_texts.h"

namespace {

using namespace boss_test;

class TitleCardTest : public BossTest {
 protected:
  // Leaves a first boss in form 1 on the list, so a test that sets nothing else sees the
  // three-word title of that form. Tests that want another first boss must clear g_BossList before
  // they add theirs.
  void SetUp() override {
    BossTest::SetUp();
    Enemy& record = Tail(4);
    record.startX = 500.0f;
    NewBoss(record, 1);
  }
  // Runs one real step of the card: the counts move on unless the game is paused, so calling it
  // twice gives two successive frames and not the same one again.
  static CardFrame Step() {
    CardFrame f;
    StepBossTitleCard(f);
    return f;
  }
  static std::vector<CardOp> Of(const CardFrame& f, CardOp::Kind kind) {
    std::vector<CardOp> ops;
    for (int i = 0; i < f.count; ++i) {
      if (f.ops[static_cast<std::size_t>(i)].kind == kind) ops.push_back(f.ops[static_cast<std::size_t>(i)]);
    }
    return ops;
  }
  // The first boss of the stage's list in `form`.
  template <class B>
  static void Put(TaskList*& list, int form) {
    GiveSlots<B>(list, 2);
    B* b = nullptr;
    // The boss classes take different constructor arguments, so the first form that compiles for B
    // is chosen: record, form and two numbers, then record and form, then list, record and a
    // float.
    if constexpr (requires(void* p, Enemy& r, int f) { ::new (p) B(r, f, 8, 0); }) {
      b = ::new (list->Take()) B(Tail(4), form, 8, 0);
    } else if constexpr (requires(void* p, Enemy& r, int f) { ::new (p) B(r, f); }) {
      b = ::new (list->Take()) B(Tail(4), form);
    } else {
      b = ::new (list->Take()) B(list, Tail(4), 0.0f);
    }
    // Set again after construction, because the last kind of constructor is given no form at all.
    b->form = form;
  }
  static void PutFormBoss(int stage, int form) {
    switch (stage) {
      case 1: NewBoss(Tail(4), form); break;
      case 2: Put<SecondBoss>(g_SecondBossList, form); break;
      case 3: Put<ThirdBoss>(g_ThirdBossList, form); break;
      case 4: Put<FourthBoss>(g_FourthBossList, form); break;
      case 5: Put<FifthBoss>(g_FifthBossList, form); break;
      default: Put<SixthBoss>(g_SixthBossList, form); break;
    }
  }
  static int Count(const CardFrame& f, CardOp::Kind kind) { return static_cast<int>(Of(f, kind).size()); }
  // The repeats of the highlight: text draws in the card's repeat colour
  // once the additive blending is on (or white, for the plain card).
  static int Repeats(const CardFrame& f, std::uint32_t colour) {
    // The additive switch tells repeats from ordinary lettering, which has the same grey. White
    // needs no switch, since the plain card's repeats are recognised by their colour alone.
    bool additive = false;
    int n = 0;
    for (int i = 0; i < f.count; ++i) {
      const CardOp& op = f.ops[static_cast<std::size_t>(i)];
      if (op.kind == CardOp::AdditiveOn) additive = true;
      if (op.kind == CardOp::Glyphs && op.colour == colour && (additive || colour == 0xFFFFFFFFu)) ++n;
    }
    return n;
  }
};

// k is the number of steps already made. The entry covers k = 0 to 63 and the hold and fade k = 64
// to 127, and the state returns to 0 within the 128th step itself.
TEST_F(TitleCardTest, The128FrameTimeline) {
  g_ShakeFrames = 9;
  g_ShakeOffsetX = 3;
  g_BossTitleCardState = 128;
  for (int k = 0; k < 128; ++k) {
    ASSERT_NE(g_BossTitleCardState, 0) << k;
    const CardFrame f = Step();
    EXPECT_EQ(g_BossTitleCardState, k == 127 ? 0 : 10) << k;
    const std::vector<CardOp> quads = Of(f, CardOp::Quad);
    if (k <= 63) {
      // The entry: three zooms of the four quarters, then the bars.
      ASSERT_EQ(quads.size(), 14u) << k;
      // The picture is placed with the count from before the step: at k = 0 the half extent is
      // 307.2 + 16 x 64 = 1331.2, which puts the left edge at 320 - 1331.2 = -1011.2.
      const float e = 307.2f + 16.0f * static_cast<float>(64 - k);
      EXPECT_NEAR(quads[0].corners.corner[0].x, 320.0f - e, 1e-3f) << k;
      EXPECT_EQ(quads[0].colour, 0xFFFFFFFFu);
      EXPECT_EQ(quads[4].colour, 0x77FFFFFFu);
      EXPECT_EQ(quads[8].colour, 0x44FFFFFFu);
      EXPECT_EQ(g_BossTitleCardInCount, 63 - k);
    } else {
      ASSERT_EQ(quads.size(), 6u) << k;
      // Each byte falls by 4 a frame and never borrows from its neighbour: at k = 127 it has lost
      // 63 x 4 = 252, leaving 3. The bars keep just the alpha byte and so fade with the picture.
      const std::uint32_t colour = 0xFFFFFFFFu - static_cast<std::uint32_t>(k - 64) * 0x04040404u;
      EXPECT_EQ(quads[0].colour, colour) << k;
      EXPECT_NEAR(quads[0].corners.corner[0].x, 12.8f, 1e-3f);
      EXPECT_EQ(quads[4].colour, colour & 0xFF000000u) << k;
      EXPECT_EQ(g_BossTitleCardOutCount, 127 - k);
    }
    if (k == 0) {
      EXPECT_NEAR(quads[0].corners.corner[0].x, -1011.2f, 1e-3f);
      EXPECT_NEAR(quads[1].corners.corner[1].x, 1651.2f, 1e-3f);
      EXPECT_EQ(quads[12].colour, 0x00000000u);
      // The first step of a card also stops a screen shake that is still going, so both values set
      // above must be gone.
      EXPECT_EQ(g_ShakeFrames, 0);
      EXPECT_EQ(g_ShakeOffsetX, 0);
    }
    if (k == 1) {
      EXPECT_EQ(quads[12].colour, 0x04000000u);
    }
    if (k == 127) {
      EXPECT_EQ(quads[0].colour, 0x03030303u);
    }
    // The lettering's three parts.
    const bool highlight = k >= 63 && k <= 76;
    // AdditiveOff marks the highlight here because it is listed by the white card of form 1 too,
    // which never lists AdditiveOn.
    EXPECT_EQ(Count(f, CardOp::AdditiveOff), highlight ? 1 : 0) << k;
  }
  EXPECT_EQ(g_BossTitleCardState, 0);
}

TEST_F(TitleCardTest, APauseFreezesTheCardAndANewRequestStartsIt) {
  g_BossTitleCardState = 128;
  for (int k = 0; k < 10; ++k) Step();
  g_Paused = 1;
  // Paused steps must still list the whole frame, or the card would vanish during a pause; the
  // counts stay at 64 - 10 = 54.
  const CardFrame held = Step();
  const CardFrame again = Step();
  EXPECT_EQ(g_BossTitleCardInCount, 54);
  ASSERT_EQ(held.count, again.count);
  EXPECT_EQ(held.ops[0].corners.corner[0].x, again.ops[0].corners.corner[0].x);
  g_Paused = 0;
  int frames = 0;
  // The limit of 500 keeps the loop finite should the card never end. Ten of the 128 frames are
  // used up, so 118 remain.
  while (g_BossTitleCardState != 0 && frames < 500) {
    Step();
    ++frames;
  }
  EXPECT_EQ(frames, 118);
  g_BossTitleCardState = 128;
  Step();
  EXPECT_EQ(g_BossTitleCardInCount, 63);
  // A new request refills both counts, although the last card ran the hold count down to 0.
  EXPECT_EQ(g_BossTitleCardOutCount, 64);
}

// One card's setup and the place of its lines on the first frame. A form of -1 leaves the stage
// without a boss, so the card has to come from the stage frame.
struct LetteringCase {
  const char* name;
  int stage;
  int form;  // of the first boss of the stage's list (-1: none)
  int stageFrame;
  float titleX, titleY;  // the first title word's text on the first frame
  float subtitleX, subtitleY;
};

// Where the lines stand on the first frame (count 63) of each card.
TEST_F(TitleCardTest, TheFirstFramesLetteringOfEachCard) {
  // The sums show resting place plus or minus the slide left at count 63: 630 is 63 x 10 and 378
  // is 63 x 6. A line with + 630 therefore comes in from the right and one with - 630 from the
  // left.
  const LetteringCase cases[] = {
      {"stage 1, form 1", 1, 1, 0, 60, 2, 125 + 630, 365},
      {"stage 1, form 2", 1, 2, 0, 60, 2, 95 + 630, 365},
      {"stage 2, form 1", 2, 1, 0, 80, -7, 110 + 630, 135},
      {"stage 2, form 2", 2, 2, 0, 50, -7, 85 + 630, 135},
      {"stage 3, form 1", 3, 1, 0, 490, 183, 487.5f - 630, 325},
      {"stage 3, form 2", 3, 2, 0, 460, 183, 485 - 630, 325},
      {"stage 4, form 1", 4, 1, 0, 300 - 378, 400, 300 + 378, 385},
      {"stage 4, form 3", 4, 3, 0, 265 - 378, 400, 297.5f + 378, 385},
      {"stage 5, form 2", 5, 2, 0, 20, 13, 75 + 630, 155},
      {"stage 6, mid-boss", 6, -1, 4500, 40, 2, 90 + 630, 365},
      {"stage 6, form 1", 6, 1, 12000, 500, 2, 510 - 630, 365},
      {"stage 6, final form", 6, 3, 12000, 500, 2, 510 - 630, 365},
  };
  for (const LetteringCase& c : cases) {
    // The first boss from SetUp, or from the case before, would otherwise stand in front of the
    // one placed for this case.
    g_BossList->Clear();
    g_Stage = c.stage;
    g_StageFrame = c.stageFrame;
    if (c.form >= 0) PutFormBoss(c.stage, c.form);
    g_BossTitleCardState = 128;
    const CardFrame f = Step();
    const std::vector<CardOp> glyphs = Of(f, CardOp::Glyphs);
    ASSERT_GE(glyphs.size(), 4u) << c.name;
    // The first title word's shadow, then its text.
    EXPECT_EQ(glyphs[0].colour, 0xFF000000u) << c.name;
    EXPECT_EQ(glyphs[0].width, 17.0f) << c.name;
    EXPECT_EQ(glyphs[1].colour, 0xFFAAAAAAu) << c.name;
    EXPECT_EQ(glyphs[1].x, c.titleX) << c.name;
    EXPECT_EQ(glyphs[1].y, c.titleY) << c.name;
    // The subtitle's text comes after its shadow, before its two trails.
    const CardOp& sub = glyphs[glyphs.size() - 3];
    EXPECT_EQ(sub.height, 16.0f) << c.name;
    EXPECT_EQ(sub.x, c.subtitleX) << c.name;
    EXPECT_EQ(sub.y, c.subtitleY) << c.name;
    // The stage number changes with the next case, but these lists would keep their bosses, so
    // they are emptied here.
    for (TaskList* list : {g_SecondBossList, g_ThirdBossList, g_FourthBossList, g_FifthBossList, g_SixthBossList}) {
      list->Clear();
    }
  }
}

TEST_F(TitleCardTest, TrailsFollowEachLine) {
  g_BossTitleCardState = 128;
  const CardFrame f = Step();  // count 63; form 1 of stage 1: three title words
  const std::vector<CardOp> g = Of(f, CardOp::Glyphs);
  // Three shadow and text pairs, three words of the first trail, three of the second, then the
  // subtitle's shadow, text and two trails. The title's trails thus start at indices 6 and 9, the
  // subtitle's at 14.
  ASSERT_EQ(g.size(), 6u + 3u + 3u + 4u);
  // The title's trails at counts 64 and 65, in 0x88 and 0x44 grey.
  EXPECT_EQ(g[6].y, 380.0f - 6.0f * 64.0f);
  EXPECT_EQ(g[6].colour, 0x88AAAAAAu);
  EXPECT_EQ(g[9].y, 380.0f - 6.0f * 65.0f);
  EXPECT_EQ(g[9].colour, 0x44AAAAAAu);
  EXPECT_EQ(g[14].x, 125.0f + 640.0f);
  EXPECT_EQ(g[15].x, 125.0f + 650.0f);
}

TEST_F(TitleCardTest, TheStageSixTitleTrailsOnItsOwnText) {
  g_Stage = 6;
  g_StageFrame = 12000;
  GiveSlots<SixthBoss>(g_SixthBossList, 2);
  ::new (g_SixthBossList->Take()) SixthBoss(Tail(4), 2);
  g_BossTitleCardState = 128;
  const std::vector<CardOp> g = Of(Step(), CardOp::Glyphs);
  // Two words: shadows and texts, then the first trails at P(c) itself.
  EXPECT_EQ(g[4].y, g[1].y);
  // The second trail is at count 65 as on the other card, y = -10, so on this card nothing is
  // drawn at count 64.
  EXPECT_EQ(g[6].y, 380.0f - 6.0f * 65.0f);
}

TEST_F(TitleCardTest, HighlightRepeatsThenTheFade) {
  g_Stage = 1;
  g_BossList->Clear();
  NewBoss(Tail(3), 2);  // form 2: the additive highlight
  g_BossTitleCardState = 128;
  // After 63 steps the entry count is 1; the next step brings it to 0, and the highlight begins in
  // that same step.
  for (int k = 0; k < 63; ++k) Step();
  std::vector<int> repeats;
  for (int k = 63; k <= 76; ++k) {
    const CardFrame f = Step();
    EXPECT_EQ(Count(f, CardOp::AdditiveOn), 1) << k;
    // Four title words and the subtitle per repeat.
    repeats.push_back(Repeats(f, 0xFFAAAAAAu) / 5);
  }
  // Eight repeats on the first frame, then one fewer every second frame: at k = 76, 8 - (76 - 62)
  // / 2 = 1.
  EXPECT_EQ(repeats, (std::vector<int>{8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1}));
  // The fade: alpha from s x 0.02.
  const std::pair<int, std::uint32_t> alphas[] = {{50, 255}, {49, 250}, {45, 229}, {35, 178}, {1, 5}, {0, 0}};
  // s equals the hold count after the step, which is 127 - 77 = 50 on the first pass. For s = 49
  // the alpha is 0.98 x 255 = 249.9, listed as 250.
  for (int s = 50; s >= 0; --s) {
    const CardFrame f = Step();
    for (const auto& [at, alpha] : alphas) {
      if (at != s) continue;
      const std::vector<CardOp> g = Of(f, CardOp::Glyphs);
      // Four title words and the subtitle, each with its shadow, make ten; the trails are gone by
      // now.
      ASSERT_EQ(g.size(), 10u);
      EXPECT_EQ(g[0].colour, alpha << 24) << s;
      EXPECT_EQ(g[1].colour, alpha << 24 | 0xAAAAAAu) << s;
    }
  }
  EXPECT_EQ(g_BossTitleCardState, 0);
}

TEST_F(TitleCardTest, TheFirstFormsCardHighlightsInWhiteWithoutAddingLight) {
  g_BossTitleCardState = 128;
  for (int k = 0; k < 63; ++k) Step();
  const CardFrame f = Step();
  EXPECT_EQ(Count(f, CardOp::AdditiveOn), 0);
  EXPECT_EQ(Count(f, CardOp::AdditiveOff), 1);
  // Eight repeats of three title words and the subtitle.
  EXPECT_EQ(Repeats(f, 0xFFFFFFFFu), 8 * 4);
}

TEST_F(TitleCardTest, TheStageSixPictureByTheLastBossOfTheList) {
  g_Stage = 6;
  EXPECT_EQ(BossTitleCardPicture(), CardPicture::Boss6);  // no stage-6 boss yet
  // In ordinary stage play the stage's other picture set is expected; the boss list matters in the
  // boss battle.
  g_GameState = GameState::StagePlay;
  EXPECT_EQ(BossTitleCardPicture(), CardPicture::Boss);
  g_GameState = GameState::BossBattle;
  GiveSlots<SixthBoss>(g_SixthBossList, 3);
  ::new (g_SixthBossList->Take()) SixthBoss(Tail(4), 2);
  EXPECT_EQ(BossTitleCardPicture(), CardPicture::Boss6);
  ::new (g_SixthBossList->Take()) SixthBoss(Tail(5), 3);
  EXPECT_EQ(BossTitleCardPicture(), CardPicture::FinalBoss);
  // The lettering follows the first one.
  g_StageFrame = 12000;
  g_BossTitleCardState = 128;
  const std::vector<CardOp> g = Of(Step(), CardOp::Glyphs);
  EXPECT_EQ(g[1].text, 30);  // "ナゲクテン"
  // An early stage frame picks the card before the boss list is asked, so the two bosses still on
  // the list make no difference.
  g_StageFrame = 500;
  EXPECT_EQ(BossTitleCardIndex(), 12);
}

// Form 0 has no title, yet the card still runs: twelve picture quads and two bars, with no
// lettering.
TEST_F(TitleCardTest, AFormWithoutACardShowsThePictureAlone) {
  g_BossList->Clear();
  NewBoss(Tail(5), 0);
  g_BossTitleCardState = 128;
  const CardFrame f = Step();
  EXPECT_EQ(Count(f, CardOp::Glyphs), 0);
  EXPECT_EQ(Count(f, CardOp::Quad), 14);
}

TEST_F(TitleCardTest, TheStageFourFigureCrossesItself) {
  g_Stage = 4;
  GiveSlots<FourthBoss>(g_FourthBossList, 2);
  auto* b = ::new (g_FourthBossList->Take()) FourthBoss(Tail(4), 0, 8, 0);
  b->form = 2;
  g_BossTitleCardState = 128;
  CardFrame f = Step();
  std::vector<CardOp> q = Of(f, CardOp::Quad);
  // The background picture, the bars and the figure come in this order. The figure is two halves
  // in three strengths, two quads apiece, so its right half begins at 14 + 6 = 20.
  ASSERT_EQ(q.size(), 12u + 2u + 12u);
  EXPECT_EQ(q[0].colour, 0xAAFFFFFFu);
  EXPECT_EQ(q[12].colour, 0x00000000u);  // the bars stay clear down to 32
  // The left half of the figure starts at the right edge, the right half
  // left of the screen.
  EXPECT_EQ(q[14].picture, CardPicture::Boss4Figure);
  EXPECT_NEAR(q[14].corners.corner[0].x, 640.0f, 1e-3f);
  EXPECT_EQ(q[14].colour, 0xFFFFFFFFu);
  EXPECT_EQ(q[16].colour, 0x44FFFFFFu);
  EXPECT_EQ(q[20].quarter, 2);
  EXPECT_NEAR(q[20].corners.corner[0].x, -307.2f, 1e-3f);
  for (int k = 1; k < 62; ++k) Step();
  // Sixty-two steps lie behind, so this one works with count 64 - 62 = 2.
  q = Of(Step(), CardOp::Quad);  // n = 2
  EXPECT_EQ(q[12].colour, 239u << 24);
  Step();
  q = Of(Step(), CardOp::Quad);  // the hold: the figure at rest
  ASSERT_EQ(q.size(), 4u + 2u + 4u);
  // At rest the halves meet at the middle: the left one starts at 320 - 307.2 = 12.8, the right
  // one at 320.
  EXPECT_NEAR(q[6].corners.corner[0].x, 12.8f, 1e-3f);
  EXPECT_FLOAT_EQ(q[8].corners.corner[0].x, 320.0f);
}

TEST_F(TitleCardTest, NoCardOutsideTheSixStages) {
  g_Stage = 7;
  g_BossTitleCardState = 128;
  const CardFrame f = Step();
  EXPECT_EQ(f.count, 0);
  // The request has filled the count, but without a card for the stage it does not run down.
  EXPECT_EQ(g_BossTitleCardInCount, 64);
}

TEST_F(TitleCardTest, TheStageStartClearsACardLeftRunning) {
  g_BossTitleCardState = 10;
  g_BossTitleCardInCount = 20;
  g_BossTitleCardColour = 5;
  ResetBossTitleCard();
  EXPECT_EQ(g_BossTitleCardState, 0);
  EXPECT_EQ(g_BossTitleCardInCount, 0);
  EXPECT_EQ(g_BossTitleCardOutCount, 0);
  EXPECT_EQ(g_BossTitleCardColour, 0xFFFFFFFFu);
}

// --- Golden frames, with the generated pack's pictures and the UI font.

class TitleCardGolden : public BossGoldenTest {
 protected:
  void SetUp() override {
    BossGoldenTest::SetUp();
    record_ = BossRecord();
  }
  // The card's frame k (the ones before it stepped without drawing).
  void Draw(int k) {
    // Steps k + 1 times because frames count from 0, then draws once; drawing must not advance the
    // card.
    for (int i = 0; i <= k; ++i) UpdateBossTitleCard();
    Frames(1, [this] { DrawBossTitleCard(context_, resources_); });
  }
  // Held by the fixture, so that the record given to NewBoss outlives the stepping and drawing
  // done in the test.
  Enemy record_;
};

TEST_F(TitleCardGolden, TheSecondFormsCardSlidingIn) {
  NewBoss(record_, 2);
  g_BossTitleCardState = 128;
  Draw(40);
  Expect("title_card_sliding");
}

TEST_F(TitleCardGolden, TheSecondFormsCardHighlighted) {
  NewBoss(record_, 2);
  g_BossTitleCardState = 128;
  // Frame 64 is the first of the hold and the second of the highlight: the picture is at rest
  // while seven additive repeats lie on the lettering.
  Draw(64);
  Expect("title_card_highlight");
}

}  // namespace
