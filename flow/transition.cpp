/*
 * Runs the page-turn wipe between two game states. SetTransition names the states, then
 * BeginTransition captures the old screen, resets the run and enters GameState::Transition. Each
 * shown frame goes through StepShownTransition, DrawTransition and FinishShownTransitionFrame in
 * that order, because the phases advance partly before and partly after the draw. A page turn, or
 * at quality 3 and up a hold, leads to a fade, with a loading hold between them if loading is
 * still set; the fade's end calls ChangeState. g_Transition carries the run and
 * g_TransitionResources the device objects it is drawn with.
 */
#include "flow/transition.h"

#include <array>
#include <cmath>
#include <mutex>

#include "core/asset_loader.h"
#include "core/draw_primitives.h"
#include "core/frontend_assets.h"
#include "core/glyph_texture.h"
#include "core/heroine_choice.h"
#include "core/pack_services.h"
#include "core/renderer.h"
#include "core/trig_table.h"
#include "flow/draw_dispatch.h"
#include "flow/game_state_machine.h"
#include "sound/sound_manager.h"

Transition g_Transition;

int TransitionFromState() { return g_Transition.fromState; }

namespace {

// A hundred steps span the picture: 100 * 6.39 = 639 across and 100 * 4.79 = 479 down.
constexpr float kMeshStepX = 6.39f;
constexpr float kMeshStepY = 4.79f;
constexpr int kCorner = 100;  // bottom-left vertex: the page is lifted there

// Vertices to the left of the corner and below it, or level with it, come loose, and all loose
// ones move by the same step. The first call moves the corner alone, to about (14.1, 464.9). The
// second frees columns 0 to 2 of rows 98 to 100, since 2 * 6.39 = 12.78 lies left of the corner
// and 98 * 4.79 = 469.42 below it.
void ReleaseAndMove(Transition& t) {
  // Copied before anything moves, so that every vertex is tested against the same corner position.
  const float cx = t.meshX[kCorner];
  const float cy = t.meshY[kCorner];
  for (int v = 0; v < kMeshVertices; ++v) {
    if (!t.released[v] && t.meshX[v] <= cx && t.meshY[v] >= cy) t.released[v] = 1;
  }
  for (int v = 0; v < kMeshVertices; ++v) {
    if (t.released[v]) {
      t.meshX[v] += t.motion[0];
      t.meshY[v] += t.motion[1];
    }
  }
  t.travelled += 20.0f;
}

// The caption blinks between alpha 1 and 0.
void Blink(Transition& t) {
  // blinkStep is 1 or -1, so alpha takes about 50 frames each way. Testing its sign along with
  // alpha makes each end turn it once. The counter restarts at each turn.
  float& a = t.colour[3];
  a += 0.02f * t.blinkStep;
  if (a >= 1.0f && t.blinkStep >= 1.0f) {
    a = 1.0f;
    t.counter = 0;
    t.blinkStep = -t.blinkStep;
  } else if (a <= 0.0f && t.blinkStep <= 0.0f) {
    t.counter = 0;
    t.blinkStep = -t.blinkStep;
  }
}

}  // namespace

// Has to come before BeginTransition, which reads fromState and leaves these five fields as they
// are. While loading is nonzero the hold goes on; the run can reach its fade only once it reads 0.
void SetTransition(Transition& t, int from, int target, int cursor, int column, int loading) {
  t.fromState = from;
  t.targetState = target;
  t.targetCursor = cursor;
  t.targetColumn = column;
  t.loading = loading;
}

// Vertices are stored column by column: index i * kMeshSide + j is column i, row j. The first 101
// entries are therefore the left edge from top to bottom, which PageBack relies on.
void BuildTransitionMesh(Transition& t) {
  for (int i = 0; i < kMeshSide; ++i) {
    for (int j = 0; j < kMeshSide; ++j) {
      const int v = i * kMeshSide + j;
      t.meshX[v] = static_cast<float>(i) * kMeshStepX;
      t.meshY[v] = static_cast<float>(j) * kMeshStepY;
    }
  }
}

