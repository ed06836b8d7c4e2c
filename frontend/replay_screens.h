#pragma once

#include "stage/stg_scene_draw.h"
// What a player sees of the replays: the replay select (state 25) with its
// scrolling list, the caption shown while a replay plays and the prompt
// that names and saves a replay after a game.
struct DeviceContext;
struct RenderResources;

// One frame of the replay select.
void DrawReplaySelect(DeviceContext& context, RenderResources& resources);
// DrawReplayOverlay and DrawReplaySavePrompt: in stage/stg_scene_draw.h.
