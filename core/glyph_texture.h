// Glyph textures: every fixed text is drawn from one small texture per
// character, rendered once from the UI font that travels in the pack.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {
class GraphicsDevice;
class Texture;
}  // namespace plat

// Metrics of the font at the requested height.
struct GlyphTextMetrics {
  int32_t tmHeight = 0;  // the texture's height
  int32_t tmAscent = 0;  // baseline from the texture's top
};

struct GlyphPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// Metrics of one character.
struct GlyphOutlineMetrics {
  uint32_t gmBlackBoxX = 0;
  uint32_t gmBlackBoxY = 0;
  GlyphPoint gmptGlyphOrigin;  // black box's top-left from the pen, y up
  int16_t gmCellIncX = 0;      // advance: the texture's width
};

// One character of a rendered text. A null texture is a blank cell (the
// full-width space, or a character the font cannot draw); the owner of an
// array releases its textures itself.
struct Sprite {
  GlyphTextMetrics textMetrics;
  GlyphOutlineMetrics glyphMetrics;
  // Grey levels 0..16, one byte per pixel, rows padded to 4 bytes; held
  // only between rendering and texture creation.
  std::vector<uint8_t> bitmap;
  plat::Texture* texture = nullptr;
};

inline constexpr int32_t kGlyphOk = 0;
inline constexpr int32_t kGlyphFail = static_cast<int32_t>(0x80004005u);

// Renders a cp932 text into sprites[0..], one record per character, up to
// its NUL, line feed or carriage return. Characters are counted by walking
// the text, so mixed-width texts are built whole. Each character is built
// under g_UpdateLock; a full-width space gets a null texture. `capacity`
// bounds the records written. Returns 1, or 0 after a texture failure
// (with its message; the records built so far keep their textures).
int BuildGlyphTextures(const char* text, Sprite* sprites, int height, plat::GraphicsDevice* device,
                       int capacity = 0x7FFFFFFF);

// Fills the record's metrics and bitmap for one character code (lead byte
// * 256 + trail byte, or the byte). No bitmap when the font has none.
void RenderGlyphBitmap(uint32_t code, Sprite& sprite, int height);

// Makes the record's texture from its bitmap (white, alpha from the grey
// level) and frees the bitmap. kGlyphOk, or kGlyphFail after its message.
int32_t CreateGlyphTexture(plat::GraphicsDevice* device, Sprite& sprite);

// Releases the textures of n records and nulls them.
void ReleaseGlyphTextures(Sprite* sprites, int n);

// The UI font: read from the pack folder "font" once per run and used from
// memory (no file is written and nothing is registered with the system);
// while a face is installed nothing is read again. Returns false when the
// pack has no font; texts then build as blank cells. A text built before
// this runs reads the font from the pack itself.
bool InstallUiFont();
// Uses the font file's bytes directly (tests, tools).
bool InstallUiFontFromBytes(std::vector<uint8_t> bytes);
// Drops the font (shutdown); a text built after this looks for it again.
void RemoveUiFont();
bool UiFontInstalled();
