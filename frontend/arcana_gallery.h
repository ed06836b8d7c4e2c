// The card gallery (state 24): the 56 cards as four suits of fourteen
// ranks, a tab per suit, a scrolling list of the suit's ranks, and the
// selected card's picture, texts and piece gauge; the whole collection's
// percentage at the top.
#pragma once

#include "records/arcana_collection.h"

#include <cstdint>

struct DeviceContext;
struct RenderResources;
namespace plat {
class GraphicsDevice;
class IndexBuffer;
class Texture;
class VertexBuffer;
}  // namespace plat

inline constexpr int kGallerySuits = 4;
inline constexpr int kGalleryRanks = 14;  // I..X, Page, Knight, Queen, King
inline constexpr int kGalleryRows = 6;    // list rows shown at once

// The selection: the suit is g_MenuColumn (0..3), the rank g_MenuCursor
// (0..13).
constexpr int GalleryCard(int suit, int rank) { return rank + kGalleryRanks * suit; }

// The display values; the gallery's opening resets them.
extern int g_GalleryListFirst;  // the list window, as 1-based ranks
extern int g_GalleryListLast;
extern int g_GalleryTabPulse;   // growth of the selected tab, 5..20
extern int g_GalleryNewPulse;   // grey of the NEW markers, 0..100
extern int g_GalleryNewStep;
extern float g_GalleryColour[4];  // red, green, blue, alpha of the pulsing parts
extern float g_GalleryColourStep;

// ResetGalleryDisplay: in records/arcana_collection.h.

// The list window after the selection moved to `rank` (0..13): it follows
// the selection so that it stays among the six rows shown, which are ranks
// first - 1 .. first + 4.
void ScrollGalleryList(int rank, int& first, int& last);

// How the gallery writes a card's text line: from x, in squares of
// `width` (a glyph row) or in quads `width` wide and `height` high
// stepping as a glyph column does.
struct GalleryLineLook {
  float x = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  bool column = false;
};
// A name in the list, for a card of `rank`: the court cards' are narrower.
GalleryLineLook GalleryNameLook(int rank);
// The selected card's special (line 1 of its text) or condition (line 2).
GalleryLineLook GalleryDetailLook(int line);
// Where `glyphs` glyphs written so end on the right.
float GalleryLineRight(const GalleryLineLook& look, int glyphs);
// The card's picture covers the screen right of this: the texts end there.
inline constexpr float kGalleryPictureLeft = 300.0f;

// A card's pieces as a percentage, truncated.
int PiecePercent(int pieces);

// Where the gauge strip's column k (0..100) stands for percentage p: the
// first p columns 2.17 px apart from x 50, the rest on the last of them.
float GaugeColumnX(int column, int percent);

// The illustrator credited for a court card, as the credit-name arrays'
// indices (second -1 when the name is one part); first -1 for other cards.
struct CardCredit {
  int first = -1;
  int second = -1;
};
CardCredit CourtCardCredit(int card);

// The gauge: the strip texture over its left p / 101, stretched 2.17 px
// per percent, at y 420..432, then the frame over it.
void DrawCollectionGauge(int percent, plat::GraphicsDevice* device, plat::Texture* strip,
                         plat::Texture* frame, std::uint32_t colour, plat::VertexBuffer* vertices,
                         plat::IndexBuffer* indices, plat::VertexBuffer* quad);

void DrawArcanaGallery(DeviceContext& context, RenderResources& resources);

// The complete card not yet seen that the gallery shows is noted, to be
// marked seen when the gallery is left. A step of the frame's update, for
// the card the last frame showed, so that a card is noted whether or not
// its frames were drawn.
void MarkShownArcanaCard();

// Back to the title menu: the cards looked at are marked seen and their
// pictures released.
void LeaveArcanaGallery();
