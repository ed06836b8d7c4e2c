// STAND-INS: see pending_bosses.h.
#include "boss/pending_bosses.h"

#include "boss/boss_defeat.h"

int g_FourthBossActionFlag = 0;

void MakeFourthBoss(Enemy&, int, int, int) { EndStageWithoutBoss(); }
void MakeFifthBoss(Enemy&, int) { EndStageWithoutBoss(); }

int MoveFourthBoss(Task*) { return 1; }
int MoveFifthBoss(Task*) { return 1; }

void FadeMissileTarget(Task*) {}
