#include "flow/ranking_flow.h"
#include "records/ranking.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/globals.h"
#include "core/heroine_choice.h"
#include "platform/message_box.h"
#include "platform/test_files.h"
#include "records/save_data.h"
#include "testing/read_fault.h"
#include "world/player_date.h"
#include "world/stage_state.h"

namespace {

using plat::test::Bytes;

constexpr std::int64_t kDefaultTime = 1000;
constexpr std::int64_t kNow = 2000;

RankingEntry Row(std::uint32_t billions, std::uint32_t score, std::int32_t beat) {
  RankingEntry e;
  e.billions = billions;
  e.score = score;
  e.beat = beat;
  std::memcpy(e.name, "OLD", 4);
  e.time = kDefaultTime;
  return e;
}

std::vector<std::uint32_t> Scores(const RankingTable& t) {
  std::vector<std::uint32_t> s;
  for (const RankingEntry& e : t) s.push_back(e.score);
  return s;
}

TEST(RankingTest, DefaultTable) {
  const RankingTable t = DefaultRankingTable(kDefaultTime);
  EXPECT_EQ(t[0].score, 10000000u);
  EXPECT_EQ(t[14].score, 3000000u);
  EXPECT_EQ(t[0].beat, 100);
  EXPECT_EQ(t[14].beat, 30);
  for (const RankingEntry& e : t) {
    EXPECT_EQ(e.billions, 0u);
    EXPECT_EQ(e.time, kDefaultTime);
    EXPECT_EQ(e.name[3], 0);
    EXPECT_STREQ(e.name, t[0].name);
  }
}

// A score between two rows lands below the upper one, at every rank; the
// rows under it move down and the last drops out.
TEST(RankingTest, InsertionAtEveryRank) {
  for (int r = 0; r < kRankingRows; ++r) {
    RankingTable t = DefaultRankingTable(kDefaultTime);
    const std::uint32_t score = 10000000u - 500000u * static_cast<std::uint32_t>(r) + 1u;
    ASSERT_EQ(InsertIntoRanking(t, 0, score, 0, 0, kNow), r) << r;
    EXPECT_EQ(t[static_cast<std::size_t>(r)].score, score);
    EXPECT_STREQ(t[static_cast<std::size_t>(r)].name, "AAA");
    EXPECT_EQ(t[static_cast<std::size_t>(r)].time, kNow);
    std::vector<std::uint32_t> expected;
    for (int k = 0; k < kRankingRows; ++k) {
      if (k == r) expected.push_back(score);
      const int old = k < r ? k : k - 1;
      if (k != r) expected.push_back(10000000u - 500000u * static_cast<std::uint32_t>(old));
    }
    EXPECT_EQ(Scores(t), expected) << r;
  }
}

// Ties: the same points as row 4 go below it unless the Beat is higher;
// billions count before the lower part.
TEST(RankingTest, TiesAndBillions) {
  struct Case {
    const char* what;
    std::uint32_t billions, score;
    std::int32_t beat;
    int row;
  } const cases[] = {
      {"equal points, lower Beat", 0, 8000000, 79, 5},
      {"equal points, equal Beat", 0, 8000000, 80, 5},
      {"equal points, higher Beat", 0, 8000000, 81, 4},
      {"beats row 0", 0, 10000001, 0, 0},
      {"a billion beats every lower part", 1, 0, 0, 0},
      {"below row 14", 0, 2999999, 999, kRankingNoRow},
      {"equal to row 14, equal Beat", 0, 3000000, 30, kRankingNoRow},
      {"equal to row 14, higher Beat", 0, 3000000, 31, 14},
  };
  for (const Case& c : cases) {
    RankingTable t = DefaultRankingTable(kDefaultTime);
    const RankingTable before = t;
    EXPECT_EQ(InsertIntoRanking(t, c.billions, c.score, c.beat, 0, kNow), c.row) << c.what;
    if (c.row == kRankingNoRow) {
      EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0) << c.what;
    }
    if (c.row == 4) {
      EXPECT_EQ(t[5].score, 8000000u) << c.what;
    }
  }
}

