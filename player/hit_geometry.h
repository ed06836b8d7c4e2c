// Contact tests shared by the heroine's shot, body, cross-range and item
// passes. Quads have their corners in the order top-left, top-right,
// bottom-right, bottom-left, with y growing downwards.
#pragma once

#include "core/draw_primitives.h"

// A circle of radius r around p touches the quad when one of its edges
// passes closer than r (with the foot of the perpendicular on the edge, or
// an end point within r), or when p lies inside the quad.
bool CircleTouchesQuad(Point2f p, float r, const QuadCorners& quad);

// p lies inside the quad (or on its edges). A quad folded into one point
// holds only that point.
bool PointInQuad(Point2f p, const QuadCorners& quad);

// Some corner of `target` lies inside `area`, or some edge of the one
// crosses some edge of the other. An area lying wholly inside a large
// target does not touch it.
bool QuadTouchesQuad(const QuadCorners& target, const QuadCorners& area);

// Where segment a-b crosses segment c-d (both parameters within 0..1);
// parallel segments never cross.
bool SegmentsCross(Point2f a, Point2f b, Point2f c, Point2f d, Point2f* at);

// The boxes of two upright quads overlap (touching edges count): neither
// lies wholly left, right, above or below the other.
bool BoxesOverlap(const QuadCorners& a, const QuadCorners& b);
