/*
 * Keeps the chain count of the run, derives g_BeatLevel from it, and draws the meter and its
 * flames. RaiseBeat only adds to the count and sets a flag; the next Beat::Update sees the flag,
 * restarts the slide and the hold, clamps the count and publishes the level. Draw reads that level
 * to throw flames, and the timers to shrink and fade the digits. The free functions reach the
 * meter through TheBeat and do nothing, or return 0, while there is none.
 */
#include "world/beat.h"

#include <new>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/renderer.h"
#include "records/ranking.h"
#include "world/effects.h"
#include "world/stage_state.h"

// A ranking row keeps a game's highest count within the same cap.
static_assert(kRankingMaxBeat == kBeatMaxCount);

int BeatLevelOf(int count) {
  if (count < 200) return 0;
  if (count < 500) return 1;
  if (count < kBeatMaxCount) return 2;
  return 3;
}

Beat::Beat() : Move(g_BeatList, 95.0f, 1.0f) {}

int Beat::Update() {
  const bool hold = g_BeatHold != 0;
  if (hitFlag != 0 && count > 0) {
    labelShrink = 0.0f;
    slideTimer = 128;
    digitShrink = 0.0f;
    hitFlag = 0;
    // While the slide runs the hold is put back to 100 at each update, so the countdown really
    // starts when slideTimer reaches 88.
    holdTimer = 100;
  } else if (slideTimer > 88 && count > 0 && (!hold || labelShrink < 32.0f)) {
    slideTimer -= g_TimeStep;
    labelShrink += static_cast<float>(g_TimeStep);
    digitShrink += 0.5f * static_cast<float>(g_TimeStep);
    holdTimer = 100;
  }
  if (count > kBeatMaxCount) count = kBeatMaxCount;
  // The level is taken before the count can run out below, so it falls to 0 one update after the
  // chain is lost.
  g_BeatLevel = BeatLevelOf(count);
  // A held chain skips the countdown. Its slide stops once labelShrink reaches 32 and goes on from
  // there when the hold is lifted.
  if (hold) return 1;
  if (holdTimer > 1) {
    holdTimer -= g_TimeStep;
  } else {
    holdTimer = 0;
    labelShrink = 0.0f;
    count = 0;
    digitShrink = 0.0f;
  }
  return 1;
}

void Beat::Draw(DeviceContext& device, RenderResources& resources) {
  if (g_BeatLevel > 0 && g_QualityLevel < 2) {
    // Each pass advances the clock, so more passes mean more flames: at quality 0 and a time step
    // of 1, level 3 throws one every 2.5 draws on average and the lower levels one every 5.
    const int passes = (g_BeatLevel == 3 ? 4 : 2) - g_QualityLevel;
    for (int i = 0; i < passes; ++i) {
      fireClock += g_TimeStep;
      if (fireClock < 10) continue;
      const std::uint32_t a = g_Random.Next();
      const std::uint32_t b = g_Random.Next();
      const std::uint32_t c = g_Random.Next();
      float m = static_cast<float>(a % 48u);
      if ((b & 1u) != 0) m = -m;
      MakeFireEffect(x - 16.0f + m, y + 48.0f + static_cast<float>(c % 16u), g_BeatLevel);
      fireClock = 0;
    }
  }
  if (slideTimer == 0) return;
  // The meter fades with the last 100 steps of the hold; at 50 it is half transparent.
  const float alpha = holdTimer >= 100 ? 1.0f : static_cast<float>(holdTimer * 0.01);
  const std::uint32_t colour = PackArgb(1.0f, 1.0f, 1.0f, alpha);
  const float c = digitShrink;
  // As digitShrink goes from 0 to 20 a digit shrinks from 64 to 44 pixels square, and g pulls each
  // further quad left to close the gaps. labelShrink runs twice as fast, so the label goes from
  // 128 by 64 to 88 by 44 and keeps its shape.
  const float g = c / 3.5f;
  const float slide = static_cast<float>(g_HudSlideY);
  const float top = c + 20.0f + slide;
  const float bottom = 84.0f + slide;
  auto quad = [&](plat::Texture* texture, float left, float right) {
    corners.corner[0] = {left, top};
    corners.corner[1] = {right, top};
    corners.corner[2] = {right, bottom};
    corners.corner[3] = {left, bottom};
    DrawQuad(device.Get(), resources.sharedQuad, texture, corners, colour, 1);
  };
  if (count > 99) quad(g_BeatNumberTextures[count / 100 % 10], 10.0f, 74.0f - c);
  if (count > 9) quad(g_BeatNumberTextures[count % 100 / 10], 35.0f - g, 99.0f - c - g);
  quad(g_BeatNumberTextures[(count % 10 + 10) % 10], 60.0f - 2.0f * g, 124.0f - c - 2.0f * g);
  quad(g_BeatLetterTexture, 95.0f - 4.0f * g, 223.0f - labelShrink - 4.0f * g);
}

