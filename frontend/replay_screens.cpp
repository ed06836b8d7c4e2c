/*
 * Draws three views of the shared g_Replay: the list of replays to choose from, a small pulsing
 * caption, and the prompt for entering a name. The list is a whole screen with its own background
 * and closes its drawing itself. The caption and the prompt only add letters over what is already
 * there. The list and the caption move the same pulse on as they draw, while the prompt takes its
 * sizes, height and colours as it finds them in g_Replay and changes nothing.
 */
#include "frontend/replay_screens.h"

#include <algorithm>
#include <cstring>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/ui_texts.h"
#include "frontend/ranking_screen.h"
#include "records/replay.h"
#include "frontend/screen_style.h"

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr float kListSize = 24.0f;

// A word in a run of 26 capitals, letter i drawn w x h at x0 + step * i.
void Letters(const ScreenCanvas& canvas, const Sprite* letters, const char* word, float w, float h, float x0,
             float step, float y, std::uint32_t colour) {
  // Letters are placed by index, so a character without a glyph leaves its cell empty.
  const std::size_t n = std::strlen(word);
  for (std::size_t i = 0; i < n; ++i) {
    if (const Sprite* g = LetterGlyph(letters, word[i])) {
      canvas.GlyphCells(g, 1, w, h, x0 + step * static_cast<float>(i), y, colour);
    }
  }
}

void WideWord(const ScreenCanvas& canvas, const char* word, float size, float x0, float step, float y,
              std::uint32_t colour) {
  Letters(canvas, g_WideCapitalGlyphs.Data(), word, size, size, x0, step, y, colour);
}

// The glyphs of the difficulty's name: two of the seven, one for the last.
void DifficultyName(const ScreenCanvas& canvas, int difficulty, float y, std::uint32_t colour) {
  // Difficulties count from 1 here. The pairs start at glyphs 0, 2 and 4, and difficulty 4 has
  // glyph 6 alone, which is why seven glyphs are required; other values draw nothing.
  if (difficulty < 1 || difficulty > 4 || g_DifficultyKanjiGlyphs.Count() < 7) return;
  const int first = 2 * (difficulty - 1);
  canvas.GlyphRow(g_DifficultyKanjiGlyphs.Data() + first, difficulty == 4 ? 1 : 2, kListSize, 538.4f, y, colour);
}

void DrawListRow(const ScreenCanvas& canvas, int n, const ReplayListEntry& entry, int k) {
  const ReplayHeader& h = entry.header;
  const float y = 74.0f + 32.0f * static_cast<float>(k);
  // n counts from 1 and the cursor from 0: cursor 0 marks row 1.
  const std::uint32_t colour = n == g_MenuCursor + 1 ? kRed : kBlack;
  DrawDigitStrip(canvas, n, n < 10 ? 1 : 2, kListSize, 70.0f, y, colour);
  for (int i = 0; i < 3; ++i) {
    if (const Sprite* g = LetterGlyph(g_WideCapitalGlyphs.Data(), h.name[i])) {
      canvas.GlyphCells(g, 1, 20.0f, kListSize, 98.8f + 16.0f * static_cast<float>(i), y, colour);
    }
  }
  const std::tm t = LocalTimeOf(h.savedAt);
  // Digits of size 24 stand 19.2 apart. The strips grow leftwards from these positions, so the
  // year's two digits lie at 156.4 and 175.6, and the slash follows at 194.8.
  static constexpr DateLayout kDate = {175.6f, 194.8f, 223.6f, 242.8f, 271.6f};
  DrawDate(canvas, t, kListSize, kDate, y, colour);
  DrawDigitStrip(canvas, t.tm_hour, 2, kListSize, 319.6f, y, colour);
  DrawMark(canvas, g_ColonGlyph, kListSize, 338.8f, y, colour);
  DrawDigitStrip(canvas, t.tm_min, 2, kListSize, 367.6f, y, colour);
  // A file whose read failed tells no more than its name and time.
  if (!entry.read) return;
  // The heroine is stored as 1..3 and the icons are indexed 0..2; any other value leaves the icon
  // out.
  if (h.heroine >= 1 && h.heroine <= 3) {
    canvas.Rect(g_ReplayIconTextures[h.heroine - 1], 398.8f, 430.8f, y - 8.0f, y + 24.0f, kOpaqueWhite);
  }
  // Variant 1 takes the first mark, any other value the second.
  const GlyphText& type = g_VariantMarkGlyphs[h.arsMagnaVariant == 1 ? 0 : 1];
  if (type.Count() > 0) canvas.GlyphRow(type.Data(), 1, kListSize, 436.8f, y, colour);
  // One digit only: a stage of 10 or more would show just its last digit.
  DrawDigitStrip(canvas, h.stage, 1, kListSize, 468.8f, y, colour);
  Letters(canvas, g_WideCapitalGlyphs.Data(), "S", 20.0f, kListSize, 488.0f, 0.0f, y, colour);
  Letters(canvas, g_WideCapitalGlyphs.Data(), "T", 20.0f, kListSize, 507.2f, 0.0f, y, colour);
  DifficultyName(canvas, h.difficulty, y, colour);
}

