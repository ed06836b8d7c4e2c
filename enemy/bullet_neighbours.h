// What the bullets and beams need of the effects and the bosses, which
// come with their own subsystems. Until each lands, its entry here has the
// least body that keeps the game running (no effects; no boss on the
// field); each is replaced by the real one when its owner lands.
#pragma once

#include "core/draw_primitives.h"

class Enemy;
struct BulletSpec;
class EnemyTask;

// Bullets of the stage-2 boss's classes made from a step (split children
// and step changes): a butterfly from step 0, a rocket fist. Defined with
// the boss.
void FireButterflyFromStep(BulletSpec* steps, int index);
void FireRocketPunchFromStep(BulletSpec* steps, int index);

// The first boss of the boss list; null when none. The form of a boss of
// any boss list. (Both defined with the bosses.)
EnemyTask* FirstBoss();
int BossForm(const EnemyTask* boss);
// The first stage-3 boss; null when none is active.
EnemyTask* FirstThirdBoss();
// Builds the copy of the stage-6 boss (form 10) on `record`; false when its
// pool has no free slot.
bool MakeSixthBossCopy(Enemy* record);
