#include "boss/second_boss_butterfly.h"

#include <gtest/gtest.h>

#include "boss/boss_test_support.h"
#include "core/draw_primitives.h"

namespace {

using namespace boss_test;

class ButterflyTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    g_Stage = 2;
  }
  // Cells of a butterfly of size 1 flying at `degrees`.
  static void Cells(BulletSpec (&cells)[2], float degrees) {
    cells[0] = BulletSpec{};
    cells[1] = BulletSpec{};
    cells[0].size = 1.0f;
    cells[0].speed = 2.0f;
    cells[0].moveShape = {kShapeMeander, 2};
    cells[0].moveTarget = kTargetAngle;
    cells[0].targetX = degrees;
    cells[0].splitTime = 7;
  }
  static ButterflyBullet* Make(BulletSpec (&cells)[2], int texture) {
    cells[0].originX = 300.0f;  // an emitter's cells start where the shot is fired
    cells[0].originY = 200.0f;
    return ::new (ButterflyBullet::PoolTake()) ButterflyBullet(300.0f, 200.0f, cells, 0.0f, texture);
  }
};

TEST_F(ButterflyTest, HeadingsOfTheFlight) {
  struct Case {
    float dx, dy;
    std::int32_t tenths;
  } cases[] = {{1, 0, 3600}, {0, 1, 900}, {-1, 0, 1800}, {0, -1, 2700}, {1, 1, 450}, {3, -3, 3150}, {-2, 2, 1350}};
  for (const Case& c : cases) {
    std::int32_t h = -1;
    ASSERT_TRUE(FlightHeading(c.dx, c.dy, &h));
    EXPECT_EQ(h, c.tenths) << c.dx << "," << c.dy;
  }
  std::int32_t h = -1;
  EXPECT_FALSE(FlightHeading(0.0f, 0.0f, &h));
  EXPECT_EQ(h, -1);
}

// Straight along +x the heading is 3600: its square reads the tables at 0
// and is the square of heading 0.
TEST_F(ButterflyTest, AHeadingOfAWholeTurnTurnsTheSquareLikeNone) {
  QuadCorners turn;
  QuadCorners none;
  RotatedQuadCornersOffset(300.0f, 200.0f, turn, 3600.0f, 0.0f, 32.0f);
  RotatedQuadCornersOffset(300.0f, 200.0f, none, 0.0f, 0.0f, 32.0f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(turn.corner[i].x, none.corner[i].x) << i;
    EXPECT_EQ(turn.corner[i].y, none.corner[i].y) << i;
  }
  BulletSpec cells[2];
  Cells(cells, 0.0f);
  ButterflyBullet* b = Make(cells, 3);
  b->Update();
  b->Update();
  DeviceContext context;
  RenderResources resources;
  b->Draw(context, resources);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(b->corners.corner[i].x - b->x, none.corner[i].x - 300.0f, 1e-4f) << i;
    EXPECT_NEAR(b->corners.corner[i].y - b->y, none.corner[i].y - 200.0f, 1e-4f) << i;
  }
}

TEST_F(ButterflyTest, TheClassValuesAndTheGlowByWhatTheStepStillDoes) {
  BulletSpec cells[2];
  Cells(cells, 180.0f);
  cells[0].size = 0.5f;
  ButterflyBullet* plain = Make(cells, 6);
  EXPECT_EQ(plain->halfWidth, 16.0f);
  EXPECT_EQ(plain->hitHalfHeight, 4.0f);
  EXPECT_EQ(plain->steps[0].kind, kKindButterfly);
  EXPECT_EQ(plain->splitFrame, 7);
  EXPECT_EQ(plain->textureIndex, 6);
  EXPECT_EQ(plain->glowClass, 2);
  EXPECT_EQ(plain->glowRed, 0.0f);
  EXPECT_EQ(plain->glowBlue, 0.5f);
  EXPECT_EQ(plain->glowAlpha, 0.5f);
  EXPECT_EQ(plain->glowStep, 0.01f);
  EXPECT_EQ(PackArgb(plain->spriteRed, plain->spriteGreen, plain->spriteBlue, plain->spriteAlpha), 0xFFCCFFFFu);
  EXPECT_EQ(plain->dirX, -1.0f);
  cells[0].change = 1;
  ButterflyBullet* changing = Make(cells, 0);
  EXPECT_EQ(changing->glowClass, 1);
  EXPECT_EQ(changing->glowRed, 1.0f);
  // At quality 2 the glow is never set up.
  g_QualityLevel = 2;
  ButterflyBullet* plainer = Make(cells, 0);
  EXPECT_EQ(plainer->glowClass, 0);
  EXPECT_EQ(plainer->glowStep, 0.0f);
}

