#include "records/arcana_collection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/pack_services.h"
#include "platform/cp932.h"
#include "platform/message_box.h"
#include "platform/test_as_user.h"
#include "platform/test_files.h"
#include "records/save_data.h"

namespace {

namespace fs = std::filesystem;

using plat::test::Bytes;
using plat::test::PutLe32;
using plat::test::ReadFileBytes;
using plat::test::WriteFileBytes;

struct Drop {
  ArcanaDrop kind;
  float x, y;
};
std::vector<Drop> g_Drops;
bool g_PoolFull = false;

bool RecordDrop(ArcanaDrop kind, float x, float y) {
  g_Drops.push_back({kind, x, y});
  return !g_PoolFull;
}

// Each test runs in a fresh folder of its own with fresh card state.
class ArcanaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Entered());
    for (int i = 0; i < kArcanaCardCount; ++i) g_ArcanaCards[static_cast<std::size_t>(i)] = ArcanaCard{i, 0, 0, 0};
    InitArcanaCollection();
    g_ContinueAllowance = 5;
    g_StageSelectUnlocked = 0;
    g_GameState = GameState::TitleMenu;
    g_Drops.clear();
    g_PoolFull = false;
    g_ArcanaDropSpawner = RecordDrop;
  }
  void TearDown() override {
    g_ArcanaDropSpawner = nullptr;
    g_GameState = GameState::OpeningLogo;
  }

  static int Count(ArcanaDrop kind) {
    int n = 0;
    for (const Drop& d : g_Drops) n += d.kind == kind ? 1 : 0;
    return n;
  }

  plat::test::ScratchFolder scratch_;
};

TEST_F(ArcanaTest, MissingFileIsCreatedWithEmptyCards) {
  g_ArcanaCards[3].pieces = 99;
  LoadArcanaData();
  Bytes expected(896, 0);
  for (int i = 0; i < 56; ++i) PutLe32(expected, 16 * static_cast<std::size_t>(i), i);
  EXPECT_EQ(ReadFileBytes(kArcanaFilePath), expected);
  EXPECT_EQ(g_ArcanaCards[3].pieces, 0);
  EXPECT_EQ(g_ContinueAllowance, 5);
}

// A missing file that cannot be made at set-up is told of, once in a run
// however often the cards are read again; the run goes on with empty cards.
TEST_F(ArcanaTest, AMissingFileThatCannotBeMadeIsToldOnce) {
  // As a fresh program starts: nothing found unreadable or told yet.
  ResetSaveRecordToInitialValues();
  std::vector<plat::MessageBoxRecord> boxes;
  plat::SetMessageBoxHandler([&boxes](const plat::MessageBoxRecord& box) { boxes.push_back(box); });
  const std::string temporary = std::string(kArcanaFilePath) + ".tmp";
  fs::create_directories(temporary);
  g_ArcanaCards[3].pieces = 99;
  LoadArcanaData();
  LoadArcanaData();
  plat::SetMessageBoxHandler({});
  ResetSaveRecordToInitialValues();
  EXPECT_EQ(g_ArcanaCards[3].pieces, 0);
  EXPECT_FALSE(fs::exists(kArcanaFilePath));
  EXPECT_TRUE(fs::is_directory(temporary));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, plat::Cp932ToUtf8("アルカナデータ(system/MinorArcanaData.bin)の書き込みに失敗しました"));
  EXPECT_EQ(boxes[0].caption, "error");
}

TEST_F(ArcanaTest, CardsRoundTripByteForByte) {
  for (int i = 0; i < 56; ++i) {
    g_ArcanaCards[static_cast<std::size_t>(i)] = ArcanaCard{i, (i * 37) % 513, i % 2, (i / 2) % 2};
  }
  SaveArcanaData();
  Bytes expected(896, 0);
  for (int i = 0; i < 56; ++i) {
    const std::size_t at = 16 * static_cast<std::size_t>(i);
    PutLe32(expected, at, i);
    PutLe32(expected, at + 4, (i * 37) % 513);
    PutLe32(expected, at + 8, i % 2);
    PutLe32(expected, at + 12, (i / 2) % 2);
  }
  EXPECT_EQ(ReadFileBytes(kArcanaFilePath), expected);

  for (ArcanaCard& card : g_ArcanaCards) card = ArcanaCard{};
  LoadArcanaData();
  for (int i = 0; i < 56; ++i) {
    const ArcanaCard& card = g_ArcanaCards[static_cast<std::size_t>(i)];
    EXPECT_EQ(card.index, i);
    EXPECT_EQ(card.pieces, (i * 37) % 513);
    EXPECT_EQ(card.complete, i % 2);
    EXPECT_EQ(card.seen, (i / 2) % 2);
  }
}

