/*
 * Plays the ending: one picture emerges from white, a second replaces it, and the credits run over
 * that one as it darkens, with a closing picture near the end. StepEnding is the clock: from the
 * phase and frame globals it works out what one frame shows, then moves them on if asked.
 * ShowEnding makes the letters that are due, draws the layers and acts on the music and end
 * signals. ZeroEndingCounters has to come before a new run, since the last phase has no exit of
 * its own.
 */
#include "frontend/ending.h"

#include "core/game_state.h"
#include "core/ui_texts.h"
#include "frontend/screen_style.h"
#include "novel/adv_loader.h"
#include "records/save_data.h"
#include "sound/sound_manager.h"
#include "stage/ending_letter.h"
#include "world/task_pools.h"

// 0 white fading off the first picture, 1 hold, 2 cross-fade, 3 the roll, 4 the darkened picture
// after it.
int g_EndingPhase = 0;
int g_EndingPhaseFrame = 0;
int g_StaffRollFrame = 0;
int g_ClosingPictureFade = 0;

namespace {

constexpr int kWhiteOutFrames = 60;
constexpr int kHoldFrames = 60;
constexpr int kCrossFadeFrames = 100;
constexpr int kVeilTop = 200;  // the veil's counter stops one past this
constexpr float kVeilStep = 0.004f;
constexpr int kClosingFadeTop = 61;
constexpr float kLastVeil = 0.8f;  // 0xCC

// Cues from 50 to 6050 come 600 frames apart, so a short text spans one gap. The first title takes
// 1200 because the second cue, at 650, has no title of its own.
constexpr int kShort = 600;
constexpr int kLong = 1200;

// The scene loader fills the ending's backdrops: slot 1 the closing
// picture, slot 2 the heroine's second picture, slot 3 her first.
plat::Texture* const (&Slot(int slot))[2] { return g_AdvBackdrops[slot - 1]; }

StaffRollText Title(int caption, float size, float x, float y, int frames = kShort) {
  return {&g_StaffRollCaptionGlyphs[caption], x, y, size, frames};
}
// Stores the address of `text`, which must outlive the cached cue list; the global glyph tables
// do, a temporary would not.
StaffRollText Text(const GlyphText& text, float x, float y, float size = 32.0f) {
  return {&text, x, y, size, kShort};
}
const GlyphText& Cast(int i) { return g_EndingCastGlyphs[i]; }
// The people: the roll's own names, then the gallery's credited staff and
// illustrators, each used once.
const GlyphText& Roll(int i) { return g_StaffRollNameGlyphs[i]; }
const GlyphText& Staff(int i) { return g_CreditStaffGlyphs[i]; }
const GlyphText& Painter(int i) { return g_CreditIllustratorGlyphs[i]; }

std::vector<StaffRollCue> MakeCues() {
  std::vector<StaffRollCue> cues;
  // The heroines and the story's people, each with the voice behind her.
  cues.push_back({50,
                  {Title(0, 48.0f, 280.0f, 50.0f, kLong), Text(Cast(0), 140, 160), Text(Cast(1), 140, 240),
                   Text(Cast(2), 140, 320), Text(Cast(3), 140, 400), Text(Roll(0), 430, 160),
                   Text(Roll(1), 430, 240), Text(Roll(2), 430, 320), Text(Roll(3), 430, 400)}});
  // Two sisters share one voice.
  cues.push_back({650,
                  {Text(Cast(4), 140, 160), Text(Roll(4), 430, 160), Text(Cast(5), 140, 225),
                   Text(Cast(6), 140, 255), Text(Roll(5), 430, 240), Text(Cast(7), 140, 320),
                   Text(Roll(6), 430, 320), Text(Cast(8), 140, 400), Text(Roll(7), 430, 400)}});
  StaffRollCue guests{1250, {Title(1, 32.0f, 220.0f, 50.0f)}};
  const float columns[3] = {140.0f, 295.0f, 450.0f};
  const float rows[3] = {140.0f, 260.0f, 380.0f};
  // Fills a 3 by 3 grid row by row: i = 5 lands in column 2, row 1, at (450, 260). The ninth cell
  // takes a staff entry.
  for (int i = 0; i < 9; ++i) {
    const GlyphText& name = i < 8 ? Painter(i) : Staff(11);
    guests.texts.push_back(Text(name, columns[i % 3], rows[i / 3]));
  }
  cues.push_back(guests);
  cues.push_back({1850, {Title(2, 48.0f, 220.0f, 75.0f), Text(Roll(8), 260, 225, 48.0f)}});
  cues.push_back({2450, {Title(3, 48.0f, 240.0f, 75.0f), Text(Roll(9), 280, 225, 48.0f)}});
  cues.push_back({3050, {Title(4, 48.0f, 220.0f, 75.0f), Text(Roll(10), 270, 185, 48.0f),
                         Text(Roll(11), 270, 265, 48.0f)}});
  cues.push_back({3650, {Title(5, 48.0f, 270.0f, 75.0f), Text(Roll(12), 300, 225, 48.0f)}});
  cues.push_back({4250, {Title(6, 48.0f, 220.0f, 75.0f), Text(Roll(13), 270, 225, 48.0f)}});
  cues.push_back({4850, {Title(7, 48.0f, 190.0f, 75.0f), Text(Roll(14), 290, 185, 48.0f),
                         Text(Roll(15), 270, 265, 48.0f)}});
  cues.push_back({5450, {Title(8, 48.0f, 250.0f, 75.0f), Text(Staff(0), 295, 140), Text(Staff(1), 290, 200),
                         Text(Staff(2), 290, 260), Text(Staff(3), 290, 320), Text(Staff(4), 290, 380)}});
  cues.push_back({6050, {Title(9, 32.0f, 240.0f, 75.0f), Text(Staff(5), 290, 160), Text(Staff(6), 280, 240),
                         Text(Staff(7), 290, 320), Text(Staff(8), 290, 400)}});
  cues.push_back({kRollLastTitle, {Title(10, 64.0f, 260.0f, 75.0f)}});
  return cues;
}

// Needs the exact frame, so the roll must move by one per step or a cue is missed. Of two cues on
// one frame only the first would show. -1 means none, since 0 is a valid index.
int CueAt(int rollFrame) {
  const std::vector<StaffRollCue>& cues = StaffRollCues();
  for (std::size_t i = 0; i < cues.size(); ++i) {
    if (cues[i].frame == rollFrame) return static_cast<int>(i);
  }
  return -1;
}

// The closing picture rises after the last title and sinks before the end.
int NextClosingFade(int e, int r) {
  // Adds one a frame, starting the frame after the last title, up to 61; from kClosingFadeOut on
  // it takes one off a frame and stops at 0.
  if (r > kRollLastTitle && r < kClosingFadeOut) return e < kClosingFadeTop ? e + 1 : e;
  if (r >= kClosingFadeOut) return e > 0 ? e - 1 : e;
  return e;
}

void ShowCue(int cue) {
  for (const StaffRollText& t : StaffRollCues()[static_cast<std::size_t>(cue)].texts) {
    MakeEndingLetter(t.frames, t.x, t.y, t.text->Data(), t.text->Count(), t.size);
  }
}

// The roll has run to its end: from now on it may be skipped.
void FinishRoll() {
  ClearEndingLetters();
  g_EndingSeen = 1;
  // A failed write is reported, but the menu follows all the same.
  if (!g_SaveData.WriteSystemFile()) TellSaveFailed(SaveFile::System);
  SetStateDirect(GameState::AfterGameMenu);
}

}  // namespace

