// The generated stage tables against the game's own check of a table: every
// stage and difficulty must be a table the game accepts.
#include <gtest/gtest.h>

#include "world/enemy_table_file.h"
#include "tools/stage_tables.h"

namespace {

TEST(StageTablesCheck, TheGameAcceptsEveryGeneratedTable) {
  for (int stage = 1; stage <= 6; ++stage) {
    for (int difficulty = 1; difficulty <= 4; ++difficulty) {
      std::vector<Enemy> records = packtool::MakeStageTable(stage, difficulty);
      const std::vector<std::uint8_t> bytes = packtool::EncodeEnemyTable(records);
      const char* problem = EnemyTableProblem(bytes.data(), bytes.size(), stage);
      EXPECT_EQ(problem, nullptr) << stage << "/" << difficulty << ": " << (problem ? problem : "");
    }
  }
}

}  // namespace
