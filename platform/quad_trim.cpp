#include "platform/quad_trim.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

void Grow(TexelBox& box, int x, int y) {
  if (box.Empty()) {
    box = TexelBox{x, y, x, y};
    return;
  }
  box.x0 = std::min(box.x0, x);
  box.x1 = std::max(box.x1, x);
  box.y0 = std::min(box.y0, y);
  box.y1 = std::max(box.y1, y);
}

// Stage 0 takes this channel from the texture as a factor (a zero texel
// gives zero whatever the vertex colour).
bool TextureFactor(TextureOp op, TextureArg arg1, TextureArg arg2) {
  switch (op) {
    case TextureOp::SelectArg1: return arg1 == TextureArg::Texture;
    case TextureOp::SelectArg2: return arg2 == TextureArg::Texture;
    case TextureOp::Modulate: return arg1 == TextureArg::Texture || arg2 == TextureArg::Texture;
  }
  return false;
}

bool Near(float a, float b) { return std::fabs(a - b) <= 1e-3f * std::max(1.0f, std::fabs(a) + std::fabs(b)); }

// The parameter range [lo, hi] of 0..1 along one side where the texture
// coordinate (start + t * step, in texels) can read a texel of [first,
// last]: a texel of margin on each side covers linear filtering.
bool SideRange(float start, float step, int first, int last, int size, bool wraps, float& lo, float& hi) {
  // With wrapping, filtering at one edge reads the other: keep such sides whole.
  if (wraps && (first == 0 || last == size - 1)) {
    lo = 0;
    hi = 1;
    return true;
  }
  // Clamping repeats the edge texels past 0..1: a visible edge reaches on.
  const float a = first == 0 ? -HUGE_VALF : static_cast<float>(first - 1);
  const float b = last == size - 1 ? HUGE_VALF : static_cast<float>(last + 2);
  if (step == 0) {
    lo = 0;
    hi = (start >= a && start <= b) ? 1.0f : -1.0f;
    return hi > 0;
  }
  float t0 = (a - start) / step, t1 = (b - start) / step;
  if (t0 > t1) std::swap(t0, t1);
  lo = std::max(t0, 0.0f);
  hi = std::min(t1, 1.0f);
  return lo < hi;
}

}  // namespace

VisibleTexels FindVisibleTexels(const std::uint32_t* argb, int width, int height) {
  VisibleTexels v;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = argb + static_cast<std::ptrdiff_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const bool alpha = (row[x] >> 24) != 0;
      const bool colour = (row[x] & 0xFFFFFFu) != 0;
      if (alpha) Grow(v.alpha, x, y);
      if (colour) Grow(v.colour, x, y);
    }
  }
  // A filtered sample mixes neighbours: outside this box all of them lack
  // alpha, or all lack colour.
  v.light = TexelBox{std::max(v.alpha.x0, v.colour.x0), std::max(v.alpha.y0, v.colour.y0),
                     std::min(v.alpha.x1, v.colour.x1), std::min(v.alpha.y1, v.colour.y1)};
  if (v.alpha.Empty() || v.colour.Empty()) v.light = TexelBox{};
  return v;
}

const TexelBox* BoxThatShows(const VisibleTexels& texels, const RenderStates& s) {
  if (!s.alphaBlendEnable) return nullptr;
  const bool additive = s.destBlend == Blend::One;
  // Zero source alpha leaves the target as it was when the blend keeps the
  // target (one) or weighs it by 1 - alpha.
  const bool alphaGates = s.srcBlend == Blend::SrcAlpha && (additive || s.destBlend == Blend::InvSrcAlpha) &&
                          TextureFactor(s.alphaOp, s.alphaArg1, s.alphaArg2);
  // Black adds nothing.
  const bool colourGates = additive && (s.srcBlend == Blend::SrcAlpha || s.srcBlend == Blend::One) &&
                           TextureFactor(s.colourOp, s.colourArg1, s.colourArg2);
  if (alphaGates && colourGates) return &texels.light;
  if (alphaGates) return &texels.alpha;
  if (colourGates) return &texels.colour;
  return nullptr;
}

