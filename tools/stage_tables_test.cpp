#include "tools/stage_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "world/enemy_record_io.h"

namespace packtool {
namespace {

struct Parsed {
  std::int32_t count = 0;
  std::vector<Enemy> records;
};

// Reads a table file back with the game's record parser.
Parsed ParseTable(const std::vector<std::uint8_t>& file) {
  Parsed p;
  std::memcpy(&p.count, file.data(), 4);
  std::size_t cursor = 4;
  for (std::int32_t i = 0; i < p.count; ++i) {
    Enemy e;
    e.Reset();
    ParseEnemyRecord(file.data(), file.size(), cursor, e);
    p.records.push_back(e);
  }
  return p;
}

TEST(StageTables, EveryTableParsesWithValidWavesAndItsTail) {
  // Frames after which each stage's timeline looks for the boss.
  const int bossCheck[7] = {0, 10700, 10450, 11700, 12600, 12700, 20000};
  for (int stage = 1; stage <= 6; ++stage) {
    for (int difficulty = 1; difficulty <= 4; ++difficulty) {
      SCOPED_TRACE("stage " + std::to_string(stage) + " difficulty " + std::to_string(difficulty));
      std::vector<Enemy> table = MakeStageTable(stage, difficulty);
      const std::vector<std::uint8_t> file = EncodeEnemyTable(table);
      const Parsed p = ParseTable(file);
      const int n = p.count;
      const int tail = EnemyTableTailLength(stage);
      ASSERT_EQ(file.size(), 4u + static_cast<std::size_t>(n) * kPackedEnemyRecordSize);
      ASSERT_GT(n, tail + 20);

      // Walked records: in spawn order, plain kinds, in use, before the boss.
      int previous = 0;
      int specials = 0;
      for (int i = 0; i < n - tail; ++i) {
        const Enemy& e = p.records[static_cast<std::size_t>(i)];
        EXPECT_GE(e.spawnTime, previous);
        previous = e.spawnTime;
        EXPECT_GE(e.kind, 0);
        // A kind-4 record is a centipede in stage 5 (one this small does not
        // end the stage when destroyed) and a kind-5 record a knight in stage
        // 6 (none due while the mid-boss comes); the furniture (kind 5)
        // stands in stages 4 and 5.
        if (stage == 5 && e.kind == 4) {
          ++specials;
          EXPECT_LT(e.size, 1.9f);
        }
        if (stage == 6 && e.kind == 5) {
          ++specials;
          EXPECT_TRUE(e.spawnTime < 4350 - 300 || e.spawnTime > 4368 + 300) << e.spawnTime;
        }
        EXPECT_LE(e.kind, stage >= 4 ? 5 : 4);
        EXPECT_EQ(e.inUse, 1);
        EXPECT_GT(e.spawnTime, 120);  // past the warning lead
        // The units the game flies: colours as ARGB, speeds in pixels a frame.
        EXPECT_GE(static_cast<std::uint32_t>(e.colour), 0xFF000000u);
        for (int a = 0; a < kEnemyActions; ++a) EXPECT_LT(std::abs(e.speed[a]), 40.0f);
        EXPECT_EQ(e.bulletSize[0][0], 1.0f);
      }
      EXPECT_LT(previous, bossCheck[stage] - 300);
      if (stage >= 5) {
        EXPECT_GE(specials, 4);
      }

      const auto at = [&](int k) -> const Enemy& { return p.records[static_cast<std::size_t>(n - k)]; };
      if (stage <= 3) {
        EXPECT_GT(at(5).spawnTime, bossCheck[stage]);
      } else if (stage == 4) {
        EXPECT_GT(at(15).spawnTime, bossCheck[stage]);
      } else if (stage == 6) {
        EXPECT_EQ(at(15).spawnTime, 4368);
      }
      if (stage == 4) {
        EXPECT_EQ(at(7).kind, 10);
        EXPECT_LT(at(7).spawnTime, 8900);
        EXPECT_EQ(at(14).kind, 9);
      }
      if (stage == 5) {
        // The boss comes in among the waves, while a stage enemy can still
        // be met, and its first form's clock (which starts at its first
        // entry into action 3) has not run out when the stage looks for it.
        EXPECT_GT(at(15).spawnTime, 7700);
        EXPECT_LT(at(15).spawnTime + 300, previous);
        EXPECT_GT(at(15).spawnTime + 3600, bossCheck[stage]);
        // Its bits are made from the registered record 3.
        EXPECT_EQ(at(15).childRecord[3], 3);
        EXPECT_EQ(at(17).kind, 0);
        EXPECT_GT(at(17).speed[0] / 100.0f, at(17).acceleration[0] / 10.0f);
        // The last form's beam cells warp in every pattern, and every timed
        // change is long.
        for (int a : {1, 2, 3, 4, 6}) {
          EXPECT_GE(at(12).warpCount[a][8], 1);
          EXPECT_GE(at(12).warpCount[a][9], 1);
        }
        for (int a = 0; a < 5; ++a) {
          if (at(12).changeCondition[a] == static_cast<std::int8_t>(ActionChange::Elapsed)) {
            EXPECT_GT(at(12).changeValue[a], 110.0f);
          }
        }
        EXPECT_LE(at(13).bulletCount[1][8], 300);
        EXPECT_LE(at(13).bulletCount[3][8], 300);
        EXPECT_GE(at(13).bulletCount[1][8], 1);
      }
      if (stage == 6) {
        EXPECT_GT(at(10).changeValue[1], 80.0f);
      }
    }
  }
}

}  // namespace
}  // namespace packtool
