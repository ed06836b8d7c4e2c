/*
 * Turns layout bytes into picture numbers: with three pictures, byte 3 gives 2 and byte 4 gives
 * -1.
 */
#include "stage/tile_layout.h"

int LayoutByte(const TileLayout& layout, int index) {
  if (index < 0 || index >= static_cast<int>(layout.size())) return 0;
  return layout[static_cast<std::size_t>(index)];
}

int LayoutPicture(const TileLayout& layout, int index, int pictureCount) {
  const int picture = LayoutByte(layout, index) - 1;
  if (picture < 0 || picture >= pictureCount) return -1;
  return picture;
}
