// 2D drawing primitives: every picture is a quad of pre-transformed
// vertices written into one shared four-vertex buffer and drawn as a
// triangle strip. The primitives keep no state; callers set blending and
// texture-stage state themselves.
#pragma once

#include <cstdint>

#include "platform/graphics_device.h"

struct Sprite;

// The 28-byte pre-transformed vertex (x, y, z 0, rhw 1, ARGB, u, v).
using ScreenVertex = plat::Vertex;
inline constexpr std::uint32_t kScreenVertexFormat = plat::kVertexFormat;
inline constexpr std::uint32_t kQuadBufferBytes = 4 * sizeof(ScreenVertex);  // 112

struct Point2f {
  float x = 0.0f;
  float y = 0.0f;
};

// The four corners of a quad in the order top-left, top-right, bottom-right,
// bottom-left (after a rotation simply corners 0 to 3).
struct QuadCorners {
  Point2f corner[4];
};

// The corners of the upright rectangle x0..x1, y0..y1 (top-left, top-right,
// bottom-right, bottom-left).
QuadCorners RectCorners(float x0, float x1, float y0, float y1);

// Screens that draw without an object fill this before each draw.
extern QuadCorners g_QuadCorners;

// Screen shake in pixels, set each frame by the update and zeroed by
// ChangeState; the primitives marked "shake" add it to every vertex.
extern int g_ShakeOffsetX;
extern int g_ShakeOffsetY;

// --- Quads. `mirror`: non-zero standard texture coordinates, 0 mirrored u.
void DrawQuad(plat::GraphicsDevice* device, plat::VertexBuffer* quad, plat::Texture* texture,
              const QuadCorners& corners, std::uint32_t colour, int mirror);
// The corners as eight floats: x0, y0 (top-left) ... x3, y3 (bottom-left).
void DrawQuadPoints(plat::GraphicsDevice* device, plat::VertexBuffer* quad, plat::Texture* texture,
                    const float* points, std::uint32_t colour, int mirror);
// Mirrored u; v standard for 900 <= angle <= 2700, flipped otherwise.
void DrawQuadFlipV(plat::GraphicsDevice* device, plat::VertexBuffer* quad, plat::Texture* texture,
                   const QuadCorners& corners, std::uint32_t colour, float angle);
// Mirrored u; v flipped for 900 <= angle <= 2700, standard otherwise.
void DrawQuadFlipU(plat::GraphicsDevice* device, plat::VertexBuffer* quad, plat::Texture* texture,
                   const QuadCorners& corners, std::uint32_t colour, float angle);
// The same strip drawn `count` times (brightening); none when count <= 0.
void DrawQuadRepeated(plat::GraphicsDevice* device, plat::VertexBuffer* quad, plat::Texture* texture,
                      const QuadCorners& corners, std::uint32_t colour, int mirror, int count);
void DrawQuadRepeatedPlain(plat::GraphicsDevice* device, plat::VertexBuffer* quad,
                           plat::Texture* texture, const float* points, std::uint32_t colour,
                           int count);
// u standard; `flag` non-zero v standard, 0 v flipped.
void DrawQuadMirrorV(plat::GraphicsDevice* device, plat::VertexBuffer* quad, plat::Texture* texture,
                     const QuadCorners& corners, std::uint32_t colour, int flag);
// g_QuadCorners with u from 0.109375 to 0.890625.
void DrawQuadInsetUV(plat::GraphicsDevice* device, plat::VertexBuffer* quad, plat::Texture* texture,
                     std::uint32_t colour);
// The stage's summon circle picture, opaque white.
void DrawSummonCircle(plat::GraphicsDevice* device, plat::VertexBuffer* quad, const float* points);
// x 0..639, y 0..479 (the last column and row stay outside); no shake.
void DrawFullScreenQuad(plat::GraphicsDevice* device, plat::VertexBuffer* quad, plat::Texture* texture,
                        std::uint32_t colour);
// (0, 0)-(128, 128) drawn five times, white; flag 0 mirrors left and right.
void DrawSquare128(plat::GraphicsDevice* device, plat::VertexBuffer* quad, plat::Texture* texture,
                   int flag);
// (c, c)-(c + 128, c + 128), white.
void DrawSquareQuad(plat::GraphicsDevice* device, plat::VertexBuffer* quad, plat::Texture* texture,
                    float c);

// --- Glyph runs (only the records' textures are used).
// n squares W x W from x to the right; a record without a texture is
// skipped but still takes its place.
void DrawGlyphRow(plat::GraphicsDevice* device, plat::VertexBuffer* quad, const Sprite* glyphs, int n,
                  float size, float x, float y, std::uint32_t colour);
// n quads W x H, the left edge stepping by W / 1.2; every record is drawn.
void DrawGlyphColumn(plat::GraphicsDevice* device, plat::VertexBuffer* quad, const Sprite* glyphs,
                     int n, float width, float height, float x, float y, std::uint32_t colour);
void DrawGlyph(plat::GraphicsDevice* device, plat::VertexBuffer* quad, const Sprite& glyph, float size,
               float x, float y, std::uint32_t colour);
// The right edge of n glyphs drawn from x by DrawGlyphRow (squares of
// `size`) or DrawGlyphColumn (quads `width` wide): where a text ends.
float GlyphRowRight(int n, float size, float x);
float GlyphColumnRight(int n, float width, float x);
// One quad H / 1.5 wide and H high; no shake.
void DrawRect(plat::GraphicsDevice* device, plat::VertexBuffer* quad, const Sprite& glyph, float height,
              float x, float y, std::uint32_t colour);

// One square size x size at (x, y) with standard texture coordinates and
// no shake (the FPS meter's glyphs).
void DrawPlainSquare(plat::GraphicsDevice* device, plat::VertexBuffer* quad, plat::Texture* texture,
                     float size, float x, float y, std::uint32_t colour);

// --- Corner builders. Angles in tenths of a degree; r is the distance of
// every corner from the centre (cx, cy). While the game is paused the angle
// is used as it is, with no advance.
// Advances the caller's stored angle by `step` (wrapping into 0..3600 and
// nudging it off 450, 1350, 2250, 3150) and builds the rotated square.
void RotatedQuadCorners(float cx, float cy, QuadCorners& corners, float step, float r, float& angle);
void RotatedQuadCorners(float cx, float cy, float* points, float step, float r, float& angle);
// The same for angle + step, storing nothing.
void RotatedQuadCornersOffset(float cx, float cy, QuadCorners& corners, float angle, float step, float r);
void RotatedQuadCornersOffset(float cx, float cy, float* points, float angle, float step, float r);
// A rectangle along the angle, 2 r cos(h) long and 2 r sin(h) high.
void RotatedRectCorners(float cx, float cy, QuadCorners& corners, float angle, float step, float r,
                        float halfAngle);
void RotatedRectCorners(float cx, float cy, float* points, float angle, float step, float r,
                        float halfAngle);

// Point of the cubic Bezier curve p0..p3 at t.
void CubicBezierPoint(Point2f& out, Point2f p0, Point2f p1, Point2f p2, Point2f p3, float t);
