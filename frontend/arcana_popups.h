// The grant pop-ups: each grant queued by AddArcanaProgress is shown on
// its own at the bottom of the screen for 360 frames, flashing, over
// whatever state is drawn (the field included).
#pragma once

#include "records/arcana_collection.h"

struct DeviceContext;
struct RenderResources;

inline constexpr int kArcanaPopupFrames = 360;

extern int g_ArcanaPopupTimer;         // frames the first entry has been shown
extern float g_ArcanaPopupColour[4];   // red, green, blue, alpha
extern float g_ArcanaPopupStep;        // +1 or -1

// ResetArcanaPopupDisplay: in records/arcana_collection.h.

// One frame of the flash: full, fading out over 30 frames, full again.
void StepPopupFlash(float& alpha, float& step);
// One frame of the queue: the first entry leaves after 360 frames.
void AdvanceArcanaPopups();

// Draws the first queued grant and advances the queue; nothing while the
// queue is empty. Called after the state's own draw.
void DrawArcanaPopups(DeviceContext& context, RenderResources& resources);
// The first queued grant as it stands, nothing moved on: the page a wipe
// takes away or fades in.
void ShowArcanaPopups(DeviceContext& context, RenderResources& resources);
