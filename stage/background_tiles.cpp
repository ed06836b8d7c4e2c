/*
 * Finds, draws, creates and retunes the background tiles that scroll across the field, and
 * computes stage 2's speed changes. A tile reaches most of these helpers as a plain Task, and its
 * list pointer is compared with the three layer lists before it is cast to its class. The makers
 * build tiles in pool slots, while the schedules are pure functions of the current speed and the
 * stage frame, so they depend on being called once per stepped update.
 */
#include "stage/background_tiles.h"

#include <new>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/renderer.h"

int g_MiddleSpawnSide = 0;

// --- Shared rules.

Task* NthTile(TaskList* layer, int k) {
  // Past this check First() is a real tile, so the walk can stop at the last tile by looking one
  // link ahead for the sentinel. With three tiles, k = 2 takes one step, k = 9 stops on the third,
  // and k of 1 or less gives the oldest.
  if (layer == nullptr || layer->Empty()) return nullptr;
  Task* sentinel = layer->ActiveSentinel();
  Task* tile = layer->First();
  for (int i = 1; i < k && tile->next != sentinel; ++i) tile = tile->next;
  return tile;
}

void SetTileBox(QuadCorners& c, float x, float y, float halfWidth, float halfHeight) {
  c = RectCorners(x - halfWidth, x + halfWidth, y - halfHeight, y + halfHeight);
}

// Subtraction makes a positive speed move the tile left or up, and a negative one right or down.
// Position and corners must shift together because edge tests read the corners: with sx = 1, x 256
// becomes 255 and a right edge of 512 becomes 511.
void ScrollTile(float& x, float& y, QuadCorners& c, float sx, float sy) {
  x -= sx;
  y -= sy;
  for (Point2f& p : c.corner) {
    p.x -= sx;
    p.y -= sy;
  }
}

bool TilePicture(TileLayer layer, int picture, int piece, plat::Texture*& out) {
  const BackgroundSetSize size = BackgroundSetSizeOf(g_Stage);
  int count = 0;
  switch (layer) {
    case TileLayer::Far:
      count = size.far;
      break;
    case TileLayer::Middle:
      count = size.middle;
      break;
    case TileLayer::Near:
      count = size.near;
      break;
  }
  // Both indices are checked while still signed, since a negative value cast to size_t would
  // become a huge index. On failure `out` keeps its old value, so callers must test the result
  // first.
  if (picture < 0 || picture >= count || piece < 0 || piece >= size.pieces) return false;
  const auto p = static_cast<std::size_t>(picture);
  const auto q = static_cast<std::size_t>(piece);
  switch (layer) {
    case TileLayer::Far:
      out = g_FarBackGroundTextures[p][q];
      break;
    case TileLayer::Middle:
      out = g_MiddleBackGroundTextures[p][q];
      break;
    case TileLayer::Near:
      out = g_NearBackGroundTextures[p][q];
      break;
  }
  return true;
}

const QuadCorners& TileBox(Task* tile) {
  static const QuadCorners none{};
  if (tile == nullptr) return none;
  if (tile->list == g_FarBackGroundList) return static_cast<FarBackGround*>(tile)->corners;
  if (tile->list == g_MiddleBackGroundList) return static_cast<MiddleBackGround*>(tile)->corners;
  if (tile->list == g_NearBackGroundList) return static_cast<NearBackGround*>(tile)->corners;
  return none;
}

void DrawTileMoved(DeviceContext& device, RenderResources& resources, plat::Texture* texture,
                   const QuadCorners& corners, float a, float b, float c) {
  // Works on a copy in the shared global, so the tile's own box stays put but the previous
  // contents of g_QuadCorners are lost. For a = 100, b = 50, c = 0 the picture shifts by (-36,
  // 14).
  g_QuadCorners = corners;
  for (Point2f& p : g_QuadCorners.corner) {
    p.x += 64.0f - a + c;
    p.y += 64.0f - b + c;
  }
  DrawQuad(device.Get(), resources.sharedQuad, texture, g_QuadCorners, 0xFFFFFFFFu, 1);
}

// --- Makers and accessors.

// The makers pass over a pool that does not exist (before the game's set-up).
void MakeFarBackGround(float x, float y, float speedX, float speedY, int layoutIndex, int piece) {
  if (g_FarBackGroundList == nullptr) return;
  // Placement new builds the tile inside the pool's slot, so the storage stays the pool's.
  if (void* slot = FarBackGround::PoolTake()) new (slot) FarBackGround(x, y, speedX, speedY, layoutIndex, piece);
}

