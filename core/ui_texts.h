// The fixed texts of the game: every caption, name and label that is drawn
// from glyph textures, each kept as one run of Sprite records. They are
// rendered at start-up and again after the device was reset.
#pragma once

#include <vector>

#include "core/glyph_texture.h"

namespace plat {
class GraphicsDevice;
}

// One fixed text: its cp932 bytes, its glyph height and one record per
// character (made at program start, textures filled by the build).
struct GlyphText {
  GlyphText(const char* text, int height);
  // Textures still held at program end are given back here (the device
  // may be gone by then; a texture outliving it is released safely).
  ~GlyphText();
  GlyphText(const GlyphText&) = delete;
  GlyphText& operator=(const GlyphText&) = delete;
  const char* text;
  int height;
  std::vector<Sprite> glyphs;
  int Count() const { return static_cast<int>(glyphs.size()); }
  const Sprite* Data() const { return glyphs.data(); }
  Sprite* Data() { return glyphs.data(); }
};

// Build order below is the order of the game's text table.
extern GlyphText g_PushShotKeyGlyphs;            // "PushShotkey!!"
extern GlyphText g_DifficultyNameGlyphs[4];      // "Page" .. "King"
extern GlyphText g_DifficultyCommentGlyphs1[11]; // difficulty select, first heroine's words
extern GlyphText g_DifficultyCommentGlyphs2[9];  // second heroine's
extern GlyphText g_DifficultyCommentGlyphs3[10]; // third heroine's
// The six specials: name, title (specials 3 to 6), two lines each.
extern GlyphText g_ArsMagnaTextGlyphs[22];
extern GlyphText g_SpeakerNameGlyphs[14];
extern GlyphText g_WideDigitGlyphs;      // "０".."９"
extern GlyphText g_WideCapitalGlyphs;    // "Ａ".."Ｚ"
extern GlyphText g_WideSmallGlyphs;      // "ａ".."ｚ"
extern GlyphText g_CapitalGlyphs;        // "A".."Z"
extern GlyphText g_SmallGlyphs;          // "a".."z"
extern GlyphText g_SlashGlyph;           // "/"
extern GlyphText g_ColonGlyph;           // ":"
extern GlyphText g_NoteGlyph;            // "♪"
extern GlyphText g_VariantMarkGlyphs[2]; // "正", "逆"
extern GlyphText g_DifficultyKanjiGlyphs;
extern GlyphText g_GalleryCaptionGlyphs[5];
extern GlyphText g_CardNumeralGlyphs;    // "Ⅰ".."Ⅹ"
extern GlyphText g_CardSuitGlyphs[4];
extern GlyphText g_PopupCaptionGlyphs[5];
extern GlyphText g_NumberMarkGlyphs;     // "No."
extern GlyphText g_BossTitleGlyphs[32];
extern GlyphText g_CreditStaffGlyphs[12];
extern GlyphText g_CreditIllustratorCaptionGlyphs;
extern GlyphText g_CreditIllustratorGlyphs[8];
extern GlyphText g_EndingCastGlyphs[9];
extern GlyphText g_StaffRollNameGlyphs[16];
extern GlyphText g_StaffRollCaptionGlyphs[11];
extern GlyphText g_StarMarkGlyphs;       // "☆"
// Editor labels, built only in editor mode (before every other text).
inline constexpr int kEditorLabelCount = 151;
extern GlyphText g_EditorLabelGlyphs[kEditorLabelCount];

// One entry of the build order.
struct UiTextGroup {
  GlyphText* texts;
  int count;
};
// The build order of the texts after the editor labels.
const std::vector<UiTextGroup>& UiTextBuildOrder();

// Renders every fixed text (editor labels first, and only in editor mode).
// When "PushShotkey!!" cannot be built the program ends at once with a
// failure's status (EXIT_FAILURE); other failures leave that text partly
// built. Returns 1.
int BuildUiTextTextures(plat::GraphicsDevice* device);
// Releases every fixed text's textures (device reset, shutdown).
void ReleaseUiTextTextures();