void ResetTransitionForStart(Transition& t, int quality) {
  t.counter = 0;
  t.cleared = 0;
  for (float& c : t.colour) c = 1.0f;
  t.fadeColour[0] = t.fadeColour[1] = t.fadeColour[2] = 1.0f;
  t.fadeColour[3] = 0.0f;
  t.blinkStep = -1.0f;
  // 20 px per frame toward the upper right (315 degrees).
  t.motion[0] = 20.0f * (g_CosTable ? TableCos(3150) : std::cos(315.0f * 3.1415927f / 180.0f));
  t.motion[1] = 20.0f * (g_SinTable ? TableSin(3150) : std::sin(315.0f * 3.1415927f / 180.0f));
  // The quality 3 hold never draws the page, so the mesh and the released flags are left
  // untouched.
  if (quality >= 3) {
    t.phase = kPhaseHoldQuality3;
    return;
  }
  for (int32_t& r : t.released) r = 0;
  BuildTransitionMesh(t);
  t.travelled = 0.0f;
  // The corner is loose from the start, because the others are released by comparing them with it
  // as it moves.
  t.released[kCorner] = 1;
  t.phase = kPhasePageTurn;
}

TransitionFrame StepTransitionBeforeDraw(Transition& t) {
  TransitionFrame out;
  switch (t.phase) {
    case kPhasePageTurn:
      ReleaseAndMove(t);
      // The counter is 0 only on the first frame of the turn, so the sound is asked for once.
      if (t.counter == 0) out.playPageSound = true;
      break;
    case kPhaseFade:
      t.colour[3] -= 0.02f;
      t.fadeColour[3] += 0.02f;
      // The fade starts at counter 1, so it lasts kFadeFrames frames. ChangeState runs before the
      // draw, so the last frame is drawn with the target already the current state.
      if (t.counter == kFadeFrames) {
        ChangeState(static_cast<int8_t>(t.targetState), t.targetCursor, t.targetColumn);
        out.finished = true;
      }
      break;
    default:
      break;
  }
  return out;
}

void StepTransitionAfterDraw(Transition& t) {
  switch (t.phase) {
    case kPhasePageTurn:
      if (t.counter == kPageTurnFrames) {
        if (t.loading) {
          t.phase = kPhaseLoadingHold;
          // The loading caption starts black and opaque; Blink then changes only its alpha. In the
          // quality 3 hold it keeps the white set at the reset.
          t.colour[0] = t.colour[1] = t.colour[2] = 0.0f;
          t.colour[3] = 1.0f;
        } else {
          t.phase = kPhaseFade;
        }
        t.counter = 1;
        // Returning here skips the increment below, so the next phase begins at exactly 1.
        return;
      }
      break;
    case kPhaseLoadingHold:
    case kPhaseHoldQuality3:
      Blink(t);
      if (t.loading == 0) {
        // The hold leaves the colour black and partly transparent. The fade draws the background
        // with this colour, so it must start white and opaque.
        for (float& c : t.colour) c = 1.0f;
        t.counter = 1;
        t.phase = kPhaseFade;
        return;
      }
      break;
    default:
      break;
  }
  t.counter += 1;
}

TransitionFrame StepTransition(Transition& t) {
  const TransitionFrame out = StepTransitionBeforeDraw(t);
  // After the last frame the target state has been entered, and the phase must not advance any
  // more.
  if (!out.finished) StepTransitionAfterDraw(t);
  return out;
}

// --- Drawing.

