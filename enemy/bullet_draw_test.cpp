// Golden frames of the bullet, laser and strike draws, headless, with test
// pictures: a soft disc per bullet class, a bar for the beams.
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "core/asset_tables.h"
#include "core/renderer.h"
#include "enemy/bullet_test_pools.h"
#include "platform/golden_frame.h"
#include "platform/image.h"

namespace {

// A 32 x 32 picture: `disc` a soft round spot, otherwise a bar fading to
// its long edges.
plat::Texture* MakePicture(plat::GraphicsDevice* device, std::uint32_t rgb, bool disc) {
  plat::Texture* tex = device->CreateTexture(32, 32, plat::Usage::Managed);
  plat::LockedRect rect;
  if (!tex || !tex->LockRect(rect)) return tex;
  for (int y = 0; y < 32; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(rect.bits) + y * rect.pitch);
    for (int x = 0; x < 32; ++x) {
      const float dx = (static_cast<float>(x) - 15.5f) / 16.0f;
      const float dy = (static_cast<float>(y) - 15.5f) / 16.0f;
      // The disc measures from the centre in both directions. The bar measures only up and down,
      // so all its columns are alike and it is solid along the middle row.
      const float d = disc ? std::sqrt(dx * dx + dy * dy) : std::fabs(dy);
      // Falls with the square of the distance, so the middle stays full and the edge drops
      // quickly. In the bar, row 8 has d = 0.469 and alpha 198, row 0 has d = 0.969 and alpha 15.
      const float a = d >= 1.0f ? 0.0f : 1.0f - d * d;
      row[x] = static_cast<std::uint32_t>(a * 255.0f) << 24 | rgb;
    }
  }
  tex->UnlockRect();
  return tex;
}

// Adds a headless device and test pictures to the bullet pools of the base class. A test sets
// g_Stage, fires bullets, steps them with RunAll, and compares the image from Frame with a stored
// one. The pictures hang in global texture slots, so made_ and slots_ record what TearDown has to
// release and clear.
class BulletDrawTest : public BulletPoolsTest {
 protected:
  void SetUp() override {
    BulletPoolsTest::SetUp();
    headless_ = plat::MakeHeadlessDevice();
    // A failed ASSERT here leaves SetUp at once and GoogleTest skips the test body, but TearDown
    // still runs.
    ASSERT_TRUE(headless_) << "no headless device";
    context_.window = headless_.window.get();
    // The device now belongs to context_, while the window stays with headless_ and context_ only
    // points to it. TearDown therefore resets the device first and the window after it.
    context_.device = std::move(headless_.device);
    ASSERT_TRUE(RenderResources::Create(resources_, context_.Get()));
    // Colour and shape differ between most slots, so a bullet drawn with the wrong texture shows
    // up in the golden image.
    Slot(g_BulletTextureA, 0xFFFFFF, true);
    for (plat::Texture*& t : g_BulletTexturesB) Slot(t, 0xC080FF, true);
    Slot(g_BulletTextureC, 0x40FFFF, true);
    Slot(g_BulletTextureD, 0x40FF40, false);
    Slot(g_AuraTexture, 0xFFFFFF, true);
    Slot(g_GeneralLaserTexture, 0x40E0FF, false);
    for (plat::Texture*& t : g_BossPartTextures1) Slot(t, 0xFF6040, false);
    for (plat::Texture*& t : g_BossPartTextures2) Slot(t, 0xFF2020, true);
    for (plat::Texture*& t : g_BossPartTextures3) Slot(t, 0xFFFF80, false);
  }
  void TearDown() override {
    // Each slot got a picture of its own, so each is released once. The globals are then cleared,
    // or the next test would find pointers to released textures.
    for (plat::Texture* t : made_) t->Release();
    for (plat::Texture** slot : slots_) *slot = nullptr;
    RenderResources::Release(resources_);
    BulletPoolsTest::TearDown();  // the objects go before the device
    context_.device.reset();
    headless_.window.reset();
  }
  void Slot(plat::Texture*& slot, std::uint32_t rgb, bool disc) {
    slot = MakePicture(context_.Get(), rgb, disc);
    // Keeps both the picture and the address of its slot: the one to release, the other to set
    // back to null.
    made_.push_back(slot);
    slots_.push_back(&slot);
  }
  // The field's bullet layers as the draw pass runs them: the glows under
  // additive blending, then the bullets, the beams and the strikes.
  plat::Image Frame(bool pulseGlow) {
    plat::GraphicsDevice* device = context_.Get();
    device->BeginScene();
    device->Clear(0xFF101020u);
    SetDefaultRenderStates(device);
    // Beams and strikes are drawn first, so the glows and bullets land on top of them. Moving
    // these calls changes the golden images wherever they overlap.
    g_LaserTypeAList->DrawAll(context_, resources_);
    g_LMDList->DrawAll(context_, resources_);
    device->SetDestBlend(plat::Blend::One);
    for (TaskIter it(g_EBulletTypeAList); it.HasNext();) static_cast<EBulletTypeA*>(it.Next())->DrawGlow(context_, resources_);
    for (TaskIter it(g_EBulletTypeBList); it.HasNext();) static_cast<EBulletTypeB*>(it.Next())->DrawGlow(context_, resources_);
    for (TaskIter it(g_EBulletTypeCList); it.HasNext();) static_cast<EBulletTypeC*>(it.Next())->DrawGlow(context_, resources_);
    for (TaskIter it(g_EBulletTypeDList); it.HasNext();) static_cast<EBulletTypeD*>(it.Next())->DrawGlow(context_, resources_);
    for (TaskIter it(g_EBulletTypeEList); it.HasNext();) {
      auto* e = static_cast<EBulletTypeE*>(it.Next());
      if (pulseGlow) e->PulseGlow(context_, resources_);
      else e->DrawGlow(context_, resources_);
    }
    // The glows above add their light to the picture; the bullets need ordinary alpha blending, so
    // the mode is switched back between the two passes.
    device->SetDestBlend(plat::Blend::InvSrcAlpha);
    for (TaskList* list : {g_EBulletTypeAList, g_EBulletTypeBList, g_EBulletTypeCList, g_EBulletTypeDList,
                           g_EBulletTypeEList}) {
      list->DrawAll(context_, resources_);
    }
    device->EndScene();
    plat::Image image;
    // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns an image.
    EXPECT_TRUE(device->ReadBackBuffer(image));
    return image;
  }
  static BulletSpec Step(std::uint8_t kind, float x, float y, float angle, std::uint32_t colour) {
    BulletSpec s;
    s.kind = kind;
    s.originX = x;
    s.originY = y;
    s.speed = 2.0f;
    s.moveShape = {kShapeMeander, 2};
    // With kTargetAngle the direction is passed in targetX, in degrees, and not as a position.
    s.moveTarget = kTargetAngle;
    s.targetX = angle;
    s.size = 1.0f;
    s.colour = colour;
    return s;
  }
  static void Fire(const BulletSpec& s, int lane = 0) {
    // A step table of two cells with the second left blank, so the bullet has only the step given.
    const BulletSpec cells[2] = {s, BulletSpec{}};
    MakeEmitterBullet(s.kind, s.originX, s.originY, cells, 0.0f, lane);
  }
  static void RunAll(int frames) {
    // Only the lists' own updates run here; there is no wall bounce pass. The frame counts in the
    // tests are part of the golden images, and changing one means new images.
    for (int f = 0; f < frames; ++f) {
      for (TaskList* list : {g_EBulletTypeAList, g_EBulletTypeBList, g_EBulletTypeCList, g_EBulletTypeDList,
                             g_EBulletTypeEList, g_LaserTypeAList, g_LMDList}) {
        list->UpdateAll();
      }
    }
  }

