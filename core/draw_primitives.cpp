/*
 * Draws textured quads and works out the corner points for them. The draw functions reduce their
 * arguments to four corners, clockwise on screen from the top left, plus texture coordinates, and
 * hand both to DrawStrip, which rewrites the caller's vertex buffer for every quad. The corner
 * builders turn squares and rectangles about a centre, with 3600 angle units to a full turn, and
 * write into a QuadCorners or a flat float array that a later draw call takes. Shared state is the
 * shake offset, the pause flag that stops rotation, and g_QuadCorners.
 */
#include "core/draw_primitives.h"

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/glyph_texture.h"
#include "core/trig_table.h"

// DrawQuadInsetUV takes its corners from here rather than as an argument, so they must be filled
// in before that call.
QuadCorners g_QuadCorners;
// Added to every vertex of the draws that pass shake = true; the others stay still while the rest
// shakes.
int g_ShakeOffsetX = 0;
int g_ShakeOffsetY = 0;

namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// A glyph column's glyphs overlap: each stands 1 / 1.2 of its width right
// of the one before.
float GlyphColumnStep(float width) { return width / 1.2f; }

// Texture coordinates of the four strip vertices: top-left, bottom-left,
// top-right, bottom-right.
struct StripUv {
  float u[4];
  float v[4];
};

// Mirroring swaps the two u values and flipping swaps the two v values; the corner positions stay
// as they are. MakeUv(true, false) gives u = 1, 1, 0, 0 and v = 0, 1, 0, 1. Only u can be narrowed
// to part of the texture; v always spans all of it.
StripUv MakeUv(bool mirrorU, bool flipV, float uLeft = 0.0f, float uRight = 1.0f) {
  const float left = mirrorU ? uRight : uLeft;
  const float right = mirrorU ? uLeft : uRight;
  const float top = flipV ? 1.0f : 0.0f;
  const float bottom = flipV ? 0.0f : 1.0f;
  return StripUv{{left, left, right, right}, {top, bottom, top, bottom}};
}

// The quad draw every primitive shares: one lock, four vertices in strip
// order, `count` draws of the same strip. Corners are top-left, top-right,
// bottom-right, bottom-left.
void DrawStrip(plat::GraphicsDevice* device, plat::VertexBuffer* quad, plat::Texture* texture,
               const Point2f (&corners)[4], std::uint32_t colour, const StripUv& uv, bool shake,
               int count) {
  // Without a device, a buffer or a successful lock the quad is silently left out; callers get no
  // error back.
  if (!device || !quad) return;
  void* data = nullptr;
  if (!quad->Lock(0, kQuadBufferBytes, &data) || !data) return;
  const float dx = shake ? static_cast<float>(g_ShakeOffsetX) : 0.0f;
  const float dy = shake ? static_cast<float>(g_ShakeOffsetY) : 0.0f;
  // Maps strip order to corner order: top-left, bottom-left, top-right, bottom-right are corners
  // 0, 3, 1, 2. Taken straight as 0, 1, 2, 3 the two triangles would overlap and leave part of the
  // quad uncovered.
  static constexpr int kStripCorner[4] = {0, 3, 1, 2};
  auto* vertices = static_cast<ScreenVertex*>(data);
  for (int i = 0; i < 4; ++i) {
    const Point2f& p = corners[kStripCorner[i]];
    ScreenVertex& v = vertices[i];
    v.x = p.x + dx;
    v.y = p.y + dy;
    v.colour = colour;
    v.u = uv.u[i];
    v.v = uv.v[i];
  }
  // The buffer has to be unlocked before the draw calls below read from it.
  quad->Unlock();
  device->SetStreamSource(quad, 0, sizeof(ScreenVertex));
  device->SetFVF(kScreenVertexFormat);
  device->SetTexture(texture);
  // Each pass draws the same two triangles again, so with blending on a translucent texture builds
  // up with `count`. A count of 0 fills the buffer but draws nothing.
  for (int i = 0; i < count; ++i) device->DrawPrimitive(plat::PrimitiveType::TriangleStrip, 0, 2);
}

// Reads eight floats: x and y of each corner in turn, in the corner order DrawStrip expects.
void PointsToCorners(const float* points, Point2f (&out)[4]) {
  for (int i = 0; i < 4; ++i) out[i] = Point2f{points[2 * i], points[2 * i + 1]};
}

