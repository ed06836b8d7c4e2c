// The boss title card: when a boss form has made its entrance, the field
// stands still for 128 drawn frames while the boss's picture zooms in from
// far outside the screen in four quarters (with two fainter ghosts), black
// bars close the screen's sides, and the form's title and subtitle slide
// in, flash and fade out with the picture. The card steps in the frame's
// update, once a frame where the field is shown, so that the field goes on
// whether or not the frame is drawn; its clock is the number of unpaused
// frames.
#pragma once

#include <array>
#include <cstdint>

#include "core/draw_primitives.h"

struct DeviceContext;
struct RenderResources;

// g_BossTitleCardState (world/stage_state.h): 0 off, 128 requested, 10 running.
extern int g_BossTitleCardInCount;           // entry frames left, 64 down to 0
extern int g_BossTitleCardOutCount;          // hold and fade frames left, 64 down to 0
extern std::uint32_t g_BossTitleCardColour;  // the pictures' colour once the entry is over

// At every stage start: no card, both counts 0, white.
void ResetBossTitleCard();

// One frame's step of the card while it runs, kept for the draw (the frame
// update calls it in the states that show the field).
void UpdateBossTitleCard();
// What the last step showed, over the field (the draw pass calls it while
// g_BossTitleCardState is non-zero, after the HUD and the special's cut-in).
void DrawBossTitleCard(DeviceContext& device, RenderResources& resources);

// --- What one call draws, in order (the steps without a device).

// Picture sets of the card.
enum class CardPicture : std::uint8_t { Bar, Boss, Boss4Figure, Boss6, FinalBoss };

struct CardOp {
  enum Kind : std::uint8_t { Quad, Glyphs, AdditiveOn, AdditiveOff };
  Kind kind = Quad;
  // Quad: a quarter of a picture set, or an untextured black bar.
  CardPicture picture = CardPicture::Bar;
  int quarter = 0;
  QuadCorners corners{};
  // Glyphs: characters [first, first + count) of a boss title text.
  int text = 0;
  int first = 0;
  int count = 0;
  float width = 0.0f;
  float height = 0.0f;
  float x = 0.0f;
  float y = 0.0f;
  std::uint32_t colour = 0;
};

struct CardFrame {
  static constexpr int kCapacity = 192;
  std::array<CardOp, kCapacity> ops{};
  int count = 0;
  void Add(const CardOp& op) {
    if (count < kCapacity) ops[static_cast<std::size_t>(count++)] = op;
  }
};

// Runs the steps of one call (start, pictures with their counts, lettering)
// and lists what is to be drawn into `frame`.
void StepBossTitleCard(CardFrame& frame);

// The card lettered for the running stage and its boss (-1: none).
int BossTitleCardIndex();
// The picture set of the stage's card (stages 1, 2, 3, 5, 6).
CardPicture BossTitleCardPicture();
// The quarters of the picture at zoom z: top left, top right, bottom left,
// bottom right.
std::array<QuadCorners, 4> CardQuarters(int zoom);