// The prompt's title letters: half-width capitals w x h at x0 + 18.5 i.
void PromptWord(const ScreenCanvas& canvas, const char* word, float w, float h, float x0, float y,
                std::uint32_t colour) {
  Letters(canvas, g_CapitalGlyphs.Data(), word, w, h, x0, 18.5f, y, colour);
}

void PromptName(const ScreenCanvas& canvas, const Replay& r) {
  // Only the alpha comes from nameColour; the red and yellow are set here, so the name fades
  // without losing its cursor mark. The letter under g_MenuColumn gets full green on top of red,
  // which makes yellow.
  for (int i = 0; i < 3; ++i) {
    const Sprite* g = LetterGlyph(g_CapitalGlyphs.Data(), r.header.name[i]);
    if (g == nullptr) continue;
    // Red, and yellow under the cursor.
    const float rgba[4] = {1.0f, i == g_MenuColumn ? 1.0f : 0.0f, 0.0f, r.nameColour[3]};
    canvas.GlyphCells(g, 1, 15.0f, 15.0f, 475.0f + 14.5f * static_cast<float>(i), 285.0f, PackColour(rgba));
  }
}

}  // namespace

void DrawReplaySelect(DeviceContext& context, RenderResources& resources) {
  const ScreenCanvas canvas = CanvasOf(context, resources);
  Replay& r = g_Replay;
  canvas.Halves(g_GeneralBgTextures, kOpaqueWhite);
  WideWord(canvas, "REPLAY", 40.0f, 130.0f, 32.0f, 20.0f, kOpaqueWhite);
  WideWord(canvas, "MODE", 40.0f, 362.0f, 32.0f, 20.0f, kOpaqueWhite);

  // Comes before the loop, which reads r.listFirst, so the rows follow the window position this
  // call leaves.
  FollowReplayCursor(r, g_MenuCursor);
  const int shown = std::min(r.headerCount, kReplayWindowRows);
  for (int k = 0; k < shown; ++k) {
    const int n = r.listFirst + k;
    // headerCount and the entries are counted separately, so the row number is checked against the
    // real list before it is used. It counts from 1: listFirst 3 starts with entries[2].
    if (n < 1 || n > static_cast<int>(r.entries.size())) break;
    DrawListRow(canvas, n, r.entries[static_cast<std::size_t>(n - 1)], k);
  }

  // Stepped before the colour is packed below, so the prompt line shows this frame's value.
  StepPulseColour(r.pulseColour, r.pulseStep);
  // The pulsing grey reads only on a dark band: the background is light there.
  canvas.Fill(200.0f, 440.0f, 434.0f, 462.0f, 0xC0000000u);
  canvas.GlyphRow(g_PushShotKeyGlyphs.Data(), g_PushShotKeyGlyphs.Count(), 16.0f, 220.0f, 440.0f,
                  PackColour(r.pulseColour));
  FinishScreenDraw(canvas);
}

void DrawReplayOverlay(DeviceContext& context, RenderResources& resources) {
  const ScreenCanvas canvas = CanvasOf(context, resources);
  Replay& r = g_Replay;
  StepPulseColour(r.pulseColour, r.pulseStep);
  const std::uint32_t colour = PackColour(r.pulseColour);
  WideWord(canvas, "REPLAY", 16.0f, 10.0f, 12.0f, 462.5f, colour);
  // "REPLAY" fills six cells of 12 from x 10; 94 is the eighth cell, so one blank cell parts the
  // words.
  WideWord(canvas, "MODE", 16.0f, 94.0f, 12.0f, 462.5f, colour);
}

void DrawReplaySavePrompt(DeviceContext& context, RenderResources& resources) {
  Replay& r = g_Replay;
  // Mode 0 means no prompt, so nothing is drawn.
  if (r.promptMode == 0) return;
  const ScreenCanvas canvas = CanvasOf(context, resources);
  const std::uint32_t title = PackColour(r.promptColour);
  switch (r.promptMode) {
    case 1:
    case 2:
      // "INPUT" takes five cells of 18.5 from 400 and "NAME" starts on the seventh, at 511,
      // leaving one blank cell. "COMPLETE" starts one cell further in, at 418.5, and so sits on
      // the same centre.
      PromptWord(canvas, "INPUT", 17.5f, 17.5f, 400.0f, 250.0f, title);
      PromptWord(canvas, "NAME", 17.5f, 17.5f, 511.0f, 250.0f, title);
      break;
    case 3:
      // Size and height on the screen come from the replay's prompt fields in this mode; the
      // letter spacing stays 18.5, so only the glyphs change size, not the word's layout.
      PromptWord(canvas, "INPUT", r.promptGlyphWidth, r.promptGlyphHeight, 400.0f, r.promptTitleY, title);
      PromptWord(canvas, "NAME", r.promptGlyphWidth, r.promptGlyphHeight, 511.0f, r.promptTitleY, title);
      break;
    case 4:
      PromptWord(canvas, "COMPLETE", 17.5f, r.promptGlyphHeight, 418.5f, r.promptTitleY, title);
      break;
    case 5:
      PromptWord(canvas, "COMPLETE", 17.5f, r.promptGlyphHeight, 418.5f, 250.0f, title);
      break;
    default:
      // Closed this frame (the fade ended): nothing more.
      return;
  }
  // Reached in modes 1 to 5, so the name stays on screen under either title.
  PromptName(canvas, r);
}
