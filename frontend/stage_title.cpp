/*
 * Turns one frame counter into fade factors and draws the stage's card from them.
 * StageTitleFactorsAt gives each of the four pictures its own 50 frames, and DrawStageTitle passes
 * the factors on as the whites the pictures are drawn with. Drawing only reads g_StateCounter;
 * StepStageTitleTimers moves it, by one a call, when StageTitleCounterMoves allows.
 */
#include "frontend/stage_title.h"

#include "core/asset_loader.h"
#include "core/asset_tables.h"
#include "core/globals.h"
#include "frontend/screen_style.h"

namespace {

// At 0.02 a frame a ramp takes 50 frames: Ramp(75, 50) is 0.5. The result is not clamped.
float Ramp(int counter, int from) { return static_cast<float>(counter - from) * 0.02f; }

}  // namespace

StageTitleFactors StageTitleFactorsAt(int c, bool quality3) {
  if (c <= 50) return {1.0f, Ramp(c, 0), 0.0f, 0.0f, 0.0f};
  if (c <= 100) return {0.0f, 1.0f, Ramp(c, 50), 0.0f, 0.0f};
  if (c <= 150) return {0.0f, 1.0f, 1.0f, Ramp(c, 100), 0.0f};
  if (c <= 200) return {0.0f, 1.0f, 1.0f, 1.0f, Ramp(c, 150)};
  // The pictures stay full until 250, then give 0.98 at 251 and 0 at 300.
  if (quality3 && c >= 251 && c <= 350) {
    const float out = 1.0f - Ramp(c, 250);
    return {0.0f, out, out, out, out};
  }
  return {0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
}

bool StageTitleCounterMoves(int c, bool ownOrLeaving, bool stgLoaded, bool advLoaded) {
  // With no loader done the counter stops at 200, when the last picture has just reached 1.
  return ownOrLeaving && (stgLoaded || advLoaded || c > 250 || c < 200);
}

Span TowerSpan(int stage) { return stage == 4 ? Span{52.0f, 564.0f} : Span{180.0f, 436.0f}; }

Span CorrectSpan(int stage) {
  return stage == 1 || stage == 4 || stage == 6 ? Span{50.0f, 306.0f} : Span{-50.0f, 462.0f};
}

void DrawStageTitle(DeviceContext& context, RenderResources& resources) {
  const ScreenCanvas canvas = CanvasOf(context, resources);
  const bool q3 = g_QualityLevel == 3;
  const StageTitleFactors f = StageTitleFactorsAt(g_StateCounter, q3);

  // The veil lies under the background, which therefore fades in out of white at quality 3.
  if (q3) canvas.Fill(0.0f, 639.0f, -16.0f, 495.0f, WhiteAt(f.veil));
  canvas.Halves(g_StageTitleBgTextures, q3 ? WhiteAt(f.title) : kOpaqueWhite);
  canvas.Rect(g_StageTitleNameTexture, 180.0f, 436.0f, 30.0f, 94.0f, WhiteAt(f.title));
  const Span tower = TowerSpan(g_Stage);
  canvas.Rect(g_StageTitleTowerTexture, tower.x0, tower.x1, 100.0f, 164.0f, WhiteAt(f.tower));
  const Span correct = CorrectSpan(g_Stage);
  canvas.Rect(g_StageTitleCorrectTexture, correct.x0, correct.x1, 200.0f, 328.0f, WhiteAt(f.correct));
  canvas.Rect(g_StageTitleReverseTexture, 150.0f, 662.0f, 300.0f, 428.0f, WhiteAt(f.reverse));

  FinishScreenDraw(canvas);
}

void StepStageTitleTimers() {
  // Only its own screen moves the counter: a transition leaving it shows
  // the screen as it was captured.
  if (StageTitleCounterMoves(g_StateCounter, StateIs(GameState::StageTitle), g_StgLoaded != 0,
                             g_AdvLoaded != 0)) {
    g_StateCounter += 1;
  }
}
