// How many pixels a list of triangles covers on a target, each triangle
// counted on its own (overdraw adds up): the fill a frame asks of the
// renderer, for benchmarks that weigh a frame by its pixels.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/graphics_device.h"

namespace plat {

// The area of each triangle (three vertices a triangle, in target pixels)
// within the target's width x height, summed. Culling is not applied:
// every triangle counts.
double FilledArea(const std::vector<Vertex>& triangles, int width, int height);
// The same for `count` vertices from `first` (a part of a frame's list).
double FilledArea(const Vertex* first, std::size_t count, int width, int height);

}  // namespace plat
