// STAND-INS: see pending_bosses.h.
#include "boss/pending_bosses.h"

#include "boss/boss_defeat.h"

// Making the fifth boss ends the stage; moving one keeps it.
void MakeFifthBoss(Enemy&, int) { EndStageWithoutBoss(); }

int MoveFifthBoss(Task*) { return 1; }

void FadeMissileTarget(Task*) {}