// The edges are not sorted. Passing left greater than right gives a mirrored quad, which
// DrawSquare128 makes use of.
void Rectangle(float left, float top, float right, float bottom, Point2f (&out)[4]) {
  out[0] = {left, top};
  out[1] = {right, top};
  out[2] = {right, bottom};
  out[3] = {left, bottom};
}

// --- Corner builders.

float WrapOnce(float a) {
  // Takes off or adds a single turn: 4000 becomes 400 and -100 becomes 3500, but 7300 only comes
  // down to 3700. Exactly 3600 is left as it is, so callers must keep their steps below a turn.
  if (a > 3600.0f) return a - 3600.0f;
  if (a < 0.0f) return a + 3600.0f;
  return a;
}

// These are the angles at which a square's corners lie straight above, below and beside its
// centre: at 450 they fall on 900, 1800, 2700 and 3600. The comparison is exact, so 450.5 does not
// count.
bool OnDiagonal(float a) { return a == 450.0f || a == 1350.0f || a == 2250.0f || a == 3150.0f; }

// The angle of this call after the advance; the given one when paused.
float AdvanceAngle(float angle, float step) {
  // While paused the angle comes back untouched, with neither the wrap nor the nudge below
  // applied.
  if (g_Paused != 0) return angle;
  float a = WrapOnce(static_cast<float>(static_cast<double>(angle) + step));
  // Moves off the exact diagonal by one unit, so 450 becomes 451. A caller that stores the result
  // goes on from the nudged angle.
  if (OnDiagonal(a)) a += 1.0f;
  return a;
}

// c is the corner angle, already rounded to single precision.
Point2f CornerAt(float cx, float cy, float r, float c) {
  // The sum of an angle and a corner offset can pass a full turn: 3000 + 3150 = 6150 wraps to
  // 2550. One wrap is enough as long as the angle itself lies within 0 to 3600.
  c = WrapOnce(c);
  // An angle of exactly 3600 (or anything one wrap leaves outside) reads the
  // wrapped entry, never past the tables.
  const long long index = static_cast<long long>(c);
  // The tables are read by whole units, so the angle's fraction is dropped: 899.7 reads entry 899.
  // The position is worked out in long double and rounded to float once, at the end.
  const long double rr = r;
  return Point2f{static_cast<float>(cx + rr * TableCos(index)), static_cast<float>(cy + rr * TableSin(index))};
}

float Sum(float a, double offset) { return static_cast<float>(static_cast<double>(a) + offset); }

// Corners 0..3 (top-left, top-right, bottom-right, bottom-left) of a square,
// worked out in the order bottom-left, top-left, top-right, bottom-right.
void SquareCorners(float cx, float cy, float r, float a, Point2f (&out)[4]) {
  // r reaches from the centre to a corner, so it is half the diagonal and not half the side. At
  // angle 0 the top-left corner lies at 2250, up and left of the centre with y growing downwards.
  out[3] = CornerAt(cx, cy, r, Sum(a, 1350.0));
  out[0] = CornerAt(cx, cy, r, Sum(a, 2250.0));
  out[1] = CornerAt(cx, cy, r, Sum(a, 3150.0));
  out[2] = CornerAt(cx, cy, r, Sum(a, 450.0));
}

void RectCorners(float cx, float cy, float r, float a, float h, Point2f (&out)[4]) {
  // h is the angle between the rectangle's axis and the line to a corner. With h = 450 the offsets
  // are 450, 3150, 2250 and 1350, the same as in SquareCorners; a smaller h gives a longer,
  // thinner shape along the axis.
  const double hd = h;
  out[2] = CornerAt(cx, cy, r, Sum(a, hd));
  out[1] = CornerAt(cx, cy, r, Sum(a, 3600.0 - hd));
  out[0] = CornerAt(cx, cy, r, Sum(a, 1800.0 + hd));
  out[3] = CornerAt(cx, cy, r, Sum(a, 1800.0 - hd));
}

// The two overloads let the builder templates below write to either kind of output; the float
// version needs room for eight values.
void StoreCorners(const Point2f (&in)[4], QuadCorners& corners) {
  for (int i = 0; i < 4; ++i) corners.corner[i] = in[i];
}

