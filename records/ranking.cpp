#include "records/ranking.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/globals.h"
#include "core/heroine_choice.h"
#include "records/save_data.h"
#include "platform/message_box.h"
#include "platform/save_file.h"
#include "platform/wall_clock.h"

RankingTable g_RankingTable;
int g_RankingHeroine = 0;
int g_RankingType = 1;
int g_RankingDifficulty = 1;
int g_RankingNewRow = kRankingNoRow;
bool g_RankingPageUnreadable = false;
int g_RankingNextState = 0;
std::uint32_t g_RankingTitleColour = 0xFF000000u;
std::uint32_t g_RankingRowColour = 0xFF000000u;
std::uint32_t g_RankingBackColour = 0xFFFFFFFFu;
float g_RankingMarkerColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
float g_RankingMarkerStep = 1.0f;

namespace {

// The name every default row carries.
constexpr char kDefaultName[4] = {'Q', 'N', 'T', 0};

void Put32(std::uint8_t* b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t Get32(const std::uint8_t* b) { return plat::LoadLe32(b); }

std::int64_t Now() { return plat::WallClockSeconds(); }

enum class RankingRead { Read, Missing, Unreadable };

// Reads one table of the file over `table`: the rows the file holds whole
// replace those there, the others stay, each Beat within 0..777. A missing file, or one that cannot
// be opened or read (a read that fails is not the file's end), changes
// nothing.
RankingRead ReadRankingTable(int heroineIndex, int type, int difficultyIndex, RankingTable& table) {
  plat::SaveFileStatus status = plat::SaveFileStatus::Missing;
  std::FILE* f = plat::OpenSaveFileForReading(kRankingFilePath, &status);
  if (f == nullptr) return status == plat::SaveFileStatus::Missing ? RankingRead::Missing : RankingRead::Unreadable;
  std::vector<unsigned char> bytes;
  const bool read = std::fseek(f, RankingTableOffset(heroineIndex, type, difficultyIndex), SEEK_SET) == 0 &&
                    plat::ReadUpTo(f, kRankingTableBytes, bytes);
  std::fclose(f);
  if (!read) return RankingRead::Unreadable;
  DecodeRankingTable(bytes.data(), bytes.size(), table);
  // A damaged file's Beat would show as other digits and rank out of turn.
  for (RankingEntry& e : table) e.beat = std::clamp(e.beat, 0, kRankingMaxBeat);
  return RankingRead::Read;
}

// The page on show that cannot be read has been told of in this look at the
// ranking.
bool g_RankingUnreadableTold = false;

void TellUnreadablePage() {
  if (!g_RankingPageUnreadable || g_RankingUnreadableTold) return;
  g_RankingUnreadableTold = true;
  plat::ShowMessageBox("ランキングデータ(system/ranking.bin)を読み込めませんでした", "error");
}

int Wrap(int v, int lo, int hi) {
  if (v > hi) return lo;
  if (v < lo) return hi;
  return v;
}

// The current page within its ranges, whatever the globals were set to.
void ClampPage() {
  g_RankingHeroine = std::clamp(g_RankingHeroine, 0, 2);
  g_RankingType = std::clamp(g_RankingType, 0, 1);
  g_RankingDifficulty = std::clamp(g_RankingDifficulty, 0, 3);
}

// An existing row stays above the new score (b, s, m).
bool StaysAbove(const RankingEntry& row, std::uint32_t b, std::uint32_t s, std::int32_t m) {
  if (row.billions != b) return row.billions > b;
  if (row.score != s) return row.score > s;
  return row.beat >= m;
}

// Runs the static set-up of the page before the program's entry point.
struct RankingStart {
  RankingStart() { InitRanking(); }
} g_RankingStart;

}  // namespace

long RankingTableOffset(int heroineIndex, int type, int difficultyIndex) {
  return static_cast<long>(heroineIndex) * 2 * 4 * kRankingTableBytes +
         static_cast<long>(type) * 4 * kRankingTableBytes + static_cast<long>(difficultyIndex) * kRankingTableBytes;
}

RankingTable DefaultRankingTable(std::int64_t time) {
  RankingTable table;
  for (int k = 0; k < kRankingRows; ++k) {
    RankingEntry& e = table[static_cast<std::size_t>(k)];
    e.billions = 0;
    e.score = static_cast<std::uint32_t>(10000000 - 500000 * k);
    e.beat = 100 - 5 * k;
    std::copy(std::begin(kDefaultName), std::end(kDefaultName), e.name);
    e.time = time;
  }
  return table;
}

void EncodeRankingTable(const RankingTable& table, std::uint8_t* bytes) {
  for (const RankingEntry& e : table) {
    Put32(bytes, e.billions);
    Put32(bytes + 4, e.score);
    Put32(bytes + 8, static_cast<std::uint32_t>(e.beat));
    for (int i = 0; i < 4; ++i) bytes[12 + i] = static_cast<std::uint8_t>(e.name[i]);
    const auto t = static_cast<std::uint64_t>(e.time);
    Put32(bytes + 16, static_cast<std::uint32_t>(t));
    Put32(bytes + 20, static_cast<std::uint32_t>(t >> 32));
    bytes += kRankingEntryBytes;
  }
}

void DecodeRankingTable(const std::uint8_t* bytes, std::size_t size, RankingTable& table) {
  for (std::size_t k = 0; k < table.size() && (k + 1) * kRankingEntryBytes <= size; ++k) {
    const std::uint8_t* b = bytes + k * kRankingEntryBytes;
    RankingEntry& e = table[k];
    e.billions = Get32(b);
    e.score = Get32(b + 4);
    e.beat = static_cast<std::int32_t>(Get32(b + 8));
    for (int i = 0; i < 4; ++i) e.name[i] = static_cast<char>(b[12 + i]);
    e.time = static_cast<std::int64_t>(static_cast<std::uint64_t>(Get32(b + 16)) |
                                       static_cast<std::uint64_t>(Get32(b + 20)) << 32);
  }
}

void SaveData::SaveRanking(int heroineIndex, int type, int difficultyIndex) {
  // An entry ranked against the built-in rows of a page that could not be
  // read would replace the file's own rows of that page.
  if (g_RankingPageUnreadable) {
    plat::ShowMessageBox("ランキングデータの作成に失敗しました", "error");
    return;
  }
  const long at = RankingTableOffset(heroineIndex, type, difficultyIndex);
  std::uint8_t table[kRankingTableBytes];
  EncodeRankingTable(g_RankingTable, table);
  // The whole file is written anew beside the old one and renamed over it:
  // the other tables as they were, this one in its place. Only a file that
  // is not there is a first save: one that is there but cannot be opened or
  // read (a disk error, anything but a regular file) holds the other tables,
  // and is left alone.
  plat::SaveFileStatus status = plat::SaveFileStatus::Missing;
  std::FILE* f = plat::OpenSaveFileForReading(kRankingFilePath, &status);
  std::vector<std::uint8_t> bytes;
  bool readable = false;
  if (f != nullptr) {
    readable = plat::ReadUpTo(f, plat::kWholeFile, bytes);
    std::fclose(f);
  } else if (status == plat::SaveFileStatus::Missing) {
    // A game folder without ./system gets one, as the card collection and
    // the settings do, rather than losing the entry.
    EnsureSystemFolder();
    // Every table at its defaults, then the one just entered in its place.
    bytes.resize(kRankingFileBytes);
    const RankingTable defaults = DefaultRankingTable(Now());
    for (int t = 0; t < kRankingTableCount; ++t) {
      EncodeRankingTable(defaults, bytes.data() + static_cast<std::size_t>(t) * kRankingTableBytes);
    }
    readable = true;
  }
  bool written = false;
  if (readable) {
    if (bytes.size() < static_cast<std::size_t>(at) + sizeof table) bytes.resize(static_cast<std::size_t>(at) + sizeof table);
    std::copy(std::begin(table), std::end(table), bytes.begin() + at);
    written = plat::WriteSaveFile(kRankingFilePath, bytes);
  }
  if (!written) plat::ShowMessageBox("ランキングデータの作成に失敗しました", "error");
}

void InitRanking() {
  g_RankingHeroine = 0;
  g_RankingType = 1;
  g_RankingDifficulty = 1;
  g_RankingNewRow = kRankingNoRow;
  g_RankingTitleColour = 0xFF000000u;
  g_RankingRowColour = 0xFF000000u;
  g_RankingBackColour = 0xFFFFFFFFu;
  std::fill(std::begin(g_RankingMarkerColour), std::end(g_RankingMarkerColour), 1.0f);
  g_RankingMarkerStep = 1.0f;
  g_RankingUnreadableTold = false;
  // Nothing is told here: this runs before the program's entry point too.
  LoadRankingPage();
}

int InsertIntoRanking(RankingTable& table, std::uint32_t billions, std::uint32_t score, std::int32_t maxBeat,
                      std::int32_t gameMaxBeat, std::int64_t time) {
  int row = kRankingRows;
  while (row > 0 && !StaysAbove(table[static_cast<std::size_t>(row - 1)], billions, score, maxBeat)) --row;
  if (row == kRankingRows) return kRankingNoRow;
  const auto r = static_cast<std::size_t>(row);
  std::copy_backward(table.begin() + static_cast<std::ptrdiff_t>(r), table.end() - 1, table.end());
  RankingEntry& e = table[r];
  e.billions = billions;
  e.score = score;
  e.beat = std::max(gameMaxBeat, maxBeat);
  e.name[0] = e.name[1] = e.name[2] = 'A';
  e.name[3] = 0;
  e.time = time;
  return row;
}

void ChangeRankingPage(int step) {
  g_RankingDifficulty = Wrap(g_RankingDifficulty + step, 0, 3);
  LoadRankingPage();
  TellUnreadablePage();
}

void StepRankingTable(int direction) {
  int index = g_RankingHeroine * 2 + (1 - g_RankingType);
  index = (index + (direction > 0 ? 1 : 5)) % 6;
  g_RankingHeroine = index / 2;
  g_RankingType = 1 - index % 2;
  LoadRankingPage();
  TellUnreadablePage();
}

void LoadRankingPage() {
  ClampPage();
  // The built-in rows under the file's: never those of the page shown
  // before, past a short file's end or for a file that cannot be read.
  RankingTable table = DefaultRankingTable(Now());
  // Not through g_SaveData: this also runs before the program's entry point.
  g_RankingPageUnreadable =
      ReadRankingTable(g_RankingHeroine, g_RankingType, g_RankingDifficulty, table) == RankingRead::Unreadable;
  g_RankingTable = table;
}

void BeginRankingLook() {
  LoadRankingPage();
  g_RankingUnreadableTold = false;
  TellUnreadablePage();
}

RankingEntry* RankingNewEntry() {
  if (g_RankingNewRow < 0 || g_RankingNewRow >= kRankingRows) return nullptr;
  return &g_RankingTable[static_cast<std::size_t>(g_RankingNewRow)];
}

void UpdateRankingEntry() {
  RankingEntry* entry = RankingNewEntry();
  if (entry != nullptr && g_MenuColumn >= 0 && g_MenuColumn < 3) {
    entry->name[g_MenuColumn] = static_cast<char>('A' + std::clamp(g_MenuCursor, 0, 25));
  }
  if (g_StateCounter < 60) g_StateCounter += 1;
}
