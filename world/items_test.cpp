#include "world/items.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/random.h"
#include "core/renderer.h"
#include "records/arcana_collection.h"
#include "stage/field_effects_fixture.h"

namespace {

class ItemsTest : public FieldEffectsTest {
 protected:
  static Item* First(TaskList* list) { return list->Empty() ? nullptr : static_cast<Item*>(list->First()); }
  static void Frames(TaskList* list, int n) {
    for (int i = 0; i < n; ++i) list->UpdateAll();
  }
  static void Draw(Item* item) {
    DeviceContext none;
    RenderResources resources;
    item->Draw(none, resources);
  }
};

// A scattered item flies toward a point within 100 px (on the screen),
// slowing by 1 a frame, then sinks half a pixel a frame.
TEST_F(ItemsTest, AScatteredItemFliesSlowsDownAndSinks) {
  struct Kind {
    const char* name;
    void (*make)(float, float);
    TaskList** list;
    float half;
  };
  const Kind kinds[] = {
      {"point", [](float x, float y) { MakeItemPoint(x, y, 100, 0); }, &g_ItemPointList, 10.0f},
      {"mana one", [](float x, float y) { MakeItemManaOne(x, y, 1.0f); }, &g_ItemManaOneList, 16.0f},
      {"mana ten", [](float x, float y) { MakeItemManaTen(x, y, 10.0f); }, &g_ItemManaTenList, 16.0f},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      g_EnemyRandom.Seed(seed);
      k.make(300, 200);
      Item* item = First(*k.list);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(g_EnemyRandom.Next(), NextAfter(seed, 5));  // two signs, two distances, the speed
      EXPECT_EQ(item->halfWidth, k.half);
      const float speed = item->scatterSpeed;
      EXPECT_GE(speed, 3.0f);
      EXPECT_LE(speed, 10.0f);
      const float dx = item->dirX;
      const float dy = item->dirY;
      int steps = 0;
      float x = 300.0f, y = 200.0f;
      while (item->settled == 0) {
        x += dx * (speed - static_cast<float>(steps));
        y += dy * (speed - static_cast<float>(steps));
        (*k.list)->UpdateAll();
        ++steps;
        EXPECT_NEAR(item->x, x, 1e-3f);
        EXPECT_NEAR(item->y, y, 1e-3f);
      }
      EXPECT_EQ(steps, static_cast<int>(speed) + 1);
      const float settledY = item->y;
      (*k.list)->UpdateAll();
      EXPECT_EQ(item->y, settledY + 0.5f);
      EXPECT_EQ(item->quad.corner[0].y, item->y - k.half);
      (*k.list)->Clear();
      // In the screen's far corner it never aims out of the screen.
      k.make(639, 479);
      const Item* corner = First(*k.list);
      ASSERT_NE(corner, nullptr);
      EXPECT_LE(corner->dirX, 0.0f);
      EXPECT_LE(corner->dirY, 0.0f);
      (*k.list)->Clear();
    }
  }
}

// Made in the screen's corner and sent further out, an item's flight
// target is clamped onto its own place: with nowhere to fly it keeps no
// direction (never a NaN), waits out its speed and then sinks.
TEST_F(ItemsTest, AnItemWithNowhereToFlyStaysThenSinks) {
  std::uint32_t seed = 1;
  for (;; ++seed) {  // the first seed whose two sign draws are both odd
    Random r;
    r.Seed(seed);
    const std::uint32_t sx = r.Next();
    const std::uint32_t sy = r.Next();
    if ((sx & sy & 1u) != 0) break;
  }
  g_EnemyRandom.Seed(seed);
  MakeItemManaOne(0, 0, 1.0f);
  Item* item = First(g_ItemManaOneList);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->dirX, 0.0f);
  EXPECT_EQ(item->dirY, 0.0f);
  Frames(g_ItemManaOneList, static_cast<int>(item->scatterSpeed) + 1);
  EXPECT_EQ(item->settled, 1);
  EXPECT_EQ(item->x, 0.0f);
  EXPECT_EQ(item->y, 0.0f);
  Frames(g_ItemManaOneList, 1);
  EXPECT_EQ(item->y, 0.5f);
}

// Made homing (an erased bullet's points), an item aims at the heroine at
// once and flies 8 px a frame, aiming again every 21 frames.
TEST_F(ItemsTest, AHomingItemAimsAtOnce) {
  HeroineAt(100, 100);
  MakeItemPoint(400, 500, 10, 1);
  Item* item = First(g_ItemPointList);
  EXPECT_EQ(g_EnemyRandom.Next(), NextAfter(1234, 0));  // no draws
  Frames(g_ItemPointList, 1);
  EXPECT_NEAR(item->x, 400.0f - 8.0f * 0.6f, 1e-4f);
  EXPECT_NEAR(item->y, 500.0f - 8.0f * 0.8f, 1e-4f);
  HeroineAt(item->x + 1000, item->y);
  Frames(g_ItemPointList, 20);  // still on its first aim
  EXPECT_EQ(item->aimTimer, 20);
  const float x = item->x;
  Frames(g_ItemPointList, 1);  // aims again
  EXPECT_GT(item->x, x);
  // On the heroine's hit centre itself it goes (8, 8) a frame.
  g_ItemPointList->Clear();
  HeroineAt(50, 50);
  MakeItemPoint(50, 50, 10, 1);
  item = First(g_ItemPointList);
  Frames(g_ItemPointList, 2);
  EXPECT_EQ(item->x, 66.0f);
  EXPECT_EQ(item->y, 66.0f);
}