void StoreCorners(const Point2f (&in)[4], float* points) {
  for (int i = 0; i < 4; ++i) {
    points[2 * i] = in[i].x;
    points[2 * i + 1] = in[i].y;
  }
}

template <class Out>
void BuildRotatedQuad(float cx, float cy, Out& out, float step, float r, float& angle) {
  // The angle is the caller's own variable and keeps the advance, so each call turns the square by
  // one step. Building the same quad twice in a frame would turn it twice as fast.
  if (g_Paused == 0) angle = AdvanceAngle(angle, step);
  Point2f c[4];
  SquareCorners(cx, cy, r, angle, c);
  StoreCorners(c, out);
}

template <class Out>
void BuildRotatedQuadOffset(float cx, float cy, Out& out, float angle, float step, float r) {
  // The angle is passed by value, so the advance affects this result only. A caller that wants
  // continued rotation has to change the angle itself.
  Point2f c[4];
  SquareCorners(cx, cy, r, AdvanceAngle(angle, step), c);
  StoreCorners(c, out);
}

template <class Out>
void BuildRotatedRect(float cx, float cy, Out& out, float angle, float step, float r, float h) {
  Point2f c[4];
  RectCorners(cx, cy, r, AdvanceAngle(angle, step), h, c);
  StoreCorners(c, out);
}

plat::Texture* TextureOf(const Sprite& glyph) { return glyph.texture; }

}  // namespace

// Takes both x values first and then both y values, unlike Rectangle above. The rotating helper of
// the same name is told apart by its parameter list.
QuadCorners RectCorners(float x0, float x1, float y0, float y1) {
  QuadCorners q;
  q.corner[0] = {x0, y0};
  q.corner[1] = {x1, y0};
  q.corner[2] = {x1, y1};
  q.corner[3] = {x0, y1};
  return q;
}

// A mirror of 0 is the case that swaps u; any other value draws the texture as stored.
void DrawQuad(plat::GraphicsDevice* device, plat::VertexBuffer* quad, plat::Texture* texture,
              const QuadCorners& corners, std::uint32_t colour, int mirror) {
  DrawStrip(device, quad, texture, corners.corner, colour, MakeUv(mirror == 0, false), true, 1);
}

void DrawQuadPoints(plat::GraphicsDevice* device, plat::VertexBuffer* quad, plat::Texture* texture,
                    const float* points, std::uint32_t colour, int mirror) {
  Point2f c[4];
  PointsToCorners(points, c);
  DrawStrip(device, quad, texture, c, colour, MakeUv(mirror == 0, false), true, 1);
}

// u is always mirrored, and the angle decides v: from 900 to 2700, both ends included, v stays as
// stored, otherwise it is flipped. The angle is not wrapped here, so 4500 counts as outside
// although it points the same way as 900.
void DrawQuadFlipV(plat::GraphicsDevice* device, plat::VertexBuffer* quad, plat::Texture* texture,
                   const QuadCorners& corners, std::uint32_t colour, float angle) {
  const bool upright = angle >= 900.0f && angle <= 2700.0f;
  DrawStrip(device, quad, texture, corners.corner, colour, MakeUv(true, !upright), true, 1);
}

// Makes the opposite v choice to DrawQuadFlipV for the same angle: at 1800 this one flips v and
// that one does not. u is mirrored in both.
void DrawQuadFlipU(plat::GraphicsDevice* device, plat::VertexBuffer* quad, plat::Texture* texture,
                   const QuadCorners& corners, std::uint32_t colour, float angle) {
  const bool upright = angle >= 900.0f && angle <= 2700.0f;
  DrawStrip(device, quad, texture, corners.corner, colour, MakeUv(true, upright), true, 1);
}

void DrawQuadRepeated(plat::GraphicsDevice* device, plat::VertexBuffer* quad, plat::Texture* texture,
                      const QuadCorners& corners, std::uint32_t colour, int mirror, int count) {
  DrawStrip(device, quad, texture, corners.corner, colour, MakeUv(mirror == 0, false), true, count);
}

// Has no mirror argument: u and v run as stored, where DrawQuadRepeated with mirror 0 would swap
// u.
void DrawQuadRepeatedPlain(plat::GraphicsDevice* device, plat::VertexBuffer* quad,
                           plat::Texture* texture, const float* points, std::uint32_t colour,
                           int count) {
  Point2f c[4];
  PointsToCorners(points, c);
  DrawStrip(device, quad, texture, c, colour, MakeUv(false, false), true, count);
}

