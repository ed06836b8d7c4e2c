/*
 * Steps a heroine's special from request to finish and draws its opening pictures.
 * UpdateArsMagnaCutIn calls StepArsMagnaCutIn, which starts a requested special and then picks the
 * phase from two countdowns: slide first, then fade, then the running special. The frame it
 * returns is kept in g_CutInShown, from which DrawArsMagnaCutIn takes what to show, so drawing
 * moves no counter. A request made while g_ArsMagnaTimer is 0 starts a special, and a timer back
 * at 0 ends it.
 */
#include "stage/ars_magna_cut_in.h"

#include <new>

#include "core/asset_tables.h"
#include "core/draw_primitives.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/renderer.h"
#include "player/ars_magna_black.h"
#include "player/ars_magna_control.h"
#include "player/ars_magna_dspiral.h"
#include "world/player_date.h"
#include "sound/sound_manager.h"
#include "world/effects.h"
#include "stage/magic_back_ground.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

int g_CutInSlide = 32;
int g_CutInFade = 32;
std::uint32_t g_CutInColour = 0xFFFFFFFFu;
int g_CutInFrame = 0;

namespace {

// What the last step shows.
CutInFrame g_CutInShown;

constexpr int kSteps = 32;
constexpr float kStepPixels = 32.0f;
// Takes 8 from each of the four colour bytes at once. A byte goes from 0xFF to 0x07 in 31
// subtractions without borrowing from its neighbour; the 32nd wraps to 0xFEFEFEFF, which the fade
// does not show because its counter is then 0.
constexpr std::uint32_t kFadeStep = 0x08080808u;
constexpr int kPowerUpLastFrame = 50;
constexpr int kSpecialChannel = 12;

void StartSpecial() {
  PlayerDate& p = g_PlayerDate;
  g_ArsMagnaTimer = p.arsMagnaDuration;
  // The update skips the step once request and timer are both 0, so the last special's spent
  // counters may still stand here. Without this reset the next one would skip its slide and fade.
  ResetArsMagnaCutIn();
  g_ShakeFrames = 0;
  g_ShakeOffsetX = 0;
  g_ShakeOffsetY = 0;
  const std::uint32_t r = g_Random.Next();
  PostVoiceRequest(kHeroineVoiceChannel, 3, 6 + static_cast<int>(r % 3));
}

void SpecialSound() { PostEffectRequest(kSpecialChannel, 1); }

// The end of the fade: the chosen special's objects.
void MakeSpecial() {
  const PlayerDate& p = g_PlayerDate;
  const bool first = p.arsMagnaVariant != 0;
  switch (p.heroine) {
    case 1:
      if (first) {
        // With no list or no free slot no sphere is made, yet the request is still cleared and the
        // sound still plays.
        if (void* slot = g_ArsMagnaBlackList != nullptr ? ArsMagnaBlack::PoolTake() : nullptr) {
          ::new (slot) ArsMagnaBlack(319.5f, 239.5f, p.attack);
        }
        g_ArsMagnaRequest = 0;
      }
      // The power-up keeps the request until its animation is over.
      SpecialSound();
      break;
    case 2:
      g_ArsMagnaRequest = 0;  // the control makes her meteors and spirits
      break;
    case 3:
      g_ArsMagnaRequest = 0;
      if (void* slot = ArsMagnaDSpiral::PoolTake()) ::new (slot) ArsMagnaDSpiral(p.attack);
      SpecialSound();
      if (g_QualityLevel < 2) {
        if (first) {
          LayMagicTiles(1, 1.0f, 0.5f);
        } else {
          LayMagicTiles(2, 4.0f, 2.0f);
        }
      }
      break;
    default:
      break;
  }
}

// The first heroine's power-up, frame f: its band picture, and at its last
// frame her cross-range values rise.
CutInFrame PowerUp() {
  CutInFrame out;
  out.show = CutInFrame::Show::PowerUp;
  out.picture = g_CutInFrame / 3;
  // The frame number stands still in a pause, so without this return a pause on frame 50 would
  // give the bonus and lay the tiles again on every call.
  if (g_Paused != 0) return out;
  g_ShakeFrames = 51 - g_CutInFrame;
  if (g_CutInFrame == kPowerUpLastFrame) {
    g_ArsMagnaRequest = 0;
    if (g_QualityLevel < 2) LayMagicTiles(3, 2.0f, 4.0f);
    GivePowerUpBonus();
  }
  g_ArsMagnaTimer -= 1;
  return out;
}

CutInFrame Running() {
  const PlayerDate& p = g_PlayerDate;
  CutInFrame out;
  if (p.heroine == 1) {
    if (p.arsMagnaVariant != 0) {
      if (g_ArsMagnaRequest != 0) UpdateList(g_ArsMagnaBlackList);
    } else if (g_CutInFrame <= kPowerUpLastFrame) {
      out = PowerUp();
    }
  }
  // Counts after PowerUp has used the value, so the power-up sees 0 to 50 and is passed over from
  // 51 on.
  if (g_Paused == 0) g_CutInFrame += 1;
  return out;
}

std::uint32_t Black(float alpha) { return PackArgb(0.0f, 0.0f, 0.0f, alpha); }

}  // namespace