TEST(RankingTest, NewRowTakesTheGamesHighestBeat) {
  RankingTable t = DefaultRankingTable(kDefaultTime);
  EXPECT_EQ(InsertIntoRanking(t, 2, 0, 40, 250, kNow), 0);
  EXPECT_EQ(t[0].beat, 250);
  EXPECT_EQ(InsertIntoRanking(t, 3, 0, 300, 250, kNow), 0);
  EXPECT_EQ(t[0].beat, 300);
}

TEST(RankingTest, TableOffsets) {
  EXPECT_EQ(RankingTableOffset(0, 0, 0), 0);
  EXPECT_EQ(RankingTableOffset(0, 0, 3), 1080);
  EXPECT_EQ(RankingTableOffset(0, 1, 0), 1440);
  EXPECT_EQ(RankingTableOffset(2, 1, 3), 2 * 2880 + 1440 + 3 * 360);
  EXPECT_EQ(RankingTableOffset(2, 1, 3) + kRankingTableBytes, kRankingFileBytes);
}

TEST(RankingTest, EntryBytes) {
  RankingTable t = DefaultRankingTable(0);
  t[0] = Row(0x01020304u, 0x0A0B0C0Du, -2);
  std::memcpy(t[0].name, "XYZ", 4);
  t[0].time = 0x0000000162C4F3A1ll;
  std::uint8_t bytes[kRankingTableBytes];
  EncodeRankingTable(t, bytes);
  const std::vector<std::uint8_t> first(bytes, bytes + kRankingEntryBytes);
  EXPECT_EQ(first, (std::vector<std::uint8_t>{4, 3, 2, 1, 0x0D, 0x0C, 0x0B, 0x0A, 0xFE, 0xFF, 0xFF, 0xFF, 'X', 'Y', 'Z',
                                              0, 0xA1, 0xF3, 0xC4, 0x62, 1, 0, 0, 0}));
  RankingTable back = DefaultRankingTable(5);
  DecodeRankingTable(bytes, sizeof bytes, back);
  EXPECT_EQ(std::memcmp(&back, &t, sizeof t), 0);
  // Rows beyond the bytes given stay as they were.
  RankingTable part = DefaultRankingTable(5);
  DecodeRankingTable(bytes, 2 * kRankingEntryBytes + 10, part);
  EXPECT_EQ(part[0].score, 0x0A0B0C0Du);
  EXPECT_EQ(part[2].time, 5);
}

class RankingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Entered());
    ResetGlobalsToInitialValues();
    InitRanking();
    plat::SetMessageBoxHandler([this](const plat::MessageBoxRecord& box) { messages_.push_back(box.text); });
  }
  void TearDown() override {
    plat::SetMessageBoxHandler({});
    g_PlayerDate = PlayerDate();
    g_MaxBeat = 0;
    g_RunMaxBeat = 0;
    InitRanking();
    ResetGlobalsToInitialValues();
  }
  plat::test::ScratchFolder scratch_;
  std::vector<std::string> messages_;
};

