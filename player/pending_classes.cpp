// STAND-INS (see pending_classes.h): empty until their own work arrives.
#include "player/pending_classes.h"

#include "player/player_date.h"
#include "player/player_task.h"

int g_MeleeHitCount = 0;
int g_MaxBeat = 0;
int g_NoBossArsMagna = 0;

void Feather::KnockBack() {}
void MakeFeather(float, float, float, float) {}
void RocketPunch::Reflect() {}