TEST_F(ArcanaTest, CompleteBonusCardsApplyAtLoad) {
  Bytes file(896, 0);
  for (int i = 0; i < 56; ++i) PutLe32(file, 16 * static_cast<std::size_t>(i), i);
  for (std::size_t card : {6u, 23u, 52u}) {
    PutLe32(file, 16 * card + 4, 512);
    PutLe32(file, 16 * card + 8, 1);
  }
  WriteFileBytes(kArcanaFilePath, file);
  LoadArcanaData();
  EXPECT_EQ(g_ContinueAllowance, 9);
  EXPECT_EQ(g_StageSelectUnlocked, 1);
  // Reading changes nothing in the file.
  EXPECT_EQ(ReadFileBytes(kArcanaFilePath), file);
}

TEST_F(ArcanaTest, DamagedValuesAreBroughtIntoRangeAndShortFilesKeepTheRest) {
  Bytes file(16 * 3 + 6, 0);
  PutLe32(file, 0, 300);  // card number out of range
  PutLe32(file, 4, 9999);
  PutLe32(file, 8, 7);
  PutLe32(file, 12, -1);
  PutLe32(file, 16, 1);
  PutLe32(file, 20, -3);
  PutLe32(file, 32, 2);
  PutLe32(file, 36, 100);
  PutLe32(file, 40, 1);
  PutLe32(file, 44, 0);
  PutLe32(file, 48, 3);  // card 3: only its number is in the file
  WriteFileBytes(kArcanaFilePath, file);
  g_ArcanaCards[3] = ArcanaCard{3, 44, 0, 0};
  g_ArcanaCards[4] = ArcanaCard{4, 45, 0, 0};
  LoadArcanaData();
  EXPECT_EQ(g_ArcanaCards[0].index, 0);
  EXPECT_EQ(g_ArcanaCards[0].pieces, 512);
  EXPECT_EQ(g_ArcanaCards[0].complete, 1);
  EXPECT_EQ(g_ArcanaCards[0].seen, 1);
  EXPECT_EQ(g_ArcanaCards[1].pieces, 0);
  EXPECT_EQ(g_ArcanaCards[2].pieces, 100);
  EXPECT_EQ(g_ArcanaCards[2].complete, 1);
  EXPECT_EQ(g_ArcanaCards[3].pieces, 44);
  EXPECT_EQ(g_ArcanaCards[4].pieces, 45);
}

TEST_F(ArcanaTest, ReadOnlyFileIsStillRead) {
  Bytes file(896, 0);
  PutLe32(file, 16 * 9 + 4, 77);
  WriteFileBytes(kArcanaFilePath, file);
  plat::test::AsOrdinaryUser([] {
    ASSERT_EQ(chmod(kArcanaFilePath, 0444), 0);
    LoadArcanaData();
    EXPECT_EQ(g_ArcanaCards[9].pieces, 77);
  });
}

TEST_F(ArcanaTest, GrantThatCompletesDropsOnlyTheMissingPieces) {
  g_GameState = GameState::StagePlay;
  g_ArcanaCards[17].pieces = 500;
  AddArcanaProgress(64, 17, g_ArcanaCards.data());
  EXPECT_EQ(g_ArcanaCards[17].pieces, 512);
  EXPECT_EQ(g_ArcanaCards[17].complete, 1);
  ASSERT_EQ(g_ArcanaPopups.size(), 1u);
  EXPECT_EQ(g_ArcanaPopups.front().card, 17);
  EXPECT_EQ(g_ArcanaPopups.front().pieces, 64);
  EXPECT_EQ(g_ArcanaPopups.front().completed, 1);
  // 12 pieces fall: a card item worth 10, then two single pieces.
  EXPECT_EQ(Count(ArcanaDrop::Card), 1);
  EXPECT_EQ(Count(ArcanaDrop::Piece), 2);
  for (const Drop& d : g_Drops) {
    EXPECT_GE(d.x, 500.0f);
    EXPECT_LE(d.x, 619.0f);
    EXPECT_LE(d.y, -50.0f);
    EXPECT_GE(d.y, -1049.0f);
  }
}

TEST_F(ArcanaTest, WholeCardInABossBattleDropsFiftyOneCardsAndTwoPieces) {
  g_GameState = GameState::BossBattle;
  g_PoolFull = true;  // full pools skip items but count them
  AddArcanaProgress(512, 40, g_ArcanaCards.data());
  EXPECT_EQ(Count(ArcanaDrop::Card), 51);
  EXPECT_EQ(Count(ArcanaDrop::Piece), 2);
  ASSERT_EQ(g_Drops.size(), 53u);
  EXPECT_EQ(g_Drops.front().kind, ArcanaDrop::Card);
  EXPECT_EQ(g_Drops.back().kind, ArcanaDrop::Piece);
}

