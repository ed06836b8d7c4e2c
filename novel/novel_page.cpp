#include "novel/novel_page.h"

#include <cstring>
#include <mutex>
#include <string_view>

#include "core/asset_loader.h"
#include "core/globals.h"

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The script as read: every search and every read stays inside it.
class Script {
 public:
  explicit Script(std::string_view s) : s_(s) {}

  std::size_t Size() const { return s_.size(); }
  char At(std::size_t i) const { return s_[i]; }

  // First `marker` starting in [from, end) and lying whole before end.
  std::size_t Find(std::string_view marker, std::size_t from, std::size_t end) const {
    if (from >= end) return kNone;
    const std::size_t at = s_.substr(0, end).find(marker, from);
    return at;
  }

  // Start of the line after the one holding `at`; `end` when it has none.
  std::size_t NextLine(std::size_t at, std::size_t end) const {
    for (std::size_t i = at; i < end; ++i) {
      if (s_[i] == '\n') return i + 1;
    }
    return end;
  }

  int Count(std::string_view marker) const {
    int n = 0;
    for (std::size_t at = s_.find(marker); at != kNone; at = s_.find(marker, at + marker.size())) ++n;
    return n;
  }

 private:
  std::string_view s_;
};

// Field f (1..8) of the row at `row`: two characters as decimal digits,
// kept as a byte; 0 when the field lies past the end of the page.
int8_t Field(const Script& s, std::size_t row, std::size_t end, int f) {
  const std::size_t a = row + 3 * static_cast<std::size_t>(f - 1);
  if (row >= end || a + 1 >= end) return 0;
  const int hi = static_cast<signed char>(s.At(a)) - '0';
  const int lo = static_cast<signed char>(s.At(a + 1)) - '0';
  return static_cast<int8_t>(static_cast<uint8_t>((10 * hi + lo) & 0xFF));
}

// Up to three lines of a block into out[0..2] (each cleared first): lines
// that begin with '#' are passed over; a line keeps at most `limit` bytes,
// its carriage return too when it is shorter. A full line drops the two
// bytes after it (its CR LF), or its LF alone.
template <std::size_t N>
void ReadLines(const Script& s, std::size_t pos, std::size_t end, int limit, char (&out)[kNovelLines][N]) {
  for (auto& line : out) std::memset(line, 0, N);
  for (int line = 0; line < kNovelLines && pos < end; ++line) {
    while (pos < end && s.At(pos) == '#') pos = s.NextLine(pos, end);
    if (pos >= end) break;
    int n = 0;
    while (pos < end && s.At(pos) != '\n' && n < limit) out[line][n++] = s.At(pos++);
    if (n == limit) {
      if (pos < end && s.At(pos) == '\n') {
        pos += 1;
      } else {
        pos = pos + 2 < end ? pos + 2 : end;
      }
    } else if (pos < end) {
      pos += 1;  // the line feed
    }
  }
}

}  // namespace

NovelPage::~NovelPage() { ReleaseGlyphs(); }

int NovelPage::TextCount(int line) const {
  if (line < 0 || line >= kNovelLines) return 0;
  return static_cast<int>(strnlen(text[line], sizeof text[line]) / 2);
}

int NovelPage::RubyCount(int line) const {
  if (line < 0 || line >= kNovelLines) return 0;
  return static_cast<int>(strnlen(ruby[line], sizeof ruby[line]) / 2);
}

void NovelPage::BuildGlyphs(plat::GraphicsDevice* device) {
  for (int i = 0; i < kNovelLines; ++i) {
    const int n = TextCount(i);
    const int m = RubyCount(i);
    {
      // A loader that is being stopped builds nothing more.
      LoaderStepLock hold;
      if (!hold.Held()) return;
      ReleaseGlyphTextures(textGlyphs[i].data(), static_cast<int>(textGlyphs[i].size()));
      ReleaseGlyphTextures(rubyGlyphs[i].data(), static_cast<int>(rubyGlyphs[i].size()));
      textGlyphs[i].assign(static_cast<std::size_t>(n), Sprite{});
      rubyGlyphs[i].assign(static_cast<std::size_t>(m), Sprite{});
      glyphsBuilt = true;
    }
    // Without a device (tools, tests) the runs stay blank.
    if (device == nullptr) continue;
    BuildGlyphTextures(text[i], textGlyphs[i].data(), 32, device, n);
    BuildGlyphTextures(ruby[i], rubyGlyphs[i].data(), 16, device, m);
  }
}

