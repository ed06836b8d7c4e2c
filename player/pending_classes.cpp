// STAND-INS (see pending_classes.h): empty until their own work arrives.
#include "player/pending_classes.h"

#include "world/player_date.h"
#include "player/player_task.h"


void Feather::KnockBack() {}
void MakeFeather(float, float, float, float) {}