TEST_F(ArcanaTest, GrantsOutsidePlayDropNothingAndCompleteCardsIgnoreGrants) {
  AddArcanaProgress(100, 2, g_ArcanaCards.data());
  AddArcanaProgress(100, 2, g_ArcanaCards.data());
  EXPECT_EQ(g_ArcanaCards[2].pieces, 200);
  EXPECT_EQ(g_ArcanaPopups.size(), 2u);
  EXPECT_EQ(g_ArcanaPopups.back().completed, 0);
  EXPECT_TRUE(g_Drops.empty());

  g_ArcanaCards[5] = ArcanaCard{5, 512, 1, 1};
  g_GameState = GameState::StagePlay;
  AddArcanaProgress(512, 5, g_ArcanaCards.data());
  EXPECT_EQ(g_ArcanaCards[5].seen, 1);
  EXPECT_EQ(g_ArcanaPopups.size(), 2u);
  EXPECT_TRUE(g_Drops.empty());

  // A card number outside the collection is no card.
  AddArcanaProgress(10, 56, g_ArcanaCards.data());
  AddArcanaProgress(10, -1, g_ArcanaCards.data());
  EXPECT_EQ(g_ArcanaPopups.size(), 2u);
}

TEST_F(ArcanaTest, CompletingBonusCardsTakesEffectAtOnce) {
  AddArcanaProgress(512, 6, g_ArcanaCards.data());
  EXPECT_EQ(g_ContinueAllowance, 7);
  AddArcanaProgress(600, 23, g_ArcanaCards.data());
  EXPECT_EQ(g_ContinueAllowance, 9);
  AddArcanaProgress(512, 6, g_ArcanaCards.data());  // already complete
  EXPECT_EQ(g_ContinueAllowance, 9);
  AddArcanaProgress(511, 52, g_ArcanaCards.data());
  EXPECT_EQ(g_StageSelectUnlocked, 0);
  AddArcanaProgress(1, 52, g_ArcanaCards.data());
  EXPECT_EQ(g_StageSelectUnlocked, 1);
  // After a restart the file gives the same allowance again.
  SaveArcanaData();
  g_ContinueAllowance = 5;
  LoadArcanaData();
  EXPECT_EQ(g_ContinueAllowance, 9);
}

TEST_F(ArcanaTest, CompletionPercentCountsEveryCard) {
  struct Case {
    int complete, percent;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{28, 50}, Case{55, 98}, Case{56, 100}}) {
    EXPECT_EQ(ArcanaCompletionPercent(c.complete), c.percent) << c.complete;
  }
  for (int i = 0; i < 28; ++i) g_ArcanaCards[static_cast<std::size_t>(i)].complete = 1;
  g_ArcanaViewed.fill(1);
  UpdateArcanaCompletion();
  EXPECT_EQ(g_ArcanaPercent, 50);
  EXPECT_EQ(g_ArcanaViewed[10], 0);
}

TEST_F(ArcanaTest, FiftyFiveCompleteCardsGiveTheLastOne) {
  for (ArcanaCard& card : g_ArcanaCards) card.complete = card.index == 53 ? 0 : 1;
  UpdateArcanaCompletion();
  EXPECT_EQ(g_ArcanaCards[53].complete, 1);
  EXPECT_EQ(g_ArcanaPercent, 100);
  ASSERT_EQ(g_ArcanaPopups.size(), 1u);
  EXPECT_EQ(g_ArcanaPopups.front().card, 53);

  // 55 complete with card 53 among them: no grant, still 100.
  g_ArcanaPopups.clear();
  for (ArcanaCard& card : g_ArcanaCards) card.complete = card.index == 12 ? 0 : 1;
  UpdateArcanaCompletion();
  EXPECT_EQ(g_ArcanaPercent, 100);
  EXPECT_TRUE(g_ArcanaPopups.empty());
  EXPECT_EQ(g_ArcanaCards[12].complete, 0);
}

// A block: a header line and four text lines, each ended by CR LF.
// Line text: a double-byte character and two digits.
std::string LineText(int n, int line) {
  std::string t = "\x82\xa0";
  t += static_cast<char>('0' + n % 10);
  t += static_cast<char>('0' + line);
  return t;
}

