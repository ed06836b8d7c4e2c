// Stand-ins until the effects and the bosses land; each is replaced by the
// real one (and removed from here) when its owner comes. The aim point is
// the heroine's position.
#include "enemy/bullet_neighbours.h"

#include "enemy/enemy_bullet.h"
#include "player/player_date.h"

Point2f HeroineAimPoint() { return HeroinePosition(); }

void SpawnPhotonParticle(float, float, float, float) {}

void FireButterflyFromStep(BulletSpec*, int) {}
void FireRocketPunchFromStep(BulletSpec*, int) {}

EnemyTask* FirstBoss() { return nullptr; }
int BossForm(const EnemyTask*) { return 0; }
EnemyTask* FirstThirdBoss() { return nullptr; }
bool AnchorWarpPoint(int, int, Point2f*) { return false; }
bool MakeSixthBossCopy(Enemy*) { return false; }
