/*
 * Lays out and draws the block that belongs to one heroine and one special: ribbon, two icons,
 * rating words with stars, her name and the special's texts. A fixed table gives the text places,
 * the name line is then fitted to the ribbon's bar, and the result is drawn in the same call.
 * Nothing is kept between calls. The caller supplies the two fade factors, and a heroine number
 * outside 1..3 is clamped before it indexes a table.
 */
#include "frontend/ars_magna_select.h"

#include <algorithm>

#include "core/asset_tables.h"
#include "core/ui_texts.h"
#include "frontend/screen_style.h"

namespace {

constexpr std::uint32_t kRatingRgb = 0x333300u;
constexpr std::uint32_t kTitleRgb = 0x734700u;

// The light bar of the name ribbon that the special's name sits on.
constexpr float kNameBarLeft = 196.0f;
constexpr float kNameBarRight = 440.0f;

// The Latin name's cells are half again as high as wide, and step by
// five sixths of their width.
float LatinCellHeight(const TextPlace& p) { return p.size * 1.5f; }

// A plain row ends after n full cells. Latin cells overlap, so only the last one counts at full
// width: 10 glyphs of size 16 from x 250 end at 250 + 9 * 16 / 1.2 + 16 = 386.
float RightEdge(const TextPlace& p, bool latin) {
  const float n = static_cast<float>(p.text->Count());
  return latin ? p.x + (n - 1.0f) * p.size / 1.2f + p.size : p.x + n * p.size;
}

// The name line (title and Latin name) moved onto the bar where it sticks
// out, and made smaller about its middle where it is wider than the bar:
// the longest names would otherwise run off the ribbon.
void FitNameLine(ArsMagnaTexts& t) {
  TextPlace* parts[2] = {&t.title, &t.latin};
  // The bounds start inside out, so the first part that has a text replaces both of them.
  float left = kNameBarRight, right = kNameBarLeft;
  for (int i = 0; i < 2; ++i) {
    if (parts[i]->text == nullptr) continue;
    left = std::min(left, parts[i]->x);
    right = std::max(right, RightEdge(*parts[i], i == 1));
  }
  if (left >= kNameBarLeft && right <= kNameBarRight) return;
  const float width = right - left;
  // The scale is capped at 1, so a short line is moved but never enlarged. A line from 165 to 470
  // is 305 wide and gets 244 / 305 = 0.8.
  const float scale = std::min(1.0f, (kNameBarRight - kNameBarLeft) / width);
  // A line that had to shrink fills the bar, so both limits meet at its left end.
  const float newLeft = std::clamp(left, kNameBarLeft, kNameBarRight - width * scale);
  for (int i = 0; i < 2; ++i) {
    TextPlace& p = *parts[i];
    if (p.text == nullptr) continue;
    const float height = i == 1 ? LatinCellHeight(p) : p.size;
    // Uses the size from before the scaling, so it must come before p.size changes. At scale 0.8 a
    // 24 high glyph moves down 2.4 and keeps its middle.
    p.y += height * (1.0f - scale) / 2.0f;
    // Offsets within the line shrink by the same factor as the glyphs, which keeps the title and
    // the Latin name from running into each other.
    p.x = newLeft + (p.x - left) * scale;
    p.size *= scale;
  }
}

// Letters of the rating words as indices into the full-width capitals.
int Letter(char c) { return c - 'A'; }

// Takes capitals A..Z only, since Letter does not check its range. The 24 wide cells step by 18
// and so overlap; the five letters of SPEED end at 496, before the stars at 510.
void DrawWord(const ScreenCanvas& canvas, const char* word, float y, std::uint32_t colour) {
  float x = 400.0f;
  for (const char* p = word; *p != '\0'; ++p, x += 18.0f) {
    canvas.GlyphCells(g_WideCapitalGlyphs.Data() + Letter(*p), 1, 24.0f, 24.0f, x, y, colour);
  }
}

void DrawStars(const ScreenCanvas& canvas, int count, float y, std::uint32_t colour) {
  for (int i = 0; i < count; ++i) {
    canvas.GlyphCells(g_StarMarkGlyphs.Data(), 1, 24.0f, 24.0f, 510.0f + 18.0f * static_cast<float>(i),
                      y, colour);
  }
}

// A part without a text is skipped, so an absent entry of the layout needs no test by the caller.
void DrawText(const ScreenCanvas& canvas, const TextPlace& place, std::uint32_t colour) {
  if (place.text == nullptr) return;
  canvas.GlyphRow(place.text->Data(), place.text->Count(), place.size, place.x, place.y, colour);
}

}  // namespace

