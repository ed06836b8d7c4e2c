// Placeholder stage enemy tables: simple waves in spawn order, then the
// tail records the bosses and special enemies read by index.
#pragma once

#include <cstdint>
#include <vector>

#include "world/enemy_record.h"

namespace packtool {

// Stage frame at which the stage's boss record enters (inside the range
// the stage timeline checks for the boss).
int BossSpawnFrame(int stage);

// The records of stage 1..6 at difficulty 1..4, in the units the table
// files hold (the game reads them without converting).
std::vector<Enemy> MakeStageTable(int stage, int difficulty);

// The table file: count, then each record through the record writer.
std::vector<std::uint8_t> EncodeEnemyTable(std::vector<Enemy>& records);

}  // namespace packtool