void ZeroEndingCounters() {
  g_EndingPhase = 0;
  g_EndingPhaseFrame = 0;
  g_StaffRollFrame = 0;
  g_ClosingPictureFade = 0;
}

void ClearEndingLetters() {
  if (g_EndingLetterList != nullptr) g_EndingLetterList->Clear();
}

// Built on the first call and kept, so the reference stays valid.
const std::vector<StaffRollCue>& StaffRollCues() {
  static const std::vector<StaffRollCue> cues = MakeCues();
  return cues;
}

// The result describes the counters before they move. With `advance` false nothing is changed, so
// the same frame can be drawn again and again.
EndingFrame StepEnding(bool advance) {
  int& c = g_EndingPhaseFrame;
  int& r = g_StaffRollFrame;
  EndingFrame f;
  f.phase = g_EndingPhase;
  const float cf = static_cast<float>(c);
  switch (g_EndingPhase) {
    case 0:
      f.firstPicture = 1.0f;
      f.whiteVeil = 1.0f - cf / kWhiteOutFrames;
      break;
    case 1:
      f.firstPicture = 1.0f;
      break;
    case 2:
      f.secondPicture = cf / kCrossFadeFrames;
      f.firstPicture = 1.0f - cf / kCrossFadeFrames;
      break;
    case 3:
      f.secondPicture = 1.0f;
      f.blackVeil = kVeilStep * cf;
      f.letters = true;
      // Guarded because a frozen frame is drawn repeatedly: each repeat would make the same
      // letters again and run the fade on.
      if (advance) {
        f.cue = CueAt(r);
        g_ClosingPictureFade = NextClosingFade(g_ClosingPictureFade, r);
      }
      if (r > kRollLastTitle) f.closingPicture = static_cast<float>(g_ClosingPictureFade) / 60.0f;
      break;
    default:
      f.secondPicture = 1.0f;
      f.blackVeil = kLastVeil;
      f.letters = true;
      break;
  }
  if (!advance) return f;

  // During the roll c stops at 201, which holds the veil at 0.004 * 201 = 0.804, while r goes on
  // counting.
  if (g_EndingPhase != 3 || c <= kVeilTop) c += 1;
  switch (g_EndingPhase) {
    case 0:
      if (c == kWhiteOutFrames) g_EndingPhase = 1, c = 0;
      break;
    case 1:
      if (c == kHoldFrames) g_EndingPhase = 2, c = 0;
      break;
    case 2:
      if (c == kCrossFadeFrames) {
        g_EndingPhase = 3;
        c = 0;
        r = 0;
        // Raised only in the call that ends the cross-fade, so the theme starts once, just before
        // roll frame 0.
        f.themeStarts = true;
      }
      break;
    case 3:
      r += 1;
      if (r == kRollLength) {
        g_EndingPhase = 4;
        c = 0;
        r = 0;
        f.rollEnds = true;
      }
      break;
    default:
      break;
  }
  return f;
}

