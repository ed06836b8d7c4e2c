/*
 * Shows the queued grants one at a time, the front entry as a line of captions and digits near the
 * bottom of the screen. A frame draws that entry, steps the flash and counts the timer, which
 * drops the entry when its time is up. Showing is kept apart from advancing, so a page can be
 * drawn again without using up time.
 */
#include "frontend/arcana_popups.h"

#include <algorithm>

#include "core/ui_texts.h"
#include "records/arcana_collection.h"
#include "frontend/screen_style.h"

int g_ArcanaPopupTimer = 0;
float g_ArcanaPopupColour[4] = {1.0f, 1.0f, 1.0f, 0.0f};
float g_ArcanaPopupStep = 1.0f;

namespace {

constexpr float kY = 465.0f;
// "Obtain", "MinorArcana", "Piece", "Complete", "Collecting".
constexpr int kObtain = 0;
constexpr int kMinorArcana = 1;
constexpr int kPiece = 2;
constexpr int kComplete = 3;
constexpr int kCollecting = 4;

void Word(const ScreenCanvas& canvas, const GlyphText& word, float x, std::uint32_t colour) {
  canvas.GlyphCells(word.Data(), word.Count(), 10.0f, 14.0f, x, kY, colour);
}

// `value` in `places` digits, the first at x, each next 10 further right.
void Digits(const ScreenCanvas& canvas, int value, int places, float x, std::uint32_t colour) {
  // The divisor starts at the highest place, so leading zeros are drawn: 7 in three places gives
  // 007. Digits above the places are dropped, and the clamp keeps a negative value from indexing
  // before the glyphs.
  int divisor = 1;
  for (int i = 1; i < places; ++i) divisor *= 10;
  for (int i = 0; i < places; ++i, divisor /= 10) {
    const int d = std::clamp(value / divisor % 10, 0, 9);
    canvas.GlyphRow(g_WideDigitGlyphs.Data() + d, 1, 14.0f, x + 10.0f * static_cast<float>(i), kY,
                    colour);
  }
}

}  // namespace

void ResetArcanaPopupDisplay() {
  g_ArcanaPopupTimer = 0;
  std::fill(std::begin(g_ArcanaPopupColour), std::end(g_ArcanaPopupColour), 1.0f);
  g_ArcanaPopupColour[3] = 0.0f;
  g_ArcanaPopupStep = 1.0f;
}

// Rising is a jump and falling is gradual. From 0 with step 1, alpha is set to 1, the step turns
// to -1 and the result is about 0.967. It then loses 1/30 a frame until it is below 0, where the
// step turns again and the next call jumps back to full.
void StepPopupFlash(float& alpha, float& step) {
  if (alpha < 1.0f && step > 0.0f) {
    alpha = 1.0f;
    step = -step;
  } else if (alpha < 0.0f && step < 0.0f) {
    alpha = 0.0f;
    step = -step;
  }
  alpha += step / 30.0f;
}

void AdvanceArcanaPopups() {
  if (g_ArcanaPopups.empty()) return;
  if (++g_ArcanaPopupTimer >= kArcanaPopupFrames) {
    g_ArcanaPopups.pop_front();
    // Starts the next entry from zero, so each one gets its full 360 frames.
    g_ArcanaPopupTimer = 0;
  }
}

void ShowArcanaPopups(DeviceContext& context, RenderResources& resources) {
  if (g_ArcanaPopups.empty()) return;
  const ScreenCanvas canvas = CanvasOf(context, resources);
  const ArcanaPopup& popup = g_ArcanaPopups.front();
  const std::uint32_t colour = ColourAt(g_ArcanaPopupColour[3], 0xFFFFFF);
  const int card = std::clamp(popup.card, 0, kArcanaCardCount - 1);
  const int number = card + 1;
  // The wording follows the card's state now, not when the grant was queued: an earlier grant
  // still waiting when its card is completed shows the completion line.
  if (g_ArcanaCards[static_cast<std::size_t>(card)].complete == 0) {
    Word(canvas, g_PopupCaptionGlyphs[kObtain], 180.0f, colour);
    Word(canvas, g_NumberMarkGlyphs, 235.0f, colour);
    Digits(canvas, number, 2, 255.0f, colour);
    Word(canvas, g_PopupCaptionGlyphs[kMinorArcana], 285.0f, colour);
    Digits(canvas, popup.pieces, 3, 385.0f, colour);
    Word(canvas, g_PopupCaptionGlyphs[kPiece], 425.0f, colour);
  } else {
    Word(canvas, g_PopupCaptionGlyphs[kComplete], 180.0f, colour);
    Word(canvas, g_PopupCaptionGlyphs[kCollecting], 250.0f, colour);
    Word(canvas, g_PopupCaptionGlyphs[kMinorArcana], 340.0f, colour);
    Word(canvas, g_NumberMarkGlyphs, 440.0f, colour);
    Digits(canvas, number, 2, 460.0f, colour);
  }
}

void DrawArcanaPopups(DeviceContext& context, RenderResources& resources) {
  if (g_ArcanaPopups.empty()) return;
  // Drawn before the queue moves on, since advancing may remove the entry being shown.
  ShowArcanaPopups(context, resources);
  StepPopupFlash(g_ArcanaPopupColour[3], g_ArcanaPopupStep);
  AdvanceArcanaPopups();
}
