#include "stage/tile_layout.h"

#include <gtest/gtest.h>

namespace {

// A layout byte picks picture byte - 1 of the set; bytes naming no picture
// of the set, and indices outside the table, draw nothing.
TEST(TileLayout, BytesOutsideTheSetDrawNothing) {
  TileLayout layout{};
  layout.fill(1);
  layout[3] = 3;
  layout[4] = 4;
  layout[5] = 0;
  layout[6] = -7;
  layout[255] = 2;
  const struct {
    int index, picture;
  } cases[] = {{0, 0}, {3, 2}, {4, -1}, {5, -1}, {6, -1}, {255, 1}, {256, -1}, {259, -1}, {-1, -1}};
  for (const auto& c : cases) EXPECT_EQ(LayoutPicture(layout, c.index, 3), c.picture) << c.index;
  EXPECT_EQ(LayoutByte(layout, 300), 0);
  EXPECT_EQ(LayoutByte(layout, 6), -7);
}

}  // namespace
