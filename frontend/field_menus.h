// The menus drawn over the shooting field and at the end of a game: the
// pause menu, the continue and game-over menus after the heroine has been
// shot down, the end-of-game menu (state 28); and the stage-title overlay
// with the white flash of a scenery change. The decisions are the flow's;
// these draw what the cursor and the counters say.
#pragma once

#include "stage/stg_scene_draw.h"

struct DeviceContext;
struct RenderResources;

// The game-over fade (200 down to 1, counted down by the update while the
// menu shows) and the
// scenery flash's frame: the flow's counters under the names of these
// screens.
extern int& g_GameOverFade;
extern int& g_SceneryFlashFrame;

// A replay of this run may be saved: it is savable, card 33 is complete,
// no continue has been used, and it is a story run without novels.
bool ReplaySaveAvailable();

// The alpha of the game-over pictures at fade counter n; the step also
// counts a counter above 1 down by one.
float GameOverFadeAlpha(int n);
float StepGameOverFade(int& n);

// The update's part of the menus' fades, taken at the top of a frame for
// what the last frame showed: the end-of-game menu's fade-in (state 28) and
// the game-over menu's fade once she has fallen with no continue left. The
// draws only read them, so a frame drawn or not plays the same.
void StepFieldMenuFades();
// The replay-save prompt's step for a frame that shows it (state 28, or the
// field after her fall), taken at the end of the frame's update.
void StepShownReplayPrompt();
// The stage title's alpha at counter s, and the scenery flash's at frame c.
float StageTitleAlpha(int s);
float SceneryFlashAlpha(int c);

// DrawPauseMenu and DrawGameOverMenu: in stage/stg_scene_draw.h.
// After the field in states 3 to 7: the stage title or the scenery flash.
void DrawStageTitleOverlay(DeviceContext& context, RenderResources& resources);
// The stage title's fade counter for the frame shown last (the update's).
void StepStageTitleOverlayTimer();
