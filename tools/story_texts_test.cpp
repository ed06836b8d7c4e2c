/*
 * Checks the story texts in the form the game reads them: cp932 bytes with CR LF line ends at
 * fixed offsets. Small cases pin down ruby placement and file name recognition. The larger tests
 * then generate each script listed in the asset table, and the whole card file, and check row
 * layout, loaded guests and backdrops, line counts and line widths. The helpers split a block into
 * lines and test that a line is made of double-byte characters.
 */
#include "tools/story_texts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "tools/asset_table.h"

namespace packtool {
namespace {

// The lead byte ranges of double-byte cp932 characters. ASCII and the half-width katakana, 0xA1 to
// 0xDF, lie outside them and so fail the width test.
bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// A displayed line holds double-byte cp932 characters only.
bool FullWidthOnly(const std::string& line) {
  // Moves two bytes at a time so that it looks at lead bytes only; a trail byte may have the value
  // of an ASCII letter. A lead byte at the very end fails, and an empty line passes.
  for (std::size_t i = 0; i < line.size(); i += 2) {
    if (!IsLead(static_cast<unsigned char>(line[i])) || i + 1 >= line.size()) return false;
  }
  return true;
}

// Keeps empty lines but drops whatever follows the last CR LF. Searching bytes is sound in cp932,
// as CR and LF are never trail bytes.
std::vector<std::string> Lines(const std::string& block) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < block.size()) {
    const std::size_t end = block.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(block.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

TEST(StoryTexts, RubyMarkupCentresReadingsOverTheirCharacters) {
  RubyLine a = ParseRubyMarkup("[漢字|かんじ]を読む");
  EXPECT_EQ(a.text, "漢字を読む");
  EXPECT_EQ(a.ruby, "かんじ");
  RubyLine b = ParseRubyMarkup("あ[空|そら]と[塔|とう]");
  EXPECT_EQ(b.text, "あ空と塔");
  // 空 is the second character, so its reading starts at slot 2 and ends at 4; 塔 is the fourth, so
  // its reading starts at 6 and two more spaces fill the gap.
  EXPECT_EQ(b.ruby, "　　そら　　とう");
  RubyLine c = ParseRubyMarkup("ルビなし");
  EXPECT_EQ(c.text, "ルビなし");
  EXPECT_EQ(c.ruby, "");
}

TEST(StoryTexts, ScriptNamesAreRecognised) {
  SceneKind kind;
  int heroine = 0, stage = 0;
  ASSERT_TRUE(SceneOfFileName("BeforeMBoss_Lapis_Stage6.txt", kind, heroine, stage));
  EXPECT_EQ(kind, SceneKind::BeforeMidBoss);
  EXPECT_EQ(heroine, 2);
  EXPECT_EQ(stage, 6);
  ASSERT_TRUE(SceneOfFileName("Novel_Thorez_Ending.txt", kind, heroine, stage));
  EXPECT_EQ(kind, SceneKind::Ending);
  EXPECT_EQ(stage, 7);
  ASSERT_TRUE(SceneOfFileName("Interlude_Stage4.txt", kind, heroine, stage));
  EXPECT_EQ(kind, SceneKind::Interlude);
  EXPECT_FALSE(SceneOfFileName("Novel_Nobody_Stage1.txt", kind, heroine, stage));
  EXPECT_FALSE(SceneOfFileName("Novel_Siora_Stage9.txt", kind, heroine, stage));
}

// Each script of the table read with the fixed offsets the game's parser
// uses: rows 11 characters after "#Parameta", 25 apart, fields two digits.
TEST(StoryTexts, EveryScriptHasPagesThatTheParserReads) {
  // Guest characters 5..7 that the scene loader loads for a stage (1..7).
  const bool guest[8][8] = {{},
                            {0, 0, 0, 0, 0, 1, 0, 0},
                            {0, 0, 0, 0, 0, 1, 0, 0},
                            {0, 0, 0, 0, 0, 1, 1, 0},
                            {0, 0, 0, 0, 0, 1, 1, 0},
                            {0, 0, 0, 0, 0, 1, 1, 1},
                            {0, 0, 0, 0, 0, 0, 1, 1},
                            {0, 0, 0, 0, 0, 0, 1, 1}};
  // Backdrop slots it fills.
  const bool backdrop[8][4] = {{}, {1, 1, 1, 1}, {1, 1, 1, 0}, {1, 1, 1, 1},
                               {1, 1, 0, 1}, {1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}};
  int scripts = 0;
  for (const AssetFile& f : ExpandAssetTable(AssetTable())) {
    if (f.row->kind != AssetKind::Script) continue;
    ++scripts;
    SCOPED_TRACE(f.name);
    SceneKind kind;
    int heroine = 0, stage = 0;
    ASSERT_TRUE(SceneOfFileName(f.name, kind, heroine, stage));
    const std::string s = MakeNovelScript(kind, heroine, stage);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.substr(s.size() - 6), "#End\r\n");
    int pages = 0;
    // The search resumes one byte after the header just found, so each page is counted once.
    for (std::size_t at = s.find("#PageNumber"); at != std::string::npos;
         at = s.find("#PageNumber", at + 1)) {
      ++pages;
      const std::size_t param = s.find("#Parameta", at);
      ASSERT_NE(param, std::string::npos);
      for (int r = 0; r < 6; ++r) {
        // The 11 bytes skipped are "#Parameta" and its CR LF. The check on the last two bytes of
        // each 25-byte row shows at once when a field has grown or shrunk.
        const std::string row = s.substr(param + 11 + 25 * static_cast<std::size_t>(r), 25);
        ASSERT_EQ(row.substr(23), "\r\n");
        int fields[8];
        for (int k = 0; k < 8; ++k) {
          const char a = row[static_cast<std::size_t>(3 * k)], b = row[static_cast<std::size_t>(3 * k + 1)];
          ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(a)) && std::isdigit(static_cast<unsigned char>(b)));
          fields[k] = (a - '0') * 10 + (b - '0');
        }
        if (r < 5) {
          const int character = fields[0];
          // Characters up to 4 are allowed in any stage; guests must be in the table above. It is
          // slightly wider than the generator, which uses 5 and 7 in stage 5 where the table also
          // admits 6.
          EXPECT_TRUE(character <= 4 || (character <= 7 && guest[stage][character]))
              << "character " << character;
        } else {
          EXPECT_GE(fields[1], 1);
          EXPECT_LE(fields[1], 3);
          EXPECT_TRUE(backdrop[stage][fields[1]]) << "backdrop " << fields[1];
          EXPECT_LE(fields[2], 3);
        }
      }
      const std::size_t text = s.find("#Text\r\n", param);
      const std::size_t ruby = s.find("#Ruby\r\n", text);
      // Covers a missing text block too: the ruby search would then start at npos and find
      // nothing.
      ASSERT_NE(ruby, std::string::npos);
      const std::vector<std::string> lines = Lines(s.substr(text + 7, ruby - text - 7));
      EXPECT_GE(lines.size(), 1u);
      EXPECT_LE(lines.size(), 3u);
      for (const std::string& line : lines) {
        // 40 bytes are 20 full-width characters.
        EXPECT_LE(line.size(), 40u);
        EXPECT_TRUE(FullWidthOnly(line));
      }
    }
    EXPECT_GE(pages, 2);
    EXPECT_LE(pages, 127);
  }
  // 3 heroines x (6 stage + 6 before + 6 after + 2 mid-boss + ending) + 6 interludes.
  EXPECT_EQ(scripts, 3 * 21 + 6);
}

TEST(StoryTexts, CardTextsHave57BlocksOfFourFullWidthLines) {
  const std::vector<std::string> lines = Lines(MakeCardTexts());
  // Must hold before the loops below, which index five lines per block without further checks.
  ASSERT_EQ(lines.size(), 57u * 5u);
  for (std::size_t block = 0; block < 57; ++block) {
    for (std::size_t k = 1; k <= 4; ++k) {
      const std::string& line = lines[block * 5 + k];
      EXPECT_FALSE(line.empty());
      EXPECT_LE(line.size(), 40u);
      EXPECT_TRUE(FullWidthOnly(line)) << "block " << block << " line " << k;
    }
  }
}

}  // namespace
}  // namespace packtool
