// Game set-up, once at start-up after the system file has been read and
// before the window exists.
#pragma once

#include <vector>

#include "world/record_stores.h"
#include "records/save_data.h"

// The heroine parameters in editing units (editor mode only).
extern HeroineParamTable g_ParamEditTable;

// Copies the loaded save data into the live settings (button maps, volumes,
// control type, high score), reads the card collection, builds the shared
// sine and cosine tables, the child records and the command records, fills
// the three background layouts with tile 1 and creates the game pools.
void InitGame();

// Frees what InitGame made: the pools (their objects first), the records,
// the sine and cosine tables (shutdown).
void FreeGameTables();

// The heroine parameters to and from editing units: parameters 1, 2, 6, 7,
// 8, 11, 12, 16, 17, 18 and 20 x 10, parameter 15 x 1000, the others as
// they are.
void ParamsToEditUnits(HeroineParamTable params);
void ParamsFromEditUnits(HeroineParamTable editUnits, HeroineParamTable& destination);