// A card falls in at 10 px a frame to a height of 100 to 199, waits while
// its spent scatter runs out, then homes in.
TEST_F(ItemsTest, ACardFallsInThenHomes) {
  HeroineAt(100, 400);
  ASSERT_TRUE(MakeItemArcana(500, -50));
  Item* card = First(g_ItemArcanaList);
  // Its height comes from the eye's generator: a replay that grants no
  // card plays the enemies' draws the same.
  EXPECT_EQ(card->value, static_cast<float>(NextAfter(5678, 0) % 100u + 100u));
  EXPECT_EQ(g_EnemyRandom.Next(), NextAfter(1234, 0));
  const float stop = card->value;
  int falls = 0;
  while (card->dropIn != 0) {
    const float y = card->y;
    Frames(g_ItemArcanaList, 1);
    EXPECT_EQ(card->y, y + 10.0f);
    ++falls;
  }
  EXPECT_EQ(falls, static_cast<int>(std::floor((stop + 50.0f) / 10.0f)) + 1);
  EXPECT_EQ(card->homing, 1);
  const float waitX = card->x;
  const float waitY = card->y;
  Frames(g_ItemArcanaList, 11);
  EXPECT_EQ(card->x, waitX);
  EXPECT_EQ(card->y, waitY);
  Frames(g_ItemArcanaList, 1);
  EXPECT_LT(card->x, waitX);
  // A piece is the same item in its own list.
  ASSERT_TRUE(MakeItemArcanaPiece(500, -50));
  const Item* piece = First(g_ItemArcanaPieceList);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->dropIn, 1);
}

TEST_F(ItemsTest, ItemsLeaveAtTheSidesAndTheBottomButNotAtTheTop) {
  struct Case {
    float x, y;
    bool stays;
  };
  g_TimeStep = 0;  // nothing moves
  for (const Case& c : {Case{839.0f, 100.0f, false}, Case{838.9f, 100.0f, true}, Case{-200.0f, 100.0f, false},
                        Case{100.0f, 529.0f, false}, Case{100.0f, -5000.0f, true}}) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
    g_ItemPointList->Clear();
    MakeItemPoint(c.x, c.y, 10, 1);
    Frames(g_ItemPointList, 1);
    EXPECT_EQ(!g_ItemPointList->Empty(), c.stays);
  }
}

TEST_F(ItemsTest, APointItemGrowsAndCrossFadesWhenTheBeatLevelRises) {
  g_BeatLevel = 1;
  MakeItemPoint(100, 100, 10, 0);
  auto* point = static_cast<ItemPoint*>(First(g_ItemPointList));
  EXPECT_EQ(point->halfWidth, 10.0f);
  EXPECT_EQ(point->level, 1);
  g_BeatLevel = 2;
  point->StepLook();
  EXPECT_EQ(point->crossFade, 1);
  EXPECT_EQ(point->oldLevel, 1);
  EXPECT_EQ(point->newLevel, 2);
  for (int i = 1; i < 100; ++i) point->StepLook();
  EXPECT_NEAR(point->halfWidth, 20.0f, 1e-3f);
  EXPECT_EQ(point->halfHeight, point->halfWidth);
  EXPECT_NEAR(point->oldColour[3], 0.0f, 1e-3f);
  EXPECT_NEAR(point->newColour[3], 1.0f, 1e-3f);
  point->StepLook();
  EXPECT_EQ(point->halfWidth, 20.0f);
  EXPECT_EQ(point->quad.corner[1].x, point->x + 20.0f);
  // Above level 1 new point items are made large.
  MakeItemPoint(0, 0, 10, 0);
  EXPECT_EQ(static_cast<Item*>(g_ItemPointList->First()->next)->halfWidth, 20.0f);
}

// The box the heroine picks it up by grows at quality 2 as at the others;
// only its look (one picture, no cross-fade) differs.
TEST_F(ItemsTest, AtQualityTwoAPointItemGrowsAsAtTheOthers) {
  g_QualityLevel = 2;
  MakeItemPoint(100, 100, 10, 0);
  auto* point = static_cast<ItemPoint*>(First(g_ItemPointList));
  g_BeatLevel = 3;
  for (int i = 0; i < 50; ++i) point->StepLook();
  EXPECT_NEAR(point->halfWidth, 15.0f, 1e-3f);
  EXPECT_EQ(point->crossFade, 1);
  g_QualityLevel = 0;
}

// The card collection's grants drop their items through the field's.
TEST_F(ItemsTest, TheCollectionsGrantsDropCardItems) {
  ServeArcanaDrops();
  ASSERT_NE(g_ArcanaDropSpawner, nullptr);
  EXPECT_TRUE(g_ArcanaDropSpawner(ArcanaDrop::Card, 520, -60));
  EXPECT_TRUE(g_ArcanaDropSpawner(ArcanaDrop::Piece, 540, -70));
  EXPECT_EQ(g_ItemArcanaList->Count(), 1);
  EXPECT_EQ(g_ItemArcanaPieceList->Count(), 1);
  EXPECT_EQ(First(g_ItemArcanaList)->halfWidth, 16.0f);
  while (g_ItemArcanaPieceList->Take() != nullptr) {
  }
  EXPECT_FALSE(g_ArcanaDropSpawner(ArcanaDrop::Piece, 540, -70));
  g_ArcanaDropSpawner = nullptr;
}

}  // namespace
