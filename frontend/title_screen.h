// The title (state 12): background and logo fade in, a white flash, the
// blinking press-start prompt over the rotating effect; the screen waits at
// counter 300 for a command and leaves for the title menu at 360.
#pragma once

#include "core/draw_primitives.h"

struct DeviceContext;
struct RenderResources;

extern int g_PromptPulse;        // 0..100; initial 1
extern int g_PromptPulseStep;    // +1 or -1; initial 1
extern float g_TitleEffectAngle; // tenths of a degree; runs on through the menus

// Fade factors of the title at counter c (before the prompt's pulse).
struct TitleFactors {
  float background;  // b
  float logo;        // g
  bool flash;        // the white flash is drawn
  float flashFade;   // h
  bool prompt;       // the prompt and the effect are drawn
};
TitleFactors TitleFactorsAt(int counter);
// The prompt's fade factor t (drawn white at 1 - t).
float PromptFadeAt(int counter, int pulse);

// The title's counter and pulse after one frame (the pulse moves only
// while the prompt shows).
void AdvanceTitleCounter(int& counter, int& pulse, int& pulseStep);
// The title is entered once, after the opening logo: its prompt's pulse
// and the rotating effect start there from their first values.
void StartTitleScreen();
// The title's counter and pulse stepped for the frame shown last, by the
// update, which reads the counter to open the menu.
void StepTitleScreenTimers();

// The rotating effect: +10 a frame, wrapped past 3600 and nudged off
// 450, 900, 1800 and 2700.
void AdvanceTitleEffect(float& angle);
// Its corners on a circle of radius 240 / cos 45 deg about (319.5, 239.5).
QuadCorners TitleEffectCorners(float angle);
// Advances (when `advance`) and draws the effect additively, twice.
void DrawTitleEffect(plat::GraphicsDevice* device, plat::VertexBuffer* quad, bool advance);

void DrawTitleScreen(DeviceContext& context, RenderResources& resources);
