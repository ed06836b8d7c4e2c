/*
 * Builds and draws the title card of a boss form: a large picture shrinks into place while the
 * title and subtitle slide in, then the lettering lights up and the whole fades. A state of 128
 * asks for a card; the next step turns it into a running one with two 64-frame countdowns, the
 * entry and then the hold, and the end of the hold puts the state back to 0. Each step rebuilds a
 * list of drawing operations from those counts, pictures first and lettering over them. Drawing
 * only replays that list, so it moves no count. Picture and wording are looked up afresh each step
 * from the stage and the boss lists.
 */
#include "boss/boss_title_card.h"

#include <cmath>

#include "boss/boss.h"
#include "boss/fifth_boss.h"
#include "boss/later_stage_boss.h"
#include "boss/fourth_boss.h"
#include "boss/second_boss.h"
#include "boss/sixth_boss.h"
#include "boss/third_boss.h"
#include "core/asset_tables.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "core/ui_texts.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

// The hold count stays at 64 until the entry count has reached 0; the two never run together.
int g_BossTitleCardInCount = 0;
int g_BossTitleCardOutCount = 0;
// Tints the pictures and gives the bars their alpha in the hold. The lettering works out its own
// fade from the hold count.
std::uint32_t g_BossTitleCardColour = 0xFFFFFFFFu;

