// The special's cut-in, drawn over the field while a special is asked for
// or runs. The release's request starts it: the special's time and the
// heroine's voice, her four cut-in panels sliding in from the corners
// between two dark edge strips (32 frames), fading out (32 frames); then
// the special's objects are made. The first heroine's second special then
// plays its 51-frame power-up and raises her cross-range values. The
// cut-in's steps run in the update, once a frame while the field is shown
// (a paused frame moves no counter); the draw shows the last step's frame.
#pragma once

#include <cstdint>

struct DeviceContext;
struct RenderResources;

extern int g_CutInSlide;           // panels stand 32 px per step out of place; 32 at the start
extern int g_CutInFade;            // 32 at the start
extern std::uint32_t g_CutInColour;  // the panels' colour while they fade
extern int g_CutInFrame;           // the power-up's frame

// What one call shows.
struct CutInFrame {
  enum class Show { Nothing, Slide, Fade, PowerUp };
  Show show = Show::Nothing;
  int slide = 0;                 // Slide: the slide drawn
  std::uint32_t colour = 0;      // Slide, Fade: the panels' colour
  std::uint32_t stripColour = 0;  // Slide, Fade: the edge strips' colour
  int picture = 0;               // PowerUp: the band's picture, 0..16
};

// One call's steps (starting the special, moving the counters, making its
// objects at the end of the fade) and what it shows.
CutInFrame StepArsMagnaCutIn();
// One frame's step while a special is asked for or runs, kept for the draw.
void UpdateArsMagnaCutIn();
// The panels, strips or power-up band of the last step.
void DrawArsMagnaCutIn(DeviceContext& device, RenderResources& resources);
// The counters as when no special runs.
void ResetArsMagnaCutIn();

// Panel k (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right) with its
// outer edges `offset` px out of place.
struct CutInPanel {
  float left, top, right, bottom;
};
CutInPanel CutInPanelAt(int k, float offset);

// The 100 background tiles of `kind`: the first 50 drift right and up at
// speed a, the other 50 left and up at speed b.
void LayMagicTiles(int kind, float a, float b);
