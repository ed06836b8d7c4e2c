// A whole stage without drawing: the generated stage-1 table walked by the
// spawner, every list updated in the stage's order, the timeline to the
// boss's arrival, on one core. Reports the frames a second of the play step
// (60 is the game's real-time rate).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "core/game_state.h"
#include "core/globals.h"
#include "core/task_list.h"
#include "core/trig_table.h"
#include "world/enemy_table_file.h"
#include "stage/game_setup.h"
#include "stage/play_step.h"
#include "stage/stage_start.h"
#include "world/stage_state.h"
#include "world/task_pools.h"
#include "tools/stage_tables.h"

namespace {

constexpr int kStageFrames = 11000;  // from the start to the boss's arrival

void BM_StageOneUpdateSteps(benchmark::State& state) {
  const int difficulty = static_cast<int>(state.range(0));
  std::vector<Enemy> records = packtool::MakeStageTable(1, difficulty);
  const std::vector<std::uint8_t> bytes = packtool::EncodeEnemyTable(records);
  std::int64_t frames = 0;
  std::int64_t enemies = 0;
  int mostEnemies = 0;  // sampled once a second
  int mostBullets = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetGlobalsToInitialValues();
    BuildTrigTables();
    CreateGamePools();
    g_ChildEnemyRecords.assign(kChildEnemyRecordCount, Enemy{});
    g_Stage = 1;
    g_Difficulty = difficulty;
    g_RunContinues = 0;
    g_GameState = GameState::StagePlay;
    g_EnemyTableLoaded = 0;
    PrepareEnemyTableFromImage(bytes);
    while (g_EnemyTableLoaded == 0) SpawnNextEnemyRecord();
    StartStage();
    state.ResumeTiming();
    for (int i = 0; i < kStageFrames; ++i) {
      RunPlayStep();
      if (i % 60 == 0) {
        state.PauseTiming();
        int live = 0;
        for (TaskList* l : {g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList, g_EnemyTypeDList,
                            g_EnemyTypeEList, g_EnemyTypeFList}) {
          live += l->Count();
        }
        int bullets = 0;
        for (TaskList* l : {g_EBulletTypeAList, g_EBulletTypeBList, g_EBulletTypeCList, g_EBulletTypeDList,
                            g_EBulletTypeEList}) {
          bullets += l->Count();
        }
        mostEnemies = std::max(mostEnemies, live);
        mostBullets = std::max(mostBullets, bullets);
        state.ResumeTiming();
      }
    }
    frames += kStageFrames;
    enemies += g_NextSpawnIndex;
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["enemies_spawned"] = static_cast<double>(enemies) / static_cast<double>(state.iterations());
  state.counters["most_enemies"] = mostEnemies;
  state.counters["most_bullets"] = mostBullets;
  ResetStageTasks();
  FreeGameTables();
}
// The argument is the difficulty (1 "page" to 4 "king").
BENCHMARK(BM_StageOneUpdateSteps)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
