/*
 * Scrolls the tiles of the far background and keeps their row supplied. A tile that has left the
 * screen usually makes its own successor, placed against another tile of g_FarBackGroundList, and
 * then returns 0 from Update to be removed; 1 keeps it. The layout index, passed on through the
 * successors, selects a byte of g_FarLayout, which decides the picture and, in stage 6, the width
 * too.
 */
#include "core/globals.h"
#include "core/renderer.h"
#include "records/save_data.h"
#include "stage/background_tiles.h"
#include "world/stage_state.h"

namespace {

int FarByte(int index) { return LayoutByte(g_FarLayout, index); }

}  // namespace

FarBackGround::FarBackGround(float px, float py, float speedXIn, float speedYIn, int layoutIndexIn, int pieceIn)
    : Move(g_FarBackGroundList, px, py),
      speedX(speedXIn),
      speedY(speedYIn),
      layoutIndex(layoutIndexIn),
      piece(pieceIn) {
  float halfWidth = 0.0f;
  // The width must agree with the gaps used in Update, where a successor's centre is set from an
  // edge. In stages 1 to 4 piece 2 is 256 wide and the others 512.
  if (g_Stage >= 1 && g_Stage <= 4) {
    halfWidth = piece == 2 ? 128.0f : 256.0f;
  } else if (g_Stage == 5) {
    halfWidth = piece == 0 ? 256.0f : 128.0f;
  } else if (g_Stage == 6) {
    halfWidth = FarByte(layoutIndex) == 4 ? 128.0f : 256.0f;
  } else {
    return;  // no box outside the six stages
  }
  SetTileBox(corners, x, y, halfWidth, 256.0f);
}

int FarBackGround::Update() {
  const bool scrolls = g_ScrollActive != 0 && g_TimeStep != 0;
  // Stage 6's rule, which stage 5 also runs after its own.
  auto stage6 = [this, scrolls]() {
    if (scrolls) ScrollTile(x, y, corners, speedX, speedY);
    const int b = FarByte(layoutIndex);
    // Tiles with a byte of 2 or less are never replaced here and simply scroll away.
    if (b <= 2 || RightEdge(corners) >= 0.0f) return 1;
    // In stage 6 a gap of 128 is half the width of a byte 4 tile, so it just touches its
    // neighbour. The others are 256 to each side, so 158 makes them overlap it by 98.
    const float gap = b == 4 ? 128.0f : 158.0f;
    MakeFarBackGround(RightEdge(TileBox(NthTile(g_FarBackGroundList, 4))) + gap, y, speedX, speedY, layoutIndex, piece);
    return 0;
  };
  auto replaceAfterThird = [this]() {
    // The gap is half the successor's width: beside a right edge at 700, piece 2 is centred on 828
    // and starts at 700. Measuring from a tile in the list keeps this tile's overshoot out of the
    // spacing.
    const float gap = piece == 2 ? 128.0f : 256.0f;
    MakeFarBackGround(RightEdge(TileBox(NthTile(g_FarBackGroundList, 3))) + gap, y, speedX, speedY, layoutIndex + 1, piece);
    return 0;
  };

  switch (g_Stage) {
    case 1:
    case 3:
    case 4:
      if (scrolls) ScrollTile(x, y, corners, speedX, speedY);
      if (RightEdge(corners) < 0.0f) return replaceAfterThird();
      return 1;
    case 2:
      // The whole far layer goes at frame 9000; the scenery change follows.
      if (g_TimeStep != 0 && g_StageFrame == 9000) return 0;
      // Unlike the other stages, this one ignores g_ScrollActive and stands still from the tenth
      // mid-boss kill on.
      if (g_TimeStep != 0 && g_MidBossKills < 10) ScrollTile(x, y, corners, speedX, speedY);
      if (RightEdge(corners) < 0.0f) return replaceAfterThird();
      // The speed changes after the move, so the new value first counts in the next update.
      if (g_TimeStep != 0) speedX = Stage2FarSpeed(speedX, g_StageFrame);
      return 1;
    case 5:
      if (scrolls) ScrollTile(x, y, corners, speedX, speedY);
      if (TopEdge(corners) > 512.0f) {
        // This stage also scrolls downwards. 256 is half the height, so above a top edge at -100
        // the new centre is -356 and its lower edge meets that tile.
        MakeFarBackGround(x, TopEdge(TileBox(NthTile(g_FarBackGroundList, 3))) - 256.0f, speedX, speedY, layoutIndex + 2,
                          piece);
        return 0;
      }
      // While scrolling is on, this calls ScrollTile a second time in the same update.
      return stage6();
    case 6:
      return stage6();
    default:
      return 1;
  }
}

void FarBackGround::Draw(DeviceContext& device, RenderResources& resources) {
  plat::Texture* texture = nullptr;
  // Layout bytes number the pictures from 1, the picture lookup from 0. With no picture for the
  // byte, nothing is drawn.
  if (!TilePicture(TileLayer::Far, FarByte(layoutIndex) - 1, piece, texture)) return;
  DrawQuad(device.Get(), resources.sharedQuad, texture, corners, PackArgb(red, green, blue, alpha), 1);
}

void FarBackGround::DrawOffset(DeviceContext& device, RenderResources& resources, float a, float b, float c) const {
  plat::Texture* texture = nullptr;
  if (TilePicture(TileLayer::Far, FarByte(layoutIndex) - 1, piece, texture)) {
    DrawTileMoved(device, resources, texture, corners, a, b, c);
  }
}
