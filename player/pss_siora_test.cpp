/*
 * Drives single ribbons by hand, one Update or HitTest at a time, and compares the curve, the
 * trail, the vertices and the damage with worked values. The first Update sets the curve points
 * and leaves the head on the start, so the helpers spend it before a test moves the ribbon or
 * tries its touch. Damage is read back from the records behind the placed targets, and sounds from
 * a global request array. Ribbons live in a shared pool list, so loops over cases clear it between
 * rounds.
 */
#include "player/pss_siora.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <utility>

#include "core/renderer.h"
#include "platform/golden_frame.h"
#include "player/sub_shot_test_fixture.h"

namespace {

class RibbonTest : public SubShotFixture {
 protected:
  // The base SetUp comes first because it creates the pool that is cleared here. Her row, y = 240,
  // is what the expected curve ends are measured from.
  void SetUp() override {
    SubShotFixture::SetUp();
    PlaceHeroine(1, 200.0f, 240.0f);
    g_PSSCircleSioraList->Clear();  // the circles play no part here
  }
  static PSSSiora* Ribbon(float x, float y, float damage, int side) {
    // Built in place in a pool slot, so no test deletes a ribbon; clearing the list ends it.
    return ::new (PSSSiora::PoolTake()) PSSSiora(x, y, damage, side);
  }
  // A ribbon already on its way along a straight line from `from` through
  // `to` (control points a third and two thirds of the way).
  static PSSSiora* StraightRibbon(Point2f from, Point2f to) {
    PSSSiora* r = Ribbon(from.x, from.y, 100.0f, 1);
    // This update must come before the points are set, since it lays out a curve of its own and
    // would overwrite them.
    r->Update();
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    // With the control points at the thirds, the cubic reduces to from + t * (to - from), so the
    // head keeps to the line. From x = 300 to 1100 they fall at about 566.7 and 833.3.
    r->control1 = {from.x + dx / 3.0f, from.y + dy / 3.0f};
    r->control2 = {from.x + 2.0f * dx / 3.0f, from.y + 2.0f * dy / 3.0f};
    r->endPoint = to;
    return r;
  }
};

TEST_F(RibbonTest, TheFirstUpdateLaysTheCurveOutBySideAndFacing) {
  struct Case {
    int side;
    int facing;
    Point2f start, end, control1, control2;
  };
  // With her row at 240, the ends lie at 240 + 50 = 290 and 240 - 50 = 190. The x steps from the
  // start are 150, 300 and 800, added or subtracted: 200 + 800 = 1000, 200 - 800 = -600. The
  // second control point is 300 px up or down from the start: 315 - 300 = 15, 165 + 300 = 465.
  const Case cases[] = {
      // Below her, facing right: first rises 300, ends 50 below her row.
      {1, 1, {200.0f, 315.0f}, {1000.0f, 290.0f}, {350.0f, 315.0f}, {500.0f, 15.0f}},
      // Above her, facing left: the mirror image, 800 px to the left.
      {0, 0, {200.0f, 165.0f}, {-600.0f, 190.0f}, {50.0f, 165.0f}, {-100.0f, 465.0f}},
  };
  for (const Case& c : cases) {
    g_PlayerDate.facing = c.facing;
    // Cleared for each case, so that a request left by the case before cannot pass for this one's.
    g_SoundRequest[4] = 0;
    PSSSiora* r = Ribbon(c.start.x, c.start.y, 240.0f, c.side);
    EXPECT_EQ(r->started, 0);
    EXPECT_EQ(r->Update(), 1);
    EXPECT_EQ(r->started, 1);
    EXPECT_EQ(r->endPoint.x, c.end.x);
    EXPECT_EQ(r->endPoint.y, c.end.y);
    EXPECT_EQ(r->control1.x, c.control1.x);
    EXPECT_EQ(r->control1.y, c.control1.y);
    EXPECT_EQ(r->control2.x, c.control2.x);
    EXPECT_EQ(r->control2.y, c.control2.y);
    EXPECT_EQ(r->curveT, 0.0f);
    EXPECT_EQ(r->head.x, c.start.x);
    EXPECT_EQ(r->head.y, c.start.y);
    // The whole trail begins on the start point; sections left at their zero defaults would
    // stretch the strip to the origin.
    for (const QuadCorners& s : r->sections) EXPECT_EQ(s.corner[3].y, c.start.y);
    EXPECT_EQ(g_SoundRequest[4], 1);
    g_PSSSioraList->Clear();
  }
}

TEST_F(RibbonTest, ItIsDeletedByItsFortyFourthUpdate) {
  PSSSiora* r = Ribbon(200.0f, 315.0f, 240.0f, 1);
  // Counts the updates that return 1. The one that returns 0 ends the loop uncounted, hence the +
  // 1 below. The first only lays out the curve, so 43 of the 44 move the head.
  int kept = 0;
  while (r->Update() == 1) ++kept;
  EXPECT_EQ(kept + 1, 44);
  EXPECT_GE(r->curveT, 1.0f);
}

TEST_F(RibbonTest, TheNewestSectionLiesAcrossTheFlightAndTheOthersTrailBehind) {
  struct Case {
    const char* name;
    Point2f to;
    // Section 0's corners 0 and 3, as offsets from the head.
    Point2f c0, c3;
  };
  // Corners 0 and 3 lie 20 px apart across the flight, twice the default halfWidth: flying right
  // they share x, flying down they share y.
  const Case cases[] = {
      {"right", {1100.0f, 300.0f}, {-10.0f, 10.0f}, {-10.0f, -10.0f}},
      {"down", {300.0f, 1100.0f}, {-10.0f, 10.0f}, {10.0f, 10.0f}},
      {"left", {-500.0f, 300.0f}, {10.0f, -10.0f}, {10.0f, 10.0f}},
      {"up", {300.0f, -500.0f}, {10.0f, -10.0f}, {-10.0f, -10.0f}},
  };
  for (const Case& c : cases) {
    PSSSiora* r = StraightRibbon({300.0f, 300.0f}, c.to);
    r->Update();
    // Copied by value, because the next update moves this section to slot 1 and writes a new one
    // here. After two moves, slots 2 to 20 are still on the start point.
    const QuadCorners first = r->sections[0];
    r->Update();
    const Point2f h = r->head;
    EXPECT_NEAR(r->sections[0].corner[0].x, h.x + c.c0.x, 1e-3) << c.name;
    EXPECT_NEAR(r->sections[0].corner[0].y, h.y + c.c0.y, 1e-3) << c.name;
    EXPECT_NEAR(r->sections[0].corner[3].x, h.x + c.c3.x, 1e-3) << c.name;
    EXPECT_NEAR(r->sections[0].corner[3].y, h.y + c.c3.y, 1e-3) << c.name;
    // One step back: the section before, then the start point.
    EXPECT_EQ(r->sections[1].corner[0].x, first.corner[0].x) << c.name;
    EXPECT_EQ(r->sections[1].corner[3].y, first.corner[3].y) << c.name;
    EXPECT_EQ(r->sections[2].corner[0].x, 300.0f) << c.name;
    EXPECT_EQ(r->sections[20].corner[3].y, 300.0f) << c.name;
    // The touch box follows the head.
    EXPECT_EQ(r->boxCorners.corner[0].x, h.x - 5.0f) << c.name;
    EXPECT_EQ(r->boxCorners.corner[2].y, h.y + 5.0f) << c.name;
    g_PSSSioraList->Clear();
  }
}

// Without movement there is no direction to take, and the section comes out as for flight to the
// right: 10 px to the left of the head, from 10 px below it to 10 px above.
TEST_F(RibbonTest, AHeadThatDoesNotMoveLaysItsSectionAcrossX) {
  PSSSiora* r = StraightRibbon({300.0f, 300.0f}, {300.0f, 300.0f});
  r->Update();
  EXPECT_EQ(r->sections[0].corner[0].x, 290.0f);
  EXPECT_EQ(r->sections[0].corner[0].y, 310.0f);
  EXPECT_EQ(r->sections[0].corner[3].x, 290.0f);
  EXPECT_EQ(r->sections[0].corner[3].y, 290.0f);
}

TEST_F(RibbonTest, TheStripTakesEachSectionsEdgesWithUAlongAndVAcross) {
  plat::HeadlessDevice headless = plat::MakeHeadlessDevice();
  ASSERT_TRUE(headless);
  RenderResources resources;
  ASSERT_TRUE(RenderResources::Create(resources, headless.device.get()));
  PSSSiora* r = StraightRibbon({100.0f, 200.0f}, {900.0f, 200.0f});
  // StraightRibbon has already spent the laying-out update, so all five of these move the head and
  // fill slots 0 to 4.
  for (int i = 0; i < 5; ++i) r->Update();
  g_ShakeOffsetX = 7;
  g_ShakeOffsetY = 3;
  r->DrawRibbon(resources.smallRibbons, resources.smallRibbonIndices, headless.device.get(), {1.0f, 0.5f, 0.0f, 1.0f});
  void* data = nullptr;
  ASSERT_TRUE(resources.smallRibbons[0]->Lock(0, 0, &data));
  const auto* v = static_cast<const ScreenVertex*>(data);
  for (int j = 0; j < kRibbonSections; ++j) {
    const QuadCorners& s = r->sections[static_cast<std::size_t>(j)];
    const ScreenVertex& a = v[2 * j];
    const ScreenVertex& b = v[2 * j + 1];
    EXPECT_EQ(a.x, s.corner[0].x) << j;  // no sideways shake
    EXPECT_EQ(a.y, s.corner[0].y + 3.0f) << j;
    EXPECT_EQ(b.x, s.corner[3].x) << j;
    EXPECT_EQ(b.y, s.corner[3].y + 3.0f) << j;
    // Divided by the 21 sections, not the 20 gaps between them, so the last pair ends at 20/21 and
    // never reaches 1.
    EXPECT_EQ(a.u, static_cast<float>(j) / 21.0f) << j;
    EXPECT_EQ(b.u, a.u) << j;
    EXPECT_EQ(a.v, 0.0f) << j;
    EXPECT_EQ(b.v, 1.0f) << j;
    // The 0.5 becomes 0x80: 127.5 goes up to 128.
    EXPECT_EQ(a.colour, 0xFFFF8000u) << j;
    EXPECT_EQ(a.z, 0.0f) << j;
    EXPECT_EQ(b.rhw, 1.0f) << j;
  }
  // Five steps along a straight line to the right: the section of step k
  // stands 10 px behind the head of step k, 20 px tall; older sections are
  // still on the start point.
  for (int k = 0; k < 5; ++k) {
    const QuadCorners& s = r->sections[static_cast<std::size_t>(k)];
    EXPECT_FLOAT_EQ(s.corner[0].y - s.corner[3].y, 20.0f) << k;
  }
  EXPECT_EQ(r->sections[5].corner[0].x, 100.0f);
  resources.smallRibbons[0]->Unlock();
  RenderResources::Release(resources);
}

// Hits of the head.
class RibbonHitTest : public RibbonTest {
 protected:
  // A ribbon whose head stands still on (x, y).
  PSSSiora* HeadOn(float x, float y, float damage, int side) {
    PSSSiora* r = Ribbon(x, y, damage, side);
    // Just one update: the head is then on the start with curveT at 0, and a second would move it
    // off (x, y).
    r->Update();
    return r;
  }
};

// The target's box spans 280 to 320, so 310 touches and 321 misses by one pixel. A reach of 5 px
// around the head would have started at 316 and touched.
TEST_F(RibbonHitTest, UntilItsFirstUpdateItHitsNothingThenItsHeadIsAPointOnItsStart) {
  Target<EnemyTypeA>(g_EnemyTypeAList, 0, 300.0f, 300.0f);
  PSSSiora* r = Ribbon(310.0f, 300.0f, 100.0f, 1);
  r->HitTest();
  EXPECT_EQ(Durability(0), 1000.0f);
  r->Update();
  r->HitTest();
  EXPECT_EQ(Durability(0), 900.0f);
  EXPECT_EQ(g_SoundRequest[6], 1);
  // A point just outside the target's box touches nothing.
  PSSSiora* outside = Ribbon(321.0f, 300.0f, 100.0f, 1);
  outside->Update();
  outside->HitTest();
  EXPECT_EQ(Durability(0), 900.0f);
}

TEST_F(RibbonHitTest, LargeTargetsTakeLessByTheirHitHalfWidth) {
  struct Case {
    int stage;
    float halfWidth;
    float damage;  // of 240 less a far defence of 40
  };
  // Pairs on both sides of each step in width. Defence comes off before the scaling: (240 - 40) *
  // 0.5 = 100, whereas 240 * 0.5 - 40 would give 80. The widest takes 200 * 0.4 = 80.
  const Case cases[] = {
      {1, 50.0f, 200.0f}, {1, 51.0f, 100.0f}, {4, 39.0f, 200.0f},
      {4, 40.0f, 100.0f}, {4, 74.0f, 100.0f}, {4, 75.0f, 80.0f},
  };
  for (const Case& c : cases) {
    g_Stage = c.stage;
    Record(0).durability = 1000.0f;
    Record(0).farDefence = 40;
    Target<EnemyTypeA>(g_EnemyTypeAList, 0, 300.0f, 300.0f, c.halfWidth);
    HeadOn(300.0f, 300.0f, 240.0f, 1)->HitTest();
    EXPECT_EQ(Durability(0), 1000.0f - c.damage) << c.stage << " " << c.halfWidth;
    // A target left over would share record 0 with the next one and be hit as well, taking the
    // damage twice.
    g_EnemyTypeAList->Clear();
    g_PSSSioraList->Clear();
  }
}

TEST_F(RibbonHitTest, AChargingTargetTakesTenAndSoundsItsOwnChannel) {
  EnemyTypeA* e = Target<EnemyTypeA>(g_EnemyTypeAList, 0, 300.0f, 300.0f);
  // The charge entry is the one indexed by the target's action, here 2; the 10 then replaces the
  // full 240.
  Record(0).charge[2] = 1;
  e->action = 2;
  HeadOn(300.0f, 300.0f, 240.0f, 0)->HitTest();
  EXPECT_EQ(Durability(0), 990.0f);
  EXPECT_EQ(g_SoundRequest[7], 1);
  EXPECT_EQ(g_SoundRequest[6], 0);
}

TEST_F(RibbonHitTest, OnlyTargetsOnTheScreenAreHit) {
  Target<EnemyTypeA>(g_EnemyTypeAList, 0, 650.0f, 300.0f);  // its left edge at 630: on screen
  Target<EnemyTypeA>(g_EnemyTypeAList, 1, 700.0f, 300.0f);  // its left edge at 680: off
  HeadOn(635.0f, 300.0f, 100.0f, 1)->HitTest();
  // This head is inside the second target's box, 680 to 720, so only the screen rule spares it.
  HeadOn(690.0f, 300.0f, 100.0f, 1)->HitTest();
  EXPECT_EQ(Durability(0), 900.0f);
  EXPECT_EQ(Durability(1), 1000.0f);
}

TEST_F(RibbonHitTest, InStageFiveClassCIsPassedAndTheBitsAreHitTwiceInTheBossBattle) {
  g_Stage = 5;
  g_GameState = GameState::BossBattle;
  MakeRoom<EnemyTask>(&g_BitList, 2);
  Target<EnemyTypeC>(g_EnemyTypeCList, 0, 300.0f, 300.0f);
  Target<EnemyTask>(g_BitList, 1, 300.0f, 300.0f);
  HeadOn(300.0f, 300.0f, 100.0f, 1)->HitTest();
  EXPECT_EQ(Durability(0), 1000.0f);
  // Two hits of 100 from a single HitTest: 1000 - 2 * 100.
  EXPECT_EQ(Durability(1), 800.0f);
}

TEST_F(RibbonHitTest, TheChainHeadTakesWhatASegmentIsDealt) {
  g_Stage = 5;
  MakeRoom<Centipede>(&g_CentipedeList, 4);
  // The chain head stands far from the ribbon, so its loss can only be passed on from the body
  // segment, which shares its chainId.
  Centipede* head = Target<Centipede>(g_CentipedeList, 0, 100.0f, 100.0f);
  Centipede* body = Target<Centipede>(g_CentipedeList, 1, 300.0f, 300.0f);
  Centipede* ghost = Target<Centipede>(g_CentipedeList, 2, 300.0f, 300.0f);
  head->chainId = body->chainId = 4;
  ghost->chainId = 5;
  body->segmentIndex = 1;
  Record(2).illusory = 1;
  HeadOn(300.0f, 300.0f, 240.0f, 1)->HitTest();
  EXPECT_EQ(Durability(0), 990.0f);  // a body segment's armour: 10
  EXPECT_EQ(Durability(1), 1000.0f);
  EXPECT_EQ(Durability(2), 1000.0f);  // illusory segments are passed
}

}  // namespace
