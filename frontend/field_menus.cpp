/*
 * Draws the menus over the shooting field and at the end of a game, the stage title and the
 * scenery flash, and steps the counters behind their fades. The drawing functions pick pictures,
 * colours and alphas from shared globals such as the cursor, the continues left and the fade
 * counters. The separate Step functions move those fades on, so drawing a frame twice or not at
 * all changes no timing. The one thing the menu draws write themselves is the shake offset, which
 * they zero.
 */
#include "frontend/field_menus.h"

#include <algorithm>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "frontend/screen_style.h"
#include "records/arcana_collection.h"
#include "records/replay.h"
#include "stage/stage_timeline.h"
#include "world/player_date.h"
#include "world/stage_state.h"

// References, not copies: a write through either name changes the one counter.
int& g_GameOverFade = g_GameOverCounter;
int& g_SceneryFlashFrame = g_SceneryFlashCounter;

namespace {

constexpr std::uint32_t kMenuVeil = 0xAA000000u;
// Picture 2 of an item that cannot be chosen now.
constexpr std::uint32_t kGreyedItem = 0xF8888888u;

// Rows 1..4 of every menu; items are 128 x 32 at x 270..398.
float RowTop(int row) { return 180.0f + 40.0f * static_cast<float>(row - 1); }

// Picture 1 under the cursor, picture 2 (in `otherColour`) elsewhere.
void Item(const ScreenCanvas& canvas, plat::Texture* const (&pictures)[2], int row, int item,
          std::uint32_t colour, std::uint32_t otherColour) {
  // `row` only places the item, `item` is the cursor value that selects it. The game-over menu's
  // item 0 sits in row 2, so at y 220 to 252.
  const bool selected = g_MenuCursor == item;
  const float y = RowTop(row);
  // `otherColour` reaches only the unselected picture, so a greyed item under the cursor still
  // shows in full colour.
  canvas.Rect(pictures[selected ? 0 : 1], 270.0f, 398.0f, y, y + 32.0f, selected ? colour : otherColour);
}

void Item(const ScreenCanvas& canvas, plat::Texture* const (&pictures)[2], int row, int item,
          std::uint32_t colour) {
  Item(canvas, pictures, row, item, colour, colour);
}

// A menu over the field never shakes.
void StopShake() {
  g_ShakeOffsetX = 0;
  g_ShakeOffsetY = 0;
}

void DrawContinueMenu(const ScreenCanvas& canvas) {
  canvas.Fill(-100.0f, 740.0f, -100.0f, 579.0f, kMenuVeil);
  Item(canvas, g_PauseContinueTextures, 1, 0, kOpaqueWhite);
  // The continues left, brightened by three additive draws.
  const int digit = std::clamp(g_ContinuesLeft, 0, 9);
  // The clamp keeps the index within ten digits, so more than nine continues show as 9. The second
  // index follows the CONTINUE item's own highlight.
  plat::Texture* number = g_ConfigNumberTextures[digit][g_MenuCursor == 0 ? 0 : 1];
  if (number != nullptr) {
    canvas.SetDestBlend(plat::Blend::One);
    DrawQuadRepeated(canvas.device, canvas.quad, number, RectCorners(373.0f, 405.0f, 182.0f, 214.0f),
                     kOpaqueWhite, 1, 3);
    // Back to normal blending, or the items below would be added to the field as well.
    canvas.SetDestBlend(plat::Blend::InvSrcAlpha);
  }
  Item(canvas, g_PauseRetryTextures, 2, 1, kOpaqueWhite);
  Item(canvas, g_PauseReplayTextures, 3, 2, kOpaqueWhite, ReplaySaveAvailable() ? kOpaqueWhite : kGreyedItem);
  Item(canvas, g_PauseQuitTextures, 4, 3, kOpaqueWhite);
}

void DrawGameOver(const ScreenCanvas& canvas) {
  canvas.Fill(-100.0f, 740.0f, -100.0f, 579.0f, kMenuVeil);
  const std::uint32_t colour = WhiteAt(GameOverFadeAlpha(g_GameOverFade));
  canvas.Rect(g_GameOverTexture, 60.0f, 572.0f, 100.0f, 196.0f, colour);
  Item(canvas, g_PauseRetryTextures, 2, 0, colour);
  Item(canvas, g_PauseQuitTextures, 3, 1, colour);
  Item(canvas, g_PauseEndTextures, 4, 2, colour);
}

void DrawEndOfGameMenu(const ScreenCanvas& canvas) {
  // With novels on, no veil is drawn here: the ending beneath keeps its own at 0.8.
  if (g_NoNovelMode) canvas.Fill(-100.0f, 740.0f, -100.0f, 579.0f, ColourAt(0.008f * g_FadeInStep, 0));
  // The items run one step ahead of the veil: the step the next update takes.
  const float a = 0.01f * (g_FadeInStep <= 100.0f ? g_FadeInStep + 1.0f : g_FadeInStep);
  // At step 0 the items have alpha 0.01 and the veil 0; steps 100 and 101 both give the items
  // 1.01.
  const std::uint32_t colour = WhiteAt(a);
  Item(canvas, g_PauseRetryTextures, 1, 0, colour);
  Item(canvas, g_PauseQuitTextures, 2, 1, colour);
  // The grey takes the running alpha here; kGreyedItem's fixed one would show REPLAY before the
  // rest had faded in.
  Item(canvas, g_PauseReplayTextures, 3, 2, colour, ReplaySaveAvailable() ? colour : ColourAt(a, 0x808080));
}

}  // namespace