namespace {

// The last step's frame, built in place: neither step nor draw allocates.
CardFrame g_CardShown;

// The step tests the state only against this value, so another nonzero value simply counts as a
// card under way.
constexpr int kRequested = 128;
constexpr int kRunning = 10;
constexpr int kCounts = 64;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kGrey = 0xFFAAAAAAu;
constexpr std::uint32_t kFadeStep = 0x04040404u;
constexpr float kQuarter = 307.2f;
constexpr float kZoomStep = 16.0f;
constexpr float kFigureStep = 9.8f;

// Cells: title text, title shadow, subtitle text, subtitle shadow.
constexpr float kTitleW = 16.0f, kTitleH = 24.0f, kTitleShadowW = 17.0f, kTitleShadowH = 28.0f;
constexpr float kSubW = 16.0f, kSubH = 16.0f, kSubShadowW = 17.0f, kSubShadowH = 20.0f;

// How the lines slide in. The title moves along y (or x on stage 4) by
// trunc(step x c); the subtitle along x by textStep x c, its trails by 10
// a count; `sign` gives the subtitle's side.
struct Motion {
  bool titleAlongX;
  float titleStep;
  // With 0 the first trail lies exactly on the title itself; with 1 it is one count behind,
  // further out along the slide.
  int firstTrail;  // the title's trails stand at P(c + firstTrail) and P(c + 2)
  float subtitleStep;
  float sign;
};
constexpr Motion kFromAboveRight{false, 6.0f, 1, 10.0f, 1.0f};
constexpr Motion kSlowRight{false, 2.5f, 1, 10.0f, 1.0f};
constexpr Motion kSlowLeft{false, 2.5f, 1, 10.0f, -1.0f};
constexpr Motion kAcross{true, 6.0f, 1, 6.0f, 1.0f};
constexpr Motion kMidBossMotion{false, 6.0f, 0, 10.0f, 1.0f};
constexpr Motion kFinalMotion{false, 6.0f, 0, 10.0f, -1.0f};

// What Highlight lays under its bright repeats: shadows alone, shadows with grey text for both
// lines, or grey text for the subtitle only. The slide and the fade draw shadow and text of both
// lines whatever this says.
enum class Underlay : std::uint8_t { Shadows, ShadowsAndTexts, TitleShadowsSubtitleBoth };

// A run of `count` glyphs from glyph `first` of the title, with its own x. Card 0 splits text 1
// into glyphs 0-1 at x 60, 2-7 at 92 and 8-11 at 180.
struct Word {
  int first;
  int count;
  float x;
};

// One card. Texts are indices of g_BossTitleGlyphs.
struct Card {
  int title;
  std::array<Word, 4> words;
  int wordCount;
  float titleY;
  int subtitle;
  float subtitleX;
  float subtitleY;
  Underlay underlay;
  const Motion* motion;
  bool plainHighlight;  // repeats in white, without additive blending
};

// The order matters twice: the rows of kCards follow it, and FormCard adds the form to a stage's
// first entry, so a stage's forms must stay consecutive. Stage 5, form 2 gives 9 + 2 - 1 = 10, the
// row with title 22.
enum CardIndex {
  kStage1Form1, kStage1Form2, kStage2Form1, kStage2Form2, kStage3Form1, kStage3Form2,
  kStage4Form1, kStage4Form2, kStage4Form3, kStage5Form1, kStage5Form2, kStage5Form3,
  kStage6MidBoss, kStage6Form1, kStage6Form2, kStage6Form3, kCardCount,
};

constexpr Underlay kS = Underlay::Shadows;
constexpr Underlay kST = Underlay::ShadowsAndTexts;

const Card kCards[kCardCount] = {
    {1, {{{0, 2, 60}, {2, 6, 92}, {8, 4, 180}}}, 3, 380, 0, 125, 365, kS, &kFromAboveRight, true},
    {3, {{{0, 2, 60}, {2, 6, 92}, {8, 2, 180}, {10, 3, 212}}}, 4, 380, 2, 95, 365, kS, &kFromAboveRight, false},
    {5, {{{0, 5, 80}, {5, 5, 160}}}, 2, 150, 4, 110, 135, kST, &kSlowRight, false},
    {7, {{{0, 4, 50}, {4, 2, 114}, {6, 9, 146}}}, 3, 150, 6, 85, 135, kST, &kSlowRight, false},
    {10, {{{0, 5, 490}}}, 1, 340, 8, 487.5f, 325, kS, &kSlowLeft, false},
    {11, {{{0, 11, 460}}}, 1, 340, 9, 485, 325, kST, &kSlowLeft, false},
    {13, {{{0, 4, 300}}}, 1, 400, 12, 300, 385, kST, &kAcross, false},
    {15, {{{0, 9, 270}}}, 1, 400, 14, 300, 385, kST, &kAcross, false},
    {17, {{{0, 11, 265}}}, 1, 400, 16, 297.5f, 385, kST, &kAcross, false},
    {21, {{{0, 12, 10}, {12, 7, 178}}}, 2, 170, 18, 75, 155, kST, &kSlowRight, false},
    {22, {{{0, 10, 20}, {10, 7, 156}}}, 2, 170, 19, 75, 155, kST, &kSlowRight, false},
    {23, {{{0, 14, 5}, {14, 7, 197}}}, 2, 170, 20, 75, 155, kST, &kSlowRight, false},
    {28, {{{0, 2, 40}, {2, 4, 72}, {6, 2, 128}, {8, 5, 160}}}, 4, 380, 24, 90, 365,
     Underlay::TitleShadowsSubtitleBoth, &kMidBossMotion, false},
    {29, {{{0, 3, 500}, {3, 2, 548}}}, 2, 380, 25, 510, 365, kS, &kFinalMotion, false},
    {30, {{{0, 3, 500}, {3, 2, 548}}}, 2, 380, 26, 510, 365, kS, &kFinalMotion, false},
    {31, {{{0, 3, 500}, {3, 2, 548}}}, 2, 380, 27, 510, 365, kST, &kFinalMotion, false},
};

// The form of the first boss of a list (-1 when it is empty).
template <class B>
int FirstForm(TaskList* list) {
  if (list == nullptr || list->Empty()) return -1;
  return static_cast<int>(static_cast<B*>(list->First())->form);
}

// Gives -1, which means no lettering, for form 0, for a form past the stage's last card, and for
// the -1 that FirstForm returns on an empty list.
int FormCard(int form, int firstCard, int forms) {
  return form >= 1 && form <= forms ? firstCard + form - 1 : -1;
}

// --- The frame being built.

void AddQuad(CardFrame& f, CardPicture picture, int quarter, const QuadCorners& corners, std::uint32_t colour) {
  CardOp op;
  op.kind = CardOp::Quad;
  op.picture = picture;
  op.quarter = quarter;
  op.corners = corners;
  op.colour = colour;
  f.Add(op);
}

void AddKind(CardFrame& f, CardOp::Kind kind) {
  CardOp op;
  op.kind = kind;
  f.Add(op);
}

void AddQuarters(CardFrame& f, CardPicture picture, int zoom, std::uint32_t colour) {
  const std::array<QuadCorners, 4> q = CardQuarters(zoom);
  for (int i = 0; i < 4; ++i) AddQuad(f, picture, i, q[static_cast<std::size_t>(i)], colour);
}

// `alpha` must fit in a byte, since it is shifted to the top of a black colour.
void AddBars(CardFrame& f, std::uint32_t alpha) {
  const std::uint32_t colour = alpha << 24;
  AddQuad(f, CardPicture::Bar, 0, RectCorners(-20.0f, 20.0f, -16.0f, 495.0f), colour);
  AddQuad(f, CardPicture::Bar, 1, RectCorners(619.0f, 659.0f, -16.0f, 495.0f), colour);
}

// A colour byte from a fraction: trunc(v x 255 + 0.5), taken exactly (in
// single precision 0.9 would round up to 230).
std::uint32_t AlphaOf(float v) {
  // The clamps are needed as well as the rounding: stage 4 passes negative fractions during the
  // first half of its entry.
  if (v >= 1.0f) return 255u;
  if (v <= 0.0f) return 0u;
  return static_cast<std::uint32_t>(static_cast<double>(v) * 255.0 + 0.5);
}

// The stage-4 figure's halves at offset j: the left one comes in from the
// right, the right one from the left.
void AddFigure(CardFrame& f, const int (&js)[3], const std::uint32_t (&colours)[3], int count) {
  // The two loops keep the right half's copies above the left half's where they cross. At offset
  // 64 the left half spans x 640 to 947.2 and the right half -307.2 to 0; at offset 0 they meet at
  // x 320.
  for (int i = 0; i < count; ++i) {
    const float x = 320.0f - kQuarter + kFigureStep * static_cast<float>(js[i]);
    AddQuad(f, CardPicture::Boss4Figure, 0, RectCorners(x, x + kQuarter, 240.0f - kQuarter, 240.0f), colours[i]);
    AddQuad(f, CardPicture::Boss4Figure, 1, RectCorners(x, x + kQuarter, 240.0f, 240.0f + kQuarter), colours[i]);
  }
  for (int i = 0; i < count; ++i) {
    const float x = 320.0f - kFigureStep * static_cast<float>(js[i]);
    AddQuad(f, CardPicture::Boss4Figure, 2, RectCorners(x, x + kQuarter, 240.0f - kQuarter, 240.0f), colours[i]);
    AddQuad(f, CardPicture::Boss4Figure, 3, RectCorners(x, x + kQuarter, 240.0f, 240.0f + kQuarter), colours[i]);
  }
}

// The hold's step: the colour fades, and the last hold frame ends the card.
void StepHold() {
  // A pause freezes count and colour together, so the same frame is built again until play
  // resumes.
  if (g_Paused != 0) return;
  g_BossTitleCardOutCount -= 1;
  // Takes 4 from each byte at once. The 64 hold frames draw FF, FB and so on down to 03, so no
  // byte borrows from its neighbour on a drawn frame. The last subtraction does wrap, but the card
  // has ended by then and the next request sets white again.
  g_BossTitleCardColour -= kFadeStep;
  if (g_BossTitleCardOutCount == 0) g_BossTitleCardState = 0;
}

void StepEntry() {
  if (g_Paused == 0) g_BossTitleCardInCount -= 1;
}

// Draws with the count as it stands and steps it last, so the entry shows zooms 64 to 1 and the
// hold starts at zoom 0. The step must come before Lettering, which reads the lowered count.
void Pictures(CardFrame& f) {
  const int n = g_BossTitleCardInCount;
  const std::uint32_t colour = g_BossTitleCardColour;
  const CardPicture picture = BossTitleCardPicture();
  if (n != 0) {
    AddQuarters(f, picture, n, colour);
    // Two fainter copies, 15 and 30 counts behind, trail the shrinking picture; they disappear
    // once the entry is over.
    AddQuarters(f, picture, n + 15, 0x77FFFFFFu);
    AddQuarters(f, picture, n + 30, 0x44FFFFFFu);
    AddBars(f, AlphaOf(1.0f - static_cast<float>(n) / 64.0f));
    StepEntry();
  } else if (g_BossTitleCardOutCount != 0) {
    AddQuarters(f, picture, 0, colour);
    AddBars(f, colour >> 24);
    StepHold();
  }
}

void Stage4Pictures(CardFrame& f) {
  const int n = g_BossTitleCardInCount;
  const std::uint32_t colour = g_BossTitleCardColour;
  if (n != 0) {
    AddQuarters(f, CardPicture::Boss, n, 0xAAFFFFFFu);
    AddQuarters(f, CardPicture::Boss, n + 15, 0x66FFFFFFu);
    AddQuarters(f, CardPicture::Boss, n + 30, 0x33FFFFFFu);
    // Divided by 32 rather than 64, so the bars stay clear while the count is 32 or more and
    // darken over the second half of the entry.
    AddBars(f, AlphaOf(1.0f - static_cast<float>(n) / 32.0f));
    AddFigure(f, {n, n + 5, n + 10}, {colour, 0x44FFFFFFu, 0x22FFFFFFu}, 3);
    StepEntry();
  } else if (g_BossTitleCardOutCount != 0) {
    AddQuarters(f, CardPicture::Boss, 0, colour);
    AddBars(f, colour >> 24);
    // Only the first offset and colour are used here; the array parameters just need three
    // entries.
    AddFigure(f, {0, 0, 0}, {colour, colour, colour}, 1);
    StepHold();
  }
}

// --- Lettering.

struct Line {
  int text;
  int first;
  int count;
  float x;
  float y;
};

void AddLine(CardFrame& f, const Line& l, float w, float h, std::uint32_t colour) {
  CardOp op;
  op.kind = CardOp::Glyphs;
  op.text = l.text;
  op.first = l.first;
  op.count = l.count;
  op.width = w;
  op.height = h;
  op.x = l.x;
  op.y = l.y;
  op.colour = colour;
  f.Add(op);
}

// The title's word w where the slide has the count at c.
Line TitleWord(const Card& card, int w, int c) {
  const Word& word = card.words[static_cast<std::size_t>(w)];
  Line l{card.title, word.first, word.count, word.x, card.titleY};
  // Whole pixels only: at step 2.5 and count 3 the offset is 7, not 7.5. The subtitle keeps its
  // fractions.
  const float off = std::trunc(card.motion->titleStep * static_cast<float>(c));
  if (card.motion->titleAlongX) {
    l.x -= off;
  } else {
    l.y -= off;
  }
  return l;
}

Line Subtitle(const Card& card, float step, int c) {
  const int count = g_BossTitleGlyphs[card.subtitle].Count();
  // A positive sign brings the line in from the right, a negative one from the left; at count 0 or
  // step 0 it stands at its resting x.
  return {card.subtitle, 0, count, card.subtitleX + card.motion->sign * step * static_cast<float>(c), card.subtitleY};
}

void TitleText(CardFrame& f, const Line& l, std::uint32_t colour) { AddLine(f, l, kTitleW, kTitleH, colour); }
// Takes the same line as the text, so the shadow starts at the text's own x and y and shows
// through its larger cell, 17 by 28 against 16 by 24.
void TitleShadow(CardFrame& f, const Line& l, std::uint32_t colour) {
  AddLine(f, l, kTitleShadowW, kTitleShadowH, colour);
}
void SubText(CardFrame& f, const Line& l, std::uint32_t colour) { AddLine(f, l, kSubW, kSubH, colour); }
void SubShadow(CardFrame& f, const Line& l, std::uint32_t colour) {
  AddLine(f, l, kSubShadowW, kSubShadowH, colour);
}

// Words are handled in separate passes so that the trails of the whole title lie over its shadows
// and text.
void SlideIn(CardFrame& f, const Card& card, int c) {
  const Motion& m = *card.motion;
  for (int w = 0; w < card.wordCount; ++w) {
    const Line l = TitleWord(card, w, c);
    TitleShadow(f, l, kBlack);
    TitleText(f, l, kGrey);
  }
  for (int w = 0; w < card.wordCount; ++w) TitleText(f, TitleWord(card, w, c + m.firstTrail), 0x88AAAAAAu);
  for (int w = 0; w < card.wordCount; ++w) TitleText(f, TitleWord(card, w, c + 2), 0x44AAAAAAu);
  const Line sub = Subtitle(card, m.subtitleStep, c);
  SubShadow(f, sub, kBlack);
  SubText(f, sub, kGrey);
  // The trails use 10 a count even where the subtitle itself moves at 6, as on stage 4: at count 5
  // the line is 30 out and its trails 60 and 70.
  SubText(f, Subtitle(card, 10.0f, c + 1), 0x88AAAAAAu);
  SubText(f, Subtitle(card, 10.0f, c + 2), 0x44AAAAAAu);
}

// Runs while the hold count `s` is 64 to 51, with both lines at rest.
void Highlight(CardFrame& f, const Card& card, int s) {
  const Line sub = Subtitle(card, 0.0f, 0);
  switch (card.underlay) {
    case Underlay::Shadows:
      for (int w = 0; w < card.wordCount; ++w) TitleShadow(f, TitleWord(card, w, 0), kBlack);
      SubShadow(f, sub, kBlack);
      break;
    case Underlay::ShadowsAndTexts:
      for (int w = 0; w < card.wordCount; ++w) {
        const Line l = TitleWord(card, w, 0);
        TitleShadow(f, l, kBlack);
        TitleText(f, l, kGrey);
      }
      SubShadow(f, sub, kBlack);
      SubText(f, sub, kGrey);
      break;
    case Underlay::TitleShadowsSubtitleBoth:
      for (int w = 0; w < card.wordCount; ++w) TitleShadow(f, TitleWord(card, w, 0), kBlack);
      SubShadow(f, sub, kBlack);
      SubText(f, sub, kGrey);
      break;
  }
  if (!card.plainHighlight) AddKind(f, CardOp::AdditiveOn);
  const std::uint32_t colour = card.plainHighlight ? kWhite : kGrey;
  // The glow dies down as the hold runs: 8 repeats at s = 64, 7 at 63, 2 at 52 and 1 at 51. The
  // division drops the remainder.
  const int repeats = (s - 50) / 2 + 1;
  for (int r = 0; r < repeats; ++r) {
    for (int w = 0; w < card.wordCount; ++w) TitleText(f, TitleWord(card, w, 0), colour);
    SubText(f, sub, colour);
  }
  // Added even when blending was never switched, which leaves the normal mode in place for
  // whatever is drawn next.
  AddKind(f, CardOp::AdditiveOff);
}

void FadeOut(CardFrame& f, const Card& card, int s) {
  // Goes from 255 at s = 50 through 128 at 25 to 0 at the card's last step.
  const std::uint32_t a = AlphaOf(static_cast<float>(s) * 0.02f);
  const std::uint32_t shadow = a << 24;
  const std::uint32_t text = a << 24 | 0x00AAAAAAu;
  for (int w = 0; w < card.wordCount; ++w) {
    const Line l = TitleWord(card, w, 0);
    TitleShadow(f, l, shadow);
    TitleText(f, l, text);
  }
  const Line sub = Subtitle(card, 0.0f, 0);
  SubShadow(f, sub, shadow);
  SubText(f, sub, text);
}

void Lettering(CardFrame& f) {
  const int index = BossTitleCardIndex();
  if (index < 0) return;
  const Card& card = kCards[index];
  // Both counts have already been stepped by the pictures. On the frame that draws the picture at
  // zoom 1 the entry count is therefore 0 here, and the highlight begins with s = 64.
  const int c = g_BossTitleCardInCount;
  const int s = g_BossTitleCardOutCount;
  if (c != 0) {
    SlideIn(f, card, c);
  } else if (s > 50) {
    Highlight(f, card, s);
  } else {
    FadeOut(f, card, s);
  }
}

plat::Texture* PictureTexture(CardPicture picture, int quarter) {
  const auto q = static_cast<std::size_t>(quarter & 3);
  switch (picture) {
    case CardPicture::Boss: return g_BossCutInTextures[q];
    case CardPicture::Boss4Figure: return g_Boss4CutInTextures[q];
    case CardPicture::Boss6: return g_Boss6CutInTextures[q];
    case CardPicture::FinalBoss: return g_FinalBossCutInTextures[q];
    // The bars come here and have no texture.
    default: return nullptr;
  }
}

}  // namespace

