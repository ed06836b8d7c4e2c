// One frame of the shooting field: the background layers, the stage's
// lists in its own fixed order, the heroine and her specials, items and
// effects, enemy bullets with their glows, then the HUD and the overlays.
#pragma once

class TaskList;
struct DeviceContext;
struct RenderResources;

// The whole field, HUD and overlays (the play states' draw).
void DrawStgScene(DeviceContext& device, RenderResources& resources);
// The novel page layer over the field.
void DrawStgBackLayer(DeviceContext& device, RenderResources& resources);
// At quality 3 the page is held back for the first 21 frames of its state;
// the wait steps in the update, for the frame shown last.
bool NovelLettersWait();
void StepNovelLettersWait();

// The marker of the heroine's hit box while she shoots or moves slowly.
void DrawPlayerHitMarker(DeviceContext& device, RenderResources& resources);
// A falling boss darkens the field.
void DrawTaskFadeOverlays(DeviceContext& device, RenderResources& resources);

// --- The frame as steps, in order (DrawStgScene runs them; tests read the
// order without a device).
using ListPass = void (*)(TaskList* list, DeviceContext& device, RenderResources& resources);
using FieldCall = void (*)(DeviceContext& device, RenderResources& resources);
class FieldDrawSink {
 public:
  virtual ~FieldDrawSink() = default;
  // Every object's Draw, head to tail.
  virtual void List(const char* name, TaskList* list) = 0;
  // A per-object operation of the list's class.
  virtual void Pass(const char* name, TaskList* list, ListPass pass) = 0;
  // Destination blend one (additive) or back to inverse source alpha.
  virtual void Additive(bool on) = 0;
  virtual void Call(const char* name, FieldCall call) = 0;
};
// The steps of this frame by g_Stage, the heroine, her special and the
// overlay states.
void WalkStgScene(FieldDrawSink& sink);

// Told by DrawStgScene, while set, each step's name once the step is drawn:
// a benchmark weighs the steps by the pixels they fill. Unset in a game.
class FieldStepWatcher {
 public:
  virtual ~FieldStepWatcher() = default;
  virtual void Drawn(const char* step) = 0;
};
extern FieldStepWatcher* g_FieldStepWatcher;

// --- The hit marker's animation: the counter ping-pongs between 0 and 104
// and shows picture counter / 15 (kept for the whole run).
struct HitMarkerAnimation {
  int counter = 0;
  int step = -1;
};
extern HitMarkerAnimation g_HitMarker;
// One frame of the animation: the picture to show (0..6), then the counter
// moves on unless the game is paused.
int AdvanceHitMarker(HitMarkerAnimation& marker, bool paused);

// Alpha of the defeat fade for a boss's defeat countdown: 0 at 0, 255 at -50.
int DefeatFadeAlpha(int countdown);

// --- The screens' overlays that the draw pass lays over the field (defined
// with the menus and the replay screens, in frontend/).
// Drawn while paused with the heroine in play.
void DrawPauseMenu(DeviceContext& context, RenderResources& resources);
// The continue or game-over menu once the heroine has fallen out of the
// field; in state 28 the end-of-game menu.
void DrawGameOverMenu(DeviceContext& context, RenderResources& resources);
// The pulsing "REPLAY MODE" at the foot of the field while a replay plays.
void DrawReplayOverlay(DeviceContext& context, RenderResources& resources);
// Advances and draws the save prompt of g_Replay; nothing while it is
// closed.
void DrawReplaySavePrompt(DeviceContext& context, RenderResources& resources);
