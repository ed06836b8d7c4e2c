// The stage enemy tables as the game reads them: from the pack (the image
// checked, then one record a frame) and loose from ./data/enemydata/ (the
// top quality level and the editor's files), for a stage with the short
// tail and one with the long tail; then the tail records the bosses read.
// A table the checks accept is then played: ten seconds of its stage,
// from the start or from the boss, with the heroine shooting.
#include <cstring>
#include <filesystem>

#include "flow/whole_run_test_support.h"
#include "core/globals.h"
#include "platform/fuzz_harness.h"
#include "world/enemy_table_file.h"

namespace {

void ReadTable(const std::uint8_t* data, std::size_t size, int stage, bool loose) {
  g_Stage = stage;
  g_EnemyTableLoaded = 0;
  PrepareEnemyTableFromImage(std::vector<std::uint8_t>(data, data + size));
  for (int frame = 0; frame < 1000 && g_EnemyTableLoaded == 0; ++frame) SpawnNextEnemyRecord();
  for (int fromEnd = 0; fromEnd <= 21; ++fromEnd) {
    if (Enemy* e = TailRecord(fromEnd, 200 + fromEnd)) e->Reset();
  }
  if (!loose) return;
  const std::string folder = "./data/enemydata/";
  WriteFuzzFile(folder + EnemyTableFileName(stage, 1), data, size);
  LoadEnemyDataFromFileAt(folder.c_str(), stage, 1);
}

}  // namespace

void FuzzEnemyTable(const std::uint8_t* data, std::size_t size) {
  // Only the table is filled while it is read: no enemy objects are made.
  static const EnemyObjectHooks saved = g_EnemyObjectHooks;
  g_EnemyObjectHooks = EnemyObjectHooks{};
  std::filesystem::create_directories("data/enemydata");
  // The loose reader seeks to every field, a hundred times slower than the
  // pack's: one input in eight takes it, for one of the two stages.
  ReadTable(data, size, 2, size % 8 == 0);
  ReadTable(data, size, 5, size % 8 == 1);
  g_StageEnemyTable.clear();
  g_StageEnemyCount = 0;
  g_Stage = 1;
  if (size == 0) return;
  const std::size_t pick = size + data[size / 2];
  const int stage = pick % 3 == 0 ? 2 : 5;
  if (EnemyTableProblem(data, size, stage) != nullptr) return;
  // The enemies, bosses and their bullets made from the records, as in a game.
  g_EnemyObjectHooks = saved;
  whole_run::RunSpec spec;
  spec.stage = stage;
  spec.startAtBoss = static_cast<int>((pick / 4) % 2);
  spec.heroine = 1 + static_cast<int>((pick / 8) % 3);
  whole_run::PrepareGameWithTable(spec, std::vector<std::uint8_t>(data, data + size));
  whole_run::BeginPlay();
  for (int frame = 0; frame < 600 && whole_run::InPlay(); ++frame) {
    g_KeyState[plat::key::Z] = 0x80;
    UpdateFrame();
  }
  whole_run::EndRun();
}

FuzzSeeds EnemyTableSeeds(const FuzzPack& pack) {
  // The generated tables cut down to their first record and their tail,
  // with the count to match: whole tables are megabytes.
  FuzzSeeds seeds;
  for (const FuzzPackFile& e : pack.Entries("enemydata/", "_page.txt")) {
    if (e.bytes.size() < static_cast<std::size_t>(kEnemyTableCountSize)) continue;
    std::int32_t count = 0;
    std::memcpy(&count, e.bytes.data(), sizeof count);
    const int tail = 20;
    const int head = 1;
    if (count < head + tail || e.bytes.size() < static_cast<std::size_t>(EnemyRecordOffset(count))) continue;
    const std::int32_t kept = head + tail;
    FuzzBytes cut(reinterpret_cast<const std::uint8_t*>(&kept), reinterpret_cast<const std::uint8_t*>(&kept) + 4);
    cut.insert(cut.end(), e.bytes.begin() + EnemyRecordOffset(0), e.bytes.begin() + EnemyRecordOffset(head));
    cut.insert(cut.end(), e.bytes.begin() + EnemyRecordOffset(count - tail), e.bytes.begin() + EnemyRecordOffset(count));
    seeds.files.push_back(std::move(cut));
    if (seeds.files.size() == 3) break;
  }
  return seeds;
}
