// ===========================================================================
// STAND-INS. What the enemy engine calls of work that has not come yet, each
// with the least body that lets enemies run. Whoever brings the real thing
// deletes its entry here (and its body in enemy_stand_ins.cpp) and includes
// the real header instead:
//   - EnemyTask::SpawnChildren                -> child enemy spawning
// ===========================================================================
#pragma once

