#pragma once
// What a player sees of the replays: the replay select (state 25) with its
// scrolling list, the caption shown while a replay plays and the prompt
// that names and saves a replay after a game.
struct DeviceContext;
struct RenderResources;

// One frame of the replay select.
void DrawReplaySelect(DeviceContext& context, RenderResources& resources);
// The pulsing "REPLAY MODE" at the foot of the field while a replay plays.
void DrawReplayOverlay(DeviceContext& context, RenderResources& resources);
// Advances and draws the save prompt of g_Replay; nothing while it is
// closed.
void DrawReplaySavePrompt(DeviceContext& context, RenderResources& resources);
