/*
 * Runs and draws the heroine carousel as a small phase machine. AdvanceSelectScreen is the single
 * place where counters, portrait quads and phases move, and it works on whatever copy it is
 * handed. The update runs it on the globals' values and stores the result, while the draw runs it
 * on throwaway copies to show the same step without changing anything. Portraits are stored by
 * heroine, not by place, so each access goes from place and carousel index to heroine and then to
 * her quad.
 */
#include "frontend/character_select.h"

#include <algorithm>

#include "core/asset_tables.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/ui_texts.h"
#include "frontend/ars_magna_select.h"
#include "frontend/screen_style.h"

// Read into SelectScreen::direction and not written back by the step, which leaves the direction
// unchanged.
int g_CarouselTurn = 1;
std::array<PortraitQuad, 3> g_PortraitQuads = {};

namespace {

// Bound to the EdgeStep values below: twenty of those steps cover exactly the distance between two
// places, so changing one requires changing the other.
constexpr int kTurnFrames = 20;
constexpr int kIntroFrames = 20;
constexpr int kChosenFrames = 50;

PortraitQuad Rect(float x0, float x1, float y0, float y1) { return {x0, y0, x1, y0, x1, y1, x0, y1}; }

// Per-frame steps of the left edge x, right edge x, top y and bottom y.
struct EdgeStep {
  float left, right, top, bottom;
};
// Nothing snaps a portrait to its place when a turn ends, so these steps must add up exactly. Here
// the left edge goes 0 + 20 * 9.575 = 191.5, the right 224 + 20 * 11.175 = 447.5, the top -36 - 30
// = -66 and the bottom 412 + 34 = 446, which is the centre place.
constexpr EdgeStep kLeftToCentre{9.575f, 11.175f, -1.5f, 1.7f};
constexpr EdgeStep kCentreToRight{11.175f, 9.575f, 1.5f, -1.7f};
constexpr EdgeStep kRightToCentre{-11.175f, -9.575f, -1.5f, 1.7f};
constexpr EdgeStep kCentreToLeft{-9.575f, -11.175f, 1.5f, -1.7f};
constexpr EdgeStep kRightToLeft{-20.75f, -20.75f, 0.0f, 0.0f};
constexpr EdgeStep kLeftToRight{20.75f, 20.75f, 0.0f, 0.0f};

void Move(PortraitQuad& q, const EdgeStep& s) {
  q[0] += s.left;  // top-left
  q[6] += s.left;  // bottom-left
  q[2] += s.right;
  q[4] += s.right;
  q[1] += s.top;
  q[3] += s.top;
  q[5] += s.bottom;
  q[7] += s.bottom;
}

int HeroineIndex(int heroine) { return std::clamp(heroine, 1, 3) - 1; }

// States 17 to 19 are the ones that let the screen's timing run; in any other, such as a
// transition, it stands still.
bool OwnState(int state) { return state >= 17 && state <= 19; }

plat::Texture* Portrait(int heroine, int variant) {
  return g_CharaSelectCharaTextures[HeroineIndex(heroine)][variant - 1];
}

// Ars Magna panel k (1, 2) of the heroine in variant 1 (highlighted) or 2.
plat::Texture* Panel(int heroine, int k, int variant) {
  return g_CharaSelectArsMagnaTextures[HeroineIndex(heroine)][k - 1][variant - 1];
}

using PortraitQuads = std::array<PortraitQuad, 3>;

const float* QuadOf(const PortraitQuads& quads, int heroine) {
  return quads[static_cast<size_t>(HeroineIndex(heroine))].data();
}

// Phases 4 and 7: the chosen portrait and the panels come in at t while
// the others go.
void DrawChoosing(const ScreenCanvas& canvas, const PortraitQuads& quads, int index, float t) {
  // The quads are looked up through the heroines who hold the side places, so the panels land left
  // and right whatever the carousel index is.
  const int centre = HeroineAt(Place::Centre, index);
  const int left = HeroineAt(Place::Left, index);
  const int right = HeroineAt(Place::Right, index);
  // Both looks share one quad and their factors add up to 1. At counter 25, t is 0.5 and each is
  // drawn at half strength.
  canvas.Points(Portrait(centre, 2), QuadOf(quads, centre), WhiteAt(1.0f - t));
  canvas.Points(Portrait(centre, 1), QuadOf(quads, centre), WhiteAt(t));
  canvas.Points(Portrait(left, 2), QuadOf(quads, left), WhiteAt(1.0f - t));
  canvas.Points(Panel(centre, 1, 1), QuadOf(quads, left), WhiteAt(t));
  canvas.Points(Portrait(right, 2), QuadOf(quads, right), WhiteAt(1.0f - t));
  canvas.Points(Panel(centre, 2, 2), QuadOf(quads, right), WhiteAt(t));
}

// Phases 5 and 6: the chosen portrait and the panels, the highlighted one
// after `first` (1: the first special).
void DrawSpecials(const ScreenCanvas& canvas, const PortraitQuads& quads, int index, int first) {
  const int centre = HeroineAt(Place::Centre, index);
  canvas.Points(Portrait(centre, 1), QuadOf(quads, centre), kOpaqueWhite);
  canvas.Points(Panel(centre, 1, first == 1 ? 1 : 2), QuadOf(quads, HeroineAt(Place::Left, index)), kOpaqueWhite);
  canvas.Points(Panel(centre, 2, first == 1 ? 2 : 1), QuadOf(quads, HeroineAt(Place::Right, index)), kOpaqueWhite);
}

void DrawTurn(const ScreenCanvas& canvas, const PortraitQuads& quads, int index, int direction) {
  const int centre = HeroineAt(Place::Centre, index);
  const int left = HeroineAt(Place::Left, index);
  const int right = HeroineAt(Place::Right, index);
  // The portrait that arrives in the centre goes over the one leaving it
  // turning right; under it turning left.
  if (direction > 0) {
    // The portrait that crosses the whole width is drawn first in both directions and passes
    // behind the other two.
    for (int h : {right, centre, left}) canvas.Points(Portrait(h, 2), QuadOf(quads, h), kOpaqueWhite);
  } else {
    for (int h : {left, right, centre}) canvas.Points(Portrait(h, 2), QuadOf(quads, h), kOpaqueWhite);
  }
}

void DrawIntro(const ScreenCanvas& canvas, const PortraitQuads& quads, int counter) {
  // Heroine 1 stands in the centre during the intro and is drawn last, over the inner edges of the
  // side portraits.
  for (int h : {2, 3, 1}) canvas.Points(Portrait(h, 2), QuadOf(quads, h), kOpaqueWhite);
  if (counter > kIntroFrames || g_QualityLevel != 3) return;
  const GlyphText& name = g_SpeakerNameGlyphs[0];
  canvas.GlyphRow(name.Data(), name.Count(), 24.0f, 260.0f, 305.0f,
                  ColourAt(static_cast<float>(counter) * 0.03f, 0x8080FFu));
  const float c = static_cast<float>(counter);
  // The light closes in on the middle of the screen: from -960..1600 across at counter 0 to
  // -320..960 at 10, and to nothing at (320, 240) at 20.
  canvas.Rect(g_CircleLightTexture, 64.0f * c - 960.0f, 1600.0f - 64.0f * c, 48.0f * c - 720.0f,
              1200.0f - 48.0f * c, kOpaqueWhite);
}

}  // namespace

