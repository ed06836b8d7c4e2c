// The background layouts of ./system/stage.bin as the tiles read them. The
// file is outside input: any byte may stand anywhere, and a layer may run
// past the end of its table.
#pragma once

#include <array>
#include <cstdint>

#include "records/save_data.h"

using TileLayout = std::array<std::int8_t, kLayoutSize>;

// The byte at a tile's layout index; an index outside the table reads 0.
int LayoutByte(const TileLayout& layout, int index);
// The picture (from 0) that the byte at the index selects from a set of
// `pictureCount` pictures, or -1 when it names none of them: such a tile
// draws nothing.
int LayoutPicture(const TileLayout& layout, int index, int pictureCount);
