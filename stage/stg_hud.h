// The head-up display over the shooting field: the cross-range ring around
// the heroine, the life and special gauges with their frame, the hi-score
// and score, the boss life with its form's time left, the panel of the
// stage's special objects and the caption of the music that just started.
// The top panel slides up while the heroine flies near the top.
#pragma once

#include "boss/boss.h"  // BossLife
#include "world/stage_state.h"  // g_HudSlideY

#include <cstdint>

#include "core/draw_primitives.h"

struct DeviceContext;
struct RenderResources;


// Kept for the whole run: the full special gauge's pulse and the stage-3
// icon's flash.
struct GaugePulse {
  float level = 1.0f;
  float step = 0.01f;
};
extern GaugePulse g_GaugePulse;
extern float g_IconFlash;

// The whole HUD (called by the draw pass after the last field list).
void DrawStgHud(DeviceContext& device, RenderResources& resources);
// The cross-range ring around the heroine's sprite square, filled to `value`
// of 101 steps.
void DrawDaGauge(const QuadCorners& spriteQuad, int value, DeviceContext& device, RenderResources& resources);
// Life gauge (doubled past 100), special gauge and their frame.
void DrawHudGauges(int life, DeviceContext& device, RenderResources& resources);

// A boss's life as the gauge shows it.
// The boss gauge of the stage in white with `alpha`: frame, one segment
// per form left (stage 6 from form 3 on: one long bar) and the form's time.
void DrawBossLifeGauge(const BossLife& life, int stage, std::uint32_t alpha, DeviceContext& device,
                       RenderResources& resources);

// --- Values of the HUD, exposed for tests.
// The boss gauge fades as the heroine comes down past y 280.
float BossGaugeFade(float heroineY);
// The boss gauge's alpha, 0..255, for the heroine's hit-centre y.
std::uint32_t BossGaugeAlpha(float heroineY);
// The music caption: invisible for its first 80 frames, in over 100, held,
// out over the last 100.
float CaptionAlpha(int timer);
// One gauge as 101 vertex pairs: pairs from `filled` on lie on the last
// filled vertex, so the strip ends there (all at 0 when none is filled).
struct StripLayout {
  float x0, dx;  // x of pair i: x0 + dx i
  float y0, dy;  // y of its vertex k (0, 1): y0 + dy k
};
void FillGaugeStrip(ScreenVertex* out, int filled, const StripLayout& layout, std::uint32_t colour);
