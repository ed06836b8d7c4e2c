/*
 * Runs the title from a single counter: TitleFactorsAt and PromptFadeAt turn it into fades for
 * drawing, and AdvanceTitleCounter moves it and the prompt's pulse. StartTitleScreen sets the
 * pulse and the effect's angle on entry. The angle is moved by drawing, in DrawTitleEffect, and
 * not by the timer step.
 */
#include "frontend/title_screen.h"

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/trig_table.h"
#include "frontend/screen_style.h"

int g_PromptPulse = 1;
int g_PromptPulseStep = 1;
float g_TitleEffectAngle = 0.0f;

namespace {

constexpr int kWaitCounter = 300;
constexpr int kPromptFrom = 250;

// Angle sums past a full turn come back by one turn; table index truncated.
int EffectIndex(float angle, int offset) {
  // One subtraction is enough: 3600 plus the largest offset, 3150, is 6750 and comes back to 3150.
  float a = angle + static_cast<float>(offset);
  if (a > 3600.0f) a -= 3600.0f;
  return static_cast<int>(a);
}

}  // namespace

TitleFactors TitleFactorsAt(int c) {
  TitleFactors f{};
  f.background = c <= 100 ? static_cast<float>(c) * 0.01f : 1.0f;
  if (c <= 200) {
    f.logo = static_cast<float>(c - 100) * 0.01f;
  } else if (c >= 310 && c <= 360) {
    f.logo = 1.0f - static_cast<float>(c - 310) * 0.02f;
  } else {
    f.logo = 1.0f;
  }
  f.flash = c >= 200 && c <= 300;
  if (f.flash) {
    f.flashFade = c <= 250 ? static_cast<float>(c - 200) * 0.02f
                           : 1.0f - static_cast<float>(c - 250) * 0.02f;
  }
  f.prompt = c >= kPromptFrom;
  return f;
}

float PromptFadeAt(int c, int pulse) {
  // The pulse is left out here: at 310 the prompt is at full white and by 360 it is gone.
  if (c >= 310 && c <= 360) return static_cast<float>(c - 310) * 0.02f;
  return static_cast<float>(pulse) / 100.0f;
}

void AdvanceTitleCounter(int& counter, int& pulse, int& pulseStep) {
  if (counter >= kPromptFrom) {
    // The pulse turns at its ends, so the prompt blinks every 200 frames.
    if (pulse == 0 || pulse == 100) pulseStep = -pulseStep;
    pulse += pulseStep;
  }
  counter += 1;
  // 301 is taken back to 300, so counting alone never gets past it; a command has to set the
  // counter higher.
  if (counter == kWaitCounter + 1) counter = kWaitCounter;
  if (counter == 360) {
    pulse = 1;
    pulseStep = 1;
  }
}

void AdvanceTitleEffect(float& angle) {
  angle += 10.0f;
  if (angle > 3600.0f) angle -= 3600.0f;
  // Steps of 10 from 0 are exact in a float, so equality works: 890 becomes 900, then 901.
  if (angle == 900.0f || angle == 1800.0f || angle == 2700.0f || angle == 450.0f) angle += 1.0f;
}

QuadCorners TitleEffectCorners(float angle) {
  const float r = 240.0f / TableCos(450);
  static constexpr int kOffsets[4] = {2250, 3150, 450, 1350};  // TL, TR, BR, BL
  QuadCorners q;
  for (int i = 0; i < 4; ++i) {
    const int index = EffectIndex(angle, kOffsets[i]);
    q.corner[i] = {319.5f + r * TableCos(index), 239.5f + r * TableSin(index)};
  }
  return q;
}

void DrawTitleEffect(plat::GraphicsDevice* device, plat::VertexBuffer* quad, bool advance) {
  // The angle moves before the null check, so it runs on even when nothing can be drawn.
  if (advance) AdvanceTitleEffect(g_TitleEffectAngle);
  if (g_TitleEffectTexture == nullptr || g_CosTable == nullptr) return;
  const QuadCorners corners = TitleEffectCorners(g_TitleEffectAngle);
  if (device != nullptr) device->SetDestBlend(plat::Blend::One);
  DrawQuadRepeated(device, quad, g_TitleEffectTexture, corners, kOpaqueWhite, 1, 2);
  // Puts the blend back; later draws would otherwise be added to the screen too.
  if (device != nullptr) device->SetDestBlend(plat::Blend::InvSrcAlpha);
}

void DrawTitleScreen(DeviceContext& context, RenderResources& resources) {
  const ScreenCanvas canvas = CanvasOf(context, resources);
  const bool own = StateIs(GameState::Title);
  const int c = g_StateCounter;
  const TitleFactors f = TitleFactorsAt(c);

  canvas.Halves(g_TitleBgTextures, WhiteAt(f.background));
  canvas.Halves(g_TitleLogoTextures, WhiteAt(f.logo));
  if (f.flash) canvas.Fill(0.0f, 639.0f, 0.0f, 479.0f, WhiteAt(f.flashFade));

  if (f.prompt) {
    const float t = PromptFadeAt(c, g_PromptPulse);
    canvas.Rect(g_PressStartTexture, 191.5f, 447.5f, 380.0f, 416.0f, WhiteAt(1.0f - t));
    DrawTitleEffect(canvas.device, canvas.quad, own);
  }
  FinishScreenDraw(canvas);
}

void StartTitleScreen() {
  g_PromptPulse = 1;
  g_PromptPulseStep = 1;
  g_TitleEffectAngle = 0.0f;
}

void StepTitleScreenTimers() {
  if (StateIs(GameState::Title)) AdvanceTitleCounter(g_StateCounter, g_PromptPulse, g_PromptPulseStep);
}