namespace {

TransitionResources g_TransitionResources;

// One sprite per character of the matching text below. The array sizes are passed on as glyph
// counts, so a changed text needs its size changed too.
std::array<Sprite, 11> g_CaptionDefault;  // "なうろ～でぃんぐっ！！"
std::array<Sprite, 7> g_CaptionLapis;     // "読み込み中……"
std::array<Sprite, 25> g_CaptionThorez;   // "あ、あなたの為に……"

constexpr const char* kCaptionDefaultText = "なうろ～でぃんぐっ！！";
constexpr const char* kCaptionLapisText = "読み込み中……";
constexpr const char* kCaptionThorezText = "あ、あなたの為にロードしてるんじゃないんだからね！";

constexpr uint32_t kPageBackColour = 0xFFD9BF8Cu;

// Falls back to the global device, so the captions can be built before the transition has been
// given one of its own. The drawing functions use only their own device.
plat::GraphicsDevice* Device() {
  return g_TransitionResources.device ? g_TransitionResources.device : g_Device;
}

uint8_t ToByteRounded(float c) {
  if (c <= 0.0f) return 0;
  if (c >= 1.0f) return 255;
  return static_cast<uint8_t>(std::lround(c * 255.0f));
}

// The array holds red, green, blue, alpha, while the packed value has alpha in its top byte. Black
// at alpha 0.5 gives 127.5, rounded to 128, hence 0x80000000.
uint32_t CaptionColour(const float (&c)[4]) {
  return (uint32_t{ToByteRounded(c[3])} << 24) | (uint32_t{ToByteRounded(c[0])} << 16) |
         (uint32_t{ToByteRounded(c[1])} << 8) | uint32_t{ToByteRounded(c[2])};
}

// The loading background: two pictures side by side, 16 px over the edges.
void DrawLoadingBackground(plat::GraphicsDevice* device, uint32_t colour) {
  plat::VertexBuffer* quad = g_TransitionResources.quad;
  DrawQuad(device, quad, g_GeneralBgTextures[0], RectCorners(0.0f, 511.0f, -16.0f, 495.0f), colour, 1);
  DrawQuad(device, quad, g_GeneralBgTextures[1], RectCorners(511.0f, 639.0f, -16.0f, 495.0f), colour, 1);
}

void DrawCaption(plat::GraphicsDevice* device, const Transition& t) {
  const int heroine = SelectedHeroine();
  const Sprite* glyphs = g_CaptionDefault.data();
  int count = static_cast<int>(g_CaptionDefault.size());
  float width = 16.0f;
  if (heroine == 2) {
    glyphs = g_CaptionLapis.data();
    count = static_cast<int>(g_CaptionLapis.size());
    width = 18.0f;
  } else if (heroine == 3) {
    glyphs = g_CaptionThorez.data();
    count = static_cast<int>(g_CaptionThorez.size());
  }
  DrawGlyphColumn(device, g_TransitionResources.quad, glyphs, count, width, 24.0f, 100.0f, 420.0f,
                  CaptionColour(t.colour));
}

void FillMesh(const Transition& t) {
  plat::VertexBuffer* vb = g_TransitionResources.meshVertices;
  void* data = nullptr;
  // If the lock fails, the buffer keeps its previous contents and DrawPage still draws them.
  if (!vb->Lock(0, kMeshVertices * sizeof(ScreenVertex), &data) || data == nullptr) return;
  auto* v = static_cast<ScreenVertex*>(data);
  const float shakeY = static_cast<float>(g_ShakeOffsetY);
  for (int i = 0; i < kMeshSide; ++i) {
    for (int j = 0; j < kMeshSide; ++j) {
      const int k = i * kMeshSide + j;
      // Texture coordinates come from the grid position and not from the moved one, so each piece
      // of the captured picture travels with its vertex. The shake is added only here and never
      // accumulates in the mesh.
      v[k] = ScreenVertex{t.meshX[k], t.meshY[k] + shakeY, 0.0f, 1.0f, 0xFFFFFFFFu,
                          static_cast<float>(i) / 100.0f, static_cast<float>(j) / 100.0f};
    }
  }
  vb->Unlock();
}

// The back of the turned page, from the fold on the left edge and the
// bottom edge to the lifted corner.
QuadCorners PageBack(const Transition& t) {
  QuadCorners q;
  // Finds the first loose vertex going down the left edge; the one above it marks the fold. After
  // the second step that is row 98, so the fold sits at row 97, y 464.63.
  int m = 0;
  while (m <= 100 && !t.released[m]) ++m;
  q.corner[0] = m == 0 || m > 100 ? Point2f{0.0f, t.meshY[0]} : Point2f{0.0f, t.meshY[m - 1]};
  // Two corners share the lifted point, which makes the quad a triangle.
  q.corner[1] = q.corner[2] = {t.meshX[100], t.meshY[100]};
  // Finds the rightmost loose vertex of the bottom row. On the first frame only the corner is
  // loose, k stays 0, and three corners coincide, so the back has no area yet.
  int k = 0;
  for (int i = 100; i >= 1; --i) {
    if (t.released[i * kMeshSide + 100]) {
      k = i;
      break;
    }
  }
  q.corner[3] = k == 0 ? Point2f{t.meshX[100], t.meshY[100]}
                       : Point2f{t.meshX[(k - 1) * kMeshSide + 100], 479.0f};
  return q;
}

void DrawPage(plat::GraphicsDevice* device, const Transition& t) {
  const TransitionResources& r = g_TransitionResources;
  if (r.meshVertices && r.meshIndices) {
    FillMesh(t);
    device->SetFVF(kScreenVertexFormat);
    device->SetStreamSource(r.meshVertices, 0, sizeof(ScreenVertex));
    device->SetIndices(r.meshIndices);
    device->SetTexture(r.capture);
    device->DrawIndexedPrimitive(plat::PrimitiveType::TriangleList, 0, 0, kMeshVertices, 0,
                                 kMeshTriangles);
  }
}

// The back of the page has no picture: it is drawn in its own colour once
// the texture-only stage is undone.
void DrawPageBack(plat::GraphicsDevice* device, const Transition& t) {
  DrawQuad(device, g_TransitionResources.quad, nullptr, PageBack(t), kPageBackColour, 1);
}

void TextureOnly(plat::GraphicsDevice* device) {
  device->SetColourOp(plat::TextureOp::SelectArg1);
  device->SetColourArg1(plat::TextureArg::Texture);
  device->SetAlphaOp(plat::TextureOp::SelectArg1);
  device->SetAlphaArg1(plat::TextureArg::Texture);
  device->SetAlphaBlendEnable(false);
}

void Modulated(plat::GraphicsDevice* device) {
  device->SetColourOp(plat::TextureOp::Modulate);
  device->SetAlphaOp(plat::TextureOp::Modulate);
  device->SetAlphaBlendEnable(true);
}

void PlayPageSound() {
  // The lock is taken here for the sound call; StepShownTransition does not take it itself.
  std::lock_guard hold(g_UpdateLock);
  g_SoundManager.PlayPageSound();
}

// The from-state's screen as it is captured.
void DrawCaptured(int state, DeviceContext& context, RenderResources& resources) {
  for (StateDraw draw : DrawTableFor(state).capture) {
    // A capture table may hold empty entries, which are skipped.
    if (draw) draw(context, resources);
  }
}

}  // namespace

