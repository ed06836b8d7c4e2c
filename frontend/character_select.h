// The heroine select (state 17), also drawn under the special select (18)
// and the difficulty overlay (19): three portraits on a three-place
// carousel; decide picks the heroine in the centre, whose two Ars Magna
// panels then take the side places.
#pragma once

#include <array>

struct DeviceContext;
struct RenderResources;

// Turn direction set by left (-1) and right (+1) before a turn.
extern int g_CarouselTurn;

// Phases of the screen (g_ScreenPhase).
enum SelectPhase : int {
  kSelectIntro = 1,
  kSelectTurn = 2,
  kSelectChoose = 3,
  kSelectChosen = 4,
  kSelectSpecial = 5,
  kSelectUnderDifficulty = 6,
  kSelectBack = 7,
};

// One portrait quad: x, y of top-left, top-right, bottom-right, bottom-left.
using PortraitQuad = std::array<float, 8>;
// The portraits of heroines 1..3 (index heroine - 1), kept between frames.
extern std::array<PortraitQuad, 3> g_PortraitQuads;

enum class Place { Centre, Left, Right };
PortraitQuad PlaceQuad(Place place);

// With carousel index i the centre holds heroine i + 1, the left place
// heroine ((i + 1) mod 3) + 1 and the right place ((i + 2) mod 3) + 1.
int HeroineAt(Place place, int index);
// The index after a turn: right (+1) gives (i + 1) mod 3, left (i + 2) mod 3.
int IndexAfterTurn(int index, int direction);

// Phase 1 places: heroine 1 centre, 2 left, 3 right.
void SetIntroPlaces(std::array<PortraitQuad, 3>& quads);
// One frame of a turn: every portrait moves a twentieth of the way from
// its place to the next.
void StepTurn(std::array<PortraitQuad, 3>& quads, int index, int direction);

// The screen's phase and counter as its frame step moves them. The state is
// the game state; the chosen heroine is moved to 18 after phase 4.
struct SelectScreen {
  int phase = kSelectIntro;
  int counter = 0;
  float index = 0.0f;  // carousel index as a float (read by truncation)
  int direction = 1;
  int state = 17;
};
// One frame of the screen without its drawing: the counter, the turn's
// movement and the phase changes.
void AdvanceSelectScreen(SelectScreen& screen, std::array<PortraitQuad, 3>& quads);
// The screen as the globals hold it (phase, counter, carousel index, turn,
// game state).
SelectScreen CurrentSelectScreen();
// One step for the frame shown last, taken by the update: the screen moves
// on (and on to the specials' state) whether or not its frames are drawn.
void StepCharacterSelectTimers();

// Factors of the panel block: ratings r and Ars Magna texts s.
struct PanelFactors {
  float ratings;
  float texts;
};
PanelFactors PanelFactorsFor(int phase, int counter);

void DrawCharacterSelect(DeviceContext& context, RenderResources& resources);
