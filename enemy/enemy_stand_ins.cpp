// STAND-INS: see enemy_stand_ins.h. Each body here goes when its real
// counterpart comes.
#include "enemy/enemy_stand_ins.h"

#include "enemy/enemy_task.h"

void EnemyTask::SpawnChildren() {}
