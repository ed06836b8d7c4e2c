// Drawing helpers shared by the editor pages: labels from the editor's own
// glyph texts, letters, words and the ON and OFF forms ending at a value
// column, and the rows' grid.
#pragma once

#include <cstdint>

namespace plat {
class GraphicsDevice;
class VertexBuffer;
}  // namespace plat
struct GlyphText;

inline constexpr std::uint32_t kEditorWhite = 0xFFFFFFFFu;
inline constexpr std::uint32_t kEditorLinkColour = 0xFFFFFFAAu;
inline constexpr std::uint32_t kEditorRed = 0xFFFF0000u;

// The editor label with this text (null when it is not built).
const GlyphText* EditorLabel(const char* text);

// The top of row k (1..21) of an editor page column.
constexpr float EditorRowY(int row) { return 30.0f + 20.0f * static_cast<float>(row); }

struct EditorPen {
  plat::GraphicsDevice* device;
  plat::VertexBuffer* quad;

  // Glyphs first..first + count - 1 of the label (count -1: to its end).
  void Label(const char* text, float size, float x, float y, std::uint32_t colour, int first = 0,
             int count = -1) const;
  // A word of the labels whose last glyph starts at v (20-pixel glyphs).
  void Word(const char* text, float v, float y, std::uint32_t colour, int first = 0, int count = -1) const;
  // Full-width capital number `letter` (0 Ａ); nothing outside 0..25.
  void Letter(int letter, float size, float x, float y, std::uint32_t colour) const;
  void Off(float v, float y, std::uint32_t colour) const;  // ＯＦＦ ending at v
  void On(float v, float y, std::uint32_t colour) const;   // ＯＮ ending at v
};
