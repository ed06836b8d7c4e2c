// ===========================================================================
// STAND-INS of the field drawing, kept in this one file: what the draw pass,
// the HUD, the background tiles and the warps call of classes, overlays and
// values that are not in the game yet. Each has the least body: draws draw
// nothing, makers make nothing, values read as at a stage's start. Whoever
// brings the real thing deletes its entry here (and its body in
// pending_field_calls.cpp) and the callers include the real header instead.
//
//   SpawnPhotonBurst, ShotEffect                     -> damage and rewards
//   per-object passes of bosses, bullets, sub-shots  -> their classes
//   boss life values                                 -> the bosses
//   cut-in, title card, pause menu, replay overlay   -> their screens
// ===========================================================================
#pragma once

class Move;
struct DeviceContext;
struct RenderResources;

// --- Effects: the photon ring around an object (50 particles at quality
// 0, 10 at quality 1, none above).
void SpawnPhotonBurst(const Move& around);
