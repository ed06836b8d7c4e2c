/*
 * Draws one frame per call and brings the graphics device back after it is lost. RenderFrame first
 * recovers if the last Present failed, then lets DrawGameState clear the frame and run the
 * routines that a table lists for the current state and quality. A third column of the table
 * serves pictures captured for a transition, where drawing must not move animation on. A failed
 * Present releases the device's textures at once and marks the context lost, because the reset
 * tried in later frames needs them gone.
 */
#include "flow/draw_dispatch.h"

#include "core/asset_loader.h"
#include "core/draw_primitives.h"
#include "core/globals.h"
#include "core/ui_texts.h"
#include "editor/edit_page.h"
#include "flow/transition.h"
#include "frontend/arcana_gallery.h"
#include "frontend/arcana_popups.h"
#include "frontend/character_select.h"
#include "frontend/config_screen.h"
#include "frontend/difficulty_select.h"
#include "frontend/ending.h"
#include "frontend/field_menus.h"
#include "frontend/opening_logo.h"
#include "frontend/ranking_screen.h"
#include "frontend/replay_screens.h"
#include "frontend/stage_result.h"
#include "frontend/stage_title.h"
#include "frontend/title_menu.h"
#include "frontend/title_screen.h"
#include "novel/story_scenes.h"
#include "records/arcana_collection.h"
#include "stage/stg_scene_draw.h"

