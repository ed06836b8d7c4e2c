/*
 * Drifts tinted tiles over the field and fades them in and out with g_ArsMagnaTimer. The
 * constructor sets the tint by kind, Update moves the box and the alpha, and Draw adds the picture
 * to what is already on the screen. A tile past the top makes its own replacement through
 * MakeMagicBackGround and then ends itself by returning 0.
 */
#include "stage/magic_back_ground.h"

#include <new>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "stage/background_tiles.h"
#include "world/stage_state.h"

MagicBackGround::MagicBackGround(float px, float py, int kindIn, int columnIn, int directionXIn, int directionYIn,
                                 float speedIn)
    : Move(g_MagicBackGroundList, px, py),
      kind(kindIn),
      directionX(directionXIn),
      directionY(directionYIn),
      speed(speedIn),
      column(columnIn) {
  SetTileBox(corners, x, y, 64.0f, 64.0f);
  if (kind == 1) {
    red = 0.8f;
    blue = 0.2f;
  } else if (kind == 2) {
    red = 0.4f;
    blue = 0.8f;
  } else if (kind == 3) {
    red = green = blue = 0.8f;
  }
  // Starts unseen, so a replacement tile fades in anew instead of taking over the alpha of the one
  // that left.
  alpha = 0.0f;
}

int MagicBackGround::Update() {
  // The fade runs paused or not; below 0 it draws as 0.
  const int t = g_ArsMagnaTimer;
  // From 50 to 100 the alpha holds. Above 100 it climbs to about 0.5 in 50 updates, while kind 3
  // needs 150 updates to reach 0.3.
  if (kind == 1 || kind == 2) {
    if (t > 100 && alpha < 0.5f) {
      alpha += 0.01f;
    } else if (t < 50) {
      alpha -= 0.01f;
    }
  } else if (kind == 3) {
    if (t > 100 && alpha < 0.3f) {
      alpha += 0.002f;
    } else if (t < 50) {
      alpha -= 0.004f;
    }
  }
  if (g_TimeStep != 0) {
    x += static_cast<float>(directionX) * speed;
    y += static_cast<float>(directionY) * speed;
    SetTileBox(corners, x, y, 64.0f, 64.0f);
  }
  // The box reaches 64 below y, so at -80 its lower edge is at -16 and the tile is wholly out of
  // view.
  if (y < -80.0f) {
    // Back in its column where the column's first tile was laid out.
    const float nx = directionX == 1 ? 128.0f * static_cast<float>(column) - 576.0f
                                     : 128.0f * static_cast<float>(column) + 64.0f;
    const float ny = directionY == 1 ? -80.0f : 560.0f;
    // The replacement asks for a slot while this tile still holds its own, so the pool needs a
    // spare one or the column loses a tile.
    MakeMagicBackGround(nx, ny, kind, column, directionX, directionY, speed);
    return 0;
  }
  return 1;
}

void MagicBackGround::Draw(DeviceContext& device, RenderResources& resources) {
  plat::Texture* texture = nullptr;
  if (kind == 1 || kind == 2) {
    texture = g_ArsMagnaBgTexture;
  } else if (kind == 3) {
    texture = g_ShotCircleTexture;
  } else {
    return;
  }
  plat::GraphicsDevice* d = device.Get();
  // With One as destination blend the tile only brightens what lies under it. InvSrcAlpha is put
  // back afterwards for the draws that follow.
  d->SetDestBlend(plat::Blend::One);
  DrawQuad(d, resources.sharedQuad, texture, corners, PackArgb(red, green, blue, alpha), 1);
  d->SetDestBlend(plat::Blend::InvSrcAlpha);
}

void MakeMagicBackGround(float x, float y, int kind, int column, int directionX, int directionY, float speed) {
  if (g_MagicBackGroundList == nullptr) return;
  if (void* slot = MagicBackGround::PoolTake()) {
    new (slot) MagicBackGround(x, y, kind, column, directionX, directionY, speed);
  }
}
