// The tail records of the stage-3 and stage-4 bosses in the generated
// stage tables, authored in the editor's units like the rest of the table.
#pragma once

#include "world/enemy_record.h"

namespace packtool {

// Replaces tail record k (counted from the table's end) of stage 3 when it
// is one of the stage-3 boss's: its three forms (k 5, 4, 3) and its two
// anchors (k 2 summoned, k 1 warping). Other records stay as they are.
void ThirdBossTail(int difficulty, int k, Enemy& e);
// The same for stage 4: the two bodies' forms (k 15 to 9, main body on the
// odd k) and the clones' record (k 8).
void FourthBossTail(int difficulty, int k, Enemy& e);

}  // namespace packtool
