#include "enemy/lance.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/renderer.h"
#include "enemy/bullet_test_pools.h"

namespace {

class LanceTest : public BulletPoolsTest {
 protected:
  void SetUp() override {
    BulletPoolsTest::SetUp();
    Make(lances_, g_LanceList, sizeof(Lance), 4);
    g_TimeStep = 1;
  }
  void TearDown() override {
    g_LanceList->Clear();
    g_LanceList = nullptr;
    BulletPoolsTest::TearDown();
  }
  // A spear of size 1 flying along +x from (100, 200).
  static Lance* Spear(float speed, float acceleration) {
    BulletSpec cells[2];
    cells[0].size = 1.0f;
    cells[0].speed = speed;
    cells[0].acceleration = acceleration;
    cells[0].moveShape = {kShapeMeander, 2};  // straight on
  cells[0].moveTarget = kTargetAngle;
    cells[0].targetX = 0.0f;
    cells[0].originX = 100.0f;
    cells[0].originY = 200.0f;
    return MakeLance(100.0f, 200.0f, cells, 0.0f);
  }
  // One frame as stage 6 runs it: the list update, the move, the play
  // step's emergence, the draw.
  void Frame(Lance& l) {
    l.Update();
    l.MoveLance();
    StepLanceEmergences();
    l.DrawTrail(context_, resources_);
  }
  DeviceContext context_;  // no device: the draw reads only
  RenderResources resources_;
  std::unique_ptr<TaskList> lances_;
};

TEST_F(LanceTest, TheSpearWaitsHalfBehindItsCircleWithItsSpeedHeld) {
  Lance* l = Spear(2.0f, 0.5f);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->lanceAngle, 1800.0f);
  EXPECT_EQ(l->halfWidth, 128.0f);
  EXPECT_EQ(l->hitHalfHeight, 4.0f);
  EXPECT_EQ(l->steps[0].kind, 7);
  EXPECT_EQ(l->steps[0].originX, -28.0f);
  EXPECT_EQ(l->steps[0].speed, 0.0f);
  EXPECT_EQ(l->savedSpeed, 2.0f);
  EXPECT_EQ(l->savedAcceleration, 0.5f);
  EXPECT_EQ(l->outlinePoints.corner[2].x, -28.0f);
  EXPECT_EQ(l->portalX, 100.0f);
  EXPECT_EQ(l->lanceState, Lance::kEmerging);
  // The circle opens over 96 calls, counting even while the game stands.
  g_TimeStep = 0;
  for (int f = 1; f < 96; ++f) Frame(*l);
  EXPECT_EQ(l->portalState, Lance::kOpening);
  EXPECT_EQ(l->x, -28.0f);
  Frame(*l);
  EXPECT_EQ(l->portalState, Lance::kOpen);
  EXPECT_EQ(l->steps[0].speed, 2.0f);
  EXPECT_NEAR(l->portalHalfHeight, 128.0f, 1e-3);
  EXPECT_EQ(l->portalHalfWidth, l->portalHalfHeight / 2.0f);
}

TEST_F(LanceTest, TheStripGrowsColumnByColumnAndTheOutlineStaysOnIt) {
  Lance* l = Spear(4.0f, 0.0f);
  ASSERT_NE(l, nullptr);
  for (int f = 0; f < 96; ++f) Frame(*l);
  ASSERT_EQ(l->portalState, Lance::kOpen);
  const float segment = 256.0f / 21.0f;
  EXPECT_EQ(l->segmentLength, segment);
  int lastN = -1;
  while (l->lanceState == Lance::kEmerging) {
    Frame(*l);
    const int n = l->ColumnsOut();
    ASSERT_GE(n, lastN);
    lastN = n;
    if (l->lanceState != Lance::kEmerging) break;
    // T0, Tn, B(n+1), B1, columns held to 0..20.
    const int top = Lance::StripColumn(n);
    const int bottom = Lance::StripColumn(n + 1);
    EXPECT_EQ(l->outlinePoints.corner[0].x, l->StripTop(0).x);
    EXPECT_EQ(l->outlinePoints.corner[1].x, l->StripTop(top).x);
    EXPECT_EQ(l->outlinePoints.corner[2].x, l->StripBottom(bottom).x);
    EXPECT_EQ(l->outlinePoints.corner[3].x, l->StripBottom(1).x);
    EXPECT_LE(bottom, 20);
  }
  EXPECT_GE(lastN, 21);
  EXPECT_EQ(l->lanceState, Lance::kOut);
  EXPECT_EQ(l->portalState, Lance::kClosing);
  // The column 20 outline (its third point would be column 21) stays on
  // the strip's last column.
  l->travelled = 20.5f * segment;
  l->lanceState = Lance::kEmerging;
  l->portalState = Lance::kOpen;
  // The draw moves nothing of it: the heroine is hurt by the outline, so a
  // frame not drawn is the same game.
  const QuadCorners outline = l->outlinePoints;
  l->DrawTrail(context_, resources_);
  EXPECT_EQ(l->outlinePoints.corner[2].x, outline.corner[2].x);
  l->StepEmergence();
  EXPECT_EQ(l->outlinePoints.corner[2].x, l->StripBottom(20).x);
  EXPECT_EQ(l->outlinePoints.corner[1].x, l->StripTop(20).x);
}

TEST_F(LanceTest, TheCircleClosesInSixteenAndOnlyAFreeSpearLeaves) {
  Lance* l = Spear(0.0f, 0.0f);
  ASSERT_NE(l, nullptr);
  // With no speed it never comes out: the open circle times out.
  for (int f = 0; f < 96 + 2000; ++f) Frame(*l);
  EXPECT_EQ(l->portalState, Lance::kClosing);
  EXPECT_EQ(l->lanceState, Lance::kEmerging);
  l->x = 2000.0f;  // far off, but not yet free
  for (int f = 0; f < 15; ++f) EXPECT_EQ(l->MoveLance(), 1);
  EXPECT_EQ(l->portalState, Lance::kClosing);
  EXPECT_EQ(l->MoveLance(), 1);
  EXPECT_EQ(l->portalState, Lance::kClosed);
  EXPECT_EQ(l->lanceState, Lance::kFree);
  EXPECT_EQ(l->MoveLance(), 0);
}

TEST_F(LanceTest, TheHeadLiesAheadOfTheCentre) {
  Lance* l = Spear(1.0f, 0.0f);
  ASSERT_NE(l, nullptr);
  l->Update();
  l->MoveLance();
  // Flying along +x from the centre (-28, 200).
  EXPECT_NEAR(l->headPoints.corner[2].x, -28.0f + 110.0f, 1e-3);
  EXPECT_NEAR(l->headPoints.corner[2].y, 200.0f, 1e-3);
  EXPECT_NEAR(l->headPoints.corner[0].x, -28.0f + 38.0f, 1e-3);
  EXPECT_NEAR(l->headPoints.corner[0].y, 225.0f, 1e-3);
}

}  // namespace
