// The panel block of the heroine and special select: name ribbon, the
// heroine's shot and cross-range icons with her star ratings, her name and
// the texts of the Ars Magna special under the column.
#pragma once

struct ScreenCanvas;
struct GlyphText;

// Stars of a heroine (1..3) in SPEED, SHOT and CROSS.
struct HeroineRatings {
  int speed, shot, cross;
};
HeroineRatings RatingsOf(int heroine);

// Where the texts of one special go: title (brown), Latin name (brown,
// absent for the first heroine), two white lines.
struct TextPlace {
  const GlyphText* text;
  float size;  // glyph size; the Latin name's cell is size x 1.5 size (16 x 24)
  float x, y;
};
struct ArsMagnaTexts {
  TextPlace title, latin, line1, line2;
};
// Column 1 is the first special, 0 the second. The name line is fitted
// onto the ribbon's bar (196..440): moved onto it where it sticks out,
// smaller where it is wider.
ArsMagnaTexts ArsMagnaTextsOf(int heroine, int column);
// The same before the fitting.
ArsMagnaTexts ArsMagnaTextsAsLaidOut(int heroine, int column);

// Ratings at factor `ratings`, special texts at factor `texts`.
void DrawSelectPanelBlock(const ScreenCanvas& canvas, int heroine, int column, float ratings,
                          float texts);
