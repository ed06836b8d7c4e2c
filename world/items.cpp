/*
 * Makes, moves and draws the items that the heroine picks up. A maker takes a pool slot and
 * constructs the item there, which links it into its list; Item::Update then moves it by the state
 * in dropIn, homing and settled. A scattered item slows until it settles, and a homing one flies
 * only once it is settled too. The quad is derived from position and half sizes, so each change of
 * these is followed by PlaceBox. Point items also have StepLook, which alters their box and
 * picture.
 */
#include "world/items.h"

#include <algorithm>
#include <new>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/renderer.h"
#include "records/arcana_collection.h"
#include "world/player_date.h"
#include "world/effects.h"
#include "world/stage_state.h"

namespace {

constexpr float kHomingSpeed = 8.0f;
constexpr float kManaHalfSize = 16.0f;
constexpr float kCardHalfSize = 16.0f;

}  // namespace

Item::Item(float px, float py, TaskList* owner, float amount, float halfW, float halfH, int homingFlag,
           int dropInFlag)
    : Move(owner, px, py), homing(homingFlag), value(amount), halfWidth(halfW), halfHeight(halfH), dropIn(dropInFlag) {
  if (dropIn != 0) {
    // Cards and pieces fall only where the collection grants them, which a
    // replay need not do: their one draw is the eye's, from g_Random.
    value = static_cast<float>(g_Random.Next() % 100u + 100u);
  } else if (homing == 0) {
    // Each draw is a statement of its own, which fixes their order: sign x, sign y, distance x,
    // distance y, speed. Reordering them would change replays.
    const float sx = (g_EnemyRandom.Next() & 1u) != 0 ? -1.0f : 1.0f;
    const float sy = (g_EnemyRandom.Next() & 1u) != 0 ? -1.0f : 1.0f;
    // Only the direction to this point is used, not its distance. The clamp keeps the aim on the
    // 640 by 480 screen.
    const float tx = std::clamp(x + sx * static_cast<float>(g_EnemyRandom.Next() % 100u), 0.0f, 639.0f);
    const float ty = std::clamp(y + sy * static_cast<float>(g_EnemyRandom.Next() % 100u), 0.0f, 479.0f);
    // With no distance to fly the item stays where it is (direction 0).
    UnitVector(static_cast<double>(tx) - x, static_cast<double>(ty) - y, dirX, dirY);
    settled = 0;
    // A speed of 3 to 10 that drops by 1 a step: from 3 the item moves 3+2+1+0 = 6 pixels and
    // settles on the fourth step.
    scatterSpeed = static_cast<float>((g_EnemyRandom.Next() & 7u) + 3u);
  } else {
    // Made homing: it aims at the heroine on its first update.
    settled = 1;
  }
  PlaceBox();
}

void Item::PlaceBox() { quad = BoxAround(x, y, halfWidth, halfHeight); }

// Gives 0 once the item is past the left, right or bottom bound, else 1. With a time step of 0
// nothing moves, but the state checks still run.
int Item::Update() {
  const bool step = g_TimeStep != 0;
  if (dropIn != 0) {
    if (step) {
      y += scatterSpeed;
      PlaceBox();
    }
    if (y > value) {
      // settled is still 0 here, so the item first goes through the scatter branch with direction
      // 0: it hangs for 11 steps while scatterSpeed runs from 10 below 0, and then flies to the
      // heroine.
      homing = 1;
      aimTimer = 20;
      dropIn = 0;
    }
  } else if (homing != 0 && settled != 0) {
    // The timer starts at 20, so the first homing update aims. With a time step of 1 it aims again
    // every 21st update and flies straight in between.
    if (aimTimer == 20) {
      aimTimer = 0;
      if (!UnitVector(static_cast<double>(g_PlayerDate.hitCentre[0]) - x,
                      static_cast<double>(g_PlayerDate.hitCentre[1]) - y, dirX, dirY)) {
        dirX = dirY = 1.0f;  // on her centre: off at (8, 8) a frame
      }
    } else {
      aimTimer += g_TimeStep;
    }
    if (step) {
      x += dirX * kHomingSpeed;
      y += dirY * kHomingSpeed;
      PlaceBox();
    }
  } else if (step) {
    if (settled != 0) {
      y += 0.5f;
    } else {
      x += dirX * scatterSpeed;
      y += dirY * scatterSpeed;
      scatterSpeed -= 1.0f;
      if (scatterSpeed < 0.0f) settled = 1;
    }
    PlaceBox();
  }
  // No bound at the top: items above the screen stay.
  if (x >= 839.0f || x <= -200.0f || y >= 529.0f) return 0;
  return 1;
}

// Taking the current level as the one shown means no fade starts until the level changes. As a
// float, points are exact up to 16777216.
ItemPoint::ItemPoint(float px, float py, float size, std::uint32_t points, int homingFlag)
    : Item(px, py, g_ItemPointList, static_cast<float>(points), size, size, homingFlag, 0), level(g_BeatLevel) {}