void ResetBossTitleCard() {
  g_BossTitleCardState = 0;
  g_CardShown.count = 0;
  g_BossTitleCardInCount = 0;
  g_BossTitleCardOutCount = 0;
  g_BossTitleCardColour = kWhite;
}

std::array<QuadCorners, 4> CardQuarters(int zoom) {
  // The four quarters share the corner (320, 240), so the picture grows and shrinks about that
  // point. At zoom 0 it spans x 12.8 to 627.2; at 64 each quarter is 1331.2 wide.
  const float e = kQuarter + kZoomStep * static_cast<float>(zoom);
  const float left = 320.0f - e;
  const float right = 320.0f + e;
  const float top = 240.0f - e;
  const float bottom = 240.0f + e;
  return {RectCorners(left, 320.0f, top, 240.0f), RectCorners(320.0f, right, top, 240.0f),
          RectCorners(left, 320.0f, 240.0f, bottom), RectCorners(320.0f, right, 240.0f, bottom)};
}

CardPicture BossTitleCardPicture() {
  if (g_Stage != 6 || g_GameState != GameState::BossBattle) return CardPicture::Boss;
  // The last boss of the list decides; with none the stage-6 boss's set.
  TaskList* list = g_SixthBossList;
  if (list == nullptr || list->Empty()) return CardPicture::Boss6;
  // The node before the sentinel is the newest end of the list, which is why emptiness is ruled
  // out first. The lettering goes by the first boss instead, so the two can differ while several
  // are listed.
  const auto* last = static_cast<const SixthBoss*>(list->ActiveSentinel()->previous);
  return last->form == 3 ? CardPicture::FinalBoss : CardPicture::Boss6;
}

