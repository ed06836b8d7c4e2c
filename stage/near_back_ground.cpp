/*
 * Scrolls and draws the near background layer, with its movement, tile widths and blending chosen
 * by g_Stage. A tile that leaves the field places a successor against the third tile of the list,
 * further on in the layout, and returns 0 to end itself. The layer shares its stop signals with
 * the middle layer: g_ScrollActive in most stages, g_MidBossKills in stage 2. g_Stage must be set
 * before a tile is made, since the constructor sizes the box by it.
 */
#include "boss/fifth_boss.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "records/save_data.h"
#include "world/player_date.h"
#include "stage/background_tiles.h"
#include "world/stage_state.h"

namespace {

int NearByte(int index) { return LayoutByte(g_NearLayout, index); }

}  // namespace

NearBackGround::NearBackGround(float px, float py, float speedXIn, float speedYIn, int layoutIndexIn, int pieceIn,
                               float alphaIn, float alphaStepIn)
    : Move(g_NearBackGroundList, px, py) {
  // These are half sizes: 256 gives a tile 512 wide, 128 one 256 wide.
  float halfWidth = 256.0f;
  if (g_Stage >= 1 && g_Stage <= 4) {
    halfWidth = pieceIn == 2 ? 128.0f : 256.0f;
  } else if (g_Stage == 5) {
    halfWidth = pieceIn != 0 ? 128.0f : 256.0f;
  }
  SetTileBox(corners, x, y, halfWidth, 256.0f);
  // Only stage 6 takes the alpha arguments; elsewhere the values passed in are ignored.
  if (g_Stage == 6) {
    alpha = alphaIn;
    alphaStep = alphaStepIn;
  }
  speedX = speedXIn;
  speedY = speedYIn;
  layoutIndex = layoutIndexIn;
  piece = pieceIn;
}

int NearBackGround::Update() {
  const bool scrolls = g_ScrollActive != 0 && g_TimeStep != 0;
  auto successorAfterThird = [this]() {
    // The gap is the new tile's half width, so its left edge meets the third tile's right edge.
    // With that edge at 1200, piece 0 is centred at 1456 and piece 2 at 1328.
    const float gap = piece == 2 ? 128.0f : 256.0f;
    MakeNearBackGround(RightEdge(TileBox(NthTile(g_NearBackGroundList, 3))) + gap, y, speedX, speedY,
                       layoutIndex + 1, piece, 0.5f, 0.005f);
    return 0;
  };

  switch (g_Stage) {
    case 1:
    case 4:
      if (scrolls) ScrollTile(x, y, corners, speedX, speedY);
      return RightEdge(corners) < 0.0f ? successorAfterThird() : 1;
    case 2:
      // Stage 2 stops on g_MidBossKills reaching 10, which the middle layer sets once its end
      // picture is in place.
      if (g_TimeStep != 0 && g_MidBossKills < 10) ScrollTile(x, y, corners, speedX, speedY);
      if (RightEdge(corners) < 0.0f) return successorAfterThird();
      // Worked out after the move, so the new speed counts from the next update.
      if (g_TimeStep != 0) speedX = Stage2NearSpeed(speedX, g_StageFrame);
      return 1;
    case 3:
      if (scrolls) ScrollTile(x, y, corners, speedX, speedY);
      // Here the near layer itself ends the stage's scroll, when the last piece of the end picture
      // has come in to 666. Returning before the exit test keeps the end tiles and stops them from
      // making successors.
      if (NearByte(layoutIndex) == 5) {
        if (RightEdge(corners) < 666.0f && piece == 2) g_ScrollActive = 0;
        return 1;
      }
      return RightEdge(corners) < 0.0f ? successorAfterThird() : 1;
    case 5:
      if (scrolls) ScrollTile(x, y, corners, speedX, speedY);
      // This stage scrolls downwards, so the successor goes on top: with the third tile's top edge
      // at -900 its centre is at -1156 and its lower edge at -900.
      if (TopEdge(corners) > 512.0f) {
        MakeNearBackGround(x, TopEdge(TileBox(NthTile(g_NearBackGroundList, 3))) - 256.0f, speedX, speedY,
                           layoutIndex + 2, piece, 0.5f, 0.005f);
        return 0;
      }
      return 1;
    case 6:
      if (scrolls) ScrollTile(x, y, corners, speedX, speedY);
      if (RightEdge(corners) < 0.0f) {
        // The current alpha and step are handed on, so the pulse continues in the successor
        // without a jump.
        MakeNearBackGround(RightEdge(TileBox(NthTile(g_NearBackGroundList, 3))) + 256.0f, y, speedX, speedY,
                           layoutIndex + 1, piece, alpha, alphaStep);
        return 0;
      }
      // The pulse runs between 0 and 0.5 even while the scroll stands. Testing the step's sign as
      // well turns it only when it is heading out of that range.
      alpha += alphaStep;
      if (alpha >= 0.5f && alphaStep > 0.0f) {
        alpha = 0.5f;
        alphaStep = -alphaStep;
      } else if (alpha < 0.0f && alphaStep < 0.0f) {
        alpha = 0.0f;
        alphaStep = -alphaStep;
      }
      return 1;
    default:
      return 1;
  }
}

void NearBackGround::Draw(DeviceContext& device, RenderResources& resources) {
  plat::GraphicsDevice* d = device.Get();
  plat::Texture* texture = nullptr;
  // Layout bytes count pictures from 1, TilePicture from 0.
  const int picture = NearByte(layoutIndex) - 1;
  switch (g_Stage) {
    case 1:
    case 4:
      // Fades as the heroine goes down: 0.75 at the top, 0.25 at the bottom.
      alpha = 0.75f - g_PlayerDate.hitCentre[1] / 960.0f;
      break;
    case 5:
      // From layout index 26 on, stage 5 shows picture 10 of the middle set in place of the near
      // layer's own, and draws nothing if that picture is not found.
      if (layoutIndex >= 26) {
        if (TilePicture(TileLayer::Middle, 10, piece, texture)) {
          DrawQuad(d, resources.sharedQuad, texture, corners, PackArgb(red, green, blue, alpha), 1);
        }
        return;
      }
      break;
    case 6:
      if (TilePicture(TileLayer::Near, picture, piece, texture)) {
        // Stage 6 adds its light to the scene, then restores the usual blend for later draws.
        d->SetDestBlend(plat::Blend::One);
        DrawQuad(d, resources.sharedQuad, texture, corners, PackArgb(red, green, blue, alpha), 1);
        d->SetDestBlend(plat::Blend::InvSrcAlpha);
      }
      return;
    default:
      break;
  }
  if (TilePicture(TileLayer::Near, picture, piece, texture)) {
    DrawQuad(d, resources.sharedQuad, texture, corners, PackArgb(red, green, blue, alpha), 1);
  }
}

void NearBackGround::DrawOffset(DeviceContext& device, RenderResources& resources, float a, float b,
                                float c) const {
  plat::Texture* texture = nullptr;
  // Uses the same middle picture as Draw does from index 26 on, but for every tile, whatever its
  // layout index.
  if (TilePicture(TileLayer::Middle, 10, piece, texture)) DrawTileMoved(device, resources, texture, corners, a, b, c);
}

void DrawNearLayerOffset(DeviceContext& device, RenderResources& resources, float a, float b, float c) {
  if (g_NearBackGroundList == nullptr) return;
  for (Task* t = g_NearBackGroundList->First(); t != g_NearBackGroundList->ActiveSentinel(); t = t->next) {
    static_cast<const NearBackGround*>(t)->DrawOffset(device, resources, a, b, c);
  }
}
