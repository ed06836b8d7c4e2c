/*
 * Draws the difficulty choice as an overlay that slides in, holds for a decision, blinks the
 * chosen row and slides out. AdvanceOverlay is the one timeline: it moves a step and a frame count
 * and returns what to draw. The update runs it on the shared globals, drawing on local copies, so
 * a redraw does not move time. DrawStep turns each returned pair into screen positions. Completed
 * arcana cards decide whether the last two rows appear.
 */
#include "frontend/difficulty_select.h"

#include <algorithm>

#include "core/asset_tables.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/ui_texts.h"
#include "records/arcana_collection.h"
#include "frontend/screen_style.h"

// Another name for the same int, not a copy: whatever sets g_BgmCaptionTimer also sets the
// overlay's frame.
int& g_ScreenStepFrame = g_BgmCaptionTimer;

namespace {

constexpr std::uint32_t kVeil = 0xAA000000u;
constexpr std::uint32_t kCommentColour = 0xFF000000u;
constexpr float kTextX = 170.0f;
constexpr float kCommentSize = 20.0f;

bool CardComplete(int card) { return g_ArcanaCards[static_cast<size_t>(card)].complete != 0; }

// Comment lines by heroine and row: first line index and count in the
// heroine's text set (entry 0 is the header).
struct CommentLines {
  int first, count;
};
// Each row starts where the one before it ends: heroine 1, row 1 is {3, 3}, texts 3 to 5, so row 2
// starts at 6. A longer row shifts those after it.
constexpr CommentLines kComments[3][4] = {
    {{1, 2}, {3, 3}, {6, 2}, {8, 3}},
    {{1, 2}, {3, 2}, {5, 2}, {7, 2}},
    {{1, 2}, {3, 2}, {5, 2}, {7, 3}},
};

// Out-of-range heroines get the nearest set, 0 the first and 4 the third; DifficultyComment clamps
// its table index the same way, so lines and texts match.
GlyphText* HeroineTexts(int heroine) {
  switch (std::clamp(heroine, 1, 3)) {
    case 1:
      return g_DifficultyCommentGlyphs1;
    case 2:
      return g_DifficultyCommentGlyphs2;
    default:
      return g_DifficultyCommentGlyphs3;
  }
}

struct OverlayScreen {
  ScreenCanvas canvas;
  int heroine;
  int cursor;
};

// A row not offered leaves a gap, since y comes from k: row 3 sits 210 below row 0 even without
// row 2. chosenAlpha -1 means no blinking; 0 makes the selected row fully transparent.
void DrawRows(const OverlayScreen& s, float top, int chosenAlpha) {
  for (int k = 0; k < 4; ++k) {
    if (!DifficultyRowOffered(k)) continue;
    const bool selected = k == s.cursor;
    std::uint32_t colour = kOpaqueWhite;
    if (selected && chosenAlpha >= 0) colour = static_cast<std::uint32_t>(chosenAlpha) << 24 | 0xFFFFFFu;
    const float y = top + 70.0f * static_cast<float>(k);
    s.canvas.Rect(g_DifficultyTextures[k][selected ? 0 : 1], 300.0f, 556.0f, y, y + 64.0f, colour);
  }
}

void DrawStandAndWindow(const OverlayScreen& s, float standX, float windowY) {
  s.canvas.Rect(g_StandTextures[std::clamp(s.heroine, 1, 3) - 1][0], standX, standX + 512.0f, 0.0f,
                512.0f, kOpaqueWhite, 0);
  s.canvas.Rect(g_AdvPopupWindowTextures[0], 5.0f, 725.0f, windowY, windowY + 220.0f, kOpaqueWhite, 0);
}

void DrawHeader(const OverlayScreen& s, float y) {
  const GlyphText* header = DifficultyHeader(s.heroine);
  s.canvas.GlyphRow(header->Data(), header->Count(), kCommentSize, kTextX, y, kCommentColour);
}

void DrawComment(const OverlayScreen& s, float y) {
  for (const GlyphText* line : DifficultyComment(s.heroine, s.cursor)) {
    s.canvas.GlyphRow(line->Data(), line->Count(), kCommentSize, kTextX, y, kCommentColour);
    y += 24.0f;
  }
}

void DrawStep(const OverlayScreen& s, const OverlayDraw& d) {
  const float f = static_cast<float>(d.frame);
  switch (d.step) {
    case kOverlaySlideIn:
      // The slide's last frame, 20, gives 10 * 20 - 330 = -130 and 500 - 200 = 300, the rest
      // positions, so nothing jumps.
      DrawStandAndWindow(s, 10.0f * f - 330.0f, 500.0f - 10.0f * f);
      DrawRows(s, 20.0f * f - 350.0f, -1);
      DrawHeader(s, 595.0f - 10.0f * f);
      break;
    case kOverlayRest:
      DrawStandAndWindow(s, -130.0f, 300.0f);
      DrawRows(s, 50.0f, -1);
      DrawHeader(s, 395.0f);
      break;
    case kOverlayChoose:
      DrawStandAndWindow(s, -130.0f, 300.0f);
      DrawRows(s, 50.0f, -1);
      DrawComment(s, 375.0f);
      break;
    case kOverlayChosen:
      DrawStandAndWindow(s, -130.0f, 300.0f);
      DrawRows(s, 50.0f, ChosenRowAlpha(d.frame));
      DrawComment(s, 375.0f);
      break;
    case kOverlaySlideOut:
      DrawStandAndWindow(s, 10.0f * (f - 100.0f) - 330.0f, 5.0f * f - 300.0f);
      DrawRows(s, 1250.0f - 10.0f * f, -1);
      DrawComment(s, 5.0f * f - 205.0f);
      break;
    case kOverlayClosing:
      if (g_QualityLevel == 3) s.canvas.Fill(0.0f, 639.0f, -16.0f, 495.0f, WhiteAt((f - 200.0f) * 0.02f));
      break;
    case kOverlayDone:
      if (g_QualityLevel == 3) s.canvas.Fill(0.0f, 639.0f, -16.0f, 495.0f, kOpaqueWhite);
      break;
    default:
      break;
  }
}

bool AnyComplete(const int (&cards)[3]) {
  return CardComplete(cards[0]) || CardComplete(cards[1]) || CardComplete(cards[2]);
}

}  // namespace

