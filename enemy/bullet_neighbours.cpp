// Stand-ins until the effects and the bosses land; each is replaced by the
// real one (and removed from here) when its owner comes. The aim point is
// the heroine's position.
#include "enemy/bullet_neighbours.h"

#include "enemy/enemy_bullet.h"
#include "enemy/enemy_task.h"
#include "world/player_date.h"
#include "world/task_pools.h"

Point2f HeroineAimPoint() { return HeroinePosition(); }



namespace {

EnemyTask* FirstOf(TaskList* list) {
  if (list == nullptr || list->Empty()) return nullptr;
  return static_cast<EnemyTask*>(list->First());
}

}  // namespace

EnemyTask* FirstThirdBoss() { return FirstOf(g_ThirdBossList); }
