/*
 * Checks how items are collected, drawn in or left alone around a heroine standing at (300, 240).
 * Items are built straight into the global lists, then either PickUpItems runs on one list or
 * CollisionPass runs the whole contact step. The results are read from the global player data, the
 * sound requests and what remains in the list.
 */
#include <gtest/gtest.h>

#include "player/player_test_fixture.h"
#include "world/items.h"

namespace {

class PickupTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    for (TaskList** list : {&g_ItemPointList, &g_ItemManaOneList, &g_ItemManaTenList, &g_ItemArcanaList,
                            &g_ItemArcanaPieceList}) {
      MakeRoom<Item>(list, 8);
    }
    task_ = PlaceHeroine(1, 300, 240);  // hit box 299.5..300.5 x 239.5..240.5
  }
  // A scattered item 10 x 10 px whose centre is at (x, y).
  Item* ItemAt(TaskList* list, float x, float y, float value) {
    // Built in place in a slot taken from the list, so the list holds the item and the tests do
    // not delete it themselves.
    return ::new (list->Take()) Item(x, y, list, value, 5.0f, 5.0f, 0, 0);
  }
  PlayerTask* task_ = nullptr;
};

TEST_F(PickupTest, APointItemAddsItsWholePoints) {
  ItemAt(g_ItemPointList, 300, 240, 12.9f);
  task_->CollisionPass();
  EXPECT_EQ(g_PlayerDate.pendingPoints, 12);
  EXPECT_TRUE(g_ItemPointList->Empty());
  EXPECT_EQ(g_SoundRequest[14], 1);
}

// The first item would bring the gauge to 105 and is cut to 100; the second adds nothing, yet it
// is still used up.
TEST_F(PickupTest, ManaFillsTheSpecialGaugeUpToAHundred) {
  g_PlayerDate.arsMagnaGauge = 95.0f;
  ItemAt(g_ItemManaTenList, 300, 240, 10.0f);
  ItemAt(g_ItemManaTenList, 301, 240, 10.0f);
  task_->PickUpItems(g_ItemManaTenList, 2);
  EXPECT_EQ(g_PlayerDate.arsMagnaGauge, 100.0f);
  EXPECT_TRUE(g_ItemManaTenList->Empty());
}

TEST_F(PickupTest, ACardItemOnlySounds) {
  ItemAt(g_ItemArcanaList, 300, 240, 1.0f);
  task_->PickUpItems(g_ItemArcanaList, 4);
  EXPECT_TRUE(g_ItemArcanaList->Empty());
  EXPECT_EQ(g_SoundRequest[15], 1);
  EXPECT_EQ(g_SoundRequest[14], 0);
  EXPECT_EQ(g_PlayerDate.pendingPoints, 0);
}

TEST_F(PickupTest, ContactNeedsTheItemToSpanTheHitBoxVertically) {
  // Its bottom edge at 240.0 stops half a pixel short of the box's bottom.
  ItemAt(g_ItemPointList, 300, 235, 5.0f);
  task_->PickUpItems(g_ItemPointList, 0);
  EXPECT_EQ(g_PlayerDate.pendingPoints, 0);
  EXPECT_EQ(g_ItemPointList->Count(), 1);
}

TEST_F(PickupTest, TheMagnetReachesThirtyTwoPixels) {
  struct Case {
    float gap;  // from the hit box's right edge to the item's left edge
    int homing;
  };
  // The reach is inclusive: a gap of exactly 32 still draws the item in.
  for (const Case& c : {Case{31.0f, 1}, Case{32.0f, 1}, Case{32.5f, 0}, Case{33.0f, 0}}) {
    Item* item = ItemAt(g_ItemPointList, 300.5f + c.gap + 5.0f, 240, 5.0f);
    task_->PickUpItems(g_ItemPointList, 0);
    EXPECT_EQ(item->homing, c.homing) << c.gap;
    EXPECT_EQ(g_ItemPointList->Count(), 1) << c.gap;
    g_ItemPointList->Clear();
  }
  // Above: the item's bottom edge must come within 32 px of the box's bottom.
  Item* above = ItemAt(g_ItemPointList, 300, 240.5f - 32.0f - 5.0f, 5.0f);
  task_->PickUpItems(g_ItemPointList, 0);
  EXPECT_EQ(above->homing, 1);
  above->quad = BoxAround(300, 240.5f - 33.0f - 5.0f, 5.0f, 5.0f);
  // PickUpItems sets homing but does not clear it, so the mark from the first pass has to be reset
  // by hand.
  above->homing = 0;
  task_->PickUpItems(g_ItemPointList, 0);
  EXPECT_EQ(above->homing, 0);
}

// Goes through CollisionPass, since calling PickUpItems directly would not show whether the timer
// holds the pickup back.
TEST_F(PickupTest, ItemsAreCollectedWhileSheIsInvulnerable) {
  g_PlayerDate.invulnerableTimer = 60;
  ItemAt(g_ItemPointList, 300, 240, 3.0f);
  task_->CollisionPass();
  EXPECT_EQ(g_PlayerDate.pendingPoints, 3);
}

}  // namespace