// A first game that ranks, with no file: after the entry the file holds
// 8,640 bytes, 23 tables at their defaults and the played one with its row.
TEST_F(RankingFileTest, FirstEntryMakesTheFile) {
  SelectedHeroine() = 2;
  SelectedArsMagnaVariant() = 0;
  g_Difficulty = 3;
  g_PlayerDate.score = 9000000;
  g_MaxBeat = 120;
  g_RunMaxBeat = 90;
  ASSERT_EQ(InsertRankingScore(), 1);
  EXPECT_EQ(g_RankingHeroine, 1);
  EXPECT_EQ(g_RankingType, 0);
  EXPECT_EQ(g_RankingDifficulty, 2);
  EXPECT_EQ(g_RankingNewRow, 2);
  EXPECT_EQ(g_RunMaxBeat, 120);
  std::memcpy(g_RankingTable[2].name, "NEW", 4);
  g_SaveData.SaveRanking(g_RankingHeroine, g_RankingType, g_RankingDifficulty);
  EXPECT_TRUE(messages_.empty());

  const Bytes file = plat::test::ReadFileBytes(kRankingFilePath);
  ASSERT_EQ(file.size(), static_cast<std::size_t>(kRankingFileBytes));
  const long played = RankingTableOffset(1, 0, 2);
  for (int t = 0; t < kRankingTableCount; ++t) {
    const std::size_t at = static_cast<std::size_t>(t) * kRankingTableBytes;
    RankingTable table;
    DecodeRankingTable(file.data() + at, kRankingTableBytes, table);
    const std::vector<std::uint32_t> defaults = Scores(DefaultRankingTable(0));
    if (static_cast<long>(at) == played) {
      EXPECT_EQ(table[2].score, 9000000u);
      EXPECT_STREQ(table[2].name, "NEW");
      EXPECT_EQ(table[2].beat, 120);
      EXPECT_EQ(table[3].score, 9000000u);  // the old row 2
    } else {
      EXPECT_EQ(Scores(table), defaults) << "table " << t;
    }
  }

  // The page read back; another save writes only its own table.
  g_RankingTable = DefaultRankingTable(0);
  LoadRankingPage();
  EXPECT_STREQ(g_RankingTable[2].name, "NEW");
  g_RankingDifficulty = 0;
  g_RankingTable[0].score = 55;
  g_SaveData.SaveRanking(1, 0, 0);
  const Bytes again = plat::test::ReadFileBytes(kRankingFilePath);
  ASSERT_EQ(again.size(), file.size());
  for (std::size_t i = 0; i < file.size(); ++i) {
    const bool inTable = static_cast<long>(i) >= RankingTableOffset(1, 0, 0) &&
                         static_cast<long>(i) < RankingTableOffset(1, 0, 0) + kRankingTableBytes;
    if (!inTable) {
      ASSERT_EQ(again[i], file[i]) << i;
    }
  }
}

TEST_F(RankingFileTest, ScoreThatDoesNotRankLeavesThePage) {
  SelectedHeroine() = 1;
  SelectedArsMagnaVariant() = 1;
  g_Difficulty = 1;
  g_PlayerDate.score = 100;
  EXPECT_EQ(InsertRankingScore(), 0);
  EXPECT_EQ(g_RankingNewRow, kRankingNoRow);
  EXPECT_EQ(RankingNewEntry(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(kRankingFilePath));
}

// A save replaces the file by name, the other tables as they were: the old
// file is never written into (a second link to it keeps its bytes), and a
// file cut short gets this table in its place.
TEST_F(RankingFileTest, ASaveReplacesTheFileInsteadOfWritingIntoIt) {
  g_SaveData.SaveRanking(0, 1, 1);
  const Bytes before = plat::test::ReadFileBytes(kRankingFilePath);
  ASSERT_EQ(link(kRankingFilePath, "ranking-before.bin"), 0);
  g_RankingTable = DefaultRankingTable(0);
  g_RankingTable[0].score = 4242;
  g_SaveData.SaveRanking(2, 0, 3);
  EXPECT_EQ(plat::test::ReadFileBytes("ranking-before.bin"), before);
  const Bytes after = plat::test::ReadFileBytes(kRankingFilePath);
  ASSERT_EQ(after.size(), before.size());
  const long at = RankingTableOffset(2, 0, 3);
  RankingTable table;
  DecodeRankingTable(after.data() + at, kRankingTableBytes, table);
  EXPECT_EQ(table[0].score, 4242u);
  EXPECT_TRUE(std::equal(after.begin(), after.begin() + at, before.begin()));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("system"), std::filesystem::directory_iterator()), 1)
      << "no temporary file left";

  plat::test::WriteFileBytes(kRankingFilePath, Bytes(before.begin(), before.begin() + 100));
  g_SaveData.SaveRanking(2, 0, 3);
  const Bytes cut = plat::test::ReadFileBytes(kRankingFilePath);
  ASSERT_EQ(cut.size(), static_cast<std::size_t>(at + kRankingTableBytes));
  EXPECT_TRUE(std::equal(cut.begin(), cut.begin() + 100, before.begin()));
  EXPECT_TRUE(std::all_of(cut.begin() + 100, cut.begin() + at, [](std::uint8_t b) { return b == 0; }));
  EXPECT_TRUE(messages_.empty());
}