bool ReplaySaveAvailable() {
  // ReplaySavable: not saved yet and no continue used.
  return ReplaySavable(g_Replay) && g_ArcanaCards[kCardReplaySave].complete != 0 && g_NoNovelMode != 0 &&
         g_PracticeMode == 0;
}

// The counter runs down while the alpha rises: 200 gives 0, 100 gives 0.5, 2 gives 0.99. 1 is the
// resting value, fully shown, and 0 means nothing is shown.
float GameOverFadeAlpha(int n) {
  if (n > 1) return 1.0f - 0.005f * static_cast<float>(n);
  return n == 1 ? 1.0f : 0.0f;
}

// Returns the alpha from before the step, and stops at 1 so the finished menu stays up.
float StepGameOverFade(int& n) {
  const float a = GameOverFadeAlpha(n);
  if (n > 1) n -= 1;
  return a;
}

namespace {

// The states whose frame shows the field, and so the menus over it.
bool FieldShown() {
  const GameState s = g_GameState;
  return s == GameState::StagePlay || s == GameState::StageNovel || s == GameState::BossBattle ||
         s == GameState::BossWarning || s == GameState::BossNovel;
}

// She has fallen out of the field: the menus after the fall show over it.
bool FallMenusShown() { return FieldShown() && g_PlayerDate.position[1] >= 500.0f; }

}  // namespace

void StepFieldMenuFades() {
  if (StateIs(GameState::AfterGameMenu)) {
    // The test lets 100 step once more, so the count rests at 101.
    if (g_FadeInStep <= 100.0f) g_FadeInStep += 1.0f;
  } else if (FallMenusShown() && g_ContinuesLeft <= 0) {
    StepGameOverFade(g_GameOverFade);
  }
}

void StepShownReplayPrompt() {
  if (g_Replay.promptMode == 0) return;
  if (StateIs(GameState::AfterGameMenu) || FallMenusShown()) StepReplaySavePrompt(g_Replay);
}

// Rises over 50 frames, holds to 200, then falls: 225 gives 0.5 and 250 gives 0. Beyond that it is
// negative, which FadeAlpha turns into 0.
float StageTitleAlpha(int s) {
  if (s <= 50) return 0.02f * static_cast<float>(s);
  if (s <= 200) return 1.0f;
  if (s <= 350) return 0.02f * static_cast<float>(250 - s);
  return 1.0f;
}

// Up over 90 frames, full white to 120, down over 90 more: 165 gives 0.5 and 210 gives 0.
float SceneryFlashAlpha(int c) {
  if (c < 90) return static_cast<float>(c) / 90.0f;
  if (c <= 120) return 1.0f;
  return 1.0f - static_cast<float>(c - 120) / 90.0f;
}

void DrawPauseMenu(DeviceContext& context, RenderResources& resources) {
  const ScreenCanvas canvas = CanvasOf(context, resources);
  StopShake();
  canvas.Fill(0.0f, 639.0f, 0.0f, 479.0f, kMenuVeil);
  Item(canvas, g_PauseReturnTextures, 1, 0, kOpaqueWhite);
  Item(canvas, g_PauseRetryTextures, 2, 1, kOpaqueWhite, g_ReplayPlaying ? kGreyedItem : kOpaqueWhite);
  Item(canvas, g_PauseQuitTextures, 3, 2, kOpaqueWhite);
}

void DrawGameOverMenu(DeviceContext& context, RenderResources& resources) {
  const ScreenCanvas canvas = CanvasOf(context, resources);
  StopShake();
  // The state is tested first, since a finished game may still have continues left and must not
  // offer CONTINUE.
  if (StateIs(GameState::AfterGameMenu)) {
    DrawEndOfGameMenu(canvas);
    FinishScreenDraw(canvas);
  } else if (g_ContinuesLeft > 0) {
    DrawContinueMenu(canvas);
  } else {
    DrawGameOver(canvas);
  }
}

void DrawStageTitleOverlay(DeviceContext& context, RenderResources& resources) {
  const int state = CurrentState();
  // A range test, so it depends on the order of the GameState values.
  if (state < StateIndex(GameState::StagePlay) || state > StateIndex(GameState::InterStageNovel)) return;
  const ScreenCanvas canvas = CanvasOf(context, resources);
  if (g_SceneryFlash) {
    if (g_SceneryFlashFrame <= kSceneryFlashLastShown) {
      canvas.Fill(-16.0f, 656.0f, -16.0f, 496.0f, WhiteAt(SceneryFlashAlpha(g_SceneryFlashFrame)));
    }
    // Leaves even when the flash has passed its last shown frame: the title stays hidden until
    // g_SceneryFlash is cleared.
    return;
  }
  if (g_StageFrame > 249) return;
  canvas.Rect(g_StageTitleTexture, 180.0f, 436.0f, 200.0f, 264.0f, WhiteAt(StageTitleAlpha(g_StateCounter)));
}

void StepStageTitleOverlayTimer() {
  // Only a stage's opening shows the title: the boss's states, which keep
  // their own count in the same counter, come long after.
  if (!StateIs(GameState::StagePlay) || g_SceneryFlash || g_StageFrame > 249) return;
  // Ends at 250, where the title's alpha has reached 0.
  if (g_StateCounter <= 249) g_StateCounter += 1;
}
