// The stage result (state 21): after a stage's boss the six bonuses, the
// Beat multiplier and the total score fade in row by row over the
// heroine's backdrop, and the total blinks until the screen closes. Its
// two timers, the tally counter (g_StateCounter) and the fade
// (g_ScreenStepFrame), step once a frame in the update, which reads them
// to leave the screen; the draw shows the step it takes.
#pragma once

#include <cstdint>
#include <vector>

#include "world/beat.h"  // ResultMultiplier

struct DeviceContext;
struct RenderResources;

// The total's blink: level and step (the step is kept from one tally to
// the next), and its colour (red, green, blue).
extern float g_TotalBlink;
extern float g_TotalBlinkStep;
extern float g_TotalColour[3];

// Alphas of the seven bonus rows in one frame.
struct ResultRows {
  float alpha[7] = {1, 1, 1, 1, 1, 1, 1};
};

// The screen's timers and the total's blink.
struct ResultTimers {
  int counter;
  int screenStep;
  float blink;
  float blinkStep;
  float colour[3];
};
ResultTimers CurrentResultTimers();
// One frame of the timers: the row fades and the total's blink, the tally
// counter with its jumps (1001 to 5000, 5251 to 10000) and the fade.
ResultRows StepResultTimers(ResultTimers& timers);
// The same on the game's own timers, for the frame shown last.
ResultRows StepStageResult();


// A digit picture and the x at which its 32-wide quad starts.
struct PlacedDigit {
  int digit;
  float x;
  bool operator==(const PlacedDigit&) const = default;
};
// The digits of bonus row 1..7 (life, counter, Beat, terminator, Ars
// Magna, time, multiplier) for its value.
std::vector<PlacedDigit> ResultRowDigits(int row, std::int64_t value);
// The digits of the total: the billions, then the part below them.
std::vector<PlacedDigit> ResultTotalDigits(std::uint32_t billions, std::uint32_t score);

void DrawStageResult(DeviceContext& context, RenderResources& resources);
