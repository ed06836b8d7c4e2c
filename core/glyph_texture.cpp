#include "core/glyph_texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "core/asset_names.h"
#include "core/globals.h"
#include "core/pack_services.h"
#include "platform/font.h"
#include "platform/graphics_device.h"
#include "platform/message_box.h"

namespace {

constexpr unsigned char kWideSpaceLead = 0x81;
constexpr unsigned char kWideSpaceTrail = 0x40;

// The face and the fonts made from it, one per height.
struct UiFont {
  std::mutex mutex;
  bool settled = false;  // installed, removed, or looked for in the pack once
  std::shared_ptr<plat::FontFace> face;
  std::map<int, std::unique_ptr<plat::Font>> sizes;
  int generation = 0;  // counts face changes
  // A font whose glyphs cannot be drawn fails on every character: it is
  // reported once per run, not once per glyph.
  bool failureReported = false;
};

UiFont& Font() {
  static UiFont font;
  return font;
}

int FontGeneration() {
  UiFont& f = Font();
  std::lock_guard<std::mutex> hold(f.mutex);
  return f.generation;
}

// One texture per character, height, face and device, shared by every
// record that shows that character: texts repeat their characters, and
// each texture would hold the same pixels. The records holding a texture
// are counted; the last to let go releases it. The device is known by its
// serial number, not its address: a texture still held when its device
// went must not be handed to a later device made at the same address.
struct GlyphKey {
  std::uint64_t device;
  int generation;
  uint32_t code;
  int height;
  bool operator<(const GlyphKey& o) const {
    return std::tie(device, generation, code, height) < std::tie(o.device, o.generation, o.code, o.height);
  }
};

struct SharedGlyph {
  GlyphTextMetrics textMetrics;
  GlyphOutlineMetrics glyphMetrics;
  plat::Texture* texture = nullptr;
  int holders = 0;
};

struct GlyphShelf {
  std::mutex mutex;
  std::map<GlyphKey, SharedGlyph> byKey;
  std::unordered_map<const plat::Texture*, GlyphKey> keyOf;
};

// Never destroyed: texts held by globals may let go of their textures
// while the program exits.
GlyphShelf& Shelf() {
  static GlyphShelf* shelf = new GlyphShelf;
  return *shelf;
}

// The record takes the shared texture of its character, with its metrics;
// false when there is none yet.
bool TakeShared(const GlyphKey& key, Sprite& sprite) {
  GlyphShelf& shelf = Shelf();
  std::lock_guard<std::mutex> hold(shelf.mutex);
  const auto it = shelf.byKey.find(key);
  if (it == shelf.byKey.end()) return false;
  ++it->second.holders;
  sprite.textMetrics = it->second.textMetrics;
  sprite.glyphMetrics = it->second.glyphMetrics;
  sprite.bitmap.clear();
  sprite.texture = it->second.texture;
  return true;
}

// The record's new texture becomes the character's shared one.
void Share(const GlyphKey& key, const Sprite& sprite) {
  GlyphShelf& shelf = Shelf();
  std::lock_guard<std::mutex> hold(shelf.mutex);
  shelf.byKey[key] = SharedGlyph{sprite.textMetrics, sprite.glyphMetrics, sprite.texture, 1};
  shelf.keyOf[sprite.texture] = key;
}

// The record lets go of its texture: a shared one goes with its last
// holder, any other at once.
void DropTexture(plat::Texture*& texture) {
  if (texture == nullptr) return;
  plat::Texture* gone = texture;
  texture = nullptr;
  {
    GlyphShelf& shelf = Shelf();
    std::lock_guard<std::mutex> hold(shelf.mutex);
    const auto it = shelf.keyOf.find(gone);
    if (it != shelf.keyOf.end()) {
      const auto entry = shelf.byKey.find(it->second);
      if (--entry->second.holders > 0) return;
      shelf.byKey.erase(entry);
      shelf.keyOf.erase(it);
    }
  }
  gone->Release();
}

}  // namespace

bool InstallUiFontFromBytes(std::vector<uint8_t> bytes) {
  UiFont& f = Font();
  std::lock_guard<std::mutex> hold(f.mutex);
  f.sizes.clear();
  f.settled = true;
  ++f.generation;
  f.face = bytes.empty() ? nullptr : plat::LoadFontFace(std::move(bytes));
  return f.face != nullptr;
}

bool InstallUiFont() {
  UiFont& font = Font();
  {
    // Read once per run: the loading captions, the fixed texts and the
    // novel pages all draw from the one face.
    std::lock_guard<std::mutex> hold(font.mutex);
    if (font.face != nullptr) return true;
  }
  PackBlob blob = ReadPackFile("font", "azukiP.ttf");
  if (blob.Empty()) {
    UiFont& f = Font();
    std::lock_guard<std::mutex> hold(f.mutex);
    f.settled = true;
    return false;
  }
  return InstallUiFontFromBytes(std::vector<uint8_t>(blob.bytes.get(), blob.bytes.get() + blob.size));
}

void RemoveUiFont() {
  UiFont& f = Font();
  std::lock_guard<std::mutex> hold(f.mutex);
  f.sizes.clear();
  f.settled = false;
  ++f.generation;
  f.face.reset();
}

bool UiFontInstalled() {
  UiFont& f = Font();
  std::lock_guard<std::mutex> hold(f.mutex);
  return f.face != nullptr;
}

