// The generated stage tables against the game's own check of a table: every
// stage and difficulty must be a table the game accepts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "world/enemy_record_io.h"
#include "world/enemy_table_file.h"
#include "world/player_date.h"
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

// What the waves cost the heroines: on the easiest level the least
// defended heroine falls only after five hits or more; each harder level
// costs more; on every level a wave can still hurt the best defended one.
TEST(StageTablesCheck, WavesHurtByDifficultyAndEasyIsSurvivable) {
  float weakest = 1000.0f;
  float strongest = 0.0f;
  for (int h = 1; h <= 3; ++h) {
    Player p;
    p.SetHeroine(h);
    weakest = std::min(weakest, p.defence);
    strongest = std::max(strongest, p.defence);
  }
  for (int stage = 1; stage <= 6; ++stage) {
    float lastWorst = 0.0f;
    for (int difficulty = 1; difficulty <= 4; ++difficulty) {
      const std::vector<Enemy> records = packtool::MakeStageTable(stage, difficulty);
      const std::size_t waves = records.size() - static_cast<std::size_t>(EnemyTableTailLength(stage));
      float worst = 0.0f;
      for (std::size_t i = 0; i < waves; ++i) {
        const Enemy& e = records[i];
        worst = std::max({worst, static_cast<float>(e.attack), static_cast<float>(e.rushAttack)});
        for (const auto& cells : e.bulletAttack) {
          for (std::int16_t a : cells) worst = std::max(worst, static_cast<float>(a));
        }
      }
      SCOPED_TRACE(testing::Message() << "stage " << stage << " difficulty " << difficulty);
      EXPECT_GT(worst, strongest) << "a wave can hurt every heroine";
      EXPECT_GT(worst, lastWorst) << "harder than the level below";
      if (difficulty == 1) {
        EXPECT_GE(std::ceil(100.0f / (worst - weakest)), 5.0f) << "hits to fall";
      }
      lastWorst = worst;
    }
  }
}

}  // namespace
