// Placeholder stage enemy tables: simple waves in spawn order, then the
// tail records the bosses and special enemies read by index.
#pragma once

#include <cstdint>
#include <vector>

#include "world/enemy_record.h"

namespace packtool {

// The editor's units the tables are authored in.
constexpr float Speed(float pixelsPerFrame) { return pixelsPerFrame * 100.0f; }
constexpr float Accel(float pixelsPerFrame2) { return pixelsPerFrame2 * 1000.0f; }

// Action a of the record runs `frames` frames, then action `next`.
inline void Timed(Enemy& e, int a, float frames, int next) {
  e.actionEnabled[a] = 1;
  e.changeCondition[a] = static_cast<std::int8_t>(ActionChange::Elapsed);
  e.changeValue[a] = frames;
  e.nextAction[a] = static_cast<std::int8_t>(next);
}

// Stage frame at which the stage's boss record enters (inside the range
// the stage timeline checks for the boss).
int BossSpawnFrame(int stage);

// The records of stage 1..6 at difficulty 1..4, in the units the table
// files hold (the game reads them without converting).
std::vector<Enemy> MakeStageTable(int stage, int difficulty);

// The table file: count, then each record through the record writer.
std::vector<std::uint8_t> EncodeEnemyTable(std::vector<Enemy>& records);

}  // namespace packtool
