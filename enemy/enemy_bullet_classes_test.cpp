/*
 * Checks what sets the five bullet classes apart: sizes, glow, shared slots and class-specific
 * pulses. The table tests call SizesFor and SetUpGlow directly, with no bullet. The others build
 * bullets in pool slots, by placement new or FromSpec, and step them by hand, since the glow and
 * the pulse advance in the draw calls. Globals such as g_Stage and g_QualityLevel steer the
 * results, so the point at which a test sets them matters.
 */
#include "enemy/enemy_bullet_classes.h"

#include <gtest/gtest.h>

#include <new>

#include "core/renderer.h"
#include "enemy/bullet_test_pools.h"

namespace {

BulletSpec Plain(std::uint8_t kind) {
  BulletSpec s;
  s.kind = kind;
  s.originX = 200.0f;
  s.originY = 200.0f;
  s.speed = 1.0f;
  s.moveShape = {kShapeMeander, 2};
  s.moveTarget = kTargetAngle;
  s.size = 1.0f;
  s.colour = 0xFFFFFFFFu;
  return s;
}

class BulletClassTest : public BulletPoolsTest {
 protected:
  DeviceContext device_;  // no device: the passes run their logic and draw nothing
  RenderResources resources_;
};

TEST(BulletSizesTest, HalfSizesByClassStageAndOrigin) {
  struct Case {
    int kind, stage;
    bool fromStep;
    float half, hit;
  };
  // The rows are all taken at size 2. The two {3, 4} rows differ only in fromStep, 192 and 106
  // against 32 and 15: one class in one stage has separate sizes for fired bullets and for bullets
  // made from a step.
  const Case cases[] = {
      {0, 3, false, 32.0f, 8.0f},   {1, 1, true, 128.0f, 30.0f},  {2, 2, false, 64.0f, 32.0f},
      {2, 5, true, 32.0f, 10.0f},   {3, 4, false, 192.0f, 106.0f}, {3, 4, true, 32.0f, 15.0f},
      {3, 6, false, 32.0f, 10.0f},  {4, 1, false, 256.0f, 40.0f},  {4, 3, false, 32.0f, 20.0f},
      {4, 4, false, 64.0f, 28.0f},  {4, 4, true, 32.0f, 20.0f},    {4, 5, false, 32.0f, 32.0f},
  };
  for (const Case& c : cases) {
    const BulletSizes s = SizesFor(c.kind, c.stage, c.fromStep, 2.0f);
    EXPECT_EQ(s.half, c.half) << c.kind << " " << c.stage << " " << c.fromStep;
    EXPECT_EQ(s.hitHalf, c.hit) << c.kind << " " << c.stage << " " << c.fromStep;
  }
}

TEST(BulletGlowTest, ClassAndColoursFromTheStartingStep) {
  struct Case {
    std::uint32_t vanish;
    std::uint8_t split;
    std::uint32_t change;
    std::uint8_t reflect, warp;
    int glowClass;
    float emitterRed, stepRed, stepBlue;
  };
  // Several rows set more than one flag to fix the precedence: vanish with reflect gives class 2,
  // split with reflect 3, reflect with warp 4. Vanish ranks highest and warp lowest.
  const Case cases[] = {
      {1, 1, 0, 0, 0, 1, 0.5f, 1.0f, 0.4f}, {1, 0, 1, 0, 0, 1, 0.5f, 1.0f, 0.4f}, {1, 0, 0, 3, 0, 2, 0.0f, 0.0f, 0.5f},
      {0, 2, 0, 3, 0, 3, 0.5f, 1.0f, 0.0f}, {0, 0, 0, 3, 1, 4, 0.5f, 1.0f, 0.0f}, {0, 0, 0, 0, 1, 5, 0.5f, 1.0f, 0.5f},
      {0, 0, 0, 0, 0, 0, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    BulletSpec s;
    s.vanish = c.vanish;
    s.splitMode = c.split;
    s.change = c.change;
    s.reflectCount = c.reflect;
    s.warpCount = c.warp;
    BulletGlow emitter;
    SetUpGlow(emitter, s, GlowFamily::Emitter);
    BulletGlow step;
    SetUpGlow(step, s, GlowFamily::Step);
    EXPECT_EQ(emitter.glowClass, c.glowClass);
    EXPECT_EQ(step.glowClass, c.glowClass);
    EXPECT_EQ(emitter.glowRed, c.emitterRed) << c.glowClass;
    EXPECT_EQ(step.glowRed, c.stepRed) << c.glowClass;
    EXPECT_EQ(step.glowBlue, c.stepBlue) << c.glowClass;
    EXPECT_EQ(emitter.glowStep, 0.01f);
  }
}

TEST_F(BulletClassTest, AVanishingSplitGlowTurnsBlueAfterItsLastSplit) {
  BulletSpec s = Plain(1);
  s.vanish = 1;
  s.splitMode = kSplitRemain;
  // The first update runs at path time 0, so a split time of 2 is reached on the third update.
  s.splitTime = 2;
  s.splitCount = 1;
  s.splitAngle = 30.0f;
  s.splitRepeat = 1;
  const BulletSpec cells[2] = {s, BulletSpec{}};
  auto* b = new (EBulletTypeB::PoolTake()) EBulletTypeB(200.0f, 200.0f, cells, 0.0f);
  EXPECT_EQ(b->glowClass, 1);
  EXPECT_EQ(b->glowRed, 0.5f);
  // Its split children, made from the step, start at the step colours.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(b->Update(), 1);
  auto* child = static_cast<EBulletTypeB*>(b->next);
  // New bullets join the list behind their parent, so next is the first child. It must not be the
  // sentinel, which is no bullet and has no glow to read.
  ASSERT_NE(child, g_EBulletTypeBList->ActiveSentinel());
  EXPECT_EQ(child->glowClass, 1);
  EXPECT_EQ(child->glowRed, 1.0f);
  EXPECT_EQ(child->glowBlue, 0.4f);
  // The parent has no split left: its glow drops its red and turns class 2.
  b->DrawGlow(device_, resources_);
  // Vanish is still set, so the glow falls from class 1 to 2 and not to 0. The glow pass makes
  // that fall, so DrawGlow has to run before the class is read.
  EXPECT_EQ(b->glowClass, 2);
  EXPECT_EQ(b->glowRed, 0.0f);
  EXPECT_FLOAT_EQ(b->glowBlue, 0.51f);
}

TEST_F(BulletClassTest, GlowAlphaSwingsBetweenHalfAndFourFifths) {
  BulletSpec s = Plain(0);
  s.warpCount = 2;
  const BulletSpec cells[2] = {s, BulletSpec{}};
  auto* a = new (EBulletTypeA::PoolTake()) EBulletTypeA(200.0f, 200.0f, cells, 0.0f);
  ASSERT_EQ(a->glowClass, 5);
  float low = 1.0f;
  float high = 0.0f;
  // A sweep of 0.3 at 0.01 a pass takes about 30 passes, so 100 passes reach both bounds.
  for (int i = 0; i < 100; ++i) {
    a->DrawGlow(device_, resources_);
    low = std::min(low, a->glowAlpha);
    high = std::max(high, a->glowAlpha);
  }
  // One step past either bound before it turns (rounding decides which).
  EXPECT_GE(low, 0.489f);
  EXPECT_LT(low, 0.5f);
  EXPECT_GE(high, 0.8f);
  EXPECT_LE(high, 0.811f);
  // Its warps used up, the glow is gone for good.
  a->Current().warpCount = 0;
  a->DrawGlow(device_, resources_);
  EXPECT_EQ(a->glowClass, 0);
}

TEST_F(BulletClassTest, AFirstClassBulletFromAStepNeverGlows) {
  BulletSpec steps[2] = {Plain(0), BulletSpec{}};
  steps[0].vanish = 1;
  EBulletTypeA* a = EBulletTypeA::FromSpec(0, steps);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->glowClass, 0);
  EXPECT_FLOAT_EQ(a->spinRadius, 1.6f * 16.0f);
  EBulletTypeC* c = EBulletTypeC::FromSpec(0, steps);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->glowClass, 2);
  // Above quality 1 nothing glows.
  g_QualityLevel = 2;
  EBulletTypeD* d = EBulletTypeD::FromSpec(0, steps);
  EXPECT_EQ(d->glowClass, 0);
}

