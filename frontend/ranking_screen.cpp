/*
 * Draws the ranking page for both the name entry and the view: background halves, title words,
 * column heads, then one row for each table entry. Two flags tell the pages apart, one marking the
 * row being entered and one adding the pulsing markers; they come from the current state, or are
 * fixed when the entry page is asked for directly. The digit, date, mark and letter helpers are
 * shared with other screens. They draw nothing when their glyphs are not there, so a page may come
 * out with gaps but is still drawn.
 */
#include "frontend/ranking_screen.h"

#include <cstdlib>
#include <cstring>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/ui_texts.h"
#include "records/ranking.h"
#include "frontend/screen_style.h"

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kYellow = 0xFFFFFF00u;
constexpr float kRowSize = 15.0f;

const char* const kHeroineNames[3] = {"SIORA", "LAPIS", "THOREZ"};
const char* const kDifficultyNames[4] = {"PAGE", "KNIGHT", "QUEEN", "KING"};

// A word in the full-width capitals, letter i at x0 + step * i.
void Word(const ScreenCanvas& canvas, const char* word, float size, float x0, float step, float y,
          std::uint32_t colour) {
  const std::size_t n = std::strlen(word);
  // The position comes from the index, so a character without a glyph leaves a gap and the later
  // letters keep their places.
  for (std::size_t i = 0; i < n; ++i) {
    if (const Sprite* g = LetterGlyph(g_WideCapitalGlyphs.Data(), word[i])) {
      DrawGlyph(canvas.device, canvas.quad, *g, size, x0 + step * static_cast<float>(i), y, colour);
    }
  }
}

void DrawRow(const ScreenCanvas& canvas, int t, const RankingEntry& e, bool entering) {
  // The new row is marked only on the entry page; the view ignores g_RankingNewRow even if it
  // still holds an old row.
  const bool fresh = entering && t == g_RankingNewRow;
  g_RankingRowColour = fresh ? kRed : kBlack;
  const std::uint32_t colour = g_RankingRowColour;
  const float y = 100.0f + 22.5f * static_cast<float>(t);
  const int rank = t + 1;
  // One digit below rank 10, because the strip would otherwise draw a leading zero.
  DrawDigitStrip(canvas, rank, rank < 10 ? 1 : 2, kRowSize, 90.0f, y, colour);
  for (int i = 0; i < 3; ++i) {
    const Sprite* g = LetterGlyph(g_WideCapitalGlyphs.Data(), e.name[i]);
    if (g == nullptr) continue;
    // Yellow needs both the new row and the cursor's column; the row's other letters stay red.
    const std::uint32_t c = fresh && i == g_MenuColumn ? kYellow : colour;
    DrawGlyph(canvas.device, canvas.quad, *g, kRowSize, 125.0f + 12.5f * static_cast<float>(i), y, c);
  }
  // Two strips that read as one 13-digit number: billions 12 and score 345678901 show as
  // 0012345678901. The score's ninth digit lies at 340 - 8 x 12 = 244, just right of the billions'
  // last digit at 232.5.
  DrawDigitStripUnsigned(canvas, e.billions, 4, kRowSize, 232.5f, y, colour);
  DrawDigitStripUnsigned(canvas, e.score, 9, kRowSize, 340.0f, y, colour);
  DrawDigitStrip(canvas, e.beat, 3, kRowSize, 408.75f, y, colour);
  static constexpr DateLayout kDate = {465.0f, 478.5f, 499.25f, 512.75f, 533.5f};
  DrawDate(canvas, LocalTimeOf(e.time), kRowSize, kDate, y, colour);
}

// The four page markers, pulsing grey, added onto the page.
void DrawPageMarkers(const ScreenCanvas& canvas) {
  // The pulse moves on with each draw of the markers, so its speed follows the number of frames
  // drawn.
  StepPulseColour(g_RankingMarkerColour, g_RankingMarkerStep);
  const std::uint32_t colour = PackColour(g_RankingMarkerColour);
  struct Marker {
    float x, y, angle;
  };
  static constexpr Marker kMarkers[4] = {{60.0f, 40.0f, 2700.0f}, {420.0f, 40.0f, 900.0f},
                                         {490.0f, 65.0f, 1800.0f}, {490.0f, 20.0f, 0.0f}};
  // With One as the destination blend the markers add to the page below. The alpha blend is set
  // again after the loop, or later drawing would add as well.
  canvas.SetDestBlend(plat::Blend::One);
  for (const Marker& m : kMarkers) {
    float angle = m.angle;
    QuadCorners corners;
    RotatedQuadCorners(m.x, m.y, corners, 0.0f, 12.0f, angle);
    if (g_RankingCursorTexture != nullptr) {
      DrawQuadRepeated(canvas.device, canvas.quad, g_RankingCursorTexture, corners, colour, 1, 3);
    }
  }
  canvas.SetDestBlend(plat::Blend::InvSrcAlpha);
}

}  // namespace

