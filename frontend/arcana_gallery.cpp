/*
 * Draws the card gallery from the menu's column and row, and keeps the marks for cards the player
 * has looked at. A frame clamps the selection, moves the list window to it, then draws background,
 * tabs, list, texts, gauge and, for a complete card, its picture. The pulses are shared globals
 * that move on only while the gallery is the current state, so a draw under another state shows
 * them standing still. Looking at a card only notes it; leaving turns the notes into seen marks,
 * changes state and releases the pictures.
 */
#include "frontend/arcana_gallery.h"

#include <algorithm>

#include "core/asset_tables.h"
#include "core/draw_primitives.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "core/state_commands.h"
#include "core/ui_texts.h"
#include "frontend/arcana_card_loader.h"
#include "records/arcana_collection.h"
#include "frontend/screen_style.h"

int g_GalleryListFirst = 1;
int g_GalleryListLast = 6;
int g_GalleryTabPulse = 5;
int g_GalleryNewPulse = 0;
int g_GalleryNewStep = 1;
float g_GalleryColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
float g_GalleryColourStep = 1.0f;

namespace {

// The texts of a card that is not complete yet.
constexpr int kHiddenText = 56;
constexpr int kFirstWordRank = 10;   // Page
constexpr int kFirstCourtRank = 11;  // Knight, Queen, King: narrower names

constexpr std::uint32_t kSelectedRow = 0xFF4D4DFFu;  // red and green at 0.3
constexpr std::uint32_t kGrownTabAdd = 0xCCFFFFFFu;

// Caption arrays of the gallery ("Name", "Special", "Percentage",
// "Condition", "Story").
constexpr int kCaptionSpecial = 1;
constexpr int kCaptionPercentage = 2;
constexpr int kCaptionCondition = 3;

// The card is 0-based and not range-checked here; the selection is clamped before it becomes a
// card number.
const ArcanaCard& Card(int card) { return g_ArcanaCards[static_cast<std::size_t>(card)]; }
bool Complete(int card) { return Card(card).complete != 0; }

const ArcanaTextLine& TextLine(int record, int line) {
  return g_ArcanaTexts[static_cast<std::size_t>(record)].lines[static_cast<std::size_t>(line)];
}

void Line(const ScreenCanvas& canvas, const ArcanaTextLine& line, const GalleryLineLook& look, float y,
          std::uint32_t colour) {
  // The count comes with the text data, so it is capped at the array's size to keep the draw from
  // reading past the glyphs.
  const int count = std::min(line.glyphCount, static_cast<int>(line.glyphs.size()));
  if (look.column) {
    canvas.GlyphCells(line.glyphs.data(), count, look.width, look.height, look.x, y, colour);
  } else {
    canvas.GlyphRow(line.glyphs.data(), count, look.width, look.x, y, colour);
  }
}

void Caption(const ScreenCanvas& canvas, const GlyphText& text, float width, float height, float x,
             float y, std::uint32_t colour) {
  canvas.GlyphCells(text.Data(), text.Count(), width, height, x, y, colour);
}

// A percentage in number pictures of `size`: the hundreds only at 100,
// the tens from 10, the units and the percent sign at the given x.
struct PercentPlaces {
  float hundreds, tens, units, sign;
};
// Expects 0 to 100, and the callers clamp to that: the hundreds picture is always a 1, and a
// negative value would index before the textures. 100 draws 1, 0, 0; 57 draws 5 and 7; 7 draws
// only the units.
void DrawPercent(const ScreenCanvas& canvas, int value, float size, float y,
                 const PercentPlaces& at, std::uint32_t colour) {
  auto digit = [&](int d, float x) {
    canvas.Rect(g_MarcanaNumberTextures[d], x, x + size, y, y + size, colour);
  };
  if (value >= 100) digit(1, at.hundreds);
  if (value >= 10) digit(value / 10 % 10, at.tens);
  digit(value % 10, at.units);
  canvas.Rect(g_MarcanaNumberTextures[10], at.sign, at.sign + size, y, y + size, colour);
}

// The selected tab is drawn three times: added at its normal size, then grown with normal
// blending, then grown and added again to brighten it. Each additive pass sets the blend back,
// because what is drawn next relies on it.
void DrawTabs(const ScreenCanvas& canvas, int suit, bool own) {
  auto tabX = [](int k) { return 24.0f + 68.0f * static_cast<float>(k); };
  for (int k = 0; k < kGallerySuits; ++k) {
    if (k == suit) canvas.SetDestBlend(plat::Blend::One);
    canvas.Rect(g_MarcanaIconTextures[k], tabX(k), tabX(k) + 64.0f, 55.0f, 119.0f, kOpaqueWhite);
    if (k == suit) canvas.SetDestBlend(plat::Blend::InvSrcAlpha);
  }
  // The selected tab again, grown by half the pulse on every side.
  const float grow = static_cast<float>(g_GalleryTabPulse) / 2.0f;
  const float x0 = tabX(suit) - grow, x1 = tabX(suit) + 64.0f + grow;
  canvas.Rect(g_MarcanaIconTextures[suit], x0, x1, 55.0f - grow, 119.0f + grow, kOpaqueWhite);
  canvas.SetDestBlend(plat::Blend::One);
  canvas.Rect(g_MarcanaIconTextures[suit], x0, x1, 55.0f - grow, 119.0f + grow, kGrownTabAdd);
  canvas.SetDestBlend(plat::Blend::InvSrcAlpha);
  // Both 5 and 20 are shown, so the cycle takes 16 frames and then jumps back instead of
  // shrinking.
  if (own) g_GalleryTabPulse = g_GalleryTabPulse == 20 ? 5 : g_GalleryTabPulse + 1;
}

void DrawList(const ScreenCanvas& canvas, int suit, int selected, bool own) {
  // Must come before the rows, which are all counted from the window's first rank.
  ScrollGalleryList(selected, g_GalleryListFirst, g_GalleryListLast);
  for (int i = 0; i < kGalleryRows; ++i) {
    // The window is 1-based and ranks are 0-based: with first at 2, the rows show ranks 1 to 6. A
    // row outside the suit stays blank.
    const int rank = g_GalleryListFirst - 1 + i;
    if (rank < 0 || rank >= kGalleryRanks) continue;
    const int card = GalleryCard(suit, rank);
    const float y = 138.0f + 22.0f * static_cast<float>(i);
    const std::uint32_t colour = rank == selected ? kSelectedRow : kOpaqueWhite;
    if (rank < kFirstWordRank) {
      canvas.GlyphCells(g_CardNumeralGlyphs.Data() + rank, 1, 15.0f, 20.0f, 34.0f, y, colour);
    } else {
      // Rank 10 takes name 0 and rank 13 takes name 3.
      Caption(canvas, g_DifficultyNameGlyphs[rank - kFirstWordRank], 10.0f, 20.0f, 34.0f, y, colour);
    }
    const ArcanaTextLine& name = Complete(card) ? TextLine(card, 0) : TextLine(kHiddenText, 1);
    Line(canvas, name, GalleryNameLook(rank), y, colour);
    if (Complete(card) && Card(card).seen == 0) {
      // The grey runs from 0.5 at pulse 0 to 1.0 at pulse 100.
      const float grey = static_cast<float>(g_GalleryNewPulse) / 200.0f + 0.5f;
      const float c[4] = {grey, grey, grey, grey};
      canvas.Rect(g_MarcanaNewTexture, 9.0f, 31.0f, y, y + 22.0f, PackColour(c));
      // The direction is chosen before the step, which keeps the pulse within 0 to 100. It moves
      // once per marker drawn, so several new cards in view make it run faster.
      if (own) {
        if (g_GalleryNewPulse >= 100) g_GalleryNewStep = -1;
        if (g_GalleryNewPulse <= 0) g_GalleryNewStep = 1;
        g_GalleryNewPulse += g_GalleryNewStep;
      }
    }
  }
}

void DrawDetail(const ScreenCanvas& canvas, int card) {
  const auto& at = g_GalleryLayout;
  // One particular card, once complete, opens the special and condition texts of all the others.
  // It does not open their names in the list or their pictures, which depend on each card's own
  // completion.
  const bool shown = Complete(card) || Complete(kCardAllTexts);
  const int record = shown ? card : kHiddenText;
  Caption(canvas, g_GalleryCaptionGlyphs[kCaptionSpecial], 15.0f, 20.0f, at[6], 290.0f, kOpaqueWhite);
  Line(canvas, TextLine(record, 1), GalleryDetailLook(1), at[4], kOpaqueWhite);
  Caption(canvas, g_GalleryCaptionGlyphs[kCaptionCondition], 15.0f, at[5], at[12], at[11],
          kOpaqueWhite);
  Line(canvas, TextLine(record, 2), GalleryDetailLook(2), at[9], kOpaqueWhite);
  Caption(canvas, g_GalleryCaptionGlyphs[kCaptionPercentage], 15.0f, at[8], at[2], at[3],
          kOpaqueWhite);
}

void DrawCredit(const ScreenCanvas& canvas, int card) {
  const CardCredit credit = CourtCardCredit(card);
  if (credit.first < 0) return;
  canvas.GlyphCells(g_CreditIllustratorCaptionGlyphs.Data(), g_CreditIllustratorCaptionGlyphs.Count(),
                    8.5f, 17.0f, 350.0f, 451.0f, kOpaqueWhite);
  const GlyphText& name = g_CreditStaffGlyphs[credit.first];
  canvas.GlyphRow(name.Data(), name.Count(), 17.0f, 500.0f, 451.0f, kOpaqueWhite);
  // A second name part goes on the same line, 60 px right of where the first starts.
  if (credit.second >= 0) {
    const GlyphText& rest = g_CreditStaffGlyphs[credit.second];
    canvas.GlyphRow(rest.Data(), rest.Count(), 17.0f, 560.0f, 451.0f, kOpaqueWhite);
  }
}

}  // namespace

