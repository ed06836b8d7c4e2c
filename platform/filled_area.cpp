#include "platform/filled_area.h"

#include <cmath>

namespace plat {

namespace {

struct Point {
  double x, y;
};

// Keeps the part of `in` (a convex polygon) on the side of one edge where
// side(p) >= 0, cutting the edges that cross it.
template <class Side>
int ClipAgainst(const Point* in, int n, Point* out, Side side) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const Point& a = in[i];
    const Point& b = in[(i + 1) % n];
    const double sa = side(a);
    const double sb = side(b);
    if (sa >= 0) out[m++] = a;
    if ((sa >= 0) != (sb >= 0)) {
      const double t = sa / (sa - sb);
      out[m++] = Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    }
  }
  return m;
}

}  // namespace

double FilledArea(const std::vector<Vertex>& triangles, int width, int height) {
  return FilledArea(triangles.data(), triangles.size(), width, height);
}

double FilledArea(const Vertex* triangles, std::size_t count, int width, int height) {
  // Pixel i covers [i - 0.5, i + 0.5) around its centre.
  const double left = -0.5, top = -0.5;
  const double right = width - 0.5, bottom = height - 0.5;
  double total = 0;
  for (std::size_t t = 0; t + 2 < count; t += 3) {
    // A triangle cut by four edges has at most seven corners.
    Point a[8], b[8];
    for (int k = 0; k < 3; ++k) a[k] = Point{triangles[t + k].x, triangles[t + k].y};
    int n = 3;
    n = ClipAgainst(a, n, b, [&](Point p) { return p.x - left; });
    n = ClipAgainst(b, n, a, [&](Point p) { return right - p.x; });
    n = ClipAgainst(a, n, b, [&](Point p) { return p.y - top; });
    n = ClipAgainst(b, n, a, [&](Point p) { return bottom - p.y; });
    double twice = 0;
    for (int i = 0; i < n; ++i) twice += a[i].x * a[(i + 1) % n].y - a[(i + 1) % n].x * a[i].y;
    total += std::fabs(twice) / 2;
  }
  return total;
}

}  // namespace plat