namespace {

struct FlameColour {
  float red, green, blue;
};
constexpr FlameColour kFlameColours[4] = {{1.0f, 1.0f, 1.0f}, {0.0f, 0.5f, 0.0f}, {0.6f, 0.4f, 0.0f}, {0.8f, 0.1f, 0.0f}};

}  // namespace

FireEffect::FireEffect(float px, float py, int kindValue) : Move(g_FireEffectList, px, py), kind(kindValue) {
  corners = FlippedSquare(x, y, 32.0f);  // drawn upside down
  const FlameColour& c = kFlameColours[kind >= 0 && kind < 4 ? kind : 0];
  red = c.red;
  green = c.green;
  blue = c.blue;
}

int FireEffect::Update() {
  // With a time step of 1, eighty updates bring the frame to 80, where the alpha reaches 0, and
  // the next one ends the flame.
  if (frame >= 80) return 0;
  frame += g_TimeStep;
  return 1;
}

void FireEffect::Draw(DeviceContext& device, RenderResources& resources) {
  alpha = static_cast<float>(0.8 - 0.01 * frame);
  // The meter's flames follow the HUD slide.
  if (kind > 0) corners = FlippedSquare(x, y + static_cast<float>(g_HudSlideY), 32.0f);
  DrawQuadRepeated(device.Get(), resources.sharedQuad, g_GeneralFireTexture, corners,
                   PackArgb(red, green, blue, alpha), 1, 1);
}

Beat* TheBeat() {
  if (g_BeatList == nullptr || g_BeatList->Empty()) return nullptr;
  return static_cast<Beat*>(g_BeatList->First());
}

void MakeBeat() {
  if (g_BeatList == nullptr) return;
  if (void* slot = Beat::PoolTake()) new (slot) Beat();
}

int BeatCount() {
  const Beat* beat = TheBeat();
  return beat != nullptr ? beat->count : 0;
}

int RaiseBeat() {
  Beat* beat = TheBeat();
  if (beat == nullptr) return 0;
  // The cap is applied in Beat::Update, so a hit at 777 returns 778 here.
  beat->count += 1;
  beat->hitFlag = 1;
  return beat->count;
}

void ClearBeatChain() {
  Beat* beat = TheBeat();
  if (beat == nullptr) return;
  beat->slideTimer = 0;
  beat->hitFlag = 0;
  beat->count = 0;
  beat->labelShrink = 0.0f;
  beat->digitShrink = 0.0f;
  beat->holdTimer = 0;
}

void SetBeatCountdown(int frames) {
  // Lasts only once the slide is over, since a running slide writes 100 over it.
  if (Beat* beat = TheBeat()) beat->holdTimer = frames;
}

void MakeFireEffect(float x, float y, int kind) {
  if (g_FireEffectList == nullptr) return;
  if (void* slot = FireEffect::PoolTake()) new (slot) FireEffect(x, y, kind);
}

std::int64_t ResultMultiplier(int beatCount, int beatLevel) {
  if (beatCount == 0) return 1;
  switch (beatLevel) {
    case 0:
      return 10LL * beatCount;
    case 1:
      return 100LL * beatCount;
    case 2:
      return 1000LL * beatCount;
    default:
      // The top level is a flat value: 776 at level 2 gives 776,000, and 777 at level 3 gives
      // 1,000,000.
      return 1000000;
  }
}