int BossTitleCardIndex() {
  switch (g_Stage) {
    case 1: return FormCard(FirstForm<Boss>(g_BossList), kStage1Form1, 2);
    case 2: return FormCard(FirstForm<SecondBoss>(g_SecondBossList), kStage2Form1, 2);
    case 3: return FormCard(FirstForm<ThirdBoss>(g_ThirdBossList), kStage3Form1, 2);
    case 4: return FormCard(FirstForm<FourthBoss>(g_FourthBossList), kStage4Form1, 3);
    case 5: return FormCard(FirstForm<FifthBoss>(g_FifthBossList), kStage5Form1, 3);
    case 6:
      // Before stage frame 10000 the mid-boss card is chosen without looking at a boss list.
      if (g_StageFrame < 10000) return kStage6MidBoss;
      return FormCard(FirstForm<SixthBoss>(g_SixthBossList), kStage6Form1, 3);
    default: return -1;
  }
}

// Handles a request before building, so the first frame of the card appears in the same step. A
// stage outside 1 to 6 yields an empty frame and leaves the counts alone.
void StepBossTitleCard(CardFrame& f) {
  f.count = 0;
  if (g_BossTitleCardState == kRequested) {
    g_BossTitleCardState = kRunning;
    g_BossTitleCardInCount = kCounts;
    g_BossTitleCardOutCount = kCounts;
    g_BossTitleCardColour = kWhite;
    // Stops a screen shake still running when the card starts, offsets included.
    g_ShakeFrames = 0;
    g_ShakeOffsetX = 0;
    g_ShakeOffsetY = 0;
  }
  switch (g_Stage) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
      Pictures(f);
      break;
    case 4:
      Stage4Pictures(f);
      break;
    default:
      return;
  }
  Lettering(f);
}