SelectScreen CurrentSelectScreen() {
  return SelectScreen{g_ScreenPhase, g_StateCounter, g_MenuFade, g_CarouselTurn, static_cast<int>(g_GameState)};
}

// The centre quad is 256 x 512 and the side quads are 224 x 448, seven eighths of it. The EdgeStep
// values are derived from these numbers.
PortraitQuad PlaceQuad(Place place) {
  switch (place) {
    case Place::Centre:
      return Rect(191.5f, 447.5f, -66.0f, 446.0f);
    case Place::Left:
      return Rect(0.0f, 224.0f, -36.0f, 412.0f);
    case Place::Right:
      return Rect(415.0f, 639.0f, -36.0f, 412.0f);
  }
  return {};
}

int HeroineAt(Place place, int index) {
  // The double modulo brings a negative index into 0..2 as well: -1 becomes 2, which puts heroine
  // 3 in the centre.
  const int i = ((index % 3) + 3) % 3;
  switch (place) {
    case Place::Centre:
      return i + 1;
    case Place::Left:
      return (i + 1) % 3 + 1;
    case Place::Right:
      return (i + 2) % 3 + 1;
  }
  return 1;
}

// A left turn adds 2 instead of subtracting 1, so index 0 goes to 2 and not to -1.
int IndexAfterTurn(int index, int direction) { return (index + (direction > 0 ? 1 : 2)) % 3; }

void SetIntroPlaces(std::array<PortraitQuad, 3>& quads) {
  quads[0] = PlaceQuad(Place::Centre);
  quads[1] = PlaceQuad(Place::Left);
  quads[2] = PlaceQuad(Place::Right);
}

// The index must be the one from before the turn for all twenty frames, because it tells which
// portrait started from which place.
void StepTurn(std::array<PortraitQuad, 3>& quads, int index, int direction) {
  PortraitQuad& centre = quads[static_cast<size_t>(HeroineAt(Place::Centre, index) - 1)];
  PortraitQuad& left = quads[static_cast<size_t>(HeroineAt(Place::Left, index) - 1)];
  PortraitQuad& right = quads[static_cast<size_t>(HeroineAt(Place::Right, index) - 1)];
  if (direction > 0) {
    Move(left, kLeftToCentre);
    Move(centre, kCentreToRight);
    Move(right, kRightToLeft);
  } else {
    Move(right, kRightToCentre);
    Move(centre, kCentreToLeft);
    Move(left, kLeftToRight);
  }
}