HeroineRatings RatingsOf(int heroine) {
  static constexpr HeroineRatings kRatings[3] = {{3, 2, 3}, {1, 3, 1}, {2, 2, 2}};
  return kRatings[std::clamp(heroine, 1, 3) - 1];
}

ArsMagnaTexts ArsMagnaTextsOf(int heroine, int column) {
  ArsMagnaTexts t = ArsMagnaTextsAsLaidOut(heroine, column);
  FitNameLine(t);
  return t;
}

// An empty {} leaves the Latin text null, which the fitting and the drawing both test. Any column
// other than 1 counts as the second special. The first heroine's entries hold her second special
// first (0..2, then 3..5), while the other two start with their first special.
ArsMagnaTexts ArsMagnaTextsAsLaidOut(int heroine, int column) {
  const GlyphText* t = g_ArsMagnaTextGlyphs;
  const bool first = column == 1;
  switch (std::clamp(heroine, 1, 3)) {
    case 1:
      return first ? ArsMagnaTexts{{t + 3, 24, 195, 365}, {}, {t + 4, 18, 260, 395}, {t + 5, 18, 220, 425}}
                   : ArsMagnaTexts{{t + 0, 24, 195, 365}, {}, {t + 1, 18, 185, 395}, {t + 2, 18, 170, 425}};
    case 2:
      return first ? ArsMagnaTexts{{t + 6, 16, 285, 350}, {t + 7, 16, 250, 365}, {t + 8, 18, 265, 395},
                                   {t + 9, 18, 215, 425}}
                   : ArsMagnaTexts{{t + 10, 16, 285, 350}, {t + 11, 16, 270, 365}, {t + 12, 18, 160, 395},
                                   {t + 13, 18, 190, 425}};
    default:
      return first ? ArsMagnaTexts{{t + 14, 24, 190, 365}, {t + 15, 16, 290, 365}, {t + 16, 18, 210, 395},
                                   {t + 17, 18, 165, 425}}
                   : ArsMagnaTexts{{t + 18, 24, 165, 365}, {t + 19, 16, 265, 365}, {t + 20, 18, 210, 395},
                                   {t + 21, 18, 175, 425}};
  }
}

void DrawSelectPanelBlock(const ScreenCanvas& canvas, int heroine, int column, float ratings, float texts) {
  const int h = std::clamp(heroine, 1, 3);
  // The ribbon goes first because the name and the special's name line are drawn over it. It stays
  // opaque whatever the factors are, as does the heroine's name.
  canvas.Rect(g_CharaSelectRibbonTexture, 190.0f, 446.0f, 270.0f, 398.0f, kOpaqueWhite);

  canvas.Rect(g_ShotIconTextures[h - 1], 100.0f, 326.0f, 360.0f, 480.0f, WhiteAt(ratings));
  canvas.Rect(g_CrossIconTextures[h - 1], 260.0f, 486.0f, 360.0f, 480.0f, WhiteAt(ratings));

  const std::uint32_t rating = ColourAt(ratings, kRatingRgb);
  const HeroineRatings stars = RatingsOf(h);
  DrawWord(canvas, "SPEED", 365.0f, rating);
  DrawStars(canvas, stars.speed, 362.5f, rating);
  DrawWord(canvas, "SHOT", 395.0f, rating);
  DrawStars(canvas, stars.shot, 392.5f, rating);
  DrawWord(canvas, "CROSS", 425.0f, rating);
  DrawStars(canvas, stars.cross, 422.5f, rating);

  static constexpr float kNameX[3] = {260.0f, 284.0f, 272.0f};
  const GlyphText& name = g_SpeakerNameGlyphs[h - 1];
  canvas.GlyphRow(name.Data(), name.Count(), 24.0f, kNameX[h - 1], 305.0f, kOpaqueWhite);

  const ArsMagnaTexts place = ArsMagnaTextsOf(h, column);
  const std::uint32_t brown = ColourAt(texts, kTitleRgb);
  DrawText(canvas, place.title, brown);
  if (place.latin.text != nullptr) {
    canvas.GlyphCells(place.latin.text->Data(), place.latin.text->Count(), place.latin.size,
                      LatinCellHeight(place.latin), place.latin.x, place.latin.y, brown);
  }
  DrawText(canvas, place.line1, WhiteAt(texts));
  DrawText(canvas, place.line2, WhiteAt(texts));
}