QuadTrim TrimQuad(const Vertex (&q)[4], const TexelBox& box, int width, int height, const RenderStates& s,
                  Vertex (&out)[4]) {
  if (box.Empty()) return QuadTrim::Nothing;
  // Point sampling of a scaled picture puts pixel centres on texel borders,
  // where the last bit of a moved corner picks the other texel.
  if (s.minFilter != Filter::Linear || s.magFilter != Filter::Linear) return QuadTrim::Whole;
  if (box.x0 == 0 && box.y0 == 0 && box.x1 == width - 1 && box.y1 == height - 1) return QuadTrim::Whole;
  // Strip order: 0 and 3 are opposite corners, as are 1 and 2. A
  // parallelogram maps the texture affinely, the same over both triangles.
  for (int k = 1; k < 4; ++k) {
    if (q[k].colour != q[0].colour || q[k].z != q[0].z || q[k].rhw != q[0].rhw) return QuadTrim::Whole;
  }
  if (!Near(q[0].x + q[3].x, q[1].x + q[2].x) || !Near(q[0].y + q[3].y, q[1].y + q[2].y) ||
      !Near(q[0].u + q[3].u, q[1].u + q[2].u) || !Near(q[0].v + q[3].v, q[1].v + q[2].v)) {
    return QuadTrim::Whole;
  }
  // Side s runs from vertex 0 to 2, side t from 0 to 1; each must move one
  // texture coordinate only.
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float su = (q[2].u - q[0].u) * w, sv = (q[2].v - q[0].v) * h;
  const float tu = (q[1].u - q[0].u) * w, tv = (q[1].v - q[0].v) * h;
  const float u0 = q[0].u * w, v0 = q[0].v * h;
  // Wrapping repeats the texture past 0..1: such quads stay whole.
  for (const Vertex& v : q) {
    if ((s.addressU == Address::Wrap && (v.u < 0 || v.u > 1)) || (s.addressV == Address::Wrap && (v.v < 0 || v.v > 1))) {
      return QuadTrim::Whole;
    }
  }
  const bool wrapU = s.addressU == Address::Wrap, wrapV = s.addressV == Address::Wrap;
  float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
  bool shows = true;
  if (sv == 0 && tu == 0) {  // u along s, v along t
    float a0 = 0, a1 = 0, b0 = 0, b1 = 0;
    shows = SideRange(u0, su, box.x0, box.x1, width, wrapU, a0, a1) &&
            SideRange(v0, tv, box.y0, box.y1, height, wrapV, b0, b1);
    s0 = a0, s1 = a1, t0 = b0, t1 = b1;
  } else if (su == 0 && tv == 0) {  // v along s, u along t
    float a0 = 0, a1 = 0, b0 = 0, b1 = 0;
    shows = SideRange(v0, sv, box.y0, box.y1, height, wrapV, a0, a1) &&
            SideRange(u0, tu, box.x0, box.x1, width, wrapU, b0, b1);
    s0 = a0, s1 = a1, t0 = b0, t1 = b1;
  } else {
    return QuadTrim::Whole;
  }
  if (!shows) return QuadTrim::Nothing;
  if (s0 <= 0 && s1 >= 1 && t0 <= 0 && t1 >= 1) return QuadTrim::Whole;
  auto at = [&](float a, float b) {
    Vertex v = q[0];
    v.x = q[0].x + a * (q[2].x - q[0].x) + b * (q[1].x - q[0].x);
    v.y = q[0].y + a * (q[2].y - q[0].y) + b * (q[1].y - q[0].y);
    v.u = q[0].u + a * (q[2].u - q[0].u) + b * (q[1].u - q[0].u);
    v.v = q[0].v + a * (q[2].v - q[0].v) + b * (q[1].v - q[0].v);
    return v;
  };
  out[0] = at(s0, t0);
  out[1] = at(s0, t1);
  out[2] = at(s1, t0);
  out[3] = at(s1, t1);
  return QuadTrim::Trimmed;
}

}  // namespace plat
