// A quad's fill cut to the part of its texture that can show. Sprites and
// glows are drawn on squares much larger than what they light (soft
// falloffs, transparent margins, black on additive layers): a software
// renderer pays for every pixel of the square. The trimmed quad keeps the
// same texture mapping, so every pixel it still covers samples exactly as
// before, and every pixel it drops would have left the target unchanged.
#pragma once

#include <cstdint>

#include "platform/graphics_device.h"

namespace plat {

// Texels, inclusive; empty when x0 > x1.
struct TexelBox {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  bool Empty() const { return x0 > x1 || y0 > y1; }
};

// What texels can reach (a filtered sample reads a texel of margin), bounded
// along six pairs of directions at right angles: each pair gives a
// rectangle around a picture, and a turned one (a piece of rubble, a
// slanted stroke) fits one of them much closer than its box. Only kept when
// the texels keep off the texture's edges (no clamped or wrapped reach).
constexpr int kOutlineDirections = 12;
struct TexelOutline {
  bool usable = false;
  int lo[kOutlineDirections] = {};
  int hi[kOutlineDirections] = {};
};

// The boxes around the texels that can change a target: with some alpha,
// with some colour, and where a sample can have both; and their outlines.
struct VisibleTexels {
  TexelBox alpha;
  TexelBox colour;
  TexelBox light;
  TexelOutline alphaOutline;
  TexelOutline colourOutline;
  TexelOutline lightOutline;
  bool opaque = true;  // every texel has full alpha
};
VisibleTexels FindVisibleTexels(const std::uint32_t* argb, int width, int height);

// The box outside which a texel leaves the target as it was under these
// states; nullptr when any texel may change it.
const TexelBox* BoxThatShows(const VisibleTexels& texels, const RenderStates& states);
// The outline of the same texels; nullptr when there is none to use.
const TexelOutline* OutlineThatShows(const VisibleTexels& texels, const RenderStates& states);

// Whether a draw blended over the target (source alpha, 1 - source alpha)
// has full alpha at every pixel under these states, so that it replaces the
// target and the same picture comes without blending: `textureOpaque` when
// every texel of its texture has full alpha (or it has none: it samples as
// white), `verticesOpaque` when every vertex colour has.
bool ReplacesTarget(const RenderStates& states, bool textureOpaque, bool verticesOpaque);

enum class QuadTrim { Whole, Trimmed, Nothing };

// `strip` is a quad as a four-vertex triangle strip. A parallelogram of one
// colour whose texture axes run along its sides is cut to the part that
// maps onto `box` of a width x height texture (with a texel's margin for
// filtering) and written to `out`. Whole: keep the quad as it is (point
// sampling, another shape, or nothing to cut); Nothing: no pixel of it can
// show.
QuadTrim TrimQuad(const Vertex (&strip)[4], const TexelBox& box, int width, int height,
                  const RenderStates& states, Vertex (&out)[4]);

// The quad cut to the smallest of the outline's rectangles that lies whole
// within it, its four corners in `out` in turn (a fan of two triangles that
// turn as the strip's do), with the same texture mapping as the whole quad.
// Returns 4, or 0 where no outline applies (use TrimQuad).
constexpr int kOutlineCorners = 4;
int OutlineQuad(const Vertex (&strip)[4], const TexelOutline& outline, int width, int height,
                const RenderStates& states, Vertex (&out)[kOutlineCorners]);

}  // namespace plat
