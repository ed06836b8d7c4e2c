// Placeholder pictures of the shooting field: the scenery of the six
// stages in three layers, painted so that the pieces of a picture and the
// pictures of a layer join wherever the game lays them side by side; the
// HUD's gauges and frames laid out where the game draws into them; the
// heroine's poses; the field's small pieces (rubble).
#pragma once

#include "tools/asset_table.h"
#include "tools/canvas.h"
#include "tools/text_painter.h"

namespace packtool {

// A background piece (rows of Look::Scenery).
void PaintScenery(Canvas& c, const AssetFile& file);
// The HUD pictures (rows of Look::Hud), by their names.
void PaintHud(Canvas& c, const AssetFile& file, TextPainter& text);
// The heroine's flight, swing, turn and downed pictures (Look::Heroine).
void PaintHeroinePose(Canvas& c, Colour base, const AssetFile& file);
// The swing effect: a crescent slash (Look::Slash).
void PaintSlash(Canvas& c, Colour base, const AssetFile& file);
// A rock fragment (Look::Rubble).
void PaintRubble(Canvas& c, Colour base);

}  // namespace packtool
