// The stage title (state 20): the stage's title card in four pictures that
// fade in one after another while the stage's assets load.
#pragma once

struct DeviceContext;
struct RenderResources;

// Factors at counter c: the white veil (quality 3) and the four pictures
// (title with the background at quality 3, tower, correct, reverse).
struct StageTitleFactors {
  float veil;
  float title, tower, correct, reverse;
};
StageTitleFactors StageTitleFactorsAt(int counter, bool quality3);

// Whether the counter moves on this frame: only on its own screen (or
// while a transition leaves it), and between 200 and 250 only once a
// loader has finished.
bool StageTitleCounterMoves(int counter, bool ownOrLeaving, bool stgLoaded, bool advLoaded);

// Picture rectangles of a stage (x0, x1); the tower is 512 wide on stage 4
// and the correct picture on stages 2, 3 and 5.
struct Span {
  float x0, x1;
};
Span TowerSpan(int stage);
Span CorrectSpan(int stage);

// The counter's step for the frame shown last, taken by the update, which
// reads the counter to leave the screen.
void StepStageTitleTimers();
void DrawStageTitle(DeviceContext& context, RenderResources& resources);
