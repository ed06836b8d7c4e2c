// STAND-INS, kept in this one file: the classes and calls of the
// heroine's surroundings that later work brings in full (special enemies,
// feathers, missiles and lances, effects, items and specials; the later
// bosses' stand-ins are in boss/pending_bosses.h). Each carries only the
// fields and calls the heroine's code uses, under the names it will have.
// Whoever builds one of them replaces
// its stand-in here and keeps the heroine's code compiling against it.
#pragma once

#include <cstdint>

#include "boss/boss.h"
#include "boss/fifth_boss.h"
#include "boss/fifth_boss_missile.h"
#include "boss/pending_bosses.h"
#include "boss/sixth_boss.h"
#include "core/draw_primitives.h"
#include "core/task_list.h"
#include "enemy/centipede.h"
#include "enemy/enemy_bullet.h"
#include "world/enemy_record.h"
#include "enemy/enemy_task.h"
#include "enemy/feather.h"
#include "enemy/knight.h"
#include "enemy/lance.h"
#include "enemy/stage_enemies.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

class PlayerDate;