TEST_F(BulletClassTest, SecondClassBulletsShareTheFirstClassPool) {
  const BulletSpec cells[2] = {Plain(0), BulletSpec{}};
  int made = 0;
  // Even counts make class B and odd ones class A, so the two classes take turns on one pool until
  // PoolTake returns null: 100 slots, 50 bullets each.
  while (void* slot = EBulletTypeA::PoolTake()) {
    if (made % 2) new (slot) EBulletTypeA(200.0f, 200.0f, cells, 0.0f);
    else new (slot) EBulletTypeB(200.0f, 200.0f, cells, 0.0f);
    ++made;
  }
  EXPECT_EQ(made, 100);
  EXPECT_EQ(g_EBulletTypeBList->Count(), 50);
  EXPECT_EQ(g_EBulletTypeAList->Count(), 50);
  // Kinds 0 and 1 find the shared pool empty and make nothing; kinds 2 to 4 have pools of their
  // own and gain one bullet each.
  for (int kind = 0; kind <= 4; ++kind) MakeEmitterBullet(kind, 200.0f, 200.0f, cells, 0.0f, 0);
  EXPECT_EQ(g_EBulletTypeAList->Count() + g_EBulletTypeBList->Count(), 100);
  EXPECT_EQ(g_EBulletTypeCList->Count(), 1);
  EXPECT_EQ(g_EBulletTypeDList->Count(), 1);
  EXPECT_EQ(g_EBulletTypeEList->Count(), 1);
  // A second-class bullet gives its slot back to the first class's pool.
  DeleteTask(g_EBulletTypeBList->First());
  EXPECT_EQ(g_EBulletTypeAList->FreeCount(), 1);
  EXPECT_EQ(g_EBulletTypeBList->FreeCount(), 10);
}

