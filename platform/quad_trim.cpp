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

// The outline's directions, in pairs at right angles and of one length:
// whole numbers, so a texel's bounds are exact.
constexpr int kDirection[kOutlineDirections][2] = {{1, 0}, {0, 1},  {1, 1},  {1, -1}, {2, 1},  {1, -2},
                                                   {1, 2}, {2, -1}, {3, 1},  {1, -3}, {1, 3},  {3, -1}};

// A texel x reaches samples in [x - 1, x + 2] (a texel of margin for
// filtering, as the box trim keeps): what that adds to a*x + b*y at least
// and at most.
int ReachBelow(int a) { return a > 0 ? -a : 2 * a; }
int ReachAbove(int a) { return a > 0 ? 2 * a : -a; }

void GrowOutline(TexelOutline& o, bool& first, int x, int y) {
  for (int d = 0; d < kOutlineDirections; ++d) {
    const int p = kDirection[d][0] * x + kDirection[d][1] * y;
    if (first || p < o.lo[d]) o.lo[d] = p;
    if (first || p > o.hi[d]) o.hi[d] = p;
  }
  first = false;
}

// Texel bounds to bounds of the reach; only where no texel reaches an edge.
void CloseOutline(TexelOutline& o, const TexelBox& box, int width, int height) {
  o.usable = !box.Empty() && box.x0 >= 1 && box.y0 >= 1 && box.x1 <= width - 2 && box.y1 <= height - 2;
  if (!o.usable) return;
  for (int d = 0; d < kOutlineDirections; ++d) {
    o.lo[d] += ReachBelow(kDirection[d][0]) + ReachBelow(kDirection[d][1]);
    o.hi[d] += ReachAbove(kDirection[d][0]) + ReachAbove(kDirection[d][1]);
  }
}

struct Point {
  double x, y;
};
constexpr int kMaxClipped = 12;

// Keeps the part of a convex polygon where a*x + b*y >= c (Sutherland-Hodgman).
int ClipPolygon(Point* poly, int n, double a, double b, double c) {
  Point kept[kMaxClipped];
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const Point& p = poly[i];
    const Point& q = poly[(i + 1) % n];
    const double fp = a * p.x + b * p.y - c, fq = a * q.x + b * q.y - c;
    if (fp >= 0) kept[m++] = p;
    if ((fp >= 0) != (fq >= 0)) {
      const double t = fp / (fp - fq);
      kept[m++] = Point{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
    }
    if (m >= kMaxClipped - 1) return 0;  // cannot happen: a rectangle cut by four lines
  }
  std::copy(kept, kept + m, poly);
  return m;
}

double SignedArea(const Point* poly, int n) {
  double twice = 0;
  for (int i = 0; i < n; ++i) {
    const Point& p = poly[i];
    const Point& q = poly[(i + 1) % n];
    twice += p.x * q.y - q.x * p.y;
  }
  return twice / 2;
}

// A quad drawn as one parallelogram of one colour, linearly filtered, its
// texture read within 0..1 where it wraps: corners 0 and 3 are opposite, as
// are 1 and 2, so the texture maps affinely over both triangles.
bool Parallelogram(const Vertex (&q)[4], const RenderStates& s) {
  if (s.minFilter != Filter::Linear || s.magFilter != Filter::Linear) return false;
  for (int k = 1; k < 4; ++k) {
    if (q[k].colour != q[0].colour || q[k].z != q[0].z || q[k].rhw != q[0].rhw) return false;
  }
  if (!Near(q[0].x + q[3].x, q[1].x + q[2].x) || !Near(q[0].y + q[3].y, q[1].y + q[2].y) ||
      !Near(q[0].u + q[3].u, q[1].u + q[2].u) || !Near(q[0].v + q[3].v, q[1].v + q[2].v)) {
    return false;
  }
  for (const Vertex& v : q) {
    if ((s.addressU == Address::Wrap && (v.u < 0 || v.u > 1)) || (s.addressV == Address::Wrap && (v.v < 0 || v.v > 1))) {
      return false;
    }
  }
  return true;
}

// The corner of the quad at a along side 0-2 and b along side 0-1.
Vertex At(const Vertex (&q)[4], float a, float b) {
  Vertex v = q[0];
  v.x = q[0].x + a * (q[2].x - q[0].x) + b * (q[1].x - q[0].x);
  v.y = q[0].y + a * (q[2].y - q[0].y) + b * (q[1].y - q[0].y);
  v.u = q[0].u + a * (q[2].u - q[0].u) + b * (q[1].u - q[0].u);
  v.v = q[0].v + a * (q[2].v - q[0].v) + b * (q[1].v - q[0].v);
  return v;
}

}  // namespace

