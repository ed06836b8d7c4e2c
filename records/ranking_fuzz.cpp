// ranking.bin as the ranking view reads it: the first page, a turn to the
// next difficulty and to the next table, then every page whose bytes are not those of a real file (one that
// is reads and draws as the real file did), of those past the file's end
// only the first, each read anew and drawn; then a score inserted into the
// page on show.
#include <cstring>

#include "core/game_state.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "core/trig_table.h"
#include "frontend/ranking_screen.h"
#include "platform/fuzz_harness.h"
#include "records/ranking.h"

void FuzzRankingFile(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    BuildTrigTables();  // the rows are drawn on turned quads
    return true;
  }();
  (void)ready;
  static const FuzzSeeds real = RankingFileSeeds(FuzzPack{});
  WriteFuzzFile(kRankingFilePath, data, size);
  g_GameState = GameState::RankingView;
  DeviceContext context;
  RenderResources resources;
  InitRanking();
  DrawRanking(context, resources);
  ChangeRankingPage(1);
  StepRankingTable(1);
  DrawRanking(context, resources);
  int pastTheEnd = 0;
  for (int heroine = 0; heroine < 3; ++heroine) {
    for (int type = 0; type < 2; ++type) {
      for (int difficulty = 0; difficulty < 4; ++difficulty) {
        const auto at = static_cast<std::size_t>(RankingTableOffset(heroine, type, difficulty));
        const bool whole = at + kRankingTableBytes <= size;
        bool asReal = false;
        for (const FuzzBytes& file : real.files) {
          asReal = asReal || (whole && std::memcmp(data + at, file.data() + at, kRankingTableBytes) == 0);
        }
        if (asReal || (at >= size && ++pastTheEnd > 1)) continue;
        g_RankingHeroine = heroine;
        g_RankingType = type;
        g_RankingDifficulty = difficulty;
        LoadRankingPage();
        DrawRanking(context, resources);
      }
    }
  }
  g_RankingNewRow = InsertIntoRanking(g_RankingTable, 0, 5000000, 40, 60, 1796000000);
  UpdateRankingEntry();
}

FuzzSeeds RankingFileSeeds(const FuzzPack&) {
  // The file the game makes on its first save: every table at its defaults,
  // one with a few games entered.
  FuzzSeeds seeds;
  FuzzBytes file(kRankingFileBytes);
  const RankingTable defaults = DefaultRankingTable(1796000000);
  for (int t = 0; t < kRankingTableCount; ++t) EncodeRankingTable(defaults, file.data() + t * kRankingTableBytes);
  seeds.files.push_back(file);
  RankingTable played = defaults;
  InsertIntoRanking(played, 2, 123456789, 300, 250, 1797000000);
  InsertIntoRanking(played, 0, 9000000, 99, 120, 1797000100);
  EncodeRankingTable(played, file.data() + RankingTableOffset(1, 0, 2));
  seeds.files.push_back(file);
  seeds.words = {"AAA", "ZZZ", std::string(4, '\0')};
  return seeds;
}
