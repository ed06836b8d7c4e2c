// The enemy editor authors records in editing units; the stage start turns
// the records it builds for a stage run from the editor into play units.
#pragma once

#include "world/enemy_record.h"

// Sizes ÷ 10, speeds ÷ 100, accelerations ÷ 1000, angles to tenths of a
// degree where a curve reads them, colour indices 0..6 to ARGB.
void ConvertToPlayUnits(Enemy& record);
