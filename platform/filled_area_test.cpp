/*
 * Checks FilledArea on a 640 x 480 target with quads inside, across and outside its edges, then
 * with overdraw and a tilted shape.
 */
#include "platform/filled_area.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Two triangles of the quad from (x0, y0) to (x1, y1), corners on pixel
// centres as the game gives them.
void Quad(std::vector<plat::Vertex>& out, float x0, float y0, float x1, float y1) {
  const plat::Vertex a{x0, y0, 0, 1, 0, 0, 0}, b{x1, y0, 0, 1, 0, 0, 0}, c{x1, y1, 0, 1, 0, 0, 0},
      d{x0, y1, 0, 1, 0, 0, 0};
  // Splits the quad along the diagonal b-d; both triangles turn the same way.
  for (const plat::Vertex& v : {a, b, d, b, c, d}) out.push_back(v);
}

TEST(FilledAreaTest, QuadsAreCutToTheTargetAndOverdrawAddsUp) {
  // The target spans -0.5 to 639.5 and -0.5 to 479.5. The quad off the left edge keeps -0.5 to
  // 7.5, which is 8 x 16; the one at the corner keeps 630 to 639.5 by 470 to 479.5, which is 9.5 x
  // 9.5.
  struct Case {
    const char* what;
    float x0, y0, x1, y1;
    double area;
  } cases[] = {
      {"inside", 10, 10, 26, 26, 256},
      {"the whole target", -0.5f, -0.5f, 639.5f, 479.5f, 640.0 * 480.0},
      {"a 1024 square over the whole target", -200, -300, 824, 724, 640.0 * 480.0},
      {"half off the left edge", -8.5f, 0, 7.5f, 16, 8 * 16},
      {"past the bottom right corner", 630, 470, 700, 500, 9.5 * 9.5},
      {"wholly outside", 700, 10, 800, 90, 0},
  };
  for (const Case& c : cases) {
    std::vector<plat::Vertex> triangles;
    Quad(triangles, c.x0, c.y0, c.x1, c.y1);
    EXPECT_NEAR(plat::FilledArea(triangles, 640, 480), c.area, 1e-6) << c.what;
  }
  // Drawn twice, counted twice; a tilted square keeps its area.
  std::vector<plat::Vertex> twice;
  Quad(twice, 10, 10, 26, 26);
  Quad(twice, 10, 10, 26, 26);
  EXPECT_DOUBLE_EQ(plat::FilledArea(twice, 640, 480), 512);
  // Both diagonals are 20 long, so the area is 20 * 20 / 2 = 200.
  const std::vector<plat::Vertex> diamond = {{100, 90, 0, 1, 0, 0, 0}, {110, 100, 0, 1, 0, 0, 0},
                                             {100, 110, 0, 1, 0, 0, 0}, {100, 90, 0, 1, 0, 0, 0},
                                             {100, 110, 0, 1, 0, 0, 0}, {90, 100, 0, 1, 0, 0, 0}};
  EXPECT_DOUBLE_EQ(plat::FilledArea(diamond, 640, 480), 200);
}

}  // namespace
