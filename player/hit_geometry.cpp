#include "player/hit_geometry.h"

#include <cmath>

bool CircleTouchesQuad(Point2f p, float r, const QuadCorners& quad) {
  const double radius = r;
  bool inside = true;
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
      if ((wx * ex + wy * ey) * (vx * ex + vy * ey) <= 0.0) return true;
      if (std::sqrt(vx * vx + vy * vy) < radius) return true;
      if (std::sqrt(wx * wx + wy * wy) < radius) return true;
    }
    if (length > 0.0) collapsed = false;
    if (vx * ey - ex * vy > 0.0) inside = false;
  }
  // A quad folded into a single point has no inside: only that point can
  // be reached (every cross product would be 0 and put p "inside").
  if (collapsed) {
    const double dx = static_cast<double>(p.x) - quad.corner[0].x;
    const double dy = static_cast<double>(p.y) - quad.corner[0].y;
    return std::sqrt(dx * dx + dy * dy) < radius || (dx == 0.0 && dy == 0.0);
  }
  return inside;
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
  const double t = (qx * sy - qy * sx) / cross;
  const double u = (qx * ry - qy * rx) / cross;
  if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0) return false;
  if (at != nullptr) {
    at->x = static_cast<float>(a.x + t * rx);
    at->y = static_cast<float>(a.y + t * ry);
  }
  return true;
}

bool BoxesOverlap(const QuadCorners& a, const QuadCorners& b) {
  return !(a.corner[1].x < b.corner[0].x || a.corner[0].x > b.corner[1].x ||
           a.corner[3].y < b.corner[0].y || a.corner[0].y > b.corner[3].y);
}