TEST_F(BulletClassTest, TheStageThreeChainLinkIsRemovedWithoutTheBossAndRestsElsewhere) {
  g_Stage = 3;
  g_Difficulty = 4;
  const BulletSpec cells[2] = {Plain(4), BulletSpec{}};
  auto* e = new (EBulletTypeE::PoolTake()) EBulletTypeE(200.0f, 200.0f, cells, 0.0f, 2);
  EXPECT_EQ(e->warpsLeft, 3);
  EXPECT_EQ(e->lane, 2);
  EXPECT_EQ(e->glowAlpha, 0.5f);
  EXPECT_EQ(e->ReenterThroughAnchor(), 0);  // no stage-3 boss on the field
  // Only the stage changes between the two calls on this bullet, so the answer follows the current
  // stage and not the one it was made in.
  g_Stage = 4;
  EXPECT_EQ(e->ReenterThroughAnchor(), 1);
}

TEST_F(BulletClassTest, FireBallPulsesBetweenZeroAndFifty) {
  g_Stage = 2;
  const BulletSpec cells[2] = {Plain(2), BulletSpec{}};
  auto* c = new (EBulletTypeC::PoolTake()) EBulletTypeC(200.0f, 200.0f, cells, 0.0f);
  int top = 0;
  // Draw moves the pulse. At a step of 1, 120 draws climb to 50, fall back to 0 and climb 20 more,
  // so both turning points are passed.
  for (int i = 0; i < 120; ++i) {
    c->Draw(device_, resources_);
    ASSERT_GE(c->pulse, 0);
    ASSERT_LE(c->pulse, 50);
    top = std::max(top, c->pulse);
  }
  EXPECT_EQ(top, 50);
}

}  // namespace
