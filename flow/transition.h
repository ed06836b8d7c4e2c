// Screen transitions: the left screen is captured, turned away like a page
// over the loading background, the loading screen holds while loading work
// runs, then the target screen fades in and the state changes to it.
#pragma once

#include <cstdint>

struct DeviceContext;
struct RenderResources;
namespace plat {
class GraphicsDevice;
class VertexBuffer;
class IndexBuffer;
class Texture;
class Surface;
}  // namespace plat

inline constexpr int kMeshSide = 101;
inline constexpr int kMeshVertices = kMeshSide * kMeshSide;  // 10201
inline constexpr int kMeshTriangles = 20000;
inline constexpr int kPageTurnFrames = 80;
inline constexpr int kFadeFrames = 50;

enum TransitionPhase : int32_t {
  kPhasePageTurn = 0,
  kPhaseLoadingHold = 1,
  kPhaseFade = 2,
  kPhaseHoldQuality3 = 3,
};

struct Transition {
  int32_t fromState = 11;
  int32_t targetState = 11;
  int32_t counter = 0;
  int32_t cleared = 0;
  int32_t targetCursor = 0;
  int32_t targetColumn = 0;
  int32_t phase = 0;
  int32_t loading = 0;
  // Loading background and caption; alpha doubles as the caption's blink.
  float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // The target screen's colour during the fade.
  float fadeColour[4] = {1.0f, 1.0f, 1.0f, 0.0f};
  float blinkStep = -1.0f;
  float motion[2] = {0.0f, 0.0f};
  int32_t released[kMeshVertices] = {};
  float travelled = 0.0f;
  float meshX[kMeshVertices] = {};
  float meshY[kMeshVertices] = {};
  // Set by the update whose fade frame entered the target: that frame still
  // shows the wipe's last frame; the next update clears it.
  int32_t lastFrameShown = 0;
};

extern Transition g_Transition;

// Fills in the from-state, target, cursor, column and loading flag.
void SetTransition(Transition& t, int from, int target, int cursor, int column, int loading);
// The caller has filled the record: captures the from-state's screen and
// enters GameState::Transition.
void BeginTransition(Transition* t);

// BeginTransition's reset: counter, colours, blink, page motion and, below
// quality 3, the mesh with only the bottom-left corner released (phase 0);
// at quality 3 the hold (phase 3).
void ResetTransitionForStart(Transition& t, int quality);

// Puts the mesh back to its grid: vertex i*101+j at (i*6.39, j*4.79).
void BuildTransitionMesh(Transition& t);

// What one transition frame asks of its caller besides drawing.
struct TransitionFrame {
  bool playPageSound = false;  // first page-turn frame
  bool finished = false;       // ChangeState to the target was made
};
// One transition frame in two halves, as its draw shows it. Before the
// frame is drawn: the page's motion (with the first frame's page sound) and
// the fade, whose 50th frame makes the ChangeState to the target. After it:
// the hold's blink, the counter and the phase changes, so that the page's
// last frame and the hold's caption show before they change.
TransitionFrame StepTransitionBeforeDraw(Transition& t);
void StepTransitionAfterDraw(Transition& t);
// Both halves: one whole frame.
TransitionFrame StepTransition(Transition& t);

// What the renderer hands over for transitions. The capture target and the
// mesh exist only below quality 3; every pointer may be null (then nothing
// is drawn), so the logic runs without a device.
struct TransitionResources {
  DeviceContext* context = nullptr;  // for the screens' draw routines
  RenderResources* resources = nullptr;
  plat::GraphicsDevice* device = nullptr;
  plat::VertexBuffer* meshVertices = nullptr;  // 10201 vertices, dynamic
  plat::IndexBuffer* meshIndices = nullptr;    // 20000 triangles
  plat::Texture* capture = nullptr;            // 640x480 render target
  plat::Surface* captureSurface = nullptr;
  plat::Surface* backBuffer = nullptr;
  plat::VertexBuffer* quad = nullptr;          // the shared four-vertex buffer
};
void SetTransitionResources(const TransitionResources& resources);

// Start-up: mesh grid (below quality 3), captions, and the general
// backgrounds the loading screen shows (LoadGeneralBackgrounds).
void InitLoadingScreen();
// Draws the from-state's screen into the capture target.
void DrawStateToTarget(Transition* t);
// The transition as it stands (draw dispatch, GameState::Transition): the
// page over the loading screen, the loading screen's caption, or the fade.
void DrawTransition(Transition* t);
// The wipe's frame is stepped by the update, drawn or not: its first half
// at the end of the frame's update (true when it entered the target), its
// second half at the start of the next update, for the frame shown between.
bool StepShownTransition();
// The second half; true instead when the frame shown was the wipe's last,
// which entered the target (the wipe has nothing left to step then).
bool FinishShownTransitionFrame();
// The frame shows the wipe: it runs, or its last frame entered the target.
bool WipeShown();
// Below quality 3 the frame shows the wipe's target, drawn into the fade:
// every fade frame, and the frame on which the page's turn or the loading
// hold gives way to the fade.
bool FadingTargetShown();

// The three loading captions, built with the program and again after a
// device reset; their textures go before a reset.
void InitLoadingCaptions();
void DestroyLoadingCaptions();
void BuildLoadingCaptionTextures();
void ReleaseLoadingCaptionTextures();
