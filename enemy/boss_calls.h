// What the bullets and beams ask of the bosses, which stand a floor above
// them: the boss floor defines each of these.
#pragma once

class Enemy;
struct BulletSpec;
class EnemyTask;

// Bullets of the stage-2 boss's classes made from a step (split children
// and step changes): a butterfly from step 0, a rocket fist.
void FireButterflyFromStep(BulletSpec* steps, int index);
void FireRocketPunchFromStep(BulletSpec* steps, int index);

// The first boss of the boss list; null when none. The form of a boss of
// any boss list.
EnemyTask* FirstBoss();
int BossForm(const EnemyTask* boss);
// The first stage-3 boss; null when none is active.
EnemyTask* FirstThirdBoss();
// Builds the copy of the stage-6 boss (form 10) on `record`; false when its
// pool has no free slot.
bool MakeSixthBossCopy(Enemy* record);