  plat::HeadlessDevice headless_;
  DeviceContext context_;
  RenderResources resources_;
  std::vector<plat::Texture*> made_;
  std::vector<plat::Texture**> slots_;
};

TEST_F(BulletDrawTest, StageOneBulletsGlowsAndAStrike) {
  g_Stage = 1;
  // A row of each class, with flags that light their glows.
  for (int i = 0; i < 5; ++i) {
    // Five columns, at x = 80, 190, 300, 410 and 520, with one row for each of the classes 0 to 3.
    const float x = 80.0f + 110.0f * static_cast<float>(i);
    BulletSpec a = Step(0, x, 60.0f, 90.0f, 0xFFFF4040u);
    a.splitMode = kSplitRemain;
    a.splitRepeat = 1;
    // Far beyond the 12 updates run below: the split is still pending when the picture is taken,
    // so the bullet is seen whole with its glow.
    a.splitTime = 1000;
    Fire(a);
    BulletSpec b = Step(1, x, 150.0f, 90.0f, 0xFFFFFFFFu);
    b.reflectCount = 1;
    Fire(b);
    BulletSpec c = Step(2, x, 240.0f, 0.0f, 0xFFFFFFFFu);
    c.vanish = 1;
    Fire(c);
    BulletSpec d = Step(3, x, 310.0f, 0.0f, 0xFFFFFFFFu);
    d.warpCount = 1;
    Fire(d);
  }
  Fire(Step(4, 560.0f, 400.0f, 45.0f, 0xFFFFFFFFu));
  new (LMD::PoolTake()) LMD(200.0f, 420.0f, 0);
  RunAll(12);
  const plat::Image image = Frame(false);
  const plat::GoldenResult golden =
      plat::CompareWithGolden(image, plat::SourcePath("enemy/testdata/golden_bullets_stage1.png"));
  EXPECT_TRUE(golden.ok) << golden.message;
}