void SetTransitionResources(const TransitionResources& resources) { g_TransitionResources = resources; }

void InitLoadingCaptions() {}

void DestroyLoadingCaptions() { ReleaseLoadingCaptionTextures(); }

void BuildLoadingCaptionTextures() {
  plat::GraphicsDevice* device = Device();
  if (device == nullptr) return;
  BuildGlyphTextures(kCaptionDefaultText, g_CaptionDefault.data(), 32, device,
                     static_cast<int>(g_CaptionDefault.size()));
  BuildGlyphTextures(kCaptionLapisText, g_CaptionLapis.data(), 32, device,
                     static_cast<int>(g_CaptionLapis.size()));
  BuildGlyphTextures(kCaptionThorezText, g_CaptionThorez.data(), 32, device,
                     static_cast<int>(g_CaptionThorez.size()));
}

void ReleaseLoadingCaptionTextures() {
  ReleaseGlyphTextures(g_CaptionDefault.data(), static_cast<int>(g_CaptionDefault.size()));
  ReleaseGlyphTextures(g_CaptionLapis.data(), static_cast<int>(g_CaptionLapis.size()));
  ReleaseGlyphTextures(g_CaptionThorez.data(), static_cast<int>(g_CaptionThorez.size()));
}

void InitLoadingScreen() {
  g_Transition.fromState = static_cast<int32_t>(GameState::OpeningLogo);
  g_Transition.targetState = static_cast<int32_t>(GameState::OpeningLogo);
  g_Transition.counter = 0;
  g_Transition.cleared = 0;
  // At quality 3 and up no page is turned, so the mesh is not needed.
  if (g_QualityLevel < 3) BuildTransitionMesh(g_Transition);
  // The captions are made before the rest of the start-up installs the font:
  // take the face now so that they are not blank.
  InstallUiFont();
  BuildLoadingCaptionTextures();
  LoadGeneralBackgrounds();
}

