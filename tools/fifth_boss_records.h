// The stage-5 boss's records for the generated stage tables: its four
// forms and the record its bits are made from. Authored in the editor's
// units, as the rest of the tables.
#pragma once

#include "world/enemy_record.h"

namespace packtool {

// Form 0 comes in the middle of the stage, while the waves still fly.
inline constexpr int kFifthBossEntryFrame = 10100;
// The registered record (counted from the table's tail of 20) the bits are
// copied from: the tail record count - 17.
inline constexpr int kFifthBossBitRecord = 3;

Enemy FifthBossForm(int difficulty, int form);
Enemy FifthBossBit(int difficulty);

}  // namespace packtool