bool QueenOffered() { return AnyComplete(kQueenCards); }
bool KingOffered() { return AnyComplete(kKingCards); }

bool DifficultyRowOffered(int row) {
  if (row == 2) return QueenOffered();
  if (row == 3) return KingOffered();
  return row == 0 || row == 1;
}

// Separate ifs in timeline order, not an else chain, let a step that ends hand over within the
// same call. Each frame is recorded before f is raised: the slide-in draws 0 to 20, and the call
// that reaches 21 also draws the rest step.
std::vector<OverlayDraw> AdvanceOverlay(int& step, int& f, bool quality3) {
  std::vector<OverlayDraw> drawn;
  if (step == kOverlaySlideIn) {
    drawn.push_back({step, f});
    if (++f >= 21) step = kOverlayRest;
  }
  if (step == kOverlayRest) {
    drawn.push_back({step, f});
    if (++f >= 80) step = kOverlayChoose;
  }
  // f is not raised here, so the step lasts until code outside this function changes it.
  if (step == kOverlayChoose) drawn.push_back({step, f});
  if (step == kOverlayChosen) {
    drawn.push_back({step, f});
    if (++f >= 120) step = kOverlaySlideOut;
  }
  if (step == kOverlaySlideOut) {
    drawn.push_back({step, f});
    if (++f >= 200) step = kOverlayClosing;
  }
  if (step == kOverlayClosing) {
    if (quality3) {
      drawn.push_back({step, f});
      if (++f >= 250) step = kOverlayDone;
    } else {
      step = kOverlayDone;
    }
  }
  // Skipped when the fade drew in this call, so full white does not cover its last frame, 249;
  // later calls keep the white up.
  if (step == kOverlayDone && quality3 && (drawn.empty() || drawn.back().step != kOverlayClosing)) {
    drawn.push_back({step, f});
  }
  return drawn;
}

int ChosenRowAlpha(int frame) {
  const int phase = (frame - 80) % 10;
  // Frame 84 has phase 4 and alpha 0, frame 85 phase 5 and alpha 255. The range test keeps frames
  // outside the blink opaque.
  return frame >= 80 && frame < 120 && phase < 5 ? 0 : 255;
}

const GlyphText* DifficultyHeader(int heroine) { return &HeroineTexts(heroine)[0]; }

// The pointers lead into the global glyph tables; the caller owns nothing.
std::vector<const GlyphText*> DifficultyComment(int heroine, int row) {
  const CommentLines lines = kComments[std::clamp(heroine, 1, 3) - 1][std::clamp(row, 0, 3)];
  const GlyphText* texts = HeroineTexts(heroine);
  std::vector<const GlyphText*> out;
  for (int i = 0; i < lines.count; ++i) out.push_back(&texts[lines.first + i]);
  return out;
}

void DrawDifficultySelect(DeviceContext& context, RenderResources& resources) {
  const OverlayScreen s{CanvasOf(context, resources), SelectedHeroine(), std::clamp(g_MenuCursor, 0, 3)};
  s.canvas.Fill(0.0f, 639.0f, 0.0f, 479.0f, kVeil);

  // What this frame's step shows; the update takes the step itself.
  int step = g_SelectPhase;
  int frame = g_ScreenStepFrame;
  const std::vector<OverlayDraw> drawn = AdvanceOverlay(step, frame, g_QualityLevel == 3);
  for (const OverlayDraw& d : drawn) DrawStep(s, d);
  FinishScreenDraw(s.canvas);
}

void StepDifficultyOverlayTimers() {
  // Counters stand still while a transition captures or shows the screen.
  if (StateIs(GameState::DifficultySelect)) AdvanceOverlay(g_SelectPhase, g_ScreenStepFrame, g_QualityLevel == 3);
}