// Here a flag of 0 turns the texture upside down, and u is never mirrored.
void DrawQuadMirrorV(plat::GraphicsDevice* device, plat::VertexBuffer* quad, plat::Texture* texture,
                     const QuadCorners& corners, std::uint32_t colour, int flag) {
  DrawStrip(device, quad, texture, corners.corner, colour, MakeUv(false, flag == 0), true, 1);
}

void DrawQuadInsetUV(plat::GraphicsDevice* device, plat::VertexBuffer* quad, plat::Texture* texture,
                     std::uint32_t colour) {
  // Cuts 7/64 of the width off each side and keeps the full height: of a texture 128 texels wide,
  // columns 14 to 114 are spread over the quad.
  DrawStrip(device, quad, texture, g_QuadCorners.corner, colour, MakeUv(false, false, 0.109375f, 0.890625f),
            true, 1);
}

void DrawSummonCircle(plat::GraphicsDevice* device, plat::VertexBuffer* quad, const float* points) {
  Point2f c[4];
  PointsToCorners(points, c);
  DrawStrip(device, quad, g_SummonCircleTexture, c, kOpaqueWhite, MakeUv(false, false), true, 1);
}

// Drawn without the shake offset, since shifting a quad that covers the screen would uncover a
// strip along an edge.
void DrawFullScreenQuad(plat::GraphicsDevice* device, plat::VertexBuffer* quad, plat::Texture* texture,
                        std::uint32_t colour) {
  Point2f c[4];
  Rectangle(0.0f, 0.0f, 639.0f, 479.0f, c);
  DrawStrip(device, quad, texture, c, colour, MakeUv(false, false), false, 1);
}

void DrawSquare128(plat::GraphicsDevice* device, plat::VertexBuffer* quad, plat::Texture* texture,
                   int flag) {
  Point2f c[4];
  if (flag != 0) {
    Rectangle(0.0f, 0.0f, 128.0f, 128.0f, c);
  } else {
    // Mirrors by swapping the left and right positions instead of u. That reverses the winding, so
    // both variants show only when back faces are not culled.
    Rectangle(128.0f, 0.0f, 0.0f, 128.0f, c);
  }
  DrawStrip(device, quad, texture, c, kOpaqueWhite, MakeUv(false, false), false, 5);
}

// c serves as both left and top, so the square can only be placed along the screen's diagonal; its
// side is always 128.
void DrawSquareQuad(plat::GraphicsDevice* device, plat::VertexBuffer* quad, plat::Texture* texture,
                    float c) {
  Point2f corners[4];
  Rectangle(c, c, c + 128.0f, c + 128.0f, corners);
  DrawStrip(device, quad, texture, corners, kOpaqueWhite, MakeUv(false, false), false, 1);
}

void DrawGlyphRow(plat::GraphicsDevice* device, plat::VertexBuffer* quad, const Sprite* glyphs, int n,
                  float size, float x, float y, std::uint32_t colour) {
  if (!glyphs) return;
  for (int k = 0; k < n; ++k) {
    plat::Texture* texture = TextureOf(glyphs[k]);
    // A glyph without a texture is skipped but still takes up its place, because x moves on either
    // way.
    if (texture) {
      Point2f c[4];
      Rectangle(x, y, x + size, y + size, c);
      DrawStrip(device, quad, texture, c, colour, MakeUv(false, false), true, 1);
    }
    x = static_cast<float>(x + size);
  }
}

// Despite the name, the glyphs go from left to right at a fixed y. With a width of 12 the step is
// about 10, so three glyphs start near x, x + 10 and x + 20.
void DrawGlyphColumn(plat::GraphicsDevice* device, plat::VertexBuffer* quad, const Sprite* glyphs,
                     int n, float width, float height, float x, float y, std::uint32_t colour) {
  if (!glyphs) return;
  const float step = GlyphColumnStep(width);
  for (int k = 0; k < n; ++k) {
    Point2f c[4];
    Rectangle(x, y, x + width, y + height, c);
    DrawStrip(device, quad, TextureOf(glyphs[k]), c, colour, MakeUv(false, false), true, 1);
    x = static_cast<float>(x + step);
  }
}

