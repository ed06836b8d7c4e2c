// The difficulty overlay (state 19) over the heroine select: the heroine's
// stand and a text window slide in, the difficulties are offered as
// pictures with her comment on the one under the cursor, the choice blinks
// and everything slides out.
#pragma once

#include <vector>

struct DeviceContext;
struct RenderResources;
struct GlyphText;

// Frame counter f of the overlay's step, 0..250. It is the screens' step
// frame that ChangeState zeroes (the result screen fades with it too).
extern int& g_ScreenStepFrame;

enum OverlayStep : int {
  kOverlaySlideIn = 1,
  kOverlayRest = 2,
  kOverlayChoose = 3,
  kOverlayChosen = 4,
  kOverlaySlideOut = 5,
  kOverlayClosing = 6,
  kOverlayDone = 7,
};

// Rows offered: Page and Knight always; Queen (difficulty 3) with one of
// its cards complete; King (difficulty 4) likewise.
inline constexpr int kQueenCards[3] = {2, 17, 32};
inline constexpr int kKingCards[3] = {9, 19, 35};
bool QueenOffered();
bool KingOffered();
bool DifficultyRowOffered(int row);

// One frame of the overlay: the (step, f) pairs drawn this frame in order
// (a step that ends draws the next one in the same frame), with step and f
// moved on. `quality3` keeps the closing white fade.
struct OverlayDraw {
  int step;
  int frame;
};
std::vector<OverlayDraw> AdvanceOverlay(int& step, int& frame, bool quality3);
// The overlay's step for the frame shown last, taken by the update (the
// difficulty is taken only once the overlay is in).
void StepDifficultyOverlayTimers();

// Alpha of the chosen row while it blinks (step 4).
int ChosenRowAlpha(int frame);

// The heroine's header and the comment lines of a row (two or three).
const GlyphText* DifficultyHeader(int heroine);
std::vector<const GlyphText*> DifficultyComment(int heroine, int row);

void DrawDifficultySelect(DeviceContext& context, RenderResources& resources);