std::string Block(int n) {
  std::string b = "#";
  b += std::to_string(n);
  b += "\r\n";
  for (int line = 0; line < 4; ++line) {
    b += LineText(n, line);
    b += "\r\n";
  }
  return b;
}

Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(ArcanaPageText, AllBlocksSplitIntoFourLinesWithoutTheCarriageReturn) {
  std::string text;
  for (int n = 0; n < 57; ++n) text += Block(n);
  const Bytes bytes = AsBytes(text);
  const auto records = SplitArcanaPageText(bytes.data(), bytes.size());
  for (int r = 0; r < 57; ++r) {
    const ArcanaText& record = records[static_cast<std::size_t>(r)];
    EXPECT_EQ(record.record, r);
    for (int line = 0; line < 4; ++line) {
      const ArcanaTextLine& l = record.lines[static_cast<std::size_t>(line)];
      EXPECT_EQ(l.text, LineText(r, line));
      EXPECT_EQ(l.glyphCount, 2);  // five bytes before the line feed
      EXPECT_GE(l.glyphs.size(), static_cast<std::size_t>(l.glyphCount));
    }
  }
}

TEST(ArcanaPageText, NineBytesBeforeTheLineFeedMakeFourGlyphs) {
  const Bytes bytes = AsBytes("head\r\n12345678\r\n\r\n\n" "abc");
  const auto records = SplitArcanaPageText(bytes.data(), bytes.size());
  EXPECT_EQ(records[0].lines[0].text, "12345678");
  EXPECT_EQ(records[0].lines[0].glyphCount, 4);
  EXPECT_EQ(records[0].lines[1].text, "");  // CR LF only
  EXPECT_EQ(records[0].lines[1].glyphCount, 0);
  EXPECT_EQ(records[0].lines[2].text, "");  // LF only: an empty buffer
  EXPECT_EQ(records[0].lines[2].glyphCount, 0);
  EXPECT_TRUE(records[0].lines[2].glyphs.empty());
  // The last line has no line feed: the end of the text ends it.
  EXPECT_EQ(records[0].lines[3].text, "ab");
  EXPECT_EQ(records[0].lines[3].glyphCount, 1);
}

TEST(ArcanaPageText, ShortOrMissingTextsLeaveTheRestEmpty) {
  std::string text = Block(0);
  text += Block(1);
  text += "#2\r\n\x82\xa0";  // cut inside block 2
  const Bytes bytes = AsBytes(text);
  // Exactly sized buffers: no terminator after the text to lean on.
  const auto records = SplitArcanaPageText(bytes.data(), bytes.size());
  EXPECT_EQ(records[1].lines[3].text, "\x82\xa0" "13");
  EXPECT_EQ(records[2].lines[0].text, "\x82");
  for (int r = 3; r < 57; ++r) {
    EXPECT_EQ(records[static_cast<std::size_t>(r)].record, r);
    for (const ArcanaTextLine& l : records[static_cast<std::size_t>(r)].lines) {
      EXPECT_TRUE(l.text.empty());
      EXPECT_EQ(l.glyphCount, 0);
    }
  }
  const auto none = SplitArcanaPageText(nullptr, 0);
  EXPECT_EQ(none[56].record, 56);
  EXPECT_TRUE(none[0].lines[0].text.empty());
}

// A line far longer than a card can show keeps its first 50 characters;
// the rest is ignored and the next line is read as usual. A cut that would
// split a double-byte character stops before it.
TEST(ArcanaPageText, OverlongLinesKeepTheFirstHundredBytes) {
  const std::string wide(1 << 20, '\x82');  // lead bytes only: a wall of double-byte characters
  std::string fullWidth;
  for (int i = 0; i < 60; ++i) fullWidth += "\x82\xa0";
  const std::string narrowThenWide = "a" + fullWidth;  // the 100th byte would be a lead byte
  const Bytes bytes =
      AsBytes("#0\r\n" + fullWidth + "\r\n" + narrowThenWide + "\r\n" + wide + "\r\n" + LineText(0, 3) + "\r\n");
  const auto records = SplitArcanaPageText(bytes.data(), bytes.size());
  const auto& lines = records[0].lines;
  EXPECT_EQ(lines[0].text, fullWidth.substr(0, 100));
  EXPECT_EQ(lines[0].glyphCount, 50);
  EXPECT_LE(lines[0].glyphs.size(), 101u);
  EXPECT_EQ(lines[1].text, narrowThenWide.substr(0, 99));
  EXPECT_EQ(lines[1].glyphCount, 50);  // 99 bytes and the carriage return, halved
  EXPECT_EQ(lines[2].text.size(), 100u);
  EXPECT_EQ(lines[2].glyphCount, 50);
  EXPECT_LE(lines[2].glyphs.size(), 101u);
  EXPECT_EQ(lines[3].text, LineText(0, 3));
}

TEST(ArcanaPageText, WithoutThePackNothingIsRead) {
  const std::string root = PackRootName();
  SetPackRootName((fs::temp_directory_path() / "quintara_no_such_pack").string());
  EXPECT_TRUE(LoadArcanaPageText().empty());
  ParseArcanaPageText();  // no texts, no crash
  SetPackRootName(root);
}

}  // namespace