// A file longer than the 24 tables keeps every byte past them, as an
// update in place would: only the saved table changes.
TEST_F(RankingFileTest, ASaveIntoALongerFileKeepsItsTail) {
  Bytes old(kRankingFileBytes + 100);
  for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<std::uint8_t>(i * 7 + 1);
  plat::test::WriteFileBytes(kRankingFilePath, old);
  g_RankingTable = DefaultRankingTable(0);
  g_RankingTable[0].score = 4242;
  g_SaveData.SaveRanking(2, 0, 3);
  Bytes expected = old;
  EncodeRankingTable(g_RankingTable, expected.data() + RankingTableOffset(2, 0, 3));
  EXPECT_EQ(plat::test::ReadFileBytes(kRankingFilePath), expected);
  EXPECT_TRUE(messages_.empty());
}

// A page past a short file's end, or with no file at all, shows the
// built-in rows beyond what the file holds, never the rows of the page
// shown before it; neither is a failure, and no one is told.
TEST_F(RankingFileTest, RowsPastTheFilesEndAreTheBuiltInOnes) {
  // Every table its own: row k of table t scores 50,000,000 + 1,000 t - k.
  const auto own = [](int t, int k) { return static_cast<std::uint32_t>(50000000 + 1000 * t - k); };
  Bytes whole(kRankingFileBytes);
  for (int t = 0; t < kRankingTableCount; ++t) {
    RankingTable table = DefaultRankingTable(kDefaultTime);
    for (int k = 0; k < kRankingRows; ++k) table[static_cast<std::size_t>(k)] = Row(0, own(t, k), 7);
    EncodeRankingTable(table, whole.data() + static_cast<std::size_t>(t) * kRankingTableBytes);
  }
  const auto next = static_cast<std::size_t>(RankingTableOffset(0, 1, 2));  // table 6
  struct Case {
    const char* what;
    std::size_t length;  // of the file; 0: none
    int rowsInFile;
  } const cases[] = {
      {"cut inside the page's sixth row", next + 5 * kRankingEntryBytes + 10, 5},
      {"ending where the page begins", next, 0},
      {"no file", 0, 0},
  };
  const std::vector<std::uint32_t> builtIn = Scores(DefaultRankingTable(0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::test::WriteFileBytes(kRankingFilePath, whole);
    g_RankingHeroine = 0;
    g_RankingType = 1;
    g_RankingDifficulty = 1;
    LoadRankingPage();
    ASSERT_EQ(g_RankingTable[14].score, own(5, 14));  // table 5 on show
    std::filesystem::remove(kRankingFilePath);
    if (c.length > 0) plat::test::WriteFileBytes(kRankingFilePath, Bytes(whole.begin(), whole.begin() + c.length));
    ChangeRankingPage(1);
    std::vector<std::uint32_t> expected;
    for (int k = 0; k < kRankingRows; ++k) {
      expected.push_back(k < c.rowsInFile ? own(6, k) : builtIn[static_cast<std::size_t>(k)]);
    }
    EXPECT_EQ(Scores(g_RankingTable), expected);
  }
  EXPECT_TRUE(messages_.empty());
}

// A damaged page's Beat counts out of range (below 0, above the count's
// cap of 777) are brought into range as the page is read: shown as 000 and
// 777, and ranked so against a new score (ties keep the older row first).
TEST_F(RankingFileTest, BeatsOutOfRangeInADamagedFileAreBroughtIntoRange) {
  RankingTable damaged;
  for (int k = 0; k < 10; ++k) damaged[static_cast<std::size_t>(k)] = Row(0, 5000000, -1 - k);
  const std::int32_t rest[5] = {778, 2147483647, -2147483647 - 1, 777, 100};
  for (int k = 10; k < kRankingRows; ++k) damaged[static_cast<std::size_t>(k)] = Row(0, 4000000, rest[k - 10]);
  Bytes file(kRankingTableBytes);  // the first page alone
  EncodeRankingTable(damaged, file.data());
  plat::test::WriteFileBytes(kRankingFilePath, file);
  g_RankingHeroine = 0;
  g_RankingType = 0;
  g_RankingDifficulty = 0;
  LoadRankingPage();
  const auto beats = [] {
    std::vector<std::int32_t> b;
    for (const RankingEntry& e : g_RankingTable) b.push_back(e.beat);
    return b;
  };
  EXPECT_EQ(beats(), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 777, 777, 0, 777, 100}));
  // The same points with Beat 0 come after the ten rows of Beat 0.
  EXPECT_EQ(InsertIntoRanking(g_RankingTable, 0, 5000000, 0, 0, kNow), 10);
  EXPECT_EQ(beats(), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 777, 777, 0, 777}));
  EXPECT_TRUE(messages_.empty());
}