void ItemPoint::StepLook() {
  // At every quality level, quality 2 only showing the box in the current
  // level's picture: the box is what the heroine picks the item up by, and
  // a replay does not hold the quality.
  const int current = g_BeatLevel;
  // A change during a fade starts over, with the level shown last as the opaque old picture.
  if (current != level) {
    oldColour[0] = oldColour[1] = oldColour[2] = oldColour[3] = 1.0f;
    oldLevel = level;
    newColour[0] = newColour[1] = newColour[2] = 1.0f;
    newColour[3] = 0.0f;
    crossFade = 1;
    newLevel = current;
    level = current;
  }
  // Nothing here sets crossFade back to 0; after the fade the steps below just stay at their
  // limits.
  if (crossFade != 1) return;
  // The same sizes as PointItemSize, reached by 0.1 a call: about 100 calls from 10 to 20, as long
  // as the fade takes at 0.01.
  if (newLevel >= 2) {
    if (halfWidth < 20.0f) halfWidth = std::min(halfWidth + 0.1f, 20.0f);
  } else if (halfWidth > 10.0f) {
    halfWidth = std::max(halfWidth - 0.1f, 10.0f);
  }
  halfHeight = halfWidth;
  PlaceBox();
  if (oldColour[3] > 0.0f) oldColour[3] = std::max(oldColour[3] - 0.01f, 0.0f);
  if (newColour[3] < 1.0f) newColour[3] = std::min(newColour[3] + 0.01f, 1.0f);
}

void StepPointItemLooks() {
  if (g_ItemPointList != nullptr) g_ItemPointList->CallAll(&ItemPoint::StepLook);
}

void ItemPoint::Draw(DeviceContext& device, RenderResources& resources) {
  plat::GraphicsDevice* d = device.Get();
  // A level outside 0 to 3 gives a null texture instead of reading past the table.
  auto picture = [](int l) { return l >= 0 && l < 4 ? g_PointTextures[l] : nullptr; };
  if (g_QualityLevel == 2 || crossFade != 1) {
    DrawQuad(d, resources.sharedQuad, picture(g_BeatLevel), quad, 0xFFFFFFFFu, 1);
    return;
  }
  // The old picture goes first, so the new one appears over it.
  DrawQuad(d, resources.sharedQuad, picture(oldLevel), quad,
           PackArgb(oldColour[0], oldColour[1], oldColour[2], oldColour[3]), 1);
  DrawQuad(d, resources.sharedQuad, picture(newLevel), quad,
           PackArgb(newColour[0], newColour[1], newColour[2], newColour[3]), 1);
}

void ItemArcana::Draw(DeviceContext& device, RenderResources& resources) {
  DrawQuad(device.Get(), resources.sharedQuad, g_ArcanaBTexture, quad, 0xFFFFFFFFu, 1);
}

void ItemArcanaPiece::Draw(DeviceContext& device, RenderResources& resources) {
  DrawQuad(device.Get(), resources.sharedQuad, g_ArcanaATexture, quad, 0xFFFFFFFFu, 1);
}

void ItemManaOne::Draw(DeviceContext& device, RenderResources& resources) {
  DrawQuad(device.Get(), resources.sharedQuad, g_ManaATexture, quad, 0xFFFFFFFFu, 1);
}

void ItemManaTen::Draw(DeviceContext& device, RenderResources& resources) {
  DrawQuad(device.Get(), resources.sharedQuad, g_ManaBTexture, quad, 0xFFFFFFFFu, 1);
}

// Must agree with the limits in StepLook, or new items would differ in size from those already
// grown.
float PointItemSize() { return g_BeatLevel > 1 ? 20.0f : 10.0f; }

// False without a list or a free slot. No item is constructed then, so no random draws are taken
// either.
bool MakeItemPoint(float x, float y, std::uint32_t points, int homing) {
  if (g_ItemPointList == nullptr) return false;
  void* slot = ItemPoint::PoolTake();
  if (slot == nullptr) return false;
  new (slot) ItemPoint(x, y, PointItemSize(), points, homing);
  return true;
}

bool MakeItemManaOne(float x, float y, float value) {
  if (g_ItemManaOneList == nullptr) return false;
  void* slot = ItemManaOne::PoolTake();
  if (slot == nullptr) return false;
  // Both flags 0: the mana scatters and takes its five draws from g_EnemyRandom.
  new (slot) ItemManaOne(x, y, value, kManaHalfSize, 0, 0);
  return true;
}

bool MakeItemManaTen(float x, float y, float value) {
  if (g_ItemManaTenList == nullptr) return false;
  void* slot = ItemManaTen::PoolTake();
  if (slot == nullptr) return false;
  new (slot) ItemManaTen(x, y, value, kManaHalfSize, 0, 0);
  return true;
}

bool MakeItemArcana(float x, float y) {
  if (g_ItemArcanaList == nullptr) return false;
  void* slot = ItemArcana::PoolTake();
  if (slot == nullptr) return false;
  // The last 1 makes it a drop-in item, whose constructor replaces the value 1.0f with the height
  // it falls to.
  new (slot) ItemArcana(x, y, 1.0f, kCardHalfSize, 0, 1);
  return true;
}

bool MakeItemArcanaPiece(float x, float y) {
  if (g_ItemArcanaPieceList == nullptr) return false;
  void* slot = ItemArcanaPiece::PoolTake();
  if (slot == nullptr) return false;
  new (slot) ItemArcanaPiece(x, y, 1.0f, kCardHalfSize, 0, 1);
  return true;
}

namespace {

// Every kind other than Card gives a piece.
bool DropArcana(ArcanaDrop kind, float x, float y) {
  return kind == ArcanaDrop::Card ? MakeItemArcana(x, y) : MakeItemArcanaPiece(x, y);
}

}  // namespace

// Calling this again only stores the same pointer.
void ServeArcanaDrops() { g_ArcanaDropSpawner = DropArcana; }
