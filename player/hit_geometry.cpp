/*
 * Contact tests worked out from cross and dot products, with no state kept between calls.
 * CircleTouchesQuad measures against the edges first and leaves a centre deep inside the quad to
 * PointInQuad. QuadTouchesQuad tries the target's corners with PointInQuad, then pairs of edges
 * with SegmentsCross.
 */
#include "player/hit_geometry.h"

#include <cmath>

bool PointInQuad(Point2f p, const QuadCorners& quad) {
  bool collapsed = true;
  for (int k = 1; k <= 4; ++k) {
    const Point2f a = quad.corner[k - 1];
    const Point2f b = quad.corner[k % 4];
    const double ex = static_cast<double>(b.x) - a.x;
    const double ey = static_cast<double>(b.y) - a.y;
    const double vx = static_cast<double>(p.x) - a.x;
    const double vy = static_cast<double>(p.y) - a.y;
    if (ex != 0.0 || ey != 0.0) collapsed = false;
    // With the corners clockwise on screen the product is positive on an edge's outer side, so one
    // such edge settles it: for the top edge (0, 0) to (10, 0), a point at y = -1 gives 10.
    // Corners in the opposite order would turn the test inside out.
    if (vx * ey - ex * vy > 0.0) return false;
  }
  // Every cross product of a folded quad is 0: it would hold any point.
  return !collapsed || (p.x == quad.corner[0].x && p.y == quad.corner[0].y);
}

bool CircleTouchesQuad(Point2f p, float r, const QuadCorners& quad) {
  const double radius = r;
  bool collapsed = true;
  for (int k = 1; k <= 4; ++k) {
    const Point2f a = quad.corner[k - 1];
    const Point2f b = quad.corner[k % 4];
    const double ex = static_cast<double>(b.x) - a.x;
    const double ey = static_cast<double>(b.y) - a.y;
    const double vx = static_cast<double>(p.x) - a.x;
    const double vy = static_cast<double>(p.y) - a.y;
    const double wx = static_cast<double>(p.x) - b.x;
    const double wy = static_cast<double>(p.y) - b.y;
    const double length = std::sqrt(ex * ex + ey * ey);
    // A collapsed edge has no line to measure from.
    if (length > 0.0 && std::fabs(ey * vx - ex * vy) / length < radius) {
      // The dot products differ in sign, or one is 0, when the foot of the perpendicular lies
      // between the edge's ends. Past an end only the distance to a corner counts.
      if ((wx * ex + wy * ey) * (vx * ex + vy * ey) <= 0.0) return true;
      if (std::sqrt(vx * vx + vy * vy) < radius) return true;
      if (std::sqrt(wx * wx + wy * wy) < radius) return true;
    }
    if (length > 0.0) collapsed = false;
  }
  if (collapsed) {
    const double dx = static_cast<double>(p.x) - quad.corner[0].x;
    const double dy = static_cast<double>(p.y) - quad.corner[0].y;
    if (std::sqrt(dx * dx + dy * dy) < radius) return true;
  }
  // Needed for a circle too small to reach any edge from inside, and for a radius of 0, which the
  // strict comparisons above never accept.
  return PointInQuad(p, quad);
}

bool QuadTouchesQuad(const QuadCorners& target, const QuadCorners& area) {
  for (const Point2f& corner : target.corner) {
    if (PointInQuad(corner, area)) return true;
  }
  // Two bars laid crosswise overlap with no corner of either inside the other, so the edges are
  // tried too.
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (SegmentsCross(target.corner[i], target.corner[(i + 1) % 4], area.corner[j], area.corner[(j + 1) % 4],
                        nullptr)) {
        return true;
      }
    }
  }
  return false;
}

bool SegmentsCross(Point2f a, Point2f b, Point2f c, Point2f d, Point2f* at) {
  const double rx = static_cast<double>(b.x) - a.x;
  const double ry = static_cast<double>(b.y) - a.y;
  const double sx = static_cast<double>(d.x) - c.x;
  const double sy = static_cast<double>(d.y) - c.y;
  const double cross = rx * sy - ry * sx;
  if (cross == 0.0) return false;
  const double qx = static_cast<double>(c.x) - a.x;
  const double qy = static_cast<double>(c.y) - a.y;
  // t runs along a-b and u along c-d. For (0, 0)-(10, 10) and (0, 10)-(10, 0) the cross product is
  // -200 and both come to -100 / -200 = 0.5, which puts the crossing at (5, 5).
  const double t = (qx * sy - qy * sx) / cross;
  const double u = (qx * ry - qy * rx) / cross;
  if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0) return false;
  if (at != nullptr) {
    at->x = static_cast<float>(a.x + t * rx);
    at->y = static_cast<float>(a.y + t * ry);
  }
  return true;
}

// Left and top come from corner 0, right from corner 1 and bottom from corner 3, so a turned quad
// gives wrong extents here.
bool BoxesOverlap(const QuadCorners& a, const QuadCorners& b) {
  return !(a.corner[1].x < b.corner[0].x || a.corner[0].x > b.corner[1].x ||
           a.corner[3].y < b.corner[0].y || a.corner[0].y > b.corner[3].y);
}