// Repeats the starting values of the definitions above, so every opening begins alike; a change to
// one belongs in both.
void ResetGalleryDisplay() {
  g_GalleryListFirst = 1;
  g_GalleryListLast = 6;
  g_GalleryTabPulse = 5;
  g_GalleryNewPulse = 0;
  g_GalleryNewStep = 1;
  std::fill(std::begin(g_GalleryColour), std::end(g_GalleryColour), 1.0f);
  g_GalleryColourStep = 1.0f;
}

// Scrolling down leaves last at first + 5, scrolling up at first + 6, one beyond the rows shown.
// That is why reaching last already scrolls: with first 1 and last 7, rank 6 gives c = 7, which
// would be a seventh row, and the window becomes 2 to 7. A selection inside the window changes
// nothing.
void ScrollGalleryList(int rank, int& first, int& last) {
  const int c = rank + 1;
  if (c < first) {
    first = c;
    last = c + 6;
  }
  if (last <= c) {
    first = c - 5;
    last = c;
  }
}

GalleryLineLook GalleryNameLook(int rank) {
  if (rank < kFirstCourtRank) return {94.0f, 20.0f, 20.0f, false};
  return {94.0f, 15.0f, 20.0f, true};
}

// A glyph row is made of squares, so the width serves as the height too. Any line other than 1
// gets the condition's look.
GalleryLineLook GalleryDetailLook(int line) {
  const auto& at = g_GalleryLayout;
  if (line == 1) return {at[0], at[1], at[1], false};
  return {at[7], at[10], at[10], false};
}

