// Stand-ins until the heroine, the effects and the bosses land; each is
// replaced by the real one (and removed from here) when its owner comes.
#include "enemy/bullet_neighbours.h"

#include "enemy/enemy_bullet.h"


Point2f g_HeroineAimStandIn{320.0f, 240.0f};

Point2f HeroineAimPoint() { return g_HeroineAimStandIn; }

void SpawnPhotonParticle(float, float, float, float) {}

void FireButterflyFromStep(BulletSpec*, int) {}
void FireRocketPunchFromStep(BulletSpec*, int) {}

EnemyTask* FirstBoss() { return nullptr; }
int BossForm(const EnemyTask*) { return 0; }
EnemyTask* FirstThirdBoss() { return nullptr; }
bool AnchorWarpPoint(int, int, Point2f*) { return false; }
bool MakeSixthBossCopy(Enemy*) { return false; }