void RenderGlyphBitmap(uint32_t code, Sprite& sprite, int height) {
  sprite.bitmap.clear();
  sprite.textMetrics = {};
  sprite.glyphMetrics = {};
  UiFont& f = Font();
  bool settled = false;
  {
    std::lock_guard<std::mutex> hold(f.mutex);
    settled = f.settled;
  }
  // Texts built before start-up installs the font (the loading captions)
  // take it from the pack themselves.
  if (!settled) InstallUiFont();
  std::lock_guard<std::mutex> hold(f.mutex);
  std::unique_ptr<plat::Font>& font = f.sizes[height];
  if (!font) font = std::make_unique<plat::Font>(f.face, height);
  // Without a face the cell keeps the requested height and stays blank.
  sprite.textMetrics.tmHeight = font->Valid() ? font->Metrics().height : height;
  sprite.textMetrics.tmAscent = font->Metrics().ascent;

  plat::GlyphMetrics gm;
  std::vector<uint8_t> bitmap;
  const plat::GlyphResult result = font->RenderGlyph(code, gm, bitmap);
  if (result == plat::GlyphResult::Failed) {
    if (!f.failureReported) {
      f.failureReported = true;
      plat::ShowMessageBox("フォントビットマップの取得に失敗しました", "error");
    }
    return;
  }
  if (result != plat::GlyphResult::Ok) return;  // no face or no such glyph: blank
  sprite.glyphMetrics.gmBlackBoxX = gm.blackBoxX;
  sprite.glyphMetrics.gmBlackBoxY = gm.blackBoxY;
  sprite.glyphMetrics.gmptGlyphOrigin = {gm.originX, gm.originY};
  sprite.glyphMetrics.gmCellIncX = gm.cellIncX;
  sprite.bitmap = std::move(bitmap);
}

int32_t CreateGlyphTexture(plat::GraphicsDevice* device, Sprite& sprite) {
  const int width = sprite.glyphMetrics.gmCellIncX;
  const int height = sprite.textMetrics.tmHeight;
  plat::Texture* texture = nullptr;
  if (device != nullptr && width > 0 && height > 0) {
    texture = device->CreateTexture(width, height, plat::Usage::Dynamic);
  }
  if (texture == nullptr) {
    plat::ShowMessageBox("テクスチャの作成に失敗しました", "error");
    sprite.bitmap.clear();
    return kGlyphFail;
  }
  plat::LockedRect rect;
  if (!texture->LockRect(rect)) {
    plat::ShowMessageBox("フォントビットマップ書き込みに失敗しました", "error");
    texture->Release();
    sprite.bitmap.clear();
    return kGlyphFail;
  }
  auto* base = static_cast<uint8_t*>(rect.bits);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * rect.pitch);
    for (int x = 0; x < width; ++x) row[x] = 0;
  }
  const GlyphOutlineMetrics& gm = sprite.glyphMetrics;
  const uint32_t rowLength = (gm.gmBlackBoxX + 3u) & ~3u;
  const int top = sprite.textMetrics.tmAscent - gm.gmptGlyphOrigin.y;
  if (static_cast<uint64_t>(rowLength) * gm.gmBlackBoxY <= sprite.bitmap.size()) {
    for (uint32_t r = 0; r < gm.gmBlackBoxY; ++r) {
      const int y = top + static_cast<int>(r);
      if (y < 0 || y >= height) continue;
      auto* row = reinterpret_cast<uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * rect.pitch);
      for (uint32_t c = 0; c < rowLength; ++c) {
        const int x = gm.gmptGlyphOrigin.x + static_cast<int>(c);
        if (x < 0 || x >= width) continue;
        const uint32_t grey = sprite.bitmap[r * rowLength + c];
        const uint32_t alpha = grey * 255u / 16u;
        row[x] = (alpha << 24) | 0x00FFFFFFu;
      }
    }
  }
  texture->UnlockRect();
  sprite.bitmap.clear();
  sprite.bitmap.shrink_to_fit();
  DropTexture(sprite.texture);
  sprite.texture = texture;
  return kGlyphOk;
}

void ReleaseGlyphTextures(Sprite* sprites, int n) {
  if (sprites == nullptr) return;
  for (int i = 0; i < n; ++i) DropTexture(sprites[i].texture);
}

int BuildGlyphTextures(const char* text, Sprite* sprites, int height, plat::GraphicsDevice* device,
                       int capacity) {
  if (text == nullptr || sprites == nullptr) return 1;
  const int count = CountCp932Chars(text);
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  for (int i = 0; i < count && i < capacity; ++i) {
    if (*p == '\0' || *p == '\n' || *p == '\r') break;
    const bool wide = IsCp932LeadByte(*p) && p[1] != '\0';
    bool failed = false;
    {
      std::lock_guard<decltype(g_UpdateLock)> hold(g_UpdateLock);
      Sprite& s = sprites[i];
      DropTexture(s.texture);  // a rebuild replaces what was there
      if (wide && p[0] == kWideSpaceLead && p[1] == kWideSpaceTrail) {
        s.bitmap.clear();
      } else {
        const uint32_t code = wide ? (uint32_t{p[0]} << 8) | p[1] : p[0];
        const std::uint64_t serial = device != nullptr ? device->Serial() : 0;
        if (!TakeShared(GlyphKey{serial, FontGeneration(), code, height}, s)) {
          RenderGlyphBitmap(code, s, height);  // may install the face first
          failed = !s.bitmap.empty() && CreateGlyphTexture(device, s) != kGlyphOk;
          if (!failed && s.texture != nullptr) Share(GlyphKey{serial, FontGeneration(), code, height}, s);
        }
      }
    }
    if (failed) {
      plat::ShowMessageBox("フォントテクスチャの生成に失敗しました");
      return 0;
    }
    p += wide ? 2 : 1;
  }
  return 1;
}
