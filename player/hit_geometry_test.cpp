/*
 * Checks the contact tests on small quads whose distances can be worked out by hand. The circle
 * cases mostly come in pairs with a radius just above and just below the true distance, so a
 * changed comparison or a lost corner test shows up. Further cases pin down what happens at shared
 * edges, with quads folded into a point, and when the two quads of QuadTouchesQuad swap roles.
 */
#include "player/hit_geometry.h"

#include <gtest/gtest.h>

namespace {

// Takes left, top, right, bottom and reorders them, since RectCorners wants left, right, top,
// bottom.
QuadCorners Box(float left, float top, float right, float bottom) {
  return RectCorners(left, right, top, bottom);
}

// The edge comparison is strict, so a circle exactly its radius away misses, while a centre on the
// edge still counts through the inside test. From (203, 153) the corner (200, 150) is sqrt(18) =
// 4.24 away, between the radii 4.2 and 4.3. The point (205, 100) is 0 from the top edge's line but
// 5 from its end, so 4.9 falls short.
TEST(CircleTouchesQuadTest, EdgesCornersAndInside) {
  const QuadCorners q = Box(100, 100, 200, 150);
  struct Case {
    const char* name;
    Point2f p;
    float r;
    bool touches;
  };
  const Case cases[] = {
      {"inside, radius 0", {150, 125}, 0.0f, true},
      {"on the edge, radius 0", {200, 125}, 0.0f, true},
      {"just outside, radius 0", {200.01f, 125}, 0.0f, false},
      {"left edge, 5 away, radius 5.01", {95, 125}, 5.01f, true},
      {"left edge, exactly the radius away", {95, 125}, 5.0f, false},
      {"below the bottom edge", {150, 154}, 4.5f, true},
      {"above the top edge", {150, 96}, 3.9f, false},
      // Near a corner: the distance to the corner decides.
      {"beyond a corner, within reach", {203, 153}, 4.3f, true},
      {"beyond a corner, out of reach", {203, 153}, 4.2f, false},
      {"on the edge's line past its end", {205, 100}, 4.9f, false},
      {"on the edge's line, reaching the corner", {204, 100}, 4.1f, true},
  };
  for (const Case& c : cases) EXPECT_EQ(CircleTouchesQuad(c.p, c.r, q), c.touches) << c.name;
}

TEST(CircleTouchesQuadTest, ATurnedQuadAndACollapsedOne) {
  QuadCorners diamond;
  diamond.corner[0] = {0, -10};
  diamond.corner[1] = {10, 0};
  diamond.corner[2] = {0, 10};
  diamond.corner[3] = {-10, 0};
  // No edge is within 0.1 of the centre, so only the inside test can find this one.
  EXPECT_TRUE(CircleTouchesQuad({0, 0}, 0.1f, diamond));
  EXPECT_TRUE(CircleTouchesQuad({6, 6}, 1.5f, diamond));   // 1.41 from the edge
  EXPECT_FALSE(CircleTouchesQuad({6, 6}, 1.4f, diamond));
  EXPECT_FALSE(CircleTouchesQuad({9, 9}, 1.0f, diamond));
  // A quad folded into one point (an object whose quad is not built yet,
  // or has no size) is reached only within the radius of that point.
  const QuadCorners point = Box(50, 50, 50, 50);
  EXPECT_TRUE(CircleTouchesQuad({50, 50}, 0.0f, point));
  EXPECT_TRUE(CircleTouchesQuad({50.4f, 50}, 0.5f, point));
  EXPECT_FALSE(CircleTouchesQuad({0, 0}, 0.5f, point));
  // An unbuilt quad sits at the origin; without the separate handling of folded quads it would be
  // touched from anywhere on the screen.
  EXPECT_FALSE(CircleTouchesQuad({320, 240}, 0.5f, Box(0, 0, 0, 0)));
}

TEST(SegmentsCrossTest, CrossingsIncludeTheirEnds) {
  Point2f at;
  EXPECT_TRUE(SegmentsCross({0, 0}, {10, 10}, {0, 10}, {10, 0}, &at));
  EXPECT_FLOAT_EQ(at.x, 5.0f);
  EXPECT_FLOAT_EQ(at.y, 5.0f);
  // The crossing is at the very end of the first segment, t = 1; moving the second segment to x =
  // 10.1 makes t 1.01 and the crossing is lost.
  EXPECT_TRUE(SegmentsCross({0, 0}, {10, 0}, {10, -5}, {10, 5}, &at));  // end on the other
  EXPECT_FALSE(SegmentsCross({0, 0}, {10, 0}, {10.1f, -5}, {10.1f, 5}, &at));
  EXPECT_FALSE(SegmentsCross({0, 0}, {10, 0}, {0, 0}, {10, 0}, &at));  // parallel, even on one line
}

TEST(BoxesOverlapTest, TouchingEdgesOverlap) {
  const QuadCorners a = Box(0, 0, 10, 10);
  // The boxes share only the point (10, 10), which is enough.
  EXPECT_TRUE(BoxesOverlap(a, Box(10, 10, 20, 20)));
  EXPECT_FALSE(BoxesOverlap(a, Box(10.5f, 0, 20, 10)));
  EXPECT_FALSE(BoxesOverlap(a, Box(0, -10, 10, -0.5f)));
  EXPECT_TRUE(BoxesOverlap(a, Box(2, 2, 3, 3)));
}

}  // namespace

TEST(QuadTouchesQuadTest, ACornerInsideOrCrossingEdgesButNotAnAreaInsideTheTarget) {
  const QuadCorners area = RectCorners(100, 200, 100, 150);
  struct Case {
    const char* what;
    QuadCorners target;
    bool touches;
  };
  // The second case is a tall bar through the area, found by its edges alone. In the third the
  // target's left side lies on the area's right side at x = 200, and points on an edge count as
  // inside. The last case and the check after the loop show that the order of the arguments
  // matters.
  const Case cases[] = {
      {"a corner inside", RectCorners(190, 260, 140, 170), true},
      {"edges cross, no corner inside", RectCorners(150, 160, 50, 250), true},
      {"touching edges", RectCorners(200, 240, 120, 130), true},
      {"apart", RectCorners(201, 240, 120, 130), false},
      {"the area wholly inside the target", RectCorners(0, 400, 0, 400), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(QuadTouchesQuad(c.target, area), c.touches);
  }
  // A target wholly inside the area touches it.
  EXPECT_TRUE(QuadTouchesQuad(RectCorners(120, 130, 110, 120), area));
}

TEST(PointInQuadTest, EdgesCountAndAFoldedQuadHoldsOnlyItsPoint) {
  const QuadCorners q = RectCorners(0, 10, 0, 10);
  EXPECT_TRUE(PointInQuad({5, 5}, q));
  EXPECT_TRUE(PointInQuad({10, 10}, q));
  EXPECT_FALSE(PointInQuad({10.5f, 5}, q));
  const QuadCorners point = RectCorners(3, 3, 4, 4);
  EXPECT_TRUE(PointInQuad({3, 4}, point));
  // The sign test alone would let this point through, since each edge of the folded quad has
  // length 0.
  EXPECT_FALSE(PointInQuad({5, 5}, point));
}