TEST_F(BulletDrawTest, StageFiveLasersAndStageTwoFireBalls) {
  g_Stage = 5;
  new (LaserTypeA::PoolTake())
      LaserTypeA(40.0f, 100.0f, 0.0f, 0.0f, 30.0f, 100, 0.05f, 0.5f, 2.0f, 1, 10.0f, 0.0f, 1, 1, 1, 0.0f);
  new (LaserTypeA::PoolTake())
      LaserTypeA(600.0f, 400.0f, 0.0f, 0.0f, 30.0f, 100, 0.05f, 0.8f, 0.0f, 1, 200.0f, 0.0f, 0, 1, 2, 0.0f);
  for (int i = 0; i < 4; ++i) {
    BulletSpec e = Step(4, 120.0f + 120.0f * static_cast<float>(i), 300.0f, 0.0f, 0xFFFFFFFFu);
    e.reflectCount = 1;
    Fire(e);
  }
  RunAll(8);
  plat::Image image = Frame(false);
  plat::GoldenResult golden =
      plat::CompareWithGolden(image, plat::SourcePath("enemy/testdata/golden_lasers_stage5.png"));
  EXPECT_TRUE(golden.ok) << golden.message;

  // The second half uses the same pools. Without clearing them the beams and stage-5 bullets would
  // show in the stage-2 image as well.
  g_LaserTypeAList->Clear();
  g_EBulletTypeEList->Clear();
  g_Stage = 2;
  for (int i = 0; i < 5; ++i) Fire(Step(2, 100.0f + 110.0f * static_cast<float>(i), 240.0f, 90.0f, 0xFFFFFFFFu));
  RunAll(5 + 10);
  image = Frame(false);
  golden = plat::CompareWithGolden(image, plat::SourcePath("enemy/testdata/golden_fire_balls_stage2.png"));
  EXPECT_TRUE(golden.ok) << golden.message;
}

TEST_F(BulletDrawTest, StagesThreeFourAndSixLookTheirOwnWay) {
  struct Frame3 {
    int stage;
    const char* golden;
  };
  for (const Frame3& f : {Frame3{3, "enemy/testdata/golden_bullets_stage3.png"},
                          Frame3{4, "enemy/testdata/golden_bullets_stage4.png"},
                          Frame3{6, "enemy/testdata/golden_bullets_stage6.png"}}) {
    // Set before anything is fired or drawn, since the look of the same class depends on the
    // stage.
    g_Stage = f.stage;
    for (int i = 0; i < 4; ++i) {
      // Columns at x = 100, 240, 380 and 520, turned by 0, 30, 60 and 90 degrees, so a picture
      // that fails to follow its angle is noticed.
      const float x = 100.0f + 140.0f * static_cast<float>(i);
      const float angle = 30.0f * static_cast<float>(i);
      Fire(Step(2, x, 80.0f, angle, 0xFFFFFFFFu));   // stages 3 to 5: along the motion
      Fire(Step(3, x, 200.0f, angle, 0xFFFFFFFFu));  // stage 4 a scythe, stage 6 along the motion
      // A class-E bullet in its second step: a chain link in stage 3, a
      // crystal in 4, a sword stroke in 6.
      BulletSpec steps[2] = {BulletSpec{}, Step(4, x, 330.0f, angle, 0xFFFFFFFFu)};
      steps[1].size = f.stage == 6 ? 0.4f : 1.0f;
      // Index 1 starts the bullet from the filled second cell; the first is only a blank
      // placeholder.
      EBulletTypeE::FromSpec(1, steps);
    }
    if (f.stage == 6) new (LMD::PoolTake()) LMD(320.0f, 420.0f, 0);
    // Stage 6 runs 102 updates and the others 6, so its strokes and strike are seen much later in
    // their course.
    RunAll(f.stage == 6 ? 72 + 30 : 6);
    // The stage-3 glow grows by a pixel a draw: let it grow before the look.
    plat::Image image;
    // Stage 3 draws ten times with no update in between, so nothing moves and only what changes
    // with each draw goes on. Each pass overwrites image, and the last one is compared.
    for (int k = 0; k < (f.stage == 3 ? 10 : 1); ++k) image = Frame(f.stage == 3);
    const plat::GoldenResult golden = plat::CompareWithGolden(image, plat::SourcePath(f.golden));
    // EXPECT lets the remaining stages run after a mismatch, and the stage number in the message
    // tells which one differed.
    EXPECT_TRUE(golden.ok) << f.stage << ": " << golden.message;
    // Empties just the lists this test fills, so that the next stage starts with no bullets left
    // over.
    for (TaskList* list : {g_EBulletTypeCList, g_EBulletTypeDList, g_EBulletTypeEList, g_LMDList}) list->Clear();
  }
}

}  // namespace
