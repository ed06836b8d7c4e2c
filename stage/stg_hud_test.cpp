#include "stage/stg_hud.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/draw_primitives.h"

namespace {

// Invisible for 80 frames after the music starts, in until 180 frames,
// held until 380, out until 480 (the timer counts down from 480).
TEST(StgHud, MusicCaptionFadesInHoldsAndFadesOut) {
  const struct {
    int timer;
    float alpha;
  } cases[] = {{480, 0.0f}, {401, 0.0f}, {400, 0.0f}, {350, 0.5f}, {300, 1.0f}, {299, 1.0f},
               {100, 1.0f}, {99, 0.99f}, {50, 0.5f}, {1, 0.01f}};
  for (const auto& c : cases) EXPECT_NEAR(CaptionAlpha(c.timer), c.alpha, 1e-5f) << c.timer;
}

TEST(StgHud, BossGaugeFadesAsTheHeroineComesDown) {
  EXPECT_FLOAT_EQ(BossGaugeFade(200.0f), 1.0f);
  EXPECT_FLOAT_EQ(BossGaugeFade(280.0f), 1.0f);
  EXPECT_EQ(std::lround(BossGaugeFade(380.0f) * 255.0f), 128);
  EXPECT_FLOAT_EQ(BossGaugeFade(480.0f), 0.0f);
}

// Fallen below the field, the heroine leaves the gauge gone.
TEST(StgHud, BossGaugeAlphaStaysWithinZeroToOpaque) {
  const struct {
    float y;
    std::uint32_t alpha;
  } cases[] = {{-30.0f, 255}, {280.0f, 255}, {380.0f, 128}, {470.0f, 13}, {479.0f, 1},
               {480.0f, 0},   {481.0f, 0},   {800.0f, 0},   {5000.0f, 0}};
  for (const auto& c : cases) EXPECT_EQ(BossGaugeAlpha(c.y), c.alpha) << c.y;
}

// A partly filled strip ends on its last filled vertex, wherever the panel
// or the shake puts it; an empty one is all one point.
TEST(StgHud, GaugeStripCollapsesOntoItsLastFilledVertex) {
  const StripLayout life{20.0f, 2.5f, 15.0f, 10.0f};
  std::vector<ScreenVertex> v(202);
  for (int shake : {0, 5}) {
    g_ShakeOffsetX = g_ShakeOffsetY = shake;
    FillGaugeStrip(v.data(), 37, life, 0xFFFFFFFFu);
    const auto s = static_cast<float>(shake);
    EXPECT_FLOAT_EQ(v[72].x, 20.0f + 2.5f * 36.0f + s);
    EXPECT_FLOAT_EQ(v[72].y, 15.0f + s);
    EXPECT_FLOAT_EQ(v[73].y, 25.0f + s);
    EXPECT_NEAR(v[73].u, 36.0f / 101.0f, 1e-5f);
    for (int i = 74; i < 202; ++i) {
      EXPECT_FLOAT_EQ(v[i].x, v[73].x) << i;
      EXPECT_FLOAT_EQ(v[i].y, v[73].y) << i;
    }
  }
  g_ShakeOffsetX = g_ShakeOffsetY = 0;
  FillGaugeStrip(v.data(), 0, life, 0xFFFFFFFFu);
  for (int i = 1; i < 202; ++i) {
    EXPECT_FLOAT_EQ(v[i].x, v[0].x);
    EXPECT_FLOAT_EQ(v[i].y, v[0].y);
  }
  // Past the strip's 101 pairs nothing more is filled.
  FillGaugeStrip(v.data(), 150, life, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(v[201].x, 270.0f);
}

}  // namespace
