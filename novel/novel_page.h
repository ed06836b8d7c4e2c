// One page of a story scene as cut from its script: three text lines with
// their ruby, five character stands and the page's backdrop, window,
// screen effect and music number; plus the glyph textures it is drawn with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/glyph_texture.h"

namespace plat {
class GraphicsDevice;
}

inline constexpr int kNovelLines = 3;
inline constexpr int kNovelTextBytes = 40;  // a text line keeps at most 40 bytes
inline constexpr int kNovelRubyBytes = 80;
inline constexpr int kNovelStands = 5;
// The page counter is a signed byte: later pages of a longer script are
// dropped.
inline constexpr int kNovelMaxPages = 127;

// One stand row of the parameter block: fields 1..8 in order.
struct StandRow {
  int8_t character = 0;  // 1..7, 0 no stand
  int8_t picture = 0;    // 0..5; 10 hides the picture (the name plate stays)
  int8_t speaking = 0;
  int8_t motion = 0;     // 2 hop, 3/4 hop and leave left/right, 5/6 enter from left/right
  int8_t side = 0;       // 0 left (picture mirrored), 1 right
  int8_t slide = 0;      // slide term of an entrance
  int8_t xOffset = 0;    // steps of 10 pixels
  int8_t reserved = 0;
};

struct NovelPage {
  NovelPage() = default;
  // Releases the glyph textures.
  ~NovelPage();
  NovelPage(const NovelPage&) = delete;
  NovelPage& operator=(const NovelPage&) = delete;

  char text[kNovelLines][kNovelTextBytes + 2] = {};
  char ruby[kNovelLines][kNovelRubyBytes + 2] = {};
  StandRow stands[kNovelStands];
  int8_t reserved[3] = {};
  int8_t music = 0;        // 1..5 a piece, 99 silence, other keeps what plays
  int8_t reserved8 = 0;
  int8_t effect = 0;       // 0..6
  int8_t windowStyle = 0;  // 0..3
  int8_t backdrop = 0;     // 0 veil over the screen, 1..3 the stage's pictures

  // One glyph run per line (text 32 pixels high, ruby 16); empty until
  // BuildGlyphs.
  std::array<std::vector<Sprite>, kNovelLines> textGlyphs;
  std::array<std::vector<Sprite>, kNovelLines> rubyGlyphs;
  bool glyphsBuilt = false;

  // Characters of a line: its byte length / 2 (a kept carriage return drops).
  int TextCount(int line) const;
  int RubyCount(int line) const;

  // Renders the three text and three ruby lines (again after a device
  // reset: the old textures go first).
  void BuildGlyphs(plat::GraphicsDevice* device);
  void ReleaseGlyphs();
};

// Cuts a script into pages. `text` holds `length` bytes and ends there or
// at its first NUL, whichever comes first; nothing outside it is read.
// Lines may end in CR LF or LF alone. Returns the new array (free it with
// DeleteNovelPages) and its page count; null and 0 when the script holds
// no page.
NovelPage* ParseNovelScript(int32_t* count, const char* text, std::size_t length);

// Frees a page array (its glyphs too) and zeroes the pointer and count.
void DeleteNovelPages(NovelPage*& pages, int32_t& count);