TEST_F(ButterflyTest, TheGlowPulsesTurnsAndFallsToBlue) {
  BulletSpec cells[2];
  Cells(cells, 180.0f);
  cells[0].splitMode = kSplitRemain;
  cells[0].splitRepeat = 1;
  ButterflyBullet* b = Make(cells, 0);
  DeviceContext context;
  RenderResources resources;
  ASSERT_EQ(b->glowClass, 1);
  b->DrawGlow(context, resources);
  EXPECT_FLOAT_EQ(b->glowAlpha, 0.51f);
  EXPECT_FLOAT_EQ(b->glowRed, 1.01f);
  EXPECT_FLOAT_EQ(b->glowBlue, 0.51f);
  EXPECT_EQ(b->glowGreen, 0.0f);
  b->glowAlpha = 0.795f;
  b->DrawGlow(context, resources);
  EXPECT_FLOAT_EQ(b->glowAlpha, 0.805f);
  EXPECT_EQ(b->glowStep, -0.01f);  // turned at its top
  // Time standing still: the colours keep, the turn is still tested.
  g_TimeStep = 0;
  b->DrawGlow(context, resources);
  EXPECT_FLOAT_EQ(b->glowAlpha, 0.805f);
  EXPECT_EQ(b->glowStep, 0.01f);
  g_TimeStep = 1;
  // Its last split spent and no change to come: blue the same frame.
  b->steps[0].splitRepeat = 0;
  b->DrawGlow(context, resources);
  EXPECT_EQ(b->glowClass, 2);
  EXPECT_EQ(b->glowRed, 0.0f);
  // At quality 2 the pass does nothing.
  g_QualityLevel = 2;
  const float alpha = b->glowAlpha;
  b->DrawGlow(context, resources);
  EXPECT_EQ(b->glowAlpha, alpha);
}

TEST_F(ButterflyTest, ABulletThatStoodShowsNoSprite) {
  BulletSpec cells[2];
  Cells(cells, 180.0f);
  ButterflyBullet* b = Make(cells, 0);
  b->prevPos = {b->x, b->y};
  b->corners = RectCorners(1.0f, 2.0f, 3.0f, 4.0f);
  DeviceContext context;
  RenderResources resources;
  b->Draw(context, resources);
  EXPECT_EQ(b->corners.corner[0].x, 1.0f);  // not rebuilt: nothing drawn
}

// From a step: only step 0 of a changing bullet makes one (its picture
// drawn from the enemies' generator); a butterfly made from step 1 keeps
// its class tag in step 0 and its split frame from step 1.
TEST_F(ButterflyTest, ButterfliesMadeFromASteps) {
  BulletSpec steps[2];
  Cells(steps, 90.0f);
  steps[0].kind = kKindButterfly;
  steps[0].originX = 50.0f;
  steps[0].originY = 60.0f;
  steps[1] = steps[0];
  steps[1].splitTime = 11;
  BulletSpec::Fire(steps, 1);
  EXPECT_EQ(g_ButterflyBulletList->Count(), 0);
  Random probe;
  probe.Seed(1);
  BulletSpec::Fire(steps, 0);
  ASSERT_EQ(g_ButterflyBulletList->Count(), 1);
  const auto* fired = static_cast<ButterflyBullet*>(g_ButterflyBulletList->First());
  EXPECT_EQ(fired->textureIndex, static_cast<int>(probe.Next() & 7u));
  EXPECT_EQ(fired->x, 50.0f);
  EXPECT_EQ(fired->y, 60.0f);
  steps[1].kind = 0;
  ButterflyBullet* second = ButterflyBullet::FromSpec(steps, 1, 5);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->step, 1);
  EXPECT_EQ(second->steps[0].kind, kKindButterfly);
  EXPECT_EQ(second->splitFrame, 11);
  EXPECT_EQ(second->textureIndex, 5);
}

}  // namespace
