// One frame per tick with recovery from a lost device, and the frame's
// drawing dispatched by game state and quality level.
#pragma once

#include <cstdint>

#include "core/renderer.h"

// One frame: lost-device recovery, BeginScene, DrawGameState, EndScene,
// Present. Nothing when either argument is null.
void RenderFrame(RenderResources* resources, DeviceContext* context);
// The frame's drawing by game state and quality level.
void DrawGameState(DeviceContext& context, RenderResources& resources);
// Gives the transitions the buffers and targets they draw with.
void HandOverTransitionResources(DeviceContext& context, RenderResources& resources);
// Releases what a device reset loses: glyph textures, then the resources.
void ReleaseDeviceTextures(RenderResources& resources);
// Rebuilds the glyph textures after a reset (the resources are made anew
// by RenderFrame).
void RestoreAfterReset(plat::GraphicsDevice* device);

// Colour the frame is cleared to in a state.
std::uint32_t ClearColourFor(int state, int stateCounter);

// The draw dispatch, exposed for tests: up to four routines per state and
// column (main for quality 0..2, quality 3, captured for a transition).
using StateDraw = void (*)(DeviceContext&, RenderResources&);
struct StateDraws {
  StateDraw main[4];
  StateDraw quality3[4];
  StateDraw capture[4];
};
const StateDraws& DrawTableFor(int state);
