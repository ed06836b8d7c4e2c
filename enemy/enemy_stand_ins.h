// ===========================================================================
// STAND-INS. What the enemy classes call of work that has not come yet, each
// with the least body that lets enemies run. Whoever brings the real thing
// deletes its entry here (and its body in enemy_stand_ins.cpp) and includes
// the real header instead:
//   - MakeAnchor       -> the anchors (Anchor)
// ===========================================================================
#pragma once

class Enemy;

// An anchor on the record (mode 0 summoned, 1 warping) with the angle
// offset and fan index; false when none was made (its pool was full).
bool MakeAnchor(Enemy& record, int mode, float angleOffset, int fanIndex);