void MakeMiddleBackGround(float x, float y, float speedX, float speedY, int layoutIndex, int piece,
                          float glow, float glowStep) {
  if (g_MiddleBackGroundList == nullptr) return;
  if (void* slot = MiddleBackGround::PoolTake()) {
    new (slot) MiddleBackGround(x, y, speedX, speedY, layoutIndex, piece, glow, glowStep);
  }
}

void MakeNearBackGround(float x, float y, float speedX, float speedY, int layoutIndex, int piece,
                        float alpha, float alphaStep) {
  if (g_NearBackGroundList == nullptr) return;
  if (void* slot = NearBackGround::PoolTake()) {
    new (slot) NearBackGround(x, y, speedX, speedY, layoutIndex, piece, alpha, alphaStep);
  }
}

namespace {

// Calls f with the tile cast to its real class, so one generic lambda serves all three layers. The
// result type must be the same for each class; null or a foreign task yields that type's zero
// value, such as 0.0f or a null pointer.
template <class F>
auto WithTile(Task* tile, F&& f) {
  if (tile != nullptr && tile->list == g_FarBackGroundList) return f(*static_cast<FarBackGround*>(tile));
  if (tile != nullptr && tile->list == g_MiddleBackGroundList) return f(*static_cast<MiddleBackGround*>(tile));
  if (tile != nullptr && tile->list == g_NearBackGroundList) return f(*static_cast<NearBackGround*>(tile));
  return decltype(f(*static_cast<FarBackGround*>(tile))){};
}

}  // namespace

float TileSpeedX(Task* tile) {
  return WithTile(tile, [](auto& t) { return t.speedX; });
}

float TileSpeedY(Task* tile) {
  return WithTile(tile, [](auto& t) { return t.speedY; });
}

void SetTileSpeed(Task* tile, float x, float y) {
  WithTile(tile, [x, y](auto& t) {
    t.speedX = x;
    t.speedY = y;
    // The dummy result gives WithTile's fallback a value to build.
    return 0;
  });
}

int& TileLayoutIndex(Task* tile) {
  static int none = 0;
  int* index = WithTile(tile, [](auto& t) { return &t.layoutIndex; });
  if (index == nullptr) {
    // Cleared on every miss, so a value written through the dummy earlier is never read back.
    none = 0;
    return none;
  }
  return *index;
}

void SetMiddleTileDirection(Task* tile, float x, float y) {
  if (tile != nullptr && tile->list == g_MiddleBackGroundList) SetTileSpeed(tile, x, y);
}

// --- Stage 2's schedules.

float Stage2FarSpeed(float speed, int frame) {
  float target = 0.0f;
  if (frame <= 2700) {
    target = 2.0f;
  } else if (frame <= 5750) {
    target = 3.0f;
  } else if (frame <= 6750) {
    target = 4.0f;
  } else {
    return speed;
  }
  return speed < target ? speed + 0.001f : speed;
}

namespace {

// One row of the middle and near schedules: below `limit` the speed grows
// by `step`; a negative step shrinks it while it is above the limit.
float ScheduleStep(float speed, float step, float limit) {
  // The limit is tested before stepping, so the speed may overshoot by less than one step: 3.1990
  // with step 0.0016 becomes 3.2006 and then holds.
  if (step > 0.0f) return speed < limit ? speed + step : speed;
  return speed > limit ? speed + step : speed;
}

}  // namespace

float Stage2MiddleSpeed(float speed, int frame) {
  if (frame <= 2700) return ScheduleStep(speed, 0.0016f, 3.2f);
  if (frame <= 5750) return ScheduleStep(speed, 0.0032f, 6.4f);
  if (frame <= 9150) return ScheduleStep(speed, 0.0032f, 9.6f);
  // Braking from 9.6 to 2.0 takes about 380 updates, well inside this 1000-frame window.
  if (frame <= 10150) return ScheduleStep(speed, -0.02f, 2.0f);
  return speed;
}

float Stage2NearSpeed(float speed, int frame) {
  if (frame <= 2700) return ScheduleStep(speed, 0.0032f, 6.4f);
  if (frame <= 5750) return ScheduleStep(speed, 0.0064f, 12.8f);
  if (frame <= 9150) return ScheduleStep(speed, 0.0064f, 18.2f);
  if (frame <= 10150) return ScheduleStep(speed, -0.04f, 4.0f);
  return speed;
}