void AdvanceSelectScreen(SelectScreen& s, std::array<PortraitQuad, 3>& quads) {
  const bool own = OwnState(s.state);
  switch (s.phase) {
    case kSelectIntro:
      // Placed before the state test, so the quads are valid even while a transition is still
      // showing the screen.
      SetIntroPlaces(quads);
      if (!own) return;
      // Counts 0 to 21 in 21 steps; the step that reaches 21 also opens the choice.
      if (s.counter <= kIntroFrames) s.counter += 1;
      if (s.counter > kIntroFrames) {
        s.phase = kSelectChoose;
        s.counter = 0;
      }
      break;
    case kSelectTurn: {
      if (!own) return;
      s.counter += 1;
      const int index = static_cast<int>(s.index);
      StepTurn(quads, index, s.direction);
      // Tested for equality, so a turn has to start with the counter at 0. The other phases hand
      // it over that way when they return to the choice.
      if (s.counter == kTurnFrames) {
        // The index changes only once the portraits have arrived; from here on the same quads are
        // read under their new places.
        s.index = static_cast<float>(IndexAfterTurn(index, s.direction));
        s.phase = kSelectChoose;
        s.counter = 0;
      }
      break;
    }
    case kSelectChosen:
      if (!own) return;
      s.counter += 1;
      if (s.counter == kChosenFrames) {
        s.phase = kSelectSpecial;
        // Changes only the struct. StepCharacterSelectTimers passes the new state on to the game,
        // and the draw drops it with its copy.
        s.state = static_cast<int>(GameState::ArsMagnaSelect);
        s.counter = 0;
      }
      break;
    case kSelectBack:
      if (!own) return;
      s.counter -= 1;
      // Runs backwards and stops at 1, so a start at 50 takes 49 steps. The counter has to enter
      // above 1 for the equality to be met.
      if (s.counter == 1) {
        s.phase = kSelectChoose;
        s.counter = 0;
      }
      break;
    default:
      break;
  }
}

// Ratings and texts cross-fade while a heroine is being chosen: counter 25 gives 0.5 for both. The
// way back has no fade of its own; the texts stay full until the phase returns to the choice.
PanelFactors PanelFactorsFor(int phase, int counter) {
  switch (phase) {
    case kSelectTurn:
    case kSelectChoose:
      return {1.0f, 0.0f};
    case kSelectChosen:
      return {1.0f - static_cast<float>(counter) * 0.02f, static_cast<float>(counter) * 0.02f};
    default:
      return {0.0f, 1.0f};
  }
}

void StepCharacterSelectTimers() {
  SelectScreen screen = CurrentSelectScreen();
  // Kept from before the step, so that the game state is set only when the step really changed it.
  const int state = screen.state;
  AdvanceSelectScreen(screen, g_PortraitQuads);
  g_ScreenPhase = screen.phase;
  g_StateCounter = screen.counter;
  g_MenuFade = screen.index;
  if (screen.state != state) SetStateDirect(static_cast<GameState>(screen.state));
}

void DrawCharacterSelect(DeviceContext& context, RenderResources& resources) {
  const ScreenCanvas canvas = CanvasOf(context, resources);
  canvas.Halves(g_CharaSelectBgTextures, kOpaqueWhite);

  // The frame shows the screen before this frame's step and the portraits
  // after it; the update takes the same step (StepCharacterSelectTimers).
  SelectScreen screen = CurrentSelectScreen();
  const SelectScreen before = screen;
  // A copy, so drawing a frame twice or not at all leaves the carousel's timing alone.
  PortraitQuads quads = g_PortraitQuads;
  AdvanceSelectScreen(screen, quads);
  // On a turn's last frame the stepped copy already has the new index, but the turn's drawing
  // order still needs the old one.
  const int index = static_cast<int>(before.index);

  switch (before.phase) {
    case kSelectIntro:
      DrawIntro(canvas, quads, before.counter);
      break;
    case kSelectTurn:
      DrawTurn(canvas, quads, index, before.direction);
      break;
    case kSelectChoose:
      for (int h : {1, 2, 3}) canvas.Points(Portrait(h, 2), QuadOf(quads, h), kOpaqueWhite);
      break;
    case kSelectChosen:
    case kSelectBack:
      DrawChoosing(canvas, quads, index, static_cast<float>(before.counter) * 0.02f);
      break;
    case kSelectSpecial:
      DrawSpecials(canvas, quads, index, g_MenuColumn);
      break;
    case kSelectUnderDifficulty:
      DrawSpecials(canvas, quads, index, SelectedArsMagnaVariant());
      break;
    default:
      break;
  }

  // Uses the stepped copy, so the block appears on the intro's last frame and changes to the new
  // heroine on a turn's last frame.
  if (screen.phase != kSelectIntro) {
    const PanelFactors f = PanelFactorsFor(screen.phase, screen.counter);
    DrawSelectPanelBlock(canvas, static_cast<int>(screen.index) + 1, g_MenuColumn, f.ratings, f.texts);
  }
  FinishScreenDraw(canvas);
}
