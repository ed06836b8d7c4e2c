// Items in the field: points and mana dropped by destroyed enemies, points
// from erased bullets, and the cards and card pieces that fall in from
// above. One update moves them all: a short scatter flight that slows
// down, then a slow fall, or a homing flight to the heroine once she has
// drawn it in (or when it was made homing). The point item also grows or
// shrinks and cross-fades its picture with the Beat level.
//
// Random draws (g_EnemyRandom, replays depend on them): a scattered item
// takes five in its constructor (two signs, two distances, its speed), a
// homing item none. A drop-in item (a card or a piece) takes the height it
// falls to from g_Random: it only shows a grant.
#pragma once

#include <cstdint>

#include "core/draw_primitives.h"
#include "core/task_list.h"
#include "world/task_pools.h"

class Item : public Move {
 public:
  // Links into `owner`; `value` is the points or gauge amount the pickup
  // grants (for a drop-in item, replaced by the height it falls to).
  Item(float px, float py, TaskList* owner, float value, float halfWidth, float halfHeight, int homing,
       int dropIn);
  int Update() override;

  QuadCorners quad{};  // the box (x +- halfWidth, y +- halfHeight)
  float scatterSpeed = 10.0f;
  std::int32_t homing = 0;
  float value = 0.0f;
  std::int32_t aimTimer = 20;
  float dirX = 0.0f;
  float dirY = 0.0f;
  std::int32_t settled = 0;
  float halfWidth = 0.0f;
  float halfHeight = 0.0f;
  std::int32_t dropIn = 0;

 protected:
  void PlaceBox();
};

class ItemPoint : public Item {
 public:
  TASK_POOL_HELPERS(g_ItemPointList)
  ItemPoint(float px, float py, float size, std::uint32_t points, int homingFlag);
  // The cross-fade to a new Beat level's picture, with the box growing to
  // the picture's size (the box the heroine picks it up by), stepped with
  // the world for the frame's draw to show.
  void StepLook();
  void Draw(DeviceContext& device, RenderResources& resources) override;

  float oldColour[4] = {};
  float newColour[4] = {};
  std::int32_t crossFade = 0;  // 1 once the shown level has changed
  std::int32_t oldLevel = 0;
  std::int32_t newLevel = 0;
  std::int32_t level = 0;      // the Beat level shown
};

// Every point item's StepLook, after the world's update.
void StepPointItemLooks();

class ItemArcana : public Item {
 public:
  TASK_POOL_HELPERS(g_ItemArcanaList)
  ItemArcana(float px, float py, float value, float half, int homingFlag, int dropInFlag)
      : Item(px, py, g_ItemArcanaList, value, half, half, homingFlag, dropInFlag) {}
  void Draw(DeviceContext& device, RenderResources& resources) override;
};

class ItemArcanaPiece : public Item {
 public:
  TASK_POOL_HELPERS(g_ItemArcanaPieceList)
  ItemArcanaPiece(float px, float py, float value, float half, int homingFlag, int dropInFlag)
      : Item(px, py, g_ItemArcanaPieceList, value, half, half, homingFlag, dropInFlag) {}
  void Draw(DeviceContext& device, RenderResources& resources) override;
};

class ItemManaOne : public Item {
 public:
  TASK_POOL_HELPERS(g_ItemManaOneList)
  ItemManaOne(float px, float py, float value, float half, int homingFlag, int dropInFlag)
      : Item(px, py, g_ItemManaOneList, value, half, half, homingFlag, dropInFlag) {}
  void Draw(DeviceContext& device, RenderResources& resources) override;
};

class ItemManaTen : public Item {
 public:
  TASK_POOL_HELPERS(g_ItemManaTenList)
  ItemManaTen(float px, float py, float value, float half, int homingFlag, int dropInFlag)
      : Item(px, py, g_ItemManaTenList, value, half, half, homingFlag, dropInFlag) {}
  void Draw(DeviceContext& device, RenderResources& resources) override;
};

// Each maker takes a slot of its pool and makes nothing when none is free
// (then it gives false).
// A point item of `points`, half size 20 above Beat level 1, else 10.
bool MakeItemPoint(float x, float y, std::uint32_t points, int homing);
// Scattered mana of half size 16.
bool MakeItemManaOne(float x, float y, float value);
bool MakeItemManaTen(float x, float y, float value);
// A card (worth one card) or a card piece falling in from (x, y): value 1,
// half size 16. False when the pool is full.
bool MakeItemArcana(float x, float y);
bool MakeItemArcanaPiece(float x, float y);
// The half size of a point item at the current Beat level.
float PointItemSize();
// Card grants of the collection drop their items through these.
void ServeArcanaDrops();
