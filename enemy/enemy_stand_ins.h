// ===========================================================================
// STAND-INS. What the enemy classes call of work that has not come yet, each
// with the least body that lets enemies run. Whoever brings the real thing
// deletes its entry here (and its body in enemy_stand_ins.cpp) and includes
// the real header instead:
//   - SpawnFireEffect  -> the effects (FireEffect)
//   - MakeAnchor       -> the anchors (Anchor)
// ===========================================================================
#pragma once

class Enemy;

// A rising fire particle at (x, y) of the kind; nothing when its pool is
// full.
void SpawnFireEffect(float x, float y, int kind);

// An anchor on the record (mode 0 summoned, 1 warping) with the angle
// offset and fan index; false when none was made (its pool was full).
bool MakeAnchor(Enemy& record, int mode, float angleOffset, int fanIndex);