// Chooses by the same flag as Line, so the measured end agrees with what is drawn.
float GalleryLineRight(const GalleryLineLook& look, int glyphs) {
  return look.column ? GlyphColumnRight(glyphs, look.width, look.x) : GlyphRowRight(glyphs, look.width, look.x);
}

// Multiplying first keeps the fraction until the division. Of 512 pieces, 511 give 51100 / 512,
// cut to 99, so 100 appears only for a full card.
int PiecePercent(int pieces) { return pieces * 100 / kArcanaFullPieces; }

// At 50 percent, column 49 lies at 50 + 2.17 * 49 = 156.33 and columns 50 to 100 share that x, so
// their quads have no width. At 0 percent the limit of -1 is clamped to 0 and the whole strip
// collapses at x 50.
float GaugeColumnX(int column, int percent) {
  const int placed = std::clamp(std::min(column, percent - 1), 0, 100);
  return 50.0f + 2.17f * static_cast<float>(placed);
}

// The two tables are matched by position: card 40 is entry 7 and gets names 7 and 8. Card 55
// shares name 0 with card 11. A card not listed gets the default, whose first is -1.
CardCredit CourtCardCredit(int card) {
  // The credits data: Knight, Queen and King of each suit; the Queen of
  // swords is credited to two people.
  static constexpr int kCourtCards[12] = {11, 12, 13, 25, 26, 27, 39, 40, 41, 53, 54, 55};
  static constexpr CardCredit kCredits[12] = {{0, -1}, {1, -1}, {2, -1},  {3, -1},
                                              {4, -1}, {5, -1}, {6, -1},  {7, 8},
                                              {9, -1}, {10, -1}, {11, -1}, {0, -1}};
  for (int i = 0; i < 12; ++i) {
    if (kCourtCards[i] == card) return kCredits[i];
  }
  return {};
}