void NovelPage::ReleaseGlyphs() {
  std::lock_guard<decltype(g_UpdateLock)> hold(g_UpdateLock);
  for (int i = 0; i < kNovelLines; ++i) {
    ReleaseGlyphTextures(textGlyphs[i].data(), static_cast<int>(textGlyphs[i].size()));
    ReleaseGlyphTextures(rubyGlyphs[i].data(), static_cast<int>(rubyGlyphs[i].size()));
    textGlyphs[i].clear();
    rubyGlyphs[i].clear();
  }
  glyphsBuilt = false;
}

NovelPage* ParseNovelScript(int32_t* count, const char* text, std::size_t length) {
  if (count != nullptr) *count = 0;
  if (text == nullptr) return nullptr;
  const Script s(std::string_view(text, strnlen(text, length)));
  int n = s.Count("#PageNumber");
  if (n > kNovelMaxPages) n = kNovelMaxPages;
  if (n <= 0) return nullptr;

  NovelPage* pages = nullptr;
  {
    std::lock_guard<decltype(g_UpdateLock)> hold(g_UpdateLock);
    pages = new NovelPage[static_cast<std::size_t>(n)];
  }
  if (count != nullptr) *count = n;

  const std::size_t size = s.Size();
  std::size_t remaining = 0;
  for (int p = 0; p < n; ++p) {
    NovelPage& page = pages[p];
    const std::size_t mark = s.Find("#PageNumber", remaining, size);
    if (mark == kNone) break;
    // The marker and its line end.
    const std::size_t body = mark + 13 < size ? mark + 13 : size;
    const std::size_t next = s.Find("#PageNumber", body, size);
    const bool last = next == kNone;
    std::size_t end = next;
    if (last) {
      end = s.Find("#End", body, size);
      if (end == kNone) end = size;
    }

    // Six parameter rows, one a line after the "#Parameta" line.
    std::size_t from = body;
    const std::size_t param = s.Find("#Parameta", body, end);
    if (param != kNone) {
      std::size_t row = s.NextLine(param, end);
      from = row;
      for (int r = 0; r < 6; ++r) {
        int8_t f[8];
        for (int k = 0; k < 8; ++k) f[k] = Field(s, row, end, k + 1);
        if (r < kNovelStands) {
          page.stands[r] = StandRow{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]};
        } else {
          page.effect = f[0];
          page.backdrop = f[1];
          page.windowStyle = f[2];
          page.reserved[0] = f[3];
          page.reserved[1] = f[4];
          page.reserved[2] = f[5];
          page.music = f[6];
          page.reserved8 = f[7];
        }
        row = s.NextLine(row, end);
      }
    }

    const std::size_t textMark = s.Find("#Text", from, end);
    const std::size_t rubyMark = s.Find("#Ruby", textMark != kNone ? textMark : from, end);
    const std::size_t textEnd = rubyMark != kNone ? rubyMark : end;
    if (textMark != kNone) ReadLines(s, s.NextLine(textMark, textEnd), textEnd, kNovelTextBytes, page.text);
    const std::size_t rubyStart = rubyMark != kNone ? s.NextLine(rubyMark, end) : end;
    // The last page has no ruby block: it ends at "#End".
    if (!last) ReadLines(s, rubyStart, end, kNovelRubyBytes, page.ruby);
    remaining = rubyStart;
    if (last) break;
  }
  return pages;
}

void DeleteNovelPages(NovelPage*& pages, int32_t& count) {
  std::lock_guard<decltype(g_UpdateLock)> hold(g_UpdateLock);
  delete[] pages;
  pages = nullptr;
  count = 0;
}
