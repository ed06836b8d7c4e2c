#include "novel/novel_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "novel/novel_test_scripts.h"

namespace {

using novel_test::kTwoPages;
using novel_test::WithLf;

struct Parsed {
  NovelPage* pages = nullptr;
  int32_t count = -1;
  explicit Parsed(const std::string& text) { pages = ParseNovelScript(&count, text.data(), text.size()); }
  ~Parsed() { DeleteNovelPages(pages, count); }
  Parsed(const Parsed&) = delete;
  Parsed& operator=(const Parsed&) = delete;
};

std::string Text(const NovelPage& p, int line) { return p.text[line]; }
std::string Ruby(const NovelPage& p, int line) { return p.ruby[line]; }

void ExpectStand(const StandRow& s, std::vector<int> f) {
  const int8_t got[8] = {s.character, s.picture, s.speaking, s.motion, s.side, s.slide, s.xOffset, s.reserved};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(got[k], f[static_cast<std::size_t>(k)]) << "field " << k + 1;
}

// The two pages of the well-formed script, field by field and byte by byte.
void ExpectTwoPages(const Parsed& p, bool crlf) {
  ASSERT_EQ(p.count, 2);
  ASSERT_NE(p.pages, nullptr);
  const NovelPage& a = p.pages[0];
  ExpectStand(a.stands[0], {1, 2, 1, 5, 0, 3, 4, 0});
  ExpectStand(a.stands[1], {5, 1, 0, 0, 1, 0, 0, 0});
  ExpectStand(a.stands[2], {0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(a.effect, 4);
  EXPECT_EQ(a.backdrop, 2);
  EXPECT_EQ(a.windowStyle, 1);
  EXPECT_EQ(a.reserved[0], 7);
  EXPECT_EQ(a.reserved[1], 8);
  EXPECT_EQ(a.reserved[2], 9);
  EXPECT_EQ(a.music, 99);
  EXPECT_EQ(a.reserved8, 12);
  // A line shorter than its limit keeps its carriage return.
  const std::string cr = crlf ? "\r" : "";
  EXPECT_EQ(Text(a, 0), "塔が見えた" + cr);
  // The comment line between the markers takes no line.
  EXPECT_EQ(Text(a, 1), "風の音" + cr);
  EXPECT_EQ(Text(a, 2), "");
  EXPECT_EQ(a.TextCount(0), 5);
  EXPECT_EQ(a.TextCount(1), 3);
  EXPECT_EQ(Ruby(a, 0), "とう" + cr);
  EXPECT_EQ(Ruby(a, 1), "　かぜ" + cr);
  EXPECT_EQ(a.RubyCount(0), 2);
  EXPECT_EQ(a.RubyCount(1), 3);

  const NovelPage& b = p.pages[1];
  ExpectStand(b.stands[4], {7, 10, 1, 2, 1, 0, 0, 0});
  EXPECT_EQ(b.effect, 0);
  EXPECT_EQ(b.backdrop, 0);
  EXPECT_EQ(b.music, 1);
  // Twenty characters fill a line exactly; the next starts after its CR LF,
  // and a fourth line is ignored.
  EXPECT_EQ(Text(b, 0), "ああああああああああああああああああああ");
  EXPECT_EQ(a.TextCount(0), 5);
  EXPECT_EQ(b.TextCount(0), 20);
  EXPECT_EQ(Text(b, 1), "いい" + cr);
  EXPECT_EQ(Text(b, 2), "うう" + cr);
  // The last page shows no ruby, whatever its block holds.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Ruby(b, i), "") << i;
}

TEST(NovelScriptParse, WellFormedScriptGivesItsPagesExactly) {
  const Parsed p(kTwoPages);
  ExpectTwoPages(p, true);
}

TEST(NovelScriptParse, LineFeedOnlyScriptReadsTheSameFields) {
  const Parsed p(WithLf(kTwoPages));
  ExpectTwoPages(p, false);
}

// Every cut of the script reads only inside it (the sanitizer build checks
// the bytes) and keeps the pages whose markers it still holds.
TEST(NovelScriptParse, TruncatedScriptsAreReadSafely) {
  const std::string whole = kTwoPages;
  const std::size_t second = whole.find("#PageNumber", 1);
  for (std::size_t n = 0; n <= whole.size(); ++n) {
    SCOPED_TRACE(n);
    // Exactly n bytes on the heap, no terminator after them.
    std::vector<char> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
    int32_t count = -1;
    NovelPage* pages = ParseNovelScript(&count, cut.data(), cut.size());
    const int expected = n >= second + 11 ? 2 : n >= 11 ? 1 : 0;
    EXPECT_EQ(count, expected);
    EXPECT_EQ(pages == nullptr, expected == 0);
    if (n >= second && count >= 1) {
      // The first page is whole once the second marker begins.
      EXPECT_EQ(pages[0].music, 99);
      EXPECT_EQ(Text(pages[0], 1), "風の音\r");
    }
    DeleteNovelPages(pages, count);
    EXPECT_EQ(pages, nullptr);
    EXPECT_EQ(count, 0);
  }
}

struct HostileCase {
  const char* name;
  std::string script;
  int pages;
};

class HostileScripts : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileScripts, ParseWithinTheText) {
  const HostileCase& c = GetParam();
  std::vector<char> bytes(c.script.begin(), c.script.end());
  int32_t count = -1;
  NovelPage* pages = ParseNovelScript(&count, bytes.data(), bytes.size());
  EXPECT_EQ(count, c.pages);
  DeleteNovelPages(pages, count);
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostileScripts,
    ::testing::Values(HostileCase{"empty", "", 0}, HostileCase{"no marker", "#Parameta\r\n#Text\r\nあ\r\n#End", 0},
                      HostileCase{"marker only", "#PageNumber", 1},
                      HostileCase{"marker and parameters cut", "#PageNumber1\r\n#Parameta\r\n01,0", 1},
                      HostileCase{"markers back to back", "#PageNumber#PageNumber#PageNumber", 3},
                      HostileCase{"ruby before text", "#PageNumber1\r\n#Ruby\r\nあ\r\n#Text\r\nい", 1},
                      HostileCase{"text without line end", "#PageNumber1\r\n#Parameta\r\n#Text\r\nあいう", 1},
                      HostileCase{"200 pages", Repeat("#PageNumber\r\n#Parameta\r\n#Text\r\n#Ruby\r\n", 200), 127},
                      HostileCase{"bytes after a NUL", std::string("#PageNumber\0#PageNumber", 23), 1}),
    [](const ::testing::TestParamInfo<HostileCase>& param) {
      std::string n = param.param.name;
      for (char& ch : n) {
        if (ch == ' ') ch = '_';
      }
      return n;
    });

TEST(NovelScriptParse, FieldsAreTwoCharactersAsDecimalDigitsKeptAsAByte) {
  // "ab": 10 * 49 + 50 = 540, a byte of 28; a field past the page is 0.
  const std::string s =
      "#PageNumber1\r\n#Parameta\r\nab,99,-1,00,00,00,00,00\r\n00,00,00,00,00,00,00,00\r\n"
      "00,00,00,00,00,00,00,00\r\n00,00,00,00,00,00,00,00\r\n00,00,00,00,00,00,00,00\r\n"
      "00,00,00,00,00,00,42";
  const Parsed p(s);
  ASSERT_EQ(p.count, 1);
  EXPECT_EQ(p.pages[0].stands[0].character, 28);
  EXPECT_EQ(p.pages[0].stands[0].picture, 99);
  // '-' - '0' = -3: 10 * -3 + 1 = -29.
  EXPECT_EQ(p.pages[0].stands[0].speaking, -29);
  EXPECT_EQ(p.pages[0].music, 42);
  EXPECT_EQ(p.pages[0].reserved8, 0);
}

TEST(NovelScriptParse, OverlongLineGoesOnAsTheNextLine) {
  // 22 characters: 40 bytes are kept, the next two dropped, the rest is
  // the second line.
  const std::string s =
      "#PageNumber1\r\n#Parameta\r\n#Text\r\nああああああああああああああああああああいう\r\nえ\r\n#Ruby\r\n#End";
  const Parsed p(s);
  ASSERT_EQ(p.count, 1);
  EXPECT_EQ(Text(p.pages[0], 0), "ああああああああああああああああああああ");
  EXPECT_EQ(Text(p.pages[0], 1), "う\r");
  EXPECT_EQ(Text(p.pages[0], 2), "え\r");
}

TEST(NovelScriptParse, NineteenCharactersKeepTheCarriageReturnAsByte39) {
  const std::string s = "#PageNumber1\r\n#Parameta\r\n#Text\r\nあああああああああああああああああああ\r\nい\r\n#Ruby\r\n#End";
  const Parsed p(s);
  ASSERT_EQ(p.count, 1);
  EXPECT_EQ(std::strlen(p.pages[0].text[0]), 39u);
  EXPECT_EQ(p.pages[0].text[0][38], '\r');
  EXPECT_EQ(p.pages[0].TextCount(0), 19);
  EXPECT_EQ(Text(p.pages[0], 1), "い\r");
}

}  // namespace
