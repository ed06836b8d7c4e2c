// The stage background: three parallax layers (far, middle, near), each a
// short chain of picture tiles. A tile shows one piece of the picture its
// layer's layout byte names; when it has scrolled out it places its
// successor after the newest tile of its layer, with the next layout index,
// and ends, so a layer runs through its layout table like a film strip.
// Every stage has its own rules: left scrolling, stage 2's speed schedule,
// stage 5 scrolling down with a pulsing glow, stage 6 along a path the
// stage timeline steers; end pictures stop the scroll for the boss.
#pragma once

#include "world/stage_calls.h"  // TileSpeedX, TileSpeedY

#include "core/draw_primitives.h"
#include "core/task_list.h"
#include "world/task_pools.h"
#include "stage/tile_layout.h"

namespace plat {
class Texture;
}

// The side of the newest stage-6 middle tile on which the next one is
// placed: 0 right, 1 below, 2 above.
extern int g_MiddleSpawnSide;

class FarBackGround : public Move {
 public:
  TASK_POOL_HELPERS(g_FarBackGroundList)
  FarBackGround(float px, float py, float speedXIn, float speedYIn, int layoutIndexIn, int pieceIn);
  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;
  // The tile drawn moved by (64 - a + c, 64 - b + c); the tile stays.
  void DrawOffset(DeviceContext& device, RenderResources& resources, float a, float b, float c) const;

  QuadCorners corners{};
  float speedX = 0.0f;  // scroll per update
  float speedY = 0.0f;
  int layoutIndex = 0;
  int piece = 0;
  float red = 1.0f, green = 1.0f, blue = 1.0f, alpha = 1.0f;
};

class MiddleBackGround : public Move {
 public:
  TASK_POOL_HELPERS(g_MiddleBackGroundList)
  MiddleBackGround(float px, float py, float speedXIn, float speedYIn, int layoutIndexIn, int pieceIn,
                   float glowAlpha, float glowStepIn);
  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;
  void DrawOffset(DeviceContext& device, RenderResources& resources, float a, float b, float c) const;

  QuadCorners corners{};
  int piece = 0;
  float glowRed = 0.0f, glowGreen = 0.0f, glowBlue = 0.0f, glowAlpha = 0.0f;  // stage 5
  int leaving = 0;  // stage 6
  float speedX = 0.0f;
  float speedY = 0.0f;
  int layoutIndex = 0;
  float glowStep = 0.0f;  // stage 5
};

class NearBackGround : public Move {
 public:
  TASK_POOL_HELPERS(g_NearBackGroundList)
  NearBackGround(float px, float py, float speedXIn, float speedYIn, int layoutIndexIn, int pieceIn,
                 float alphaIn, float alphaStepIn);
  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;
  // Shows picture 10 of the middle set with the tile's piece.
  void DrawOffset(DeviceContext& device, RenderResources& resources, float a, float b, float c) const;

  QuadCorners corners{};
  int layoutIndex = 0;
  int piece = 0;
  float red = 1.0f, green = 1.0f, blue = 1.0f, alpha = 1.0f;
  float alphaStep = 0.0f;  // stage 6
  float speedX = 0.0f;
  float speedY = 0.0f;
};

// --- Makers on a slot of the layer's pool; nothing when it is full.
void MakeFarBackGround(float x, float y, float speedX, float speedY, int layoutIndex, int piece);
void MakeMiddleBackGround(float x, float y, float speedX, float speedY, int layoutIndex, int piece,
                          float glow, float glowStep);
void MakeNearBackGround(float x, float y, float speedX, float speedY, int layoutIndex, int piece,
                        float alpha, float alphaStep);

// --- A tile of any layer (told apart by its list): TileSpeedX and
// TileSpeedY in world/stage_calls.h.
void SetTileSpeed(Task* tile, float x, float y);
// The tile's layout index (a dummy for another object).
int& TileLayoutIndex(Task* tile);
// The stage-6 path: the scroll direction of a middle tile.
void SetMiddleTileDirection(Task* tile, float x, float y);

// --- What every layer shares.
// The k-th tile of a layer counted from the oldest (k from 1); the newest
// one when the layer holds fewer; null for an empty layer.
Task* NthTile(TaskList* layer, int k);
// Edges of a tile's box.
inline float RightEdge(const QuadCorners& c) { return c.corner[2].x; }
inline float LeftEdge(const QuadCorners& c) { return c.corner[0].x; }
inline float TopEdge(const QuadCorners& c) { return c.corner[1].y; }
inline float BottomEdge(const QuadCorners& c) { return c.corner[2].y; }
// The upright box x +- halfWidth, y +- halfHeight (TL, TR, BR, BL).
void SetTileBox(QuadCorners& c, float x, float y, float halfWidth, float halfHeight);
// Moves the position and the corners by (-sx, -sy).
void ScrollTile(float& x, float& y, QuadCorners& c, float sx, float sy);

enum class TileLayer { Far, Middle, Near };
// Picture `picture` (from 0), piece `piece` of a layer's set of g_Stage, or
// false when the stage loads no such picture: the tile then draws nothing.
bool TilePicture(TileLayer layer, int picture, int piece, plat::Texture*& out);
// The corners of any tile (an empty box at 0 for null or another object).
const QuadCorners& TileBox(Task* tile);
// A tile's picture drawn moved by (64 - a + c, 64 - b + c) in opaque white
// through g_QuadCorners (the bosses draw the scenery around themselves).
void DrawTileMoved(DeviceContext& device, RenderResources& resources, plat::Texture* texture,
                   const QuadCorners& corners, float a, float b, float c);

// --- Stage 2's speed schedules: the speed x after one stepped update at
// stage frame `frame`.
float Stage2FarSpeed(float speed, int frame);
float Stage2MiddleSpeed(float speed, int frame);
float Stage2NearSpeed(float speed, int frame);