VisibleTexels FindVisibleTexels(const std::uint32_t* argb, int width, int height) {
  VisibleTexels v;
  bool firstAlpha = true, firstColour = true;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = argb + static_cast<std::ptrdiff_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const bool alpha = (row[x] >> 24) != 0;
      if ((row[x] >> 24) != 0xFF) v.opaque = false;
      const bool colour = (row[x] & 0xFFFFFFu) != 0;
      if (alpha) {
        Grow(v.alpha, x, y);
        GrowOutline(v.alphaOutline, firstAlpha, x, y);
      }
      if (colour) {
        Grow(v.colour, x, y);
        GrowOutline(v.colourOutline, firstColour, x, y);
      }
    }
  }
  CloseOutline(v.alphaOutline, v.alpha, width, height);
  CloseOutline(v.colourOutline, v.colour, width, height);
  // Outside either outline a sample lacks alpha or colour.
  v.lightOutline.usable = v.alphaOutline.usable && v.colourOutline.usable;
  for (int d = 0; d < kOutlineDirections; ++d) {
    v.lightOutline.lo[d] = std::max(v.alphaOutline.lo[d], v.colourOutline.lo[d]);
    v.lightOutline.hi[d] = std::min(v.alphaOutline.hi[d], v.colourOutline.hi[d]);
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

bool ReplacesTarget(const RenderStates& s, bool textureOpaque, bool verticesOpaque) {
  if (!s.alphaBlendEnable || s.srcBlend != Blend::SrcAlpha || s.destBlend != Blend::InvSrcAlpha) return false;
  const auto full = [&](TextureArg arg) { return arg == TextureArg::Texture ? textureOpaque : verticesOpaque; };
  switch (s.alphaOp) {
    case TextureOp::SelectArg1: return full(s.alphaArg1);
    case TextureOp::SelectArg2: return full(s.alphaArg2);
    case TextureOp::Modulate: return full(s.alphaArg1) && full(s.alphaArg2);
  }
  return false;
}

const TexelOutline* OutlineThatShows(const VisibleTexels& texels, const RenderStates& s) {
  const TexelBox* box = BoxThatShows(texels, s);
  const TexelOutline* outline = box == &texels.alpha    ? &texels.alphaOutline
                                : box == &texels.colour ? &texels.colourOutline
                                : box == &texels.light  ? &texels.lightOutline
                                                        : nullptr;
  return outline != nullptr && outline->usable ? outline : nullptr;
}

QuadTrim TrimQuad(const Vertex (&q)[4], const TexelBox& box, int width, int height, const RenderStates& s,
                  Vertex (&out)[4]) {
  if (box.Empty()) return QuadTrim::Nothing;
  if (box.x0 == 0 && box.y0 == 0 && box.x1 == width - 1 && box.y1 == height - 1) return QuadTrim::Whole;
  // Point sampling of a scaled picture puts pixel centres on texel borders,
  // where the last bit of a moved corner picks the other texel; wrapping
  // repeats the texture past 0..1. Such quads, and other shapes, stay whole.
  if (!Parallelogram(q, s)) return QuadTrim::Whole;
  // Side s runs from vertex 0 to 2, side t from 0 to 1; each must move one
  // texture coordinate only.
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float su = (q[2].u - q[0].u) * w, sv = (q[2].v - q[0].v) * h;
  const float tu = (q[1].u - q[0].u) * w, tv = (q[1].v - q[0].v) * h;
  const float u0 = q[0].u * w, v0 = q[0].v * h;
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
  out[0] = At(q, s0, t0);
  out[1] = At(q, s0, t1);
  out[2] = At(q, s1, t0);
  out[3] = At(q, s1, t1);
  return QuadTrim::Trimmed;
}

int OutlineQuad(const Vertex (&q)[4], const TexelOutline& outline, int width, int height, const RenderStates& s,
                Vertex (&out)[kOutlineCorners]) {
  if (!outline.usable || !Parallelogram(q, s)) return 0;
  // Texels to the quad's own coordinates: (s, t) runs along sides 0-2 and 0-1.
  const double w = width, h = height;
  const double su = (static_cast<double>(q[2].u) - q[0].u) * w, sv = (static_cast<double>(q[2].v) - q[0].v) * h;
  const double tu = (static_cast<double>(q[1].u) - q[0].u) * w, tv = (static_cast<double>(q[1].v) - q[0].v) * h;
  const double det = su * tv - tu * sv;
  if (std::fabs(det) < 1e-9) return 0;
  const double u0 = static_cast<double>(q[0].u) * w, v0 = static_cast<double>(q[0].v) * h;
  // Each pair of directions bounds the texels' reach by a rectangle; the
  // smallest one that the quad's sides leave whole is drawn (two triangles
  // as before: a software renderer pays for every extra triangle edge more
  // than a finer outline saves).
  Point best[kOutlineCorners];
  double bestArea = HUGE_VAL;
  for (int d = 0; d < kOutlineDirections; d += 2) {
    const double a = kDirection[d][0], b = kDirection[d][1], c = kDirection[d + 1][0], e = kDirection[d + 1][1];
    const double along[2] = {static_cast<double>(outline.lo[d]), static_cast<double>(outline.hi[d])};
    const double across[2] = {static_cast<double>(outline.lo[d + 1]), static_cast<double>(outline.hi[d + 1])};
    const double cross = a * e - b * c;
    Point poly[kMaxClipped];
    static constexpr int kCorner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
      const double l1 = along[kCorner[k][0]], l2 = across[kCorner[k][1]];
      const double x = (l1 * e - b * l2) / cross, y = (a * l2 - c * l1) / cross;
      const double du = x - u0, dv = y - v0;
      poly[k] = Point{(du * tv - dv * tu) / det, (su * dv - sv * du) / det};
    }
    int n = ClipPolygon(poly, 4, 1, 0, 0);
    if (n >= 3) n = ClipPolygon(poly, n, -1, 0, -1);
    if (n >= 3) n = ClipPolygon(poly, n, 0, 1, 0);
    if (n >= 3) n = ClipPolygon(poly, n, 0, -1, -1);
    if (n != kOutlineCorners) continue;
    const double area = std::fabs(SignedArea(poly, n));
    if (area < bestArea) {
      bestArea = area;
      std::copy(poly, poly + 4, best);
    }
  }
  if (bestArea == HUGE_VAL) return 0;
  // The fan turns as the strip's first triangle (0, 0), (0, 1), (1, 0) does,
  // so culling treats it alike.
  if (SignedArea(best, kOutlineCorners) > 0) std::reverse(best, best + kOutlineCorners);
  for (int i = 0; i < kOutlineCorners; ++i) out[i] = At(q, static_cast<float>(best[i].x), static_cast<float>(best[i].y));
  return kOutlineCorners;
}

}  // namespace plat