namespace {

// Glyph textures live in the device's memory: they go before a reset (one
// left alive makes the reset fail) and are rebuilt after it.
void ReleaseUiGlyphTextures() {
  ReleaseUiTextTextures();
  ReleaseNovelPageGlyphs();
  ReleaseArcanaPageGlyphs();
  ReleaseLoadingCaptionTextures();
}

void RebuildUiGlyphTextures(plat::GraphicsDevice* device) {
  BuildUiTextTextures(device);
  BuildArcanaPageGlyphs();
  BuildLoadingCaptionTextures();
  RebuildNovelPageGlyphs();
  RecreateLetter();
}

// --- Draw dispatch.

void DrawEditorEditPageWhileNoCards(DeviceContext& d, RenderResources& r) {
  if (g_ArcanaCardsLoaded == 0) DrawEditorEditPage(d, r);
}

// Behind the end-of-game menu: the ending after a story game (drawn by
// `ending`), the stage result after any other. A wipe shows the ending as it
// stands (DrawEnding): the counters the frames move on must not move for it.
template <StateDraw ending>
void DrawAfterGameBackdrop(DeviceContext& d, RenderResources& r) {
  if (g_NoNovelMode == 0) {
    ending(d, r);
  } else {
    DrawStageResult(d, r);
  }
}

// Declared early because the table's constructor takes its address for row 29.
void DrawTransitionFrame(DeviceContext& d, RenderResources& r);

// Serves states without a row of their own and state numbers out of range.
const StateDraws kEmpty = {{}, {}, {}};

// For states that draw alike at every quality and in a capture; slots not given stay null and are
// skipped.
StateDraws MakeSame(StateDraw a, StateDraw b = nullptr, StateDraw c = nullptr) {
  return StateDraws{{a, b, c, nullptr}, {a, b, c, nullptr}, {a, b, c, nullptr}};
}

// Rows are indexed by state number, and the order within a column is the drawing order, so later
// routines cover earlier ones. Capture columns use ShowArcanaPopups where the others use
// DrawArcanaPopups, so that capturing a page moves neither a pop-up's flash nor its queue.
struct DrawTable {
  StateDraws rows[kGameStateCount];
  DrawTable() {
    for (auto& row : rows) row = kEmpty;
    rows[0] = MakeSame(&DrawEditorEditPageWhileNoCards);
    rows[1] = MakeSame(&DrawEditorRegisterPage);
    rows[2] = MakeSame(&DrawEditorButtonPage);
    for (int s : {3, 5, 6}) {
      rows[s] = StateDraws{{&DrawStgScene, &DrawStageTitleOverlay, &DrawArcanaPopups, nullptr},
                           {&DrawStgScene, &DrawStageTitleOverlay, &DrawArcanaPopups, nullptr},
                           {&DrawStgScene, &DrawStageTitleOverlay, &ShowArcanaPopups, nullptr}};
    }
    for (int s : {4, 30}) {
      // The pop-ups lie under the back layer below quality 3 and over it at quality 3; a capture
      // keeps the order of the main column.
      rows[s] = StateDraws{{&DrawStgScene, &DrawArcanaPopups, &DrawStgBackLayer, nullptr},
                           {&DrawStgScene, &DrawStgBackLayer, &DrawArcanaPopups, nullptr},
                           {&DrawStgScene, &ShowArcanaPopups, &DrawStgBackLayer, nullptr}};
    }
    rows[7] = rows[9] = MakeSame(&DrawStgBackLayer);
    rows[11] = MakeSame(&DrawOpeningLogo);
    rows[12] = StateDraws{{&DrawTitleScreen, &DrawArcanaPopups}, {&DrawTitleScreen, &DrawArcanaPopups},
                          {&DrawTitleScreen, &ShowArcanaPopups}};
    rows[13] = rows[14] = rows[15] = MakeSame(&DrawTitleMenu);
    rows[16] = MakeSame(&DrawConfigScreen);
    rows[17] = rows[18] = MakeSame(&DrawCharacterSelect);
    rows[19] = MakeSame(&DrawCharacterSelect, &DrawDifficultySelect);
    rows[20] = MakeSame(&DrawStageTitle);
    rows[21] = StateDraws{{&DrawStageResult, &DrawArcanaPopups}, {&DrawStageResult, &DrawArcanaPopups},
                          {&DrawStageResult, &ShowArcanaPopups}};
    rows[22] = StateDraws{{&DrawNameEntryPage, &DrawArcanaPopups}, {&DrawNameEntryPage, &DrawArcanaPopups},
                          {&DrawNameEntryPage, &ShowArcanaPopups}};
    rows[23] = StateDraws{{&DrawRanking, &DrawArcanaPopups}, {&DrawRanking, &DrawArcanaPopups},
                          {&DrawRanking, &ShowArcanaPopups}};
    rows[24] = StateDraws{{&DrawArcanaGallery, &DrawArcanaPopups}, {&DrawArcanaGallery, &DrawArcanaPopups},
                          {&DrawArcanaGallery, &ShowArcanaPopups}};
    rows[25] = StateDraws{{&DrawReplaySelect, &DrawArcanaPopups}, {&DrawReplaySelect, &DrawArcanaPopups},
                          {&DrawReplaySelect, &ShowArcanaPopups}};
    // No capture here, as UpdateDrawEnding moves the ending on while drawing it; a fade to this
    // state shows only the black clear.
    rows[26] = StateDraws{{&UpdateDrawEnding}, {&UpdateDrawEnding}, {}};
    // Quality 3 draws the menu and prompt without the backdrop.
    rows[28] = StateDraws{{&DrawAfterGameBackdrop<&UpdateDrawEnding>, &DrawGameOverMenu, &DrawReplaySavePrompt},
                          {&DrawGameOverMenu, &DrawReplaySavePrompt},
                          {&DrawAfterGameBackdrop<&DrawEnding>, &DrawGameOverMenu, &DrawReplaySavePrompt}};
    // Below quality 3 the transition is drawn before the state's column.
    rows[29] = StateDraws{{}, {&DrawTransitionFrame}, {}};
  }
};

const DrawTable& Table() {
  static const DrawTable table;
  return table;
}

void RunDraws(const StateDraw (&draws)[4], DeviceContext& d, RenderResources& r) {
  for (StateDraw draw : draws) {
    if (draw) draw(d, r);
  }
}

// Fits DrawTransition to the table's signature; what it draws with comes from
// HandOverTransitionResources.
void DrawTransitionFrame(DeviceContext&, RenderResources&) { DrawTransition(&g_Transition); }

// The target screen of a fading transition, drawn into the capture target
// and laid over the frame in the transition's fade colour.
void DrawFadingTarget(DeviceContext& d, RenderResources& r) {
  plat::GraphicsDevice* device = d.Get();
  // Leaves before the render target is switched, so the frame goes on in the back buffer.
  if (!r.captureSurface || !r.capture) return;
  device->SetRenderTarget(r.captureSurface);
  device->Clear(0xFF000000u);
  RunDraws(DrawTableFor(g_Transition.targetState).capture, d, r);
  // The back buffer must be the target again before the capture is used as a texture and the rest
  // of the frame is drawn.
  device->SetRenderTarget(r.backBuffer);
  // Modulate multiplies the captured picture by the quad's fade colour, alpha included, so the
  // fade's alpha decides how strongly it covers the frame.
  device->SetColourOp(plat::TextureOp::Modulate);
  device->SetAlphaOp(plat::TextureOp::Modulate);
  device->SetAlphaBlendEnable(true);
  const float* c = g_Transition.fadeColour;
  DrawFullScreenQuad(device, r.sharedQuad, r.capture, PackArgb(c[0], c[1], c[2], c[3]));
}

}  // namespace