void ResetArsMagnaCutIn() {
  g_CutInShown = CutInFrame{};
  g_CutInSlide = kSteps;
  g_CutInFade = kSteps;
  g_CutInFrame = 0;
  g_CutInColour = 0xFFFFFFFFu;
}

void LayMagicTiles(int kind, float a, float b) {
  for (int i = 0; i < 5; ++i) {
    for (int c = 0; c < 10; ++c) {
      // This block spans x -576 to 576 and y 576 down to 64; the second spans x 64 to 1216 over
      // the same rows, so the two drift towards each other.
      MakeMagicBackGround(static_cast<float>(128 * c - 576), static_cast<float>(576 - 128 * i), kind, c, 1, -1, a);
    }
  }
  for (int i = 0; i < 5; ++i) {
    for (int c = 0; c < 10; ++c) {
      MakeMagicBackGround(static_cast<float>(128 * c + 64), static_cast<float>(576 - 128 * i), kind, c, -1, -1, b);
    }
  }
}

CutInFrame StepArsMagnaCutIn() {
  CutInFrame out;
  // The timer test keeps a request that arrives, or is still held by the power-up, during a
  // special from starting it over.
  if (g_ArsMagnaTimer == 0 && g_ArsMagnaRequest != 0) {
    // A downed heroine's request lapses.
    if (g_PlayerDate.life <= 0.0f) {
      g_ArsMagnaRequest = 0;
      return out;
    }
    StartSpecial();
  }
  if (g_CutInSlide != 0) {
    out.show = CutInFrame::Show::Slide;
    out.slide = g_CutInSlide;
    out.colour = g_CutInColour;
    float alpha = 1.0f - static_cast<float>(g_CutInSlide) / static_cast<float>(kSteps);
    if (alpha < 0.0f) alpha = 0.0f;
    out.stripColour = Black(alpha);
    if (g_Paused == 0) g_CutInSlide -= 1;
  } else if (g_CutInFade != 0) {
    out.show = CutInFrame::Show::Fade;
    out.colour = g_CutInColour;
    // Keeps only the panels' alpha, so the strips stay black and fade in step: 0xF7F7F7F7 gives
    // 0xF7000000.
    out.stripColour = g_CutInColour & 0xFF000000u;
    if (g_Paused == 0) {
      g_CutInFade -= 1;
      g_CutInColour -= kFadeStep;
      if (g_CutInFade == 0) MakeSpecial();
    }
  } else if (g_ArsMagnaTimer != 0) {
    out = Running();
  }
  // Dropping the request here too means a special with a duration of 0 shows one slide frame and
  // ends, instead of starting again on the next call.
  if (g_ArsMagnaTimer == 0) {
    ResetArsMagnaCutIn();
    g_ArsMagnaRequest = 0;
  }
  return out;
}

// Only the outer edges move; those meeting at (320, 240) stay put, so a panel is stretched rather
// than shifted. Panel 0 at offset 32 is -12, -92, 320, 240.
CutInPanel CutInPanelAt(int k, float o) {
  switch (k) {
    case 0:
      return {20.0f - o, -60.0f - o, 320.0f, 240.0f};
    case 1:
      return {320.0f, -60.0f - o, 620.0f + o, 240.0f};
    case 2:
      return {20.0f - o, 240.0f, 320.0f, 540.0f + o};
    default:
      return {320.0f, 240.0f, 620.0f + o, 540.0f + o};
  }
}