void DrawCollectionGauge(int percent, plat::GraphicsDevice* device, plat::Texture* strip,
                         plat::Texture* frame, std::uint32_t colour, plat::VertexBuffer* vertices,
                         plat::IndexBuffer* indices, plat::VertexBuffer* quad) {
  if (device == nullptr) return;
  const int p = std::min(percent, 100);
  constexpr int kColumns = 101;
  void* data = nullptr;
  // Without the buffers or a successful lock the strip is left out, but the frame is still drawn.
  if (vertices != nullptr && indices != nullptr &&
      vertices->Lock(0, kColumns * 2 * sizeof(ScreenVertex), &data) && data != nullptr) {
    auto* v = static_cast<ScreenVertex*>(data);
    const float dx = static_cast<float>(g_ShakeOffsetX), dy = static_cast<float>(g_ShakeOffsetY);
    for (int k = 0; k < kColumns; ++k) {
      const float x = GaugeColumnX(k, p) + dx;
      // The texture position depends on the column alone, not on the percentage, so a lower
      // percentage cuts the strip off instead of squeezing it.
      const float u = static_cast<float>(k) / 101.0f;
      v[2 * k] = ScreenVertex{x, 420.0f + dy, 0.0f, 1.0f, kOpaqueWhite, u, 0.0f};
      v[2 * k + 1] = ScreenVertex{x, 432.0f + dy, 0.0f, 1.0f, kOpaqueWhite, u, 1.0f};
    }
    vertices->Unlock();
    device->SetStreamSource(vertices, 0, sizeof(ScreenVertex));
    device->SetFVF(kScreenVertexFormat);
    device->SetIndices(indices);
    device->SetTexture(strip);
    // The strip's 100 quads, two triangles each.
    device->DrawIndexedPrimitive(plat::PrimitiveType::TriangleList, 0, 0, kColumns * 2, 0, 200);
  }
  if (frame != nullptr) DrawQuad(device, quad, frame, RectCorners(30.0f, 286.0f, 410.0f, 442.0f), colour, 1);
}

void DrawArcanaGallery(DeviceContext& context, RenderResources& resources) {
  const ScreenCanvas canvas = CanvasOf(context, resources);
  const bool own = StateIs(GameState::ArcanaGallery);
  // Clamping both keeps the card within 0 to 55: suit 3 with rank 13 gives 13 + 14 * 3 = 55.
  const int suit = std::clamp(g_MenuColumn, 0, kGallerySuits - 1);
  const int rank = std::clamp(g_MenuCursor, 0, kGalleryRanks - 1);
  const int card = GalleryCard(suit, rank);

  canvas.Halves(g_MarcanaBgTextures, kOpaqueWhite);
  DrawPercent(canvas, std::clamp(g_ArcanaPercent, 0, 100), 30.0f, 20.0f, {210.0f, 228.0f, 246.0f, 270.0f},
              kOpaqueWhite);
  DrawTabs(canvas, suit, own);
  DrawList(canvas, suit, rank, own);

  if (own) StepPulseColour(g_GalleryColour, g_GalleryColourStep);
  // Packed once, so the arrows and the card's percentage pulse together.
  const std::uint32_t pulse = PackColour(g_GalleryColour);
  canvas.SetDestBlend(plat::Blend::One);
  canvas.Rect(g_MarcanaCursorTexture, 265.0f, 297.0f, 235.0f, 267.0f, pulse);
  canvas.Rect(g_MarcanaCursorTexture, 265.0f, 297.0f, 172.0f, 140.0f, pulse);  // mirrored: up
  canvas.SetDestBlend(plat::Blend::InvSrcAlpha);

  DrawDetail(canvas, card);
  const int p = PiecePercent(Card(card).pieces);
  DrawCollectionGauge(p, canvas.device, g_MarcanaGaugeTextures[0], g_MarcanaGaugeTextures[1],
                      kOpaqueWhite, resources.ribbon, resources.ribbonIndices, canvas.quad);
  canvas.SetDestBlend(plat::Blend::One);
  DrawPercent(canvas, std::clamp(p, 0, 100), 18.0f, 417.5f, {140.0f, 150.8f, 161.6f, 176.0f}, pulse);
  canvas.SetDestBlend(plat::Blend::InvSrcAlpha);

  if (Complete(card)) {
    canvas.Rect(g_ArcanaCardTextures[card], 300.0f, 704.0f, 54.0f, 458.0f, kOpaqueWhite);
    DrawCredit(canvas, card);
  }
  FinishScreenDraw(canvas);
}

// Writes the viewed note and not the seen field, because the list draws its NEW marker from seen;
// the marker therefore stays until the gallery is left.
void MarkShownArcanaCard() {
  const int card = GalleryCard(std::clamp(g_MenuColumn, 0, kGallerySuits - 1),
                               std::clamp(g_MenuCursor, 0, kGalleryRanks - 1));
  // Leaving the gallery marks it seen.
  if (Complete(card) && Card(card).seen == 0) g_ArcanaViewed[static_cast<std::size_t>(card)] = 1;
}

void LeaveArcanaGallery() {
  // Marked before the state changes: going straight to the title menu
  // saves the cards.
  for (int i = 0; i < kArcanaCardCount; ++i) {
    if (g_ArcanaViewed[static_cast<std::size_t>(i)] != 0) g_ArcanaCards[static_cast<std::size_t>(i)].seen = 1;
  }
  // In editor mode the way back is to the editor, not the title menu.
  if (g_EditorMode != 0) {
    ChangeState(GameState::EditorEdit, 0, 0);
  } else {
    // Back to the title menu, its cursor on the first item.
    TransitionOrChange(StateIndex(GameState::ArcanaGallery), StateIndex(GameState::TitleMenu));
  }
  ReleaseArcanaCardTextures();
}
