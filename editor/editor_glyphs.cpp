/*
 * Draws the editor's labels, words and capitals as glyph rows: a text is looked up by content in
 * g_EditorLabelGlyphs, and one with no label draws nothing.
 */
#include "editor/editor_glyphs.h"

#include <algorithm>
#include <cstring>

#include "core/draw_primitives.h"
#include "core/ui_texts.h"

const GlyphText* EditorLabel(const char* text) {
  for (const GlyphText& label : g_EditorLabelGlyphs) {
    if (std::strcmp(label.text, text) == 0) return &label;
  }
  return nullptr;
}

void EditorPen::Label(const char* text, float size, float x, float y, std::uint32_t colour, int first,
                      int count) const {
  const GlyphText* label = EditorLabel(text);
  if (label == nullptr || first < 0 || first >= label->Count()) return;
  // A count past the end is cut: first 2 and count 9 on a five-glyph label draw 3.
  const int n = count < 0 ? label->Count() - first : std::min(count, label->Count() - first);
  DrawGlyphRow(device, quad, label->Data() + first, n, size, x, y, colour);
}

void EditorPen::Word(const char* text, float v, float y, std::uint32_t colour, int first, int count) const {
  const GlyphText* label = EditorLabel(text);
  if (label == nullptr) return;
  const int n = count < 0 ? label->Count() - first : count;
  // Three glyphs with v at 200 start at 160, so the last starts at 200; this holds only while
  // count fits the label, as Label cuts the excess.
  Label(text, 20.0f, v - 20.0f * static_cast<float>(n - 1), y, colour, first, count);
}

void EditorPen::Letter(int letter, float size, float x, float y, std::uint32_t colour) const {
  if (letter < 0 || letter >= g_WideCapitalGlyphs.Count() || letter > 25) return;
  DrawGlyphRow(device, quad, g_WideCapitalGlyphs.Data() + letter, 1, size, x, y, colour);
}

void EditorPen::Off(float v, float y, std::uint32_t colour) const {
  // Steps of one 20-pixel glyph put the last letter at v, in line with Word.
  Letter('O' - 'A', 20.0f, v - 40.0f, y, colour);
  Letter('F' - 'A', 20.0f, v - 20.0f, y, colour);
  Letter('F' - 'A', 20.0f, v, y, colour);
}

void EditorPen::On(float v, float y, std::uint32_t colour) const {
  Letter('O' - 'A', 20.0f, v - 20.0f, y, colour);
  Letter('N' - 'A', 20.0f, v, y, colour);
}
