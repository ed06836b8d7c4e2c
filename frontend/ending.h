// The ending (state 26): the heroine's two ending pictures fade in and
// cross-fade, the theme starts, and the staff roll runs over the darkened
// picture as groups of fading texts, closing with a picture. When the roll
// has run to its end the ending counts as seen, system.bin is written and
// the end-of-game menu (state 28) is shown over the last picture.
//
// UpdateDrawEnding is update and draw at once: it advances its counters
// once per drawn frame; DrawEnding only shows them.
#pragma once

#include <vector>

struct DeviceContext;
struct RenderResources;
struct GlyphText;

// Phase 0..4, the phase's frame c, the roll's frame r (frames since the
// theme started) and the closing picture's fade e (0..61). The flow zeroes
// all four before it enters the ending; leaving keeps them.
extern int g_EndingPhase;
extern int g_EndingPhaseFrame;
extern int g_StaffRollFrame;
extern int g_ClosingPictureFade;

inline constexpr int kRollLength = 7250;     // roll frames until the menu
inline constexpr int kRollLastTitle = 6650;  // the last title; a skip jumps here
inline constexpr int kClosingFadeOut = 7190; // the closing picture starts to fade

void ZeroEndingCounters();
// Every roll text goes at once (the skip, and the roll's end).
void ClearEndingLetters();

// One text of the roll: where its top-left corner goes, its drawn glyph
// height and how many frames it lives.
struct StaffRollText {
  const GlyphText* text;
  float x;
  float y;
  float size;
  int frames;
};
// The texts that appear together at roll frame `frame`.
struct StaffRollCue {
  int frame;
  std::vector<StaffRollText> texts;
};
const std::vector<StaffRollCue>& StaffRollCues();

// What one frame of the ending shows and sets going. An alpha below 0 means
// that picture or veil is not drawn.
struct EndingFrame {
  int phase = 0;
  float firstPicture = -1.0f;    // the heroine's first picture (slot 3)
  float secondPicture = -1.0f;   // her second (slot 2), drawn under the first
  float whiteVeil = -1.0f;       // over the first picture while it appears
  float blackVeil = -1.0f;       // under the roll
  float closingPicture = -1.0f;  // slot 1, drawn small in the middle
  bool letters = false;          // the roll's texts are drawn
  int cue = -1;                  // index into StaffRollCues() appearing now
  bool themeStarts = false;
  bool rollEnds = false;
};

// One frame from the counters: with `advance` the counters move on (the
// closing fade before the picture is worked out, the rest after); without
// it the frame only shows what the counters say.
EndingFrame StepEnding(bool advance);

void UpdateDrawEnding(DeviceContext& context, RenderResources& resources);
// The frame as the counters stand, nothing moved on: the page a wipe takes
// away or fades in.
void DrawEnding(DeviceContext& context, RenderResources& resources);