void UpdateBossTitleCard() {
  if (g_BossTitleCardState == 0) {
    // The step that ends the card leaves its last frame in place to be drawn; this next call
    // empties it.
    g_CardShown.count = 0;
    return;
  }
  StepBossTitleCard(g_CardShown);
}

// Operations are replayed in list order, which sets what covers what and which glyphs fall between
// the two blend switches.
void DrawBossTitleCard(DeviceContext& device, RenderResources& resources) {
  const CardFrame& frame = g_CardShown;
  plat::GraphicsDevice* d = device.Get();
  plat::VertexBuffer* quad = resources.sharedQuad;
  for (int i = 0; i < frame.count; ++i) {
    const CardOp& op = frame.ops[static_cast<std::size_t>(i)];
    switch (op.kind) {
      case CardOp::Quad:
        DrawQuad(d, quad, PictureTexture(op.picture, op.quarter), op.corners, op.colour, 1);
        break;
      case CardOp::Glyphs: {
        const GlyphText& text = g_BossTitleGlyphs[op.text];
        // A run that does not fit its text is skipped whole: glyphs 8-11 of card 0 need a text of
        // at least 12.
        if (op.first < 0 || op.first + op.count > text.Count()) break;
        DrawGlyphColumn(d, quad, text.Data() + op.first, op.count, op.width, op.height, op.x, op.y, op.colour);
        break;
      }
      case CardOp::AdditiveOn:
        // With a destination factor of One each repeat adds to what is already there, so
        // overlapping text brightens.
        if (d) d->SetDestBlend(plat::Blend::One);
        break;
      case CardOp::AdditiveOff:
        if (d) d->SetDestBlend(plat::Blend::InvSrcAlpha);
        break;
    }
  }
}