void RenderFrame(RenderResources* resources, DeviceContext* context) {
  if (!resources || !context || !context->Get()) return;
  plat::GraphicsDevice* device = context->Get();
  if (context->lost) {
    if (device->TestCooperativeLevel() != plat::Result::DeviceNotReset) return;
    // On failure the context stays lost, and the next call tries again.
    if (device->Reset() != plat::Result::Ok) return;
    context->lost = 0;
    // The resources come first, since the transitions are then handed pointers to the new ones.
    RenderResources::Create(*resources, device);
    HandOverTransitionResources(*context, *resources);
    RestoreAfterReset(device);
    g_ResetRenderStates = 1;
  }
  // Pictures the loaders made since the last frame (a loading screen's
  // frames take a stage's set in turn) are made ready before they are needed.
  device->PrepareTextures();
  if (device->BeginScene() != plat::Result::Ok) return;
  DrawGameState(*context, *resources);
  device->EndScene();
  if (device->Present() != plat::Result::Ok) {
    ReleaseDeviceTextures(*resources);
    context->lost = 1;
  }
}

// The counter matters only for the stage title: white at 49, black from 50 on.
std::uint32_t ClearColourFor(int state, int stateCounter) {
  const bool white = state == StateIndex(GameState::OpeningLogo) || state == StateIndex(GameState::Title) ||
                     (state == StateIndex(GameState::StageTitle) && stateCounter < 50);
  return white ? 0xFFFFFFFFu : 0xFF000000u;
}

void DrawGameState(DeviceContext& context, RenderResources& resources) {
  plat::GraphicsDevice* device = context.Get();
  // With updates off not even the clear happens, so the back buffer keeps its last picture.
  if (!device || !resources.fullScreenQuad || g_UpdateEnabled == 0) return;
  // The update that ends a wipe enters its target; the frame still shows
  // the wipe's last fade frame, and below quality 3 the target over it.
  const bool wipe = WipeShown();
  // If a wipe has just entered the title, this still names the transition, so the frame is cleared
  // to black, not the title's white.
  const int shown = wipe ? StateIndex(GameState::Transition) : StateIndex(g_GameState);
  device->Clear(ClearColourFor(shown, g_StateCounter));
  if (g_QualityLevel < 3) {
    if (wipe) {
      DrawTransitionFrame(context, resources);
      if (FadingTargetShown()) DrawFadingTarget(context, resources);
    }
    // Uses the real state, not the shown one: its column goes over the wipe drawn above.
    RunDraws(DrawTableFor(StateIndex(g_GameState)).main, context, resources);
  } else {
    RunDraws(DrawTableFor(shown).quality3, context, resources);
  }
  if (g_ShowFps && g_GameState != GameState::OpeningLogo) {
    // The rate is passed in hundredths: 59.94 becomes 5994.
    DrawFpsMeter(device, resources.sharedQuad, static_cast<int>(g_FpsValue * 100.0f), 14.0f, 620.0f, 465.0f);
  }
}

const StateDraws& DrawTableFor(int state) {
  if (state < 0 || state >= kGameStateCount) return kEmpty;
  return Table().rows[state];
}

// Copies bare pointers, so it must run again whenever the resources are made anew.
void HandOverTransitionResources(DeviceContext& context, RenderResources& resources) {
  TransitionResources t;
  t.context = &context;
  t.resources = &resources;
  t.device = context.Get();
  t.meshVertices = resources.meshVertices;
  t.meshIndices = resources.meshIndices;
  t.capture = resources.capture;
  t.captureSurface = resources.captureSurface;
  t.backBuffer = resources.backBuffer;
  t.quad = resources.sharedQuad;
  SetTransitionResources(t);
}

// The transitions' copies of the pointers are emptied last, or they would still name released
// buffers.
void ReleaseDeviceTextures(RenderResources& resources) {
  ReleaseUiGlyphTextures();
  RenderResources::Release(resources);
  SetTransitionResources(TransitionResources{});  // nothing to draw with until the reset
}

void RestoreAfterReset(plat::GraphicsDevice* device) { RebuildUiGlyphTextures(device); }
