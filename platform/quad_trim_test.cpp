#include "platform/quad_trim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace plat {
namespace {

RenderStates Blended(Blend dest) {
  RenderStates s;
  s.alphaBlendEnable = true;
  s.srcBlend = Blend::SrcAlpha;
  s.destBlend = dest;
  s.colourOp = TextureOp::Modulate;
  s.colourArg1 = TextureArg::Texture;
  s.colourArg2 = TextureArg::Diffuse;
  s.alphaOp = TextureOp::Modulate;
  s.alphaArg1 = TextureArg::Texture;
  s.alphaArg2 = TextureArg::Current;
  s.addressU = s.addressV = Address::Clamp;
  s.minFilter = s.magFilter = Filter::Linear;
  return s;
}

TEST(QuadTrimTest, VisibleTexelsAndTheBoxTheStatesRead) {
  // 8 x 4: alpha only at (1, 1); colour only at (5..6, 2); both at (3, 1).
  std::vector<std::uint32_t> p(32, 0u);
  p[1 * 8 + 1] = 0x80000000u;
  p[2 * 8 + 5] = 0x00FF0000u;
  p[2 * 8 + 6] = 0x00FF0000u;
  p[1 * 8 + 3] = 0xFF00FF00u;
  const VisibleTexels v = FindVisibleTexels(p.data(), 8, 4);
  auto same = [](const TexelBox& b, int x0, int y0, int x1, int y1) {
    return b.x0 == x0 && b.y0 == y0 && b.x1 == x1 && b.y1 == y1;
  };
  EXPECT_TRUE(same(v.alpha, 1, 1, 3, 1));
  EXPECT_TRUE(same(v.colour, 3, 1, 6, 2));
  EXPECT_TRUE(same(v.light, 3, 1, 3, 1));

  struct Case {
    const char* what;
    RenderStates states;
    const TexelBox* box;
  } cases[] = {
      {"blended: alpha", Blended(Blend::InvSrcAlpha), &v.alpha},
      {"additive: alpha and colour", Blended(Blend::One), &v.light},
      {"no blending: every texel", [] { RenderStates s = Blended(Blend::InvSrcAlpha); s.alphaBlendEnable = false; return s; }(), nullptr},
      {"alpha from the vertex only", [] { RenderStates s = Blended(Blend::InvSrcAlpha); s.alphaOp = TextureOp::SelectArg2; return s; }(), nullptr},
      {"additive, alpha from the vertex: colour", [] { RenderStates s = Blended(Blend::One); s.alphaOp = TextureOp::SelectArg2; return s; }(), &v.colour},
      {"one, one: colour", [] { RenderStates s = Blended(Blend::One); s.srcBlend = Blend::One; return s; }(), &v.colour},
      {"multiplying the target: every texel", [] { RenderStates s = Blended(Blend::Zero); s.srcBlend = Blend::DestColour; return s; }(), nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(BoxThatShows(v, c.states), c.box) << c.what;
}

TEST(QuadTrimTest, OpaqueDrawsBlendedOverTheTargetReplaceIt) {
  std::vector<std::uint32_t> p(16, 0xFF102030u);
  EXPECT_TRUE(FindVisibleTexels(p.data(), 4, 4).opaque);
  p[15] = 0xFE102030u;
  EXPECT_FALSE(FindVisibleTexels(p.data(), 4, 4).opaque);

  const auto with = [](auto change) {
    RenderStates s = Blended(Blend::InvSrcAlpha);
    change(s);
    return s;
  };
  struct Case {
    const char* what;
    RenderStates states;
    bool textureOpaque, verticesOpaque, replaces;
  } cases[] = {
      {"texture x vertex, both full", Blended(Blend::InvSrcAlpha), true, true, true},
      {"texture x vertex, a faded vertex", Blended(Blend::InvSrcAlpha), true, false, false},
      {"texture x vertex, a see-through texel", Blended(Blend::InvSrcAlpha), false, true, false},
      {"texture alone", with([](RenderStates& s) { s.alphaOp = TextureOp::SelectArg1; }), true, false, true},
      {"vertex alone", with([](RenderStates& s) { s.alphaOp = TextureOp::SelectArg2; }), false, true, true},
      {"vertex alone, faded", with([](RenderStates& s) { s.alphaOp = TextureOp::SelectArg2; }), true, false, false},
      {"additive", Blended(Blend::One), true, true, false},
      {"not blended", with([](RenderStates& s) { s.alphaBlendEnable = false; }), true, true, false},
      {"source one", with([](RenderStates& s) { s.srcBlend = Blend::One; }), true, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplacesTarget(c.states, c.textureOpaque, c.verticesOpaque), c.replaces) << c.what;
  }
}

TEST(QuadTrimTest, QuadsAreCutToTheirVisibleTexelsWithAMargin) {
  // A 64 x 64 quad of a 16 x 16 texture: four pixels a texel.
  const Vertex quad[4] = {{0, 0, 0, 1, 0xFFFFFFFFu, 0, 0},
                          {0, 64, 0, 1, 0xFFFFFFFFu, 0, 1},
                          {64, 0, 0, 1, 0xFFFFFFFFu, 1, 0},
                          {64, 64, 0, 1, 0xFFFFFFFFu, 1, 1}};
  const RenderStates blended = Blended(Blend::InvSrcAlpha);
  Vertex out[4];
  // Texels 4..7 across, 2..3 down: with a texel of margin, 3..8 and 1..4.
  ASSERT_EQ(TrimQuad(quad, TexelBox{4, 2, 7, 3}, 16, 16, blended, out), QuadTrim::Trimmed);
  const float expected[4][4] = {{12, 4, 3 / 16.f, 1 / 16.f}, {12, 20, 3 / 16.f, 5 / 16.f},
                                {36, 4, 9 / 16.f, 1 / 16.f}, {36, 20, 9 / 16.f, 5 / 16.f}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(out[k].x, expected[k][0]) << k;
    EXPECT_FLOAT_EQ(out[k].y, expected[k][1]) << k;
    EXPECT_FLOAT_EQ(out[k].u, expected[k][2]) << k;
    EXPECT_FLOAT_EQ(out[k].v, expected[k][3]) << k;
    EXPECT_EQ(out[k].colour, 0xFFFFFFFFu);
  }
  // A box on the edge reaches on when clamped; wrapped it keeps the side.
  ASSERT_EQ(TrimQuad(quad, TexelBox{12, 0, 15, 15}, 16, 16, blended, out), QuadTrim::Trimmed);
  EXPECT_FLOAT_EQ(out[0].x, 44);
  EXPECT_FLOAT_EQ(out[3].x, 64);
  RenderStates wrapped = blended;
  wrapped.addressU = Address::Wrap;
  EXPECT_EQ(TrimQuad(quad, TexelBox{12, 0, 15, 15}, 16, 16, wrapped, out), QuadTrim::Whole);

  struct Case {
    const char* what;
    TexelBox box;
    QuadTrim result;
  } cases[] = {
      {"every texel", TexelBox{0, 0, 15, 15}, QuadTrim::Whole},
      {"no texel", TexelBox{}, QuadTrim::Nothing},
  };
  for (const Case& c : cases) EXPECT_EQ(TrimQuad(quad, c.box, 16, 16, blended, out), c.result) << c.what;

  // Point sampling keeps its quads whole.
  RenderStates point = blended;
  point.magFilter = Filter::Point;
  EXPECT_EQ(TrimQuad(quad, TexelBox{4, 2, 7, 3}, 16, 16, point, out), QuadTrim::Whole);

  // Shapes the trim leaves alone: two colours, a quad that is no
  // parallelogram, texture axes across its sides.
  Vertex shaded[4] = {quad[0], quad[1], quad[2], quad[3]};
  shaded[3].colour = 0xFF000000u;
  EXPECT_EQ(TrimQuad(shaded, TexelBox{4, 2, 7, 3}, 16, 16, blended, out), QuadTrim::Whole);
  Vertex kite[4] = {quad[0], quad[1], quad[2], quad[3]};
  kite[3].x = 80;
  EXPECT_EQ(TrimQuad(kite, TexelBox{4, 2, 7, 3}, 16, 16, blended, out), QuadTrim::Whole);
  Vertex sheared[4] = {quad[0], quad[1], quad[2], quad[3]};
  sheared[1].u = sheared[3].u = 0.5f;
  sheared[3].u = 1.5f;
  EXPECT_EQ(TrimQuad(sheared, TexelBox{4, 2, 7, 3}, 16, 16, blended, out), QuadTrim::Whole);
}

// A turned picture is cut to the rectangle of its own slant: every texel it
// can reach stays inside, and far less is filled than its box.
TEST(QuadTrimTest, TurnedPicturesAreCutToTheirOwnRectangle) {
  // A square turned by atan(1/3) in a 32 x 32 texture: the texels with
  // 3x + y in [40, 80] and x - 3y in [-60, -20].
  constexpr int kSize = 32;
  std::vector<std::uint32_t> p(kSize * kSize, 0u);
  std::vector<std::pair<int, int>> inside;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (3 * x + y >= 40 && 3 * x + y <= 80 && x - 3 * y >= -60 && x - 3 * y <= -20) {
        p[static_cast<std::size_t>(y * kSize + x)] = 0xFF8080FFu;
        inside.emplace_back(x, y);
      }
    }
  }
  const VisibleTexels v = FindVisibleTexels(p.data(), kSize, kSize);
  ASSERT_TRUE(v.alphaOutline.usable);
  const RenderStates blended = Blended(Blend::InvSrcAlpha);
  ASSERT_EQ(OutlineThatShows(v, blended), &v.alphaOutline);
  // Drawn at four pixels a texel.
  const Vertex quad[4] = {{0, 0, 0, 1, 0xFFFFFFFFu, 0, 0},
                          {0, 128, 0, 1, 0xFFFFFFFFu, 0, 1},
                          {128, 0, 0, 1, 0xFFFFFFFFu, 1, 0},
                          {128, 128, 0, 1, 0xFFFFFFFFu, 1, 1}};
  Vertex out[kOutlineCorners];
  ASSERT_EQ(OutlineQuad(quad, v.alphaOutline, kSize, kSize, blended, out), kOutlineCorners);
  // The corners keep the mapping: four pixels a texel.
  for (const Vertex& c : out) {
    EXPECT_NEAR(c.u * 128, c.x, 1e-3);
    EXPECT_NEAR(c.v * 128, c.y, 1e-3);
    EXPECT_EQ(c.colour, 0xFFFFFFFFu);
  }
  // Turning as the strip's first triangle does (clockwise on the screen).
  double twice = 0;
  for (int k = 0; k < 4; ++k) twice += out[k].x * out[(k + 1) % 4].y - out[(k + 1) % 4].x * out[k].y;
  EXPECT_LT(twice, 0);
  // Every reach of every texel, [x - 1, x + 2] in texels, is inside.
  auto within = [&](double px, double py) {
    for (int k = 0; k < 4; ++k) {
      const Vertex& a = out[k];
      const Vertex& b = out[(k + 1) % 4];
      if ((b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x) > 1e-3) return false;
    }
    return true;
  };
  for (const auto& [x, y] : inside) {
    for (int cx : {x - 1, x + 2}) {
      for (int cy : {y - 1, y + 2}) EXPECT_TRUE(within(4.0 * cx, 4.0 * cy)) << x << ", " << y;
    }
  }
  // The square's own rectangle, with the margin: (40 - 4) .. (80 + 8) by
  // (-60 - 7) .. (-20 + 5), over 10 (its directions are sqrt(10) long), in
  // pixels of 4 x 4.
  const double area = std::fabs(twice) / 2;
  EXPECT_NEAR(area, 52.0 * 52.0 / 10.0 * 16.0, 0.1);
  // Its box with the margin: 12 + 3 texels by 15 + 3 (as TrimQuad cuts).
  EXPECT_LT(area, 0.75 * (v.alpha.x1 - v.alpha.x0 + 4) * (v.alpha.y1 - v.alpha.y0 + 4) * 16.0);

  // No outline where a texel reaches an edge, or where the states let every
  // texel show.
  std::vector<std::uint32_t> edge(p);
  edge[5] = 0xFF000000u;  // (5, 0)
  EXPECT_FALSE(FindVisibleTexels(edge.data(), kSize, kSize).alphaOutline.usable);
  RenderStates opaque = blended;
  opaque.alphaBlendEnable = false;
  EXPECT_EQ(OutlineThatShows(v, opaque), nullptr);
}

}  // namespace
}  // namespace plat