namespace {

// The frame, with the counters moved on (`advance`) or as they stand.
void ShowEnding(DeviceContext& context, RenderResources& resources, bool advance) {
  const EndingFrame f = StepEnding(advance);
  if (f.cue >= 0) ShowCue(f.cue);

  const ScreenCanvas canvas = CanvasOf(context, resources);
  // The drawing order is the layering: pictures, then veils, then the closing picture and letters,
  // which the black veil therefore does not darken.
  if (f.secondPicture >= 0.0f) canvas.Halves(Slot(2), WhiteAt(f.secondPicture));
  if (f.firstPicture >= 0.0f) canvas.Halves(Slot(3), WhiteAt(f.firstPicture));
  if (f.whiteVeil >= 0.0f) canvas.Fill(0.0f, 639.0f, 0.0f, 479.0f, WhiteAt(f.whiteVeil));
  if (f.blackVeil >= 0.0f) canvas.Fill(-16.0f, 655.0f, -16.0f, 495.0f, ColourAt(f.blackVeil, 0));
  if (f.closingPicture >= 0.0f) {
    const std::uint32_t colour = WhiteAt(f.closingPicture);
    canvas.Rect(Slot(1)[0], 170.0f, 426.0f, 120.0f, 359.0f, colour);
    canvas.Rect(Slot(1)[1], 426.0f, 469.0f, 120.0f, 359.0f, colour);
  }
  if (f.letters && g_EndingLetterList != nullptr) {
    // On a frozen frame the letters are drawn but not updated.
    if (advance) g_EndingLetterList->UpdateAll();
    g_EndingLetterList->DrawAll(context, resources);
  }
  if (f.themeStarts) g_SoundManager.PlayBgm("THEME.ogg", 1, 57.158);
  // Comes after the drawing because FinishRoll clears the letters this frame still shows.
  if (f.rollEnds) FinishRoll();
  FinishScreenDraw(canvas);
}

}  // namespace

void UpdateDrawEnding(DeviceContext& context, RenderResources& resources) {
  // A transition holds the ending still: counters and letters wait until it is over.
  ShowEnding(context, resources, !StateIs(GameState::Transition));
}

void DrawEnding(DeviceContext& context, RenderResources& resources) { ShowEnding(context, resources, false); }