namespace {

void DrawPanels(plat::GraphicsDevice* d, plat::VertexBuffer* quad, float offset, std::uint32_t colour) {
  for (int k = 0; k < 4; ++k) {
    const CutInPanel p = CutInPanelAt(k, offset);
    DrawQuad(d, quad, g_HeroineCutInTextures[k], RectCorners(p.left, p.right, p.top, p.bottom), colour, 1);
  }
}

void DrawStrips(plat::GraphicsDevice* d, plat::VertexBuffer* quad, std::uint32_t colour) {
  DrawQuad(d, quad, nullptr, RectCorners(-20.0f, 20.0f, -16.0f, 495.0f), colour, 1);
  DrawQuad(d, quad, nullptr, RectCorners(619.0f, 659.0f, -16.0f, 495.0f), colour, 1);
}

// The power-up's band across the heroine's height, held still while the
// screen shakes; some frames widen it, some flash the whole screen.
void DrawPowerUp(DeviceContext& device, plat::VertexBuffer* quad, int d) {
  plat::GraphicsDevice* g = device.Get();
  const float sx = static_cast<float>(g_ShakeOffsetX);
  const float sy = static_cast<float>(g_ShakeOffsetY);
  const float hy = g_PlayerDate.hitCentre[1];
  // A picture lasts three frames, so the band widens on power-up frames 6 to 8 and 36 to 38.
  const float widen = d == 2 || d == 12 ? 16.0f : 0.0f;
  const int picture = d < 0 ? 0 : d > 16 ? 16 : d;
  SetAdditiveBlend(device, true);
  DrawQuad(g, quad, g_ArsMagnaEffectTextures[picture],
           RectCorners(-sx - widen, 639.0f - sx + widen, hy - 190.0f - sy, hy + 322.0f - sy), 0xFFFFFFFFu, 1);
  const std::uint32_t flash = d == 10 ? 0x16FFFFFFu : d == 11 ? 0x20FFFFFFu : d == 13 ? 0x12FFFFFFu : 0u;
  if (flash != 0u) {
    DrawQuad(g, quad, g_ArsMagnaEffectTextures[12], RectCorners(-16.0f - sx, 655.0f - sx, -16.0f - sy, 495.0f - sy),
             flash, 1);
  }
  SetAdditiveBlend(device, false);
}

}  // namespace

void UpdateArsMagnaCutIn() {
  if (g_ArsMagnaRequest == 0 && g_ArsMagnaTimer == 0) {
    g_CutInShown = CutInFrame{};
    return;
  }
  const CutInFrame frame = StepArsMagnaCutIn();
  // Stored after the step, because a reset inside the step blanks g_CutInShown.
  g_CutInShown = frame;
}

void DrawArsMagnaCutIn(DeviceContext& device, RenderResources& resources) {
  const CutInFrame frame = g_CutInShown;
  plat::GraphicsDevice* d = device.Get();
  if (d == nullptr) return;
  plat::VertexBuffer* quad = resources.sharedQuad;
  switch (frame.show) {
    case CutInFrame::Show::Slide:
      // At slide 32 the three sets stand 1024, 1184 and 1344 px out.
      DrawPanels(d, quad, kStepPixels * static_cast<float>(frame.slide), frame.colour);
      // A fainter trail further out.
      DrawPanels(d, quad, kStepPixels * static_cast<float>(frame.slide + 5), 0x77FFFFFFu);
      DrawPanels(d, quad, kStepPixels * static_cast<float>(frame.slide + 10), 0x44FFFFFFu);
      DrawStrips(d, quad, frame.stripColour);
      break;
    case CutInFrame::Show::Fade:
      DrawPanels(d, quad, 0.0f, frame.colour);
      DrawStrips(d, quad, frame.stripColour);
      break;
    case CutInFrame::Show::PowerUp:
      DrawPowerUp(device, quad, frame.picture);
      break;
    case CutInFrame::Show::Nothing:
      break;
  }
}