// Adds size n times, as DrawGlyphRow does, instead of multiplying, so that float rounding ends on
// the same x as the drawing. For n of 0 or less it returns x.
float GlyphRowRight(int n, float size, float x) {
  for (int k = 0; k < n; ++k) x = static_cast<float>(x + size);
  return x;
}

// Takes one step fewer than there are glyphs and then adds a full width for the last one: n = 3,
// width = 12 and x = 0 give about 20 + 12 = 32. It must use the same step as DrawGlyphColumn.
float GlyphColumnRight(int n, float width, float x) {
  if (n <= 0) return x;
  const float step = GlyphColumnStep(width);
  for (int k = 1; k < n; ++k) x = static_cast<float>(x + step);
  return x + width;
}

void DrawGlyph(plat::GraphicsDevice* device, plat::VertexBuffer* quad, const Sprite& glyph, float size,
               float x, float y, std::uint32_t colour) {
  Point2f c[4];
  Rectangle(x, y, x + size, y + size, c);
  DrawStrip(device, quad, TextureOf(glyph), c, colour, MakeUv(false, false), true, 1);
}

// The width follows from the height: 30 high gives 20 wide. Unlike DrawGlyph, this one stays still
// when the screen shakes.
void DrawRect(plat::GraphicsDevice* device, plat::VertexBuffer* quad, const Sprite& glyph, float height,
              float x, float y, std::uint32_t colour) {
  Point2f c[4];
  Rectangle(x, y, x + height / 1.5f, y + height, c);
  DrawStrip(device, quad, TextureOf(glyph), c, colour, MakeUv(false, false), false, 1);
}

void DrawPlainSquare(plat::GraphicsDevice* device, plat::VertexBuffer* quad, plat::Texture* texture,
                     float size, float x, float y, std::uint32_t colour) {
  Point2f c[4];
  Rectangle(x, y, x + size, y + size, c);
  DrawStrip(device, quad, texture, c, colour, MakeUv(false, false), false, 1);
}

// Each builder comes as a pair that differs only in where the corners go: a QuadCorners or eight
// floats.
void RotatedQuadCorners(float cx, float cy, QuadCorners& corners, float step, float r, float& angle) {
  BuildRotatedQuad(cx, cy, corners, step, r, angle);
}
void RotatedQuadCorners(float cx, float cy, float* points, float step, float r, float& angle) {
  BuildRotatedQuad(cx, cy, points, step, r, angle);
}
void RotatedQuadCornersOffset(float cx, float cy, QuadCorners& corners, float angle, float step, float r) {
  BuildRotatedQuadOffset(cx, cy, corners, angle, step, r);
}
void RotatedQuadCornersOffset(float cx, float cy, float* points, float angle, float step, float r) {
  BuildRotatedQuadOffset(cx, cy, points, angle, step, r);
}
void RotatedRectCorners(float cx, float cy, QuadCorners& corners, float angle, float step, float r,
                        float halfAngle) {
  BuildRotatedRect(cx, cy, corners, angle, step, r, halfAngle);
}
void RotatedRectCorners(float cx, float cy, float* points, float angle, float step, float r,
                        float halfAngle) {
  BuildRotatedRect(cx, cy, points, angle, step, r, halfAngle);
}

// Evaluates each axis as a polynomial in t. For values 0, 0, 10, 10 the coefficients are 0, 30 and
// -20, so t = 0.5 gives 7.5 - 2.5 = 5. t = 0 yields p0 and t = 1 yields p3, up to rounding; t is
// not clamped, so values outside 0 to 1 run on past the ends. The points are copies, so `out` may
// be one of the caller's own control points.
void CubicBezierPoint(Point2f& out, Point2f p0, Point2f p1, Point2f p2, Point2f p3, float t) {
  auto axis = [t](float a0, float a1, float a2, float a3) {
    const float b1 = static_cast<float>(3.0f * a1 - 3.0f * a0);
    const float b2 = static_cast<float>(3.0f * a0 - 6.0f * a1 + 3.0f * a2);
    const float b3 = static_cast<float>(3.0f * a1 - a0 - 3.0f * a2 + a3);
    const double td = t;
    return static_cast<float>(a0 + td * b1 + td * td * b2 + td * td * td * b3);
  };
  out.x = axis(p0.x, p1.x, p2.x, p3.x);
  out.y = axis(p0.y, p1.y, p2.y, p3.y);
}