const Sprite* LetterGlyph(const Sprite* letters, char c) {
  // Also covers a glyph run that is not loaded. The range test keeps the index within 0..25; 'C'
  // gives 2.
  if (letters == nullptr || c < 'A' || c > 'Z') return nullptr;
  return &letters[c - 'A'];
}

void DrawMark(const ScreenCanvas& canvas, const GlyphText& mark, float height, float x, float y,
              std::uint32_t colour) {
  if (mark.Count() > 0) DrawRect(canvas.device, canvas.quad, mark.Data()[0], height, x, y, colour);
}

void DrawDate(const ScreenCanvas& canvas, const std::tm& date, float size, const DateLayout& at, float y,
              std::uint32_t colour) {
  // tm_year counts from 1900, so 2009 is 109 and its two lowest digits show 09. tm_mon starts at
  // 0, hence the + 1 for the month.
  DrawDigitStrip(canvas, date.tm_year, 2, size, at.year, y, colour);
  DrawMark(canvas, g_SlashGlyph, size, at.slash1, y, colour);
  DrawDigitStrip(canvas, date.tm_mon + 1, 2, size, at.month, y, colour);
  DrawMark(canvas, g_SlashGlyph, size, at.slash2, y, colour);
  DrawDigitStrip(canvas, date.tm_mday, 2, size, at.day, y, colour);
}

void DrawDigitStrip(const ScreenCanvas& canvas, std::int32_t value, int digits, float size, float x, float y,
                    std::uint32_t colour) {
  const Sprite* glyphs = g_WideDigitGlyphs.Data();
  if (glyphs == nullptr || g_WideDigitGlyphs.Count() < 10) return;
  for (int i = 0; i < digits; ++i) {
    // The remainder is taken before the magnitude, so even the lowest 32-bit value works: its last
    // digit is -8, drawn as 8. Negating the whole value first would overflow.
    DrawGlyph(canvas.device, canvas.quad, glyphs[std::abs(value % 10)], size, x, y, colour);
    value /= 10;
    x -= 0.8f * size;
  }
}

void DrawDigitStripUnsigned(const ScreenCanvas& canvas, std::uint32_t value, int digits, float size, float x,
                            float y, std::uint32_t colour) {
  // Same layout as the signed strip, but values above 2147483647 keep their digits instead of
  // turning negative.
  const Sprite* glyphs = g_WideDigitGlyphs.Data();
  if (glyphs == nullptr || g_WideDigitGlyphs.Count() < 10) return;
  for (int i = 0; i < digits; ++i) {
    DrawGlyph(canvas.device, canvas.quad, glyphs[value % 10u], size, x, y, colour);
    value /= 10u;
    x -= 0.8f * size;
  }
}

namespace {

// The page; the name entry's marks its new row, the view's has its markers.
void DrawRankingPage(DeviceContext& context, RenderResources& resources, bool entering, bool markers) {
  const ScreenCanvas canvas = CanvasOf(context, resources);
  canvas.Halves(g_GeneralBgTextures, g_RankingBackColour);

  const std::uint32_t title = g_RankingTitleColour;
  // Both indices start at 0 here; a value outside the name tables falls back to the first name
  // instead of reading past them.
  const int heroine = g_RankingHeroine >= 0 && g_RankingHeroine < 3 ? g_RankingHeroine : 0;
  const int difficulty = g_RankingDifficulty >= 0 && g_RankingDifficulty < 4 ? g_RankingDifficulty : 0;
  Word(canvas, kHeroineNames[heroine], 35.0f, 70.0f, 27.5f, 20.0f, title);
  Word(canvas, g_RankingType == 1 ? "CORRECT" : "REVERSE", 25.0f, 245.0f, 22.5f, 28.75f, title);
  Word(canvas, kDifficultyNames[difficulty], 25.0f, 435.0f, 22.5f, 28.75f, title);
  Word(canvas, "NAME", kRowSize, 122.0f, 12.5f, 75.0f, title);
  Word(canvas, "POINT", kRowSize, 247.0f, 12.5f, 75.0f, title);
  Word(canvas, "BEAT", kRowSize, 381.5f, 12.5f, 75.0f, title);
  Word(canvas, "DATE", kRowSize, 476.5f, 12.5f, 75.0f, title);

  for (int t = 0; t < kRankingRows; ++t) DrawRow(canvas, t, g_RankingTable[static_cast<std::size_t>(t)], entering);

  // Last, because the markers are added onto what is already drawn.
  if (markers) DrawPageMarkers(canvas);
  FinishScreenDraw(canvas);
}

}  // namespace

void DrawRanking(DeviceContext& context, RenderResources& resources) {
  // In a state other than these two both flags are false: a plain page with no marked row and no
  // markers.
  DrawRankingPage(context, resources, StateIs(GameState::RankingEntry), StateIs(GameState::RankingView));
}

void DrawNameEntryPage(DeviceContext& context, RenderResources& resources) {
  DrawRankingPage(context, resources, true, false);
}
