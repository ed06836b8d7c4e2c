// ===========================================================================
// STAND-INS of the field drawing, kept in this one file: what the draw pass,
// the HUD, the background tiles and the warps call of classes, overlays and
// values that are not in the game yet. Each has the least body: draws draw
// nothing, makers make nothing, values read as at a stage's start. Whoever
// brings the real thing deletes its entry here (and its body in
// pending_field_calls.cpp) and the callers include the real header instead.
//
//   per-object passes of bosses and bullets          -> their classes
// ===========================================================================
#pragma once

class TaskList;
struct DeviceContext;
struct RenderResources;

// --- Per-object draws of classes not in the game yet: each draws every
// object of the list, head to tail.
void DrawFifthBossPass(TaskList* list, DeviceContext& device, RenderResources& resources);   // FifthBoss::Draw
