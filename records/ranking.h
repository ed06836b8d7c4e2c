#pragma once
// The ranking: a best-15 table for each heroine, special and difficulty,
// 24 tables in ./system/ranking.bin. A game's final score is inserted into
// the table just played; a score that ranks takes a three-letter name
// (state 22) and the table is saved. The extras menu shows the tables one
// page at a time (state 23).
#include <array>
#include <cstdint>

inline constexpr const char* kRankingFilePath = "./system/ranking.bin";
inline constexpr int kRankingRows = 15;
inline constexpr int kRankingEntryBytes = 24;
inline constexpr int kRankingTableBytes = kRankingRows * kRankingEntryBytes;  // 360
inline constexpr int kRankingTableCount = 24;
inline constexpr int kRankingFileBytes = kRankingTableCount * kRankingTableBytes;  // 8,640
// The highest Beat count a game reaches, so the highest a row holds.
inline constexpr std::int32_t kRankingMaxBeat = 777;
// g_RankingNewRow when no row was just inserted.
inline constexpr int kRankingNoRow = 15;

// One row, 24 bytes, the same in memory and in the file (little-endian).
struct RankingEntry {
  std::uint32_t billions = 0;  // score in units of 1,000,000,000
  std::uint32_t score = 0;     // score below 1,000,000,000
  std::int32_t beat = 0;       // the game's highest Beat count
  char name[4] = {};           // three capitals and a zero
  std::int64_t time = 0;       // seconds since 1970
};
static_assert(sizeof(RankingEntry) == kRankingEntryBytes);

using RankingTable = std::array<RankingEntry, kRankingRows>;

// The page on show (or being entered): heroine 0..2, special 0 or 1 (the
// heroine's arsMagnaVariant), difficulty 0..3.
extern RankingTable g_RankingTable;
extern int g_RankingHeroine;
extern int g_RankingType;
extern int g_RankingDifficulty;
extern int g_RankingNewRow;     // the row just inserted; kRankingNoRow for none
// The page could not be read (the file cannot be opened, or its read
// failed): g_RankingTable holds the built-in rows, and no entry made on
// them is saved.
extern bool g_RankingPageUnreadable;
extern int g_RankingNextState;  // where the name entry goes: 13, 3, 28, 31 or 20
extern std::uint32_t g_RankingTitleColour;
extern std::uint32_t g_RankingRowColour;
extern std::uint32_t g_RankingBackColour;
extern float g_RankingMarkerColour[4];
extern float g_RankingMarkerStep;

// The table's first byte in the file.
long RankingTableOffset(int heroineIndex, int type, int difficultyIndex);
// The table every page starts from: 10,000,000 down to 3,000,000 points and
// Beat 100 down to 30, the default name, the given time.
RankingTable DefaultRankingTable(std::int64_t time);
// The rows as stored, and back (rows beyond the bytes stay as they were).
void EncodeRankingTable(const RankingTable& table, std::uint8_t* bytes);
void DecodeRankingTable(const std::uint8_t* bytes, std::size_t size, RankingTable& table);

// The page state at program start: first heroine, first special, second
// difficulty, the defaults, then that page from the file.
void InitRanking();
// Inserts score (billions, lower part) with the game's Beat into `table`;
// returns the new row, or kRankingNoRow when it does not rank (the table
// is then unchanged). The new row takes beat = max(gameMaxBeat, maxBeat),
// the time and the name "AAA".
int InsertIntoRanking(RankingTable& table, std::uint32_t billions, std::uint32_t score, std::int32_t maxBeat,
                      std::int32_t gameMaxBeat, std::int64_t time);
// The view's difficulty step (wraps over 0..3), then the page is loaded.
void ChangeRankingPage(int step);
// The view's heroine-and-special step through (0,1) (0,0) (1,1) (1,0) (2,1)
// (2,0) and round, then the page is loaded.
void StepRankingTable(int direction);
// Loads the current page into g_RankingTable: the file's rows over the
// built-in ones, so a file that ends early shows the built-in rows past its
// end and a missing one the built-in table. A page that cannot be read is
// the built-in table, marked g_RankingPageUnreadable. Tells no one: the two
// steps above and BeginRankingLook tell the player of such a page, once in
// a look.
void LoadRankingPage();
// A new look at the ranking (the view opens, or a game's end has set the
// page of the game played): the page is read from the file as it opens, so
// the look shows what the file holds, not the table left in memory (an
// entry whose save failed, a page whose read failed before). A page that
// cannot be read is told once in a look, when the look begins on one or
// else at the first page turned to that is one, not at every page turn.
void BeginRankingLook();
// The row being named, or null when none.
RankingEntry* RankingNewEntry();
// One frame of the name entry: the letter under the cursor is written at
// the column, and the state counter counts up to 60.
void UpdateRankingEntry();