void DrawStateToTarget(Transition* t) {
  const TransitionResources& r = g_TransitionResources;
  plat::GraphicsDevice* device = r.device;
  // Without the capture surface, context or resources nothing is drawn, and the capture keeps what
  // it held.
  if (device == nullptr || r.captureSurface == nullptr || r.context == nullptr ||
      r.resources == nullptr) {
    return;
  }
  device->SetRenderTarget(r.captureSurface);
  // On the ground the frame is drawn on, not on what the last wipe left.
  device->Clear(ClearColourFor(t->fromState, g_StateCounter));
  DrawCaptured(t->fromState, *r.context, *r.resources);
  // Drawing has to go back to the back buffer, or what follows would land in the capture.
  device->SetRenderTarget(r.backBuffer);
}

void DrawTransition(Transition* t) {
  plat::GraphicsDevice* device = g_TransitionResources.device;
  if (device == nullptr || g_TransitionResources.quad == nullptr) return;
  // Like every screen, the first draw after a state change sets the 2D
  // states; the frame that entered the target leaves that to its screen.
  if (t->lastFrameShown == 0) ApplyDefaultRenderStatesIfDue(device);
  switch (t->phase) {
    case kPhasePageTurn:
      // The background and page are drawn as plain textures with blending off. Modulation must be
      // back on before the page's back, which has no texture and takes its look from its colour
      // alone.
      TextureOnly(device);
      DrawLoadingBackground(device, 0xFFFFFFFFu);
      DrawPage(device, *t);
      Modulated(device);
      DrawPageBack(device, *t);
      break;
    case kPhaseLoadingHold:
    case kPhaseHoldQuality3:
      DrawLoadingBackground(device, 0xFFFFFFFFu);
      DrawCaption(device, *t);
      break;
    case kPhaseFade:
    default:
      DrawLoadingBackground(device, PackArgb(t->colour[0], t->colour[1], t->colour[2], t->colour[3]));
      break;
  }
}

// On the last frame the game state is already the target, so the state alone would end the wipe
// one frame early; lastFrameShown covers that frame.
bool WipeShown() { return g_GameState == GameState::Transition || g_Transition.lastFrameShown != 0; }

bool FadingTargetShown() {
  const Transition& t = g_Transition;
  if (!WipeShown()) return false;
  // The frame whose draw turned the wipe into its fade (the page's last
  // frame without loading, the hold's last) drew the target too, unseen
  // (the fade colour's alpha is still 0): what its screen steps as it is
  // drawn steps in that frame as well.
  switch (t.phase) {
    case kPhaseFade: return true;
    // The same condition under which StepTransitionAfterDraw goes straight to the fade at the end
    // of this frame.
    case kPhasePageTurn: return t.counter == kPageTurnFrames && t.loading == 0;
    case kPhaseLoadingHold: return t.loading == 0;
    default: return false;
  }
}

bool StepShownTransition() {
  if (g_GameState != GameState::Transition) return false;
  const TransitionFrame out = StepTransitionBeforeDraw(g_Transition);
  if (out.playPageSound) PlayPageSound();
  // Tells the draw and FinishShownTransitionFrame that this frame still belongs to the wipe,
  // although ChangeState has already been called.
  g_Transition.lastFrameShown = out.finished ? 1 : 0;
  return out.finished;
}

// Returns true once, for the frame that entered the target, and clears the flag. That frame skips
// the step after the draw; on others the step runs only while the transition state is current.
bool FinishShownTransitionFrame() {
  if (g_Transition.lastFrameShown != 0) {
    g_Transition.lastFrameShown = 0;
    return true;
  }
  if (g_GameState == GameState::Transition) StepTransitionAfterDraw(g_Transition);
  return false;
}

void BeginTransition(Transition* t) {
  // The capture comes first, while g_StateCounter still belongs to the old state;
  // DrawStateToTarget picks the clear colour from it.
  DrawStateToTarget(t);
  ResetTransitionForStart(*t, g_QualityLevel);
  t->lastFrameShown = 0;
  ChangeState(GameState::Transition, 0, 1);
}