// The save looks at the old file to keep the other 23 tables. A look that
// fails with anything but "nothing there" is no first save: the entry is
// refused with the failed-save box and the file stays as it was. A disk
// error on the file's entry, injected at the save after the page was read,
// and a link that loops, which the system's own look reports as ELOOP.
TEST_F(RankingFileTest, AnOldFileThatCannotBeLookedAtIsLeftAsItWas) {
  Bytes whole(kRankingFileBytes);
  for (std::size_t i = 0; i < whole.size(); ++i) whole[i] = static_cast<std::uint8_t>(i * 13 + 5);
  for (const bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "a link that loops" : "a disk error");
    messages_.clear();
    std::filesystem::remove(kRankingFilePath);
    plat::test::WriteFileBytes(kRankingFilePath, whole);
    g_RankingHeroine = 0;
    g_RankingType = 1;
    g_RankingDifficulty = 1;
    LoadRankingPage();
    ASSERT_FALSE(g_RankingPageUnreadable);
    g_RankingTable[0].score = 4242;
    if (loop) {
      std::filesystem::remove(kRankingFilePath);
      std::filesystem::create_symlink("ranking.bin", kRankingFilePath);
      g_SaveData.SaveRanking(0, 1, 1);
      std::error_code error;
      EXPECT_EQ(std::filesystem::read_symlink(kRankingFilePath, error), "ranking.bin") << "the link was replaced";
    } else {
      const plat::test::OpensFail badEntry(kRankingFilePath, EIO);
      g_SaveData.SaveRanking(0, 1, 1);
    }
    if (!loop) {
      EXPECT_EQ(plat::test::ReadFileBytes(kRankingFilePath), whole);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("system"), std::filesystem::directory_iterator()), 1)
        << "no temporary file left";
    EXPECT_EQ(messages_, (std::vector<std::string>{reinterpret_cast<const char*>(u8"ランキングデータの作成に失敗しました")}));
  }
}

TEST_F(RankingFileTest, FileThatCannotBeMadeIsReported) {
  plat::test::WriteFileBytes("system", {1});  // a file where the folder should be
  g_SaveData.SaveRanking(0, 1, 1);
  // Shown in UTF-8 (the game keeps its texts in cp932).
  EXPECT_EQ(messages_, (std::vector<std::string>{reinterpret_cast<const char*>(u8"ランキングデータの作成に失敗しました")}));
}

TEST_F(RankingFileTest, PagesWrap) {
  g_RankingDifficulty = 0;
  ChangeRankingPage(-1);
  EXPECT_EQ(g_RankingDifficulty, 3);
  ChangeRankingPage(1);
  EXPECT_EQ(g_RankingDifficulty, 0);
  g_RankingHeroine = 0;
  g_RankingType = 1;
  std::vector<int> seen;
  for (int i = 0; i < 6; ++i) {
    StepRankingTable(-1);
    seen.push_back(g_RankingHeroine * 10 + g_RankingType);
  }
  EXPECT_EQ(seen, (std::vector<int>{20, 21, 10, 11, 0, 1}));
}

// The name entry writes the letter under the cursor at its column and
// counts up to 60.
TEST_F(RankingFileTest, NameEntryWritesTheCursorsLetter) {
  g_RankingNewRow = 7;
  std::memcpy(g_RankingTable[7].name, "AAA", 4);
  g_StateCounter = 58;
  g_MenuColumn = 1;
  g_MenuCursor = 25;
  UpdateRankingEntry();
  EXPECT_STREQ(g_RankingTable[7].name, "AZA");
  UpdateRankingEntry();
  UpdateRankingEntry();
  EXPECT_EQ(g_StateCounter, 60);
  g_RankingNewRow = kRankingNoRow;  // no row: nothing written anywhere
  const RankingTable before = g_RankingTable;
  UpdateRankingEntry();
  EXPECT_EQ(std::memcmp(&before, &g_RankingTable, sizeof before), 0);
}

}  // namespace
